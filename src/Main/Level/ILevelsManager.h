#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace Main::Level {

class ILevel;
class Level;
class LevelInfoSO;

// A level-loaded callback that can be compared with another: a member
// function of one target, a free function, or a function object whose
// copies all count as the same action.
class LevelLoadedAction {
public:
    LevelLoadedAction() = default;
    template <class T>
    LevelLoadedAction(T* target, void (T::*fn)(ILevel&)) : target_(target) {
        if (!target) return;
        static_assert(sizeof(fn) <= sizeof(fnKey_));
        std::memcpy(fnKey_, &fn, sizeof(fn));
        call_ = [target, fn](ILevel& level) { (target->*fn)(level); };
        if constexpr (std::is_base_of_v<platform::Object, T>) life_ = target->Life();
    }
    LevelLoadedAction(void (*fn)(ILevel&)) : target_(reinterpret_cast<const void*>(fn)) {
        if (fn) call_ = fn;
    }
    explicit LevelLoadedAction(std::function<void(ILevel&)> fn)
        : identity_(fn ? std::make_shared<char>() : nullptr), call_(std::move(fn)) {}

    explicit operator bool() const { return static_cast<bool>(call_); }
    bool operator==(const LevelLoadedAction& o) const {
        return target_ == o.target_ && identity_ == o.identity_ && std::memcmp(fnKey_, o.fnKey_, sizeof(fnKey_)) == 0;
    }
    // A member-function action of a destroyed engine object does nothing.
    void operator()(ILevel& level) const {
        if (life_ && !life_->alive) return;
        call_(level);
    }

private:
    const void* target_ = nullptr;
    unsigned char fnKey_[sizeof(void (platform::Object::*)()) * 2] = {};
    std::shared_ptr<char> identity_;
    std::shared_ptr<platform::LifeToken> life_;
    std::function<void(ILevel&)> call_;
};

class ILevelsManager {
public:
    virtual ~ILevelsManager() = default;
    virtual bool isLevelLoaded() const = 0;
    virtual int totalLevels() = 0;
    virtual Level* level() const = 0;
    // The current level's info once it is loaded; empty before.
    virtual platform::Ref<LevelInfoSO> levelInfo() const = 0;
    // Called with the level once it is loaded; at once (and not kept) when
    // it already is. An action equal to one already waiting is not added.
    virtual void SubscribeLevelLoaded(const LevelLoadedAction& action) = 0;
};

}  // namespace Main::Level
