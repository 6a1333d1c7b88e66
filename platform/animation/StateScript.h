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

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <string>

#include "platform/core/KeptBlocks.h"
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

    // Scripts are made anew each time an animator takes up its controller
    // (when a pooled model is enabled again, say): their memory is kept
    // and reused (KeptBlocks), so that this allocates nothing once warm.
    static void* operator new(std::size_t size) { return KeptBlocks::Take(size); }
    static void operator delete(void* p, std::size_t size) noexcept { KeptBlocks::Give(p, size); }
    // Over-aligned script types come from the heap as usual.
    static void* operator new(std::size_t size, std::align_val_t a) { return ::operator new(size, a); }
    static void operator delete(void* p, std::align_val_t a) noexcept { ::operator delete(p, a); }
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
