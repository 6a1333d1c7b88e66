#pragma once
// Defines Name<T>: true when type T redeclares Base's member function Hook
// (returning void, taking the given parameter types), false when T only
// inherits Base's own. A hook that cannot be inspected (a private or
// protected override) counts as redeclared. The frame moments of components
// (FrameMoments.h) and the frame hooks of subsystems (SubsystemHooks.h) are
// found with it at compile time.
//
//   PLATFORM_OVERRIDE_TRAIT(OverridesOnFrame, Component, OnFrame)
//   PLATFORM_OVERRIDE_TRAIT(OverridesOnTriggerBegin, Component, OnTriggerBegin, Collider&)

#include <type_traits>

#define PLATFORM_OVERRIDE_TRAIT(Name, Base, Hook, ...)                                       \
    template <class T, class = void>                                                         \
    struct Name : std::true_type {};                                                         \
    template <class T>                                                                       \
    struct Name<T, std::void_t<decltype(&T::Hook)>>                                          \
        : std::bool_constant<!std::is_same_v<decltype(&T::Hook), void (Base::*)(__VA_ARGS__)>> {};
