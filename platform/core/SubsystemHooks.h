#pragma once
// Which of the frame's hooks a subsystem type overrides, found at compile
// time as for the components' moments (FrameMoments.h). The frame calls, and
// when profiling times, only the hooks a subsystem has: a frame of a dozen
// subsystems otherwise makes some eighty calls that do nothing, each timed
// with two clock reads. A hook that cannot be inspected (a private or
// protected override) counts as present.

#include <cstdint>
#include <type_traits>

#include "platform/core/OverrideTrait.h"
#include "platform/core/Subsystem.h"

namespace platform {

enum class SubsystemHook : uint8_t {
    PhysicsStep = 1,
    Input = 2,
    LateFrame = 4,
    Render = 8,
    GuiBegin = 16,
    GuiEnd = 32,
    EndFrame = 64,
};

constexpr uint8_t kAllSubsystemHooks = 127;

constexpr bool HasSubsystemHook(uint8_t set, SubsystemHook h) { return (set & static_cast<uint8_t>(h)) != 0; }

namespace detail {
PLATFORM_OVERRIDE_TRAIT(SubsystemOverridesOnPhysicsStep, Subsystem, OnPhysicsStep, float)
PLATFORM_OVERRIDE_TRAIT(SubsystemOverridesOnInput, Subsystem, OnInput)
PLATFORM_OVERRIDE_TRAIT(SubsystemOverridesOnLateFrame, Subsystem, OnLateFrame, float)
PLATFORM_OVERRIDE_TRAIT(SubsystemOverridesOnRender, Subsystem, OnRender)
PLATFORM_OVERRIDE_TRAIT(SubsystemOverridesOnGuiBegin, Subsystem, OnGuiBegin)
PLATFORM_OVERRIDE_TRAIT(SubsystemOverridesOnGuiEnd, Subsystem, OnGuiEnd)
PLATFORM_OVERRIDE_TRAIT(SubsystemOverridesOnEndFrame, Subsystem, OnEndFrame)
}  // namespace detail

template <class T>
constexpr uint8_t SubsystemHooksOf() {
    static_assert(std::is_base_of_v<Subsystem, T>);
    uint8_t set = 0;
    if (detail::SubsystemOverridesOnPhysicsStep<T>::value) set |= static_cast<uint8_t>(SubsystemHook::PhysicsStep);
    if (detail::SubsystemOverridesOnInput<T>::value) set |= static_cast<uint8_t>(SubsystemHook::Input);
    if (detail::SubsystemOverridesOnLateFrame<T>::value) set |= static_cast<uint8_t>(SubsystemHook::LateFrame);
    if (detail::SubsystemOverridesOnRender<T>::value) set |= static_cast<uint8_t>(SubsystemHook::Render);
    if (detail::SubsystemOverridesOnGuiBegin<T>::value) set |= static_cast<uint8_t>(SubsystemHook::GuiBegin);
    if (detail::SubsystemOverridesOnGuiEnd<T>::value) set |= static_cast<uint8_t>(SubsystemHook::GuiEnd);
    if (detail::SubsystemOverridesOnEndFrame<T>::value) set |= static_cast<uint8_t>(SubsystemHook::EndFrame);
    return set;
}

}  // namespace platform
