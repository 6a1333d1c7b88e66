#pragma once
// `hubrush --edit [LEVEL]`: the window opens the editor scene with the level
// (a number counted from 1, or a file under the assets), the game's palette
// of shared pieces, its level check and its data assets.

#include <string>

namespace platform {
struct ApplicationOptions;
}

namespace Main::Editor {

class EditorLauncher {
public:
    // The scene the editor runs in (assets/scenes/Editor.json).
    static constexpr const char* kSceneName = "Editor";
    // Sets options up to open the editor on level; throws ArgumentException
    // for a level that does not exist.
    static void Prepare(platform::ApplicationOptions& options, const std::string& level);
};

}  // namespace Main::Editor
