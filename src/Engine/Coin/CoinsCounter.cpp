/*
 * Animates a displayed coin total towards a new balance. UpdateCount either shows a loss at once
 * or sets a target and step and starts Count on the label; each Count run waits, adds one step,
 * then starts its successor or finishes on the target. All running chains share the counter's
 * total, step and target.
 */
#include "Engine/Coin/CoinsCounter.h"

#include "Engine/Normal/Normalization.h"

namespace Engine::Coin {

// Must be owned by a std::shared_ptr: otherwise weak_from_this() is empty and a count ends at its
// first tick.
CoinsCounter::CoinsCounter(platform::Ref<platform::UiText> text, int32_t totalCoins, float timeFinished,
                           float deltaTimeUpdate)
    : _text(std::move(text)), _totalCoins(totalCoins), _timeFinished(timeFinished), _deltaTimeUpdate(deltaTimeUpdate) {}

void CoinsCounter::Write(int32_t value) {
    if (_text) _text->SetText(Engine::Normal::Normalization::NormalizeScore(static_cast<float>(value), "0.0"));
}

bool CoinsCounter::UpdateCount(int32_t totalCoins, int32_t amount) {
    if (amount < 0) {
        // Pending ticks are stopped first, or one could later overwrite the lower balance.
        if (_text) _text->StopAllRoutines();
        _totalCoins = totalCoins;
        Write(totalCoins);
        _isCounting = false;
        return true;
    }
    _isCounting = true;
    _nextTarget = totalCoins;
    // Measured from the value now shown, not from amount, so a count interrupted midway still
    // covers the whole gap.
    const float steps = _deltaTimeUpdate * static_cast<float>(totalCoins - _totalCoins) / _timeFinished;
    // The extra 1 keeps small gains moving. From 0 to 100 with a 0.25 s tick over 1 s, the step is
    // 26: 26, 52, 78, then 100.
    _step = static_cast<int32_t>(steps) + 1;
    // Chains already counting go on; each of their ticks adds the new step.
    if (_text) _text->StartRoutine(Count(weak_from_this()));
    return true;
}

platform::Routine CoinsCounter::Count(std::weak_ptr<CoinsCounter> self) {
    float wait = 0.0f;
    // This lock ends before the wait, so a sleeping routine does not keep the counter alive.
    if (auto counter = self.lock()) wait = counter->_deltaTimeUpdate;
    co_await platform::Wait(wait);
    auto counter = self.lock();
    // A counter replaced by a newer one (the label was enabled again) stops here.
    if (!counter) co_return;
    counter->_totalCoins += counter->_step;
    if (counter->_isCounting && counter->_totalCoins < counter->_nextTarget) {
        if (counter->_text) counter->_text->StartRoutine(Count(self));
        counter->Write(counter->_totalCoins);
    } else {
        // Drops any overshoot. Clearing the flag also sends other chains here on their next tick,
        // which ends them.
        counter->_totalCoins = counter->_nextTarget;
        counter->_isCounting = false;
        counter->Write(counter->_nextTarget);
    }
}

}  // namespace Engine::Coin
