#pragma once
// Counts a text label up from the shown balance to a new one in small steps;
// losses are shown at once. The counting routine runs on the label, so
// disabling or destroying the label stops it.

#include <cstdint>
#include <memory>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/render/ui/UiText.h"

namespace Engine::Coin {

class CoinsCounter : public std::enable_shared_from_this<CoinsCounter> {
public:
    // timeFinished: length of a count; deltaTimeUpdate: time between steps (seconds).
    CoinsCounter(platform::Ref<platform::UiText> text, int32_t totalCoins, float timeFinished, float deltaTimeUpdate);

    // totalCoins: the new balance; amount: the signed change. Always true.
    bool UpdateCount(int32_t totalCoins, int32_t amount);

    bool isCounting() const { return _isCounting; }
    int32_t shownCoins() const { return _totalCoins; }
    int32_t step() const { return _step; }

private:
    // One counting step; starts the next one while the count goes on.
    static platform::Routine Count(std::weak_ptr<CoinsCounter> self);
    void Write(int32_t value);

    platform::Ref<platform::UiText> _text;
    int32_t _totalCoins;
    float _timeFinished;
    float _deltaTimeUpdate;
    int32_t _nextTarget = 0;
    int32_t _step = 0;
    bool _isCounting = false;
};

}  // namespace Engine::Coin
