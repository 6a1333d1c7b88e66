#pragma once
// Plays the level being edited in the real game: the Main scene with the
// editor's current level (unsaved edits included) in its level contents,
// the levels manager in its testing mode so it plays that level, and the
// menu skipped. When the level ends (after a moment to see the result) or
// on Escape or F5, the editor comes back with the same document, history,
// camera and selection.

#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/editor/EditSession.h"
#include "platform/editor/EditorSetup.h"
#include "platform/editor/EditorView.h"

namespace Main::Editor {

class Playtest : public platform::Behaviour {
public:
    // Seconds the end of a level stays on screen before the editor returns.
    static constexpr float kEndPause = 2.5f;
    // The scene file written for the run (removed once it has loaded).
    static constexpr const char* kSceneName = "EditorPlaytest";

    // Builds the run from view's current state and starts it (the scene
    // changes at the end of this frame). False, with the view's status
    // saying why, when the document cannot be played.
    static bool Start(platform::editor::EditorView& view);
    // Main.json with the level entry in the level contents (pure, for tests).
    static nlohmann::ordered_json PlaytestScene(const nlohmann::ordered_json& mainScene,
                                                const nlohmann::ordered_json& level);

    void OnFrame() override;
    // Back to the editor now.
    void Return();
    bool Returning() const { return returning_; }

private:
    void SetTestingMode(bool on);
    platform::editor::EditorSetup setup_;
    std::unique_ptr<platform::editor::EditSession> session_;
    platform::editor::EditorViewState view_;
    bool loaded_ = false;
    bool started_ = false;
    bool returning_ = false;
    int framesInGame_ = 0;
    float endTimer_ = 0.0f;
    bool wasTesting_ = false;
    int prevPressed_ = 0;
};

}  // namespace Main::Editor
