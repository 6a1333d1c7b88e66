#pragma once
// Scripts attached to the states of an animator controller asset. Each
// animator using the controller gets its own instances, created when the
// controller is attached. A script type registers like a record, with a
// factory:
//
//   class Reporter : public platform::StateScript {
//       void OnStateEnter(platform::Animator& a, const platform::AnimatorStateInfo& s) override;
//   };
//   PLATFORM_REGISTER_STATE_SCRIPT(Reporter, "Game.Reporter")
//
// and is named in the controller file: "scripts": [{"type": "Game.Reporter"}].

#include <functional>
#include <memory>
#include <string>

#include "platform/core/TypeRegistry.h"

namespace platform {

class Animator;
struct AnimatorStateInfo;

class StateScript {
public:
    virtual ~StateScript() = default;
    // The state was entered (at the start of the transition into it).
    virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
    // The state was left (at the end of the transition out of it).
    virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/) {}
};

class StateScriptRegistry {
public:
    using Factory = std::function<std::unique_ptr<StateScript>()>;
    static bool Register(const std::string& name, std::type_index type, Factory factory);
    // nullptr when no script type has that name.
    static const Factory* Find(const std::string& name);
    static std::type_index TypeOf(const std::string& name);
};

}  // namespace platform

#define PLATFORM_REGISTER_STATE_SCRIPT(Type, Name)                                               \
    namespace {                                                                                 \
    [[maybe_unused]] const bool PLATFORM_DETAIL_CONCAT(s_script_registered_, __LINE__) =        \
        ::platform::TypeRegistry::RegisterRecord<Type>(Name) &&                                 \
        ::platform::StateScriptRegistry::Register(Name, typeid(Type),                           \
                                                  [] { return std::make_unique<Type>(); });      \
    }
