#pragma once
// Which of the frame's hooks a subsystem type overrides, found at compile
// time as for the components' moments (FrameMoments.h). The frame calls, and
// when profiling times, only the hooks a subsystem has: a frame of a dozen
// subsystems otherwise makes some eighty calls that do nothing, each timed
// with two clock reads. A hook that cannot be inspected (a private or
// protected override) counts as present.

#include <cstdint>
#include <type_traits>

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
#define PLATFORM_DETAIL_HOOK_TRAIT(Hook, ...)                                                      \
    template <class T, class = void>                                                               \
    struct SubsystemOverrides##Hook : std::true_type {};                                           \
    template <class T>                                                                             \
    struct SubsystemOverrides##Hook<T, std::void_t<decltype(&T::Hook)>>                            \
        : std::bool_constant<!std::is_same_v<decltype(&T::Hook), void (Subsystem::*)(__VA_ARGS__)>> {};
PLATFORM_DETAIL_HOOK_TRAIT(OnPhysicsStep, float)
PLATFORM_DETAIL_HOOK_TRAIT(OnInput)
PLATFORM_DETAIL_HOOK_TRAIT(OnLateFrame, float)
PLATFORM_DETAIL_HOOK_TRAIT(OnRender)
PLATFORM_DETAIL_HOOK_TRAIT(OnGuiBegin)
PLATFORM_DETAIL_HOOK_TRAIT(OnGuiEnd)
PLATFORM_DETAIL_HOOK_TRAIT(OnEndFrame)
#undef PLATFORM_DETAIL_HOOK_TRAIT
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
