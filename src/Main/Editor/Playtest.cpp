/*
 * Runs the edited level inside the game and then brings the editor back. Start() merges the level
 * into a copy of the Main scene, writes that as a temporary scene file, and moves the edit session
 * into a component that outlives the scene change. Once the load completes, OnFrame() starts the
 * game, then watches for the end of the level or a key press. Return() undoes the testing mode,
 * loads the editor scene and hands the session to the new view. The flags loaded_, started_ and
 * returning_ keep these phases in order.
 */
#include "Main/Editor/Playtest.h"

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "Main/GameManager.h"
#include "Main/UI/PanelMenu.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Runtime.h"
#include "platform/core/TypeRegistry.h"
#include "platform/editor/ReadableJson.h"
#include "platform/editor/TextFileWriter.h"

namespace fs = std::filesystem;
using platform::editor::Json;

namespace Main::Editor {

namespace {

constexpr const char* kLevelContentsId = "levelContents";

// Searches depth first and adds the level to the first entry with the wanted id, creating its
// children array if needed. The result tells the callers up the recursion to stop, so the level is
// inserted once at most.
bool InsertUnder(Json& entries, const Json& level) {
    for (Json& e : entries) {
        if (!e.is_object()) continue;
        if (e.value("id", std::string()) == kLevelContentsId) {
            if (!e.contains("children")) e["children"] = Json::array();
            e["children"].push_back(level);
            return true;
        }
        if (e.contains("children") && InsertUnder(e["children"], level)) return true;
    }
    return false;
}

// Follows only "children" and "objects", so an "id" inside other data is not collected; entries
// without a text id are passed over.
void CollectIds(const Json& j, std::vector<std::string>& out) {
    if (j.is_object()) {
        if (j.contains("id") && j["id"].is_string()) out.push_back(j["id"].get<std::string>());
        if (j.contains("children")) CollectIds(j["children"], out);
        if (j.contains("objects")) CollectIds(j["objects"], out);
    } else if (j.is_array()) {
        for (const auto& e : j) CollectIds(e, out);
    }
}

}  // namespace

Json Playtest::PlaytestScene(const Json& mainScene, const Json& level) {
    std::vector<std::string> sceneIds, levelIds;
    CollectIds(mainScene, sceneIds);
    CollectIds(level, levelIds);
    // Both sets of ids end up in one scene, where a shared id would no longer name a single
    // object.
    for (const std::string& id : levelIds)
        if (std::find(sceneIds.begin(), sceneIds.end(), id) != sceneIds.end())
            throw platform::InvalidOperationException("The level's id '" + id + "' is also an id of the Main scene.");
    // The insertion works on a copy, so the caller's scene stays as it was.
    Json scene = mainScene;
    if (!scene.contains("objects") || !InsertUnder(scene["objects"], level))
        throw platform::InvalidOperationException(std::string("The Main scene has no object '") + kLevelContentsId + "'.");
    return scene;
}

bool Playtest::Start(platform::editor::EditorView& view) {
    platform::Runtime& rt = platform::Runtime::Current();
    if (!view.IsOpen() || view.Session().Document().Kind() != platform::editor::DocumentKind::Template) {
        view.SetStatus("Only a level (a template file) can be played.");
        return false;
    }
    const std::string root = rt.Assets().Root();
    const fs::path scenePath = fs::path(root) / "scenes" / (std::string(kSceneName) + ".json");
    // The reading, merging and writing come before the session is taken, so after a failure here
    // the view still holds its document.
    try {
        std::ifstream in(fs::path(root) / "scenes" / "Main.json", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const Json main = platform::editor::ParseOrderedJson(text.str(), "scenes/Main.json");
        const Json scene = PlaytestScene(main, view.Session().Document().Root());
        // The writer reports failure as text, with empty meaning success; throwing it sends it
        // through the same status message as the other errors.
        const std::string error =
            platform::editor::WriteTextFileAtomically(scenePath.string(), scene.dump(1), "the playtest scene");
        if (!error.empty()) throw platform::InvalidOperationException(error);
    } catch (const std::exception& e) {
        view.SetStatus(std::string("Cannot play: ") + e.what());
        return false;
    }
    // The game in its own window shape (the editor widens it again on return).
    if (SDL_Window* w = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GL_GetCurrentWindow() : nullptr) {
        const platform::ProjectSettings settings = platform::ProjectSettings::Load(root);
        SDL_SetWindowSize(w, settings.windowWidth, settings.windowHeight);
    }
    platform::SceneObject& holder = rt.CreateObject("Playtest");
    // The component must survive both scene changes, because it owns the edit session while the
    // game runs.
    rt.KeepAcrossLoads(holder);
    Playtest& run = holder.AddComponent<Playtest>();
    // The setup and view state are read before the session leaves the view. From then on session_
    // is the owner, until Return() hands it back.
    run.setup_ = view.Setup();
    run.view_ = view.ViewState();
    run.session_ = view.TakeSession();
    run.SetTestingMode(true);
    auto op = rt.LoadSceneAsync(kSceneName);
    platform::Ref<Playtest> ref(&run);
    // The reference is checked on completion because the component may be gone by then; the file
    // is removed either way, and a failed removal is ignored.
    op->OnCompleted([ref, scenePath] {
        std::error_code ec;
        fs::remove(scenePath, ec);  // generated for this load only
        if (ref) ref->loaded_ = true;
    });
    return true;
}

// Turning the mode on remembers the field's old value, and turning it off writes that value back.
// A field that was false goes to true for the run and then to false again. Failures are only
// logged, so the run or the return carries on.
void Playtest::SetTestingMode(bool on) {
    // The levels data asset plays the level already in the scene in its testing mode.
    platform::Runtime& rt = platform::Runtime::Current();
    try {
        platform::Asset& data = rt.Assets().Load("LevelsData");
        const platform::TypeInfo* info = platform::TypeRegistry::Instance().FindFor(data);
        const platform::FieldInfo* testing = info ? info->FindField("m_IsTestingMode") : nullptr;
        if (!testing) throw platform::InvalidOperationException("LevelsData has no m_IsTestingMode field.");
        nlohmann::json was;
        // The field is reached through its type information: write() puts its value into JSON, and
        // read() below sets it from JSON.
        testing->write(testing->Self(data), was);
        if (on) wasTesting_ = was.is_boolean() && was.get<bool>();
        platform::LoadContext ctx(&rt, "LevelsData");
        testing->read(testing->Self(data), nlohmann::json(on ? true : wasTesting_), ctx);
    } catch (const std::exception& e) {
        rt.GetLog().Error(std::string("Playtest: ") + e.what());
    }
}

void Playtest::OnFrame() {
    if (!loaded_ || returning_) return;
    platform::Runtime& rt = GetRuntime();
    ++framesInGame_;
    // The count starts after the load, so the menu is started on the second frame, once the scene
    // has had one to itself. started_ is set even when no menu is found, so the search is not
    // repeated.
    if (!started_ && framesInGame_ >= 2) {
        // The menu is skipped: start as its tap field would.
        if (auto* menu = rt.FindFirstComponent<Main::UI::PanelMenu>()) menu->StartGame();
        started_ = true;
    }
    if (GameManager::isFinished()) {
        // Unscaled time keeps the pause running even if the game has set its time scale to zero.
        // The keys below still work during the pause.
        endTimer_ += rt.GetTime().UnscaledDeltaTime();
        if (endTimer_ >= kEndPause) Return();
    }
    int count = 0;
    const Uint8* keys = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetKeyboardState(&count) : nullptr;
    // Bit 0 is Escape and bit 1 is F5. Checking the array size against F5 covers Escape too, whose
    // scancode is lower.
    const int pressed = keys && count > SDL_SCANCODE_F5 ? (keys[SDL_SCANCODE_ESCAPE] ? 1 : 0) | (keys[SDL_SCANCODE_F5] ? 2 : 0) : 0;
    // Only a newly pressed key counts: with Escape held (1) and F5 added (3), 3 & ~1 leaves 2 and
    // returns, while a key that stays down gives 0.
    if (pressed & ~prevPressed_) Return();
    prevPressed_ = pressed;
}

void Playtest::Return() {
    if (returning_) return;
    // Set before anything else so that a key press and the end timer in the same frame start only
    // one load.
    returning_ = true;
    SetTestingMode(false);
    platform::Runtime& rt = GetRuntime();
    auto op = rt.LoadSceneAsync("Editor");
    platform::Ref<Playtest> ref(this);
    op->OnCompleted([ref] {
        if (!ref) return;
        Playtest& run = *ref.Get();
        platform::Runtime& r = run.GetRuntime();
        if (auto* view = r.FindFirstComponent<platform::editor::EditorView>(); view && run.session_) {
            view->Restore(run.setup_, std::move(*run.session_), run.view_);
            view->SetStatus("Back from the playtest");
        }
        // Comes last because the lines above still use this component's fields; the holder was
        // kept across loads, so it has to be destroyed explicitly.
        r.Destroy(run.Owner());
    });
}

}  // namespace Main::Editor

PLATFORM_REGISTER_COMPONENT(Main::Editor::Playtest, "Main.Editor.Playtest")
