/*
 * Draws three flags of the game manager as debug labels. They are read anew on each OnGui call, so
 * the rows follow the level's state without a subscription.
 */
#include "Examples/ScreenShowExample.h"

#include <string>

#include "Engine/ScreenDebug/GUIDisplay.h"
#include "Main/GameManager.h"
#include "platform/core/TypeRegistry.h"

namespace Examples {

namespace {
// Turns the flag into text, as adding a bare bool to a string literal would only move the pointer.
std::string Word(bool v) { return v ? "True" : "False"; }
}  // namespace

void ScreenShowExample::OnGui() {
    using Engine::ScreenDebug::GUIDisplay;
    using Engine::ScreenDebug::GUISide;
    GUIDisplay::MakeLabel("Level playing: " + Word(GameManager::IsPlaying()), 0, GUIDisplay::kBlue, GUISide::Left);
    GUIDisplay::MakeLabel("Level lost: " + Word(GameManager::IsFailed()), 1, GUIDisplay::kBlue, GUISide::Left);
    GUIDisplay::MakeLabel("Level win: " + Word(GameManager::IsCompleted()), 2, GUIDisplay::kBlue, GUISide::Left);
}

}  // namespace Examples

PLATFORM_REGISTER_COMPONENT(Examples::ScreenShowExample, "Examples.ScreenShowExample")
