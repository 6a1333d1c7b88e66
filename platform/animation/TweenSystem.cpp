/*
 * Animates the position or scale of scene objects over time. Start records a tween in a slot of
 * tweens_, OnLateFrame advances it through Apply, and Finish frees the slot and reports
 * completion. A handle holds the system and an id, not a pointer, and looks the tween up on each
 * call, so calls on a finished tween do nothing. Slots are reused and the list can grow, so a
 * Tween pointer or reference must not be kept across Start or a completion callback.
 */
#include "platform/animation/TweenSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Exceptions.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace platform {

bool TweenHandle::IsActive() const { return system_ && const_cast<TweenSystem*>(system_)->Find(id_); }

TweenHandle& TweenHandle::SetEase(Ease ease) {
    if (system_)
        if (auto* t = system_->Find(id_)) t->ease = ease;
    return *this;
}

TweenHandle& TweenHandle::SetLoops(int count, LoopType type) {
    // Checked before the lookup, so a bad count throws even when the tween is over.
    if (count == 0 || count < kEndless) throw ArgumentOutOfRangeException("Loops must be at least 1, or endless.");
    if (system_)
        if (auto* t = system_->Find(id_)) {
            // Counts the loop now running: 3 means this one and two more.
            t->loopsLeft = count;
            t->loopType = type;
        }
    return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> fn) {
    if (system_)
        if (auto* t = system_->Find(id_)) t->onComplete = std::move(fn);
    return *this;
}

void TweenHandle::Kill(bool complete) {
    if (!system_) return;
    if (auto* t = system_->Find(id_)) system_->Finish(*t, complete);
}

TweenSystem::TweenSystem(Runtime& runtime) : runtime_(runtime) {}

TweenHandle TweenSystem::MoveLocal(SceneObject& target, const glm::vec3& end, float duration) {
    return target.GetRuntime().GetSubsystem<TweenSystem>().Start(target, 0, end, duration);
}

TweenHandle TweenSystem::ScaleTo(SceneObject& target, const glm::vec3& end, float duration) {
    return target.GetRuntime().GetSubsystem<TweenSystem>().Start(target, 1, end, duration);
}

TweenHandle TweenSystem::Start(SceneObject& target, int property, const glm::vec3& end, float duration) {
    // The negated test also rejects NaN.
    if (!(duration >= 0.0f)) throw ArgumentOutOfRangeException("A tween's duration must not be negative.");
    Tween t;
    t.id = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 marks a free slot
    const uint32_t id = t.id;
    t.target = Ref<SceneObject>(&target);
    t.property = property;
    // The start value is taken now, not at the first update. Tweens already running on the same
    // property are not stopped; the one in the later slot writes last each frame.
    t.from = property == 0 ? target.Node().LocalPosition() : target.Node().LocalScale();
    t.to = end;
    t.duration = duration;
    auto slot = std::find_if(tweens_.begin(), tweens_.end(), [](const Tween& x) { return x.id == 0; });
    if (slot != tweens_.end())
        *slot = std::move(t);
    else
        tweens_.push_back(std::move(t));
    return TweenHandle(this, id);
}

TweenSystem::Tween* TweenSystem::Find(uint32_t id) {
    if (id == 0) return nullptr;
    for (Tween& t : tweens_)
        if (t.id == id) return t.target ? &t : nullptr;
    // A tween whose target is gone is reported as missing above, even before OnLateFrame has freed
    // its slot.
    return nullptr;
}

size_t TweenSystem::ActiveCount() const {
    return static_cast<size_t>(
        std::count_if(tweens_.begin(), tweens_.end(), [](const Tween& t) { return t.id != 0 && t.target; }));
}

int TweenSystem::KillAll(const SceneObject& target) {
    int n = 0;
    for (Tween& t : tweens_)
        if (t.id != 0 && t.target.Raw() == &target) {
            // Finishing without completion runs no callback, so no new tween can grow the list
            // during this loop.
            Finish(t, false);
            ++n;
        }
    return n;
}

void TweenSystem::Apply(Tween& t, float progress) {
    const bool backwards = t.loopType == LoopType::Yoyo && (t.loopIndex % 2 == 1);
    // Progress is mirrored before easing, so the way back retraces the same path: InQuad at
    // progress 0.25 backwards gives 0.75 squared, 0.5625.
    const float k = Evaluate(t.ease, backwards ? 1.0f - progress : progress);
    const glm::vec3 v = t.from + (t.to - t.from) * k;
    SceneNode& node = t.target->Node();
    if (t.property == 0)
        node.SetLocalPosition(v);
    else
        node.SetLocalScale(v);
}

void TweenSystem::Finish(Tween& t, bool complete) {
    std::function<void()> done;
    // The last loop has index loopIndex + loopsLeft - 1, and odd loops run backwards. From index
    // 0, two yoyo loops sum to 2 and end at the start; three sum to 3 and end at the target value.
    // An endless yoyo ends at the target value.
    if (complete && t.target) {
        // The end of the last loop: a yoyo with an even count ends at the start.
        const bool endsAtStart = t.loopType == LoopType::Yoyo && t.loopsLeft != TweenHandle::kEndless &&
                                 ((t.loopIndex + t.loopsLeft) % 2 == 0);
        SceneNode& node = t.target->Node();
        const glm::vec3 v = endsAtStart ? t.from : t.to;
        if (t.property == 0)
            node.SetLocalPosition(v);
        else
            node.SetLocalScale(v);
        done = std::move(t.onComplete);
    }
    // The slot is freed before the callback runs, since the callback may start a tween that takes
    // this very slot or reallocates the list. Don't touch t after this.
    t = Tween{};
    if (done) runtime_.InvokeGuarded("tween completed", done);
}

void TweenSystem::OnLateFrame(float dt) {
    // Index loop: completion callbacks may start new tweens.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].id == 0) continue;
        if (!tweens_[i].target) {
            tweens_[i] = Tween{};  // target destroyed: dropped without completion
            continue;
        }
        Tween& t = tweens_[i];
        // A zero duration would keep the loop below from ending, so the remaining loops are folded
        // into one step. Four loops become index 3 with 1 left; the sum stays 4, which keeps the
        // yoyo end right. Endless tweens finish here too.
        if (t.duration <= 0.0f) {
            t.loopIndex += std::max(0, t.loopsLeft - 1);
            t.loopsLeft = 1;
            Finish(t, true);
            continue;
        }
        t.elapsed += dt;
        bool done = false;
        // A long frame can cover several loops, and the remainder carries over. With duration 0.5,
        // four loops and elapsed 1.2, this leaves elapsed 0.2, index 2 and two loops left, so
        // progress is 0.4.
        while (t.elapsed >= t.duration) {
            if (t.loopsLeft != TweenHandle::kEndless && t.loopsLeft <= 1) {
                done = true;
                break;
            }
            t.elapsed -= t.duration;
            if (t.loopsLeft != TweenHandle::kEndless) --t.loopsLeft;
            ++t.loopIndex;
        }
        if (done) {
            t.loopsLeft = 1;
            Apply(t, 1.0f);
            Finish(tweens_[i], true);
        } else {
            Apply(t, t.elapsed / t.duration);
        }
    }
}

}  // namespace platform
