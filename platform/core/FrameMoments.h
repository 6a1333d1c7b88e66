#pragma once
// Which of the per-frame moments (physics step, every frame, GUI pass) and of
// the physics callbacks (trigger and contact begin and end) a component type
// overrides. The runtime lists each component only for the per-frame moments
// its type has, so a frame costs nothing for moments nobody defines, and the
// physics world skips objects none of whose components takes a callback.
// Found at compile time: a type that does not redeclare a moment inherits the
// base's empty one. A moment that cannot be inspected (a private or protected
// override) counts as present.

#include <cstdint>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/OverrideTrait.h"

namespace platform {

enum class FrameMoment : uint8_t {
    PhysicsStep = 1,
    Frame = 2,
    Gui = 4,
    TriggerBegin = 8,
    TriggerEnd = 16,
    ContactBegin = 32,
    ContactEnd = 64,
};

constexpr bool HasFrameMoment(uint8_t set, FrameMoment m) { return (set & static_cast<uint8_t>(m)) != 0; }

namespace detail {
PLATFORM_OVERRIDE_TRAIT(OverridesOnPhysicsStep, Component, OnPhysicsStep)
PLATFORM_OVERRIDE_TRAIT(OverridesOnFrame, Component, OnFrame)
PLATFORM_OVERRIDE_TRAIT(OverridesOnGui, Component, OnGui)
PLATFORM_OVERRIDE_TRAIT(OverridesOnTriggerBegin, Component, OnTriggerBegin, Collider&)
PLATFORM_OVERRIDE_TRAIT(OverridesOnTriggerEnd, Component, OnTriggerEnd, Collider&)
PLATFORM_OVERRIDE_TRAIT(OverridesOnContactBegin, Component, OnContactBegin, const Contact&)
PLATFORM_OVERRIDE_TRAIT(OverridesOnContactEnd, Component, OnContactEnd, const Contact&)
}  // namespace detail

template <class T>
constexpr uint8_t FrameMomentsOf() {
    static_assert(std::is_base_of_v<Component, T>);
    uint8_t set = 0;
    if (detail::OverridesOnPhysicsStep<T>::value) set |= static_cast<uint8_t>(FrameMoment::PhysicsStep);
    if (detail::OverridesOnFrame<T>::value) set |= static_cast<uint8_t>(FrameMoment::Frame);
    if (detail::OverridesOnGui<T>::value) set |= static_cast<uint8_t>(FrameMoment::Gui);
    if (detail::OverridesOnTriggerBegin<T>::value) set |= static_cast<uint8_t>(FrameMoment::TriggerBegin);
    if (detail::OverridesOnTriggerEnd<T>::value) set |= static_cast<uint8_t>(FrameMoment::TriggerEnd);
    if (detail::OverridesOnContactBegin<T>::value) set |= static_cast<uint8_t>(FrameMoment::ContactBegin);
    if (detail::OverridesOnContactEnd<T>::value) set |= static_cast<uint8_t>(FrameMoment::ContactEnd);
    return set;
}

}  // namespace platform
