#pragma once

namespace Engine::Input {

// Low-level pointer queries of the game. The global switch says whether pointer
// input is accepted at all; the game states turn it on when a level starts and
// off when it is won or lost.
class ControllerInputs {
public:
    // False when the process starts.
    static bool s_EnableInputs;
};

} // namespace Engine::Input
