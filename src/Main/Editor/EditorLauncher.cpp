/*
 * Prepares the application to start in the level editor. The work runs in stages: Prepare resolves
 * the paths at once, the runtime setup registers a startup hook, and the hook finds the editor
 * view and opens the level in it. A missing view or a failed opening is logged and followed by a
 * request to quit.
 */
#include "Main/Editor/EditorLauncher.h"

#include <memory>

#include "Main/Editor/LevelChecker.h"
#include "Main/Editor/LevelList.h"
#include "Main/Editor/PiecePalette.h"
#include "Main/Editor/Playtest.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/editor/EditorView.h"

namespace Main::Editor {

void EditorLauncher::Prepare(platform::ApplicationOptions& options, const std::string& level) {
    const std::string root = platform::Paths::ResolveAssetRoot(options.assetRoot);
    // Resolved here and not in the hook, so an unknown level throws to the caller of Prepare.
    const std::string document = LevelList::Resolve(level, root);
    options.scene = kSceneName;
    // Both strings are captured by value, as the callbacks can run after Prepare has returned and
    // its locals are gone.
    platform::Application::RegisterRuntimeSetup([document, root](platform::Runtime& runtime,
                                                                 const platform::ApplicationOptions&) {
        runtime.AddStartupHook([document, root](platform::Runtime& rt) {
            auto* view = rt.FindFirstComponent<platform::editor::EditorView>();
            if (!view) {
                rt.GetLog().Error("The editor scene has no Platform.Editor.EditorView.");
                rt.RequestQuit();
                return;
            }
            platform::editor::EditorSetup setup;
            setup.document = document;
            setup.palette = PiecePalette::Items(root);
            setup.check = std::make_shared<LevelChecker>(rt);
            // The power tuning and game settings; the level's own info and
            // visual settings come from its references.
            setup.assets = {"LevelPowerSettings", "GameSettings"};
            setup.playtest = [](platform::editor::EditorView& v) { Playtest::Start(v); };
            // A platform exception stops here and becomes a log line and a quit request, so it
            // does not escape from the startup hook.
            try {
                // The setup is moved into the view and is not to be used after this call.
                view->Open(std::move(setup));
            } catch (const platform::Exception& e) {
                rt.GetLog().Error(std::string("The editor cannot open the level: ") + e.what());
                rt.RequestQuit();
            }
        });
    });
}

}  // namespace Main::Editor
