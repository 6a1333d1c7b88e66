/*
 * Picks between a registered window host and a headless loop, and holds the process-wide hooks
 * both kinds of run can draw on. Run hands over to the host only when one is registered and a
 * display is found, and otherwise falls back to RunHeadless. That builds a Runtime from the
 * options and project settings, runs the setups, loads the first scene, then steps frames until
 * the limit, a quit request or the driver ends it. The state dump and the recording are written
 * after the last frame.
 */
#include "platform/core/Application.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

#include "platform/core/JsonFile.h"
#include "platform/core/LoadContext.h"
#include "platform/core/Paths.h"
#include "platform/core/PointerRecorder.h"
#include "platform/core/Runtime.h"
#include "platform/core/ScriptedPointer.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
// The hooks live in function-local statics, built on first use, so a registration made while other
// statics are still being initialised finds its storage ready.
Application::WindowHost& Host() {
    static Application::WindowHost host;
    return host;
}
Application::FrameDriver& Driver() {
    static Application::FrameDriver driver;
    return driver;
}
// Unlike the single host and driver, which a later registration replaces, setups accumulate.
std::vector<std::function<void(Runtime&, const ApplicationOptions&)>>& Setups() {
    static std::vector<std::function<void(Runtime&, const ApplicationOptions&)>> setups;
    return setups;
}
}  // namespace

// Names and world positions of the live objects in scene order, so two runs
// can be compared (same seed and inputs give the same file).
void Application::WriteStateDump(Runtime& runtime, const std::string& path) {
    nlohmann::json objects = nlohmann::json::array();
    runtime.ForEachLoadedObject(
        [&](SceneObject& so) {
            const glm::vec3 p = so.Node().Position();
            objects.push_back({{"name", so.Name()}, {"active", so.IsActiveInTree()}, {"position", {p.x, p.y, p.z}}});
        },
        true);
    nlohmann::json j = {{"frame", runtime.GetTime().FrameCount()},
                        {"gameTime", runtime.GetTime().GameTime()},
                        {"scene", runtime.ActiveScene() ? runtime.ActiveScene()->Name() : ""},
                        {"objects", std::move(objects)}};
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << j.dump(1) << "\n";
    // Tested after the write, so a file that could not be opened ends up here as well: a failed
    // stream ignores output and stays failed.
    if (!out) throw InvalidOperationException("Cannot write the state dump to '" + path + "'.");
}


bool Application::SaveRecording(const PointerRecorder& recorder, const std::string& path) {
    std::string error;
    if (recorder.Save(path, error)) return true;
    std::fprintf(stderr, "hubrush: cannot save the recording: %s\n", error.c_str());
    return false;
}

// Starts from the defaults and overwrites only the keys present. A missing file therefore gives
// plain defaults, while an unknown key or a value out of range is an error.
ProjectSettings ProjectSettings::Load(const std::string& assetRoot) {
    ProjectSettings s;
    const std::string rel = "settings/Project.json";
    const fs::path path = fs::path(assetRoot) / rel;
    std::error_code ec;
    // The error_code overload makes an unreadable path count as missing instead of throwing.
    if (!fs::is_regular_file(path, ec)) return s;
    const nlohmann::json j = ReadJsonFile(path.string(), rel);
    LoadContext ctx(nullptr, rel);
    if (!j.is_object()) ctx.Fail("project settings must be a JSON object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        PathScope p(ctx, it.key());
        const auto& v = it.value();
        if (it.key() == "startScene") {
            if (!v.is_string()) ctx.Fail("expected a scene name");
            s.startScene = v.get<std::string>();
        } else if (it.key() == "fixedDeltaTime") {
            // Checked in double against the limits before narrowing to float: 0.02 passes, 0.5 is
            // refused.
            if (!v.is_number() || !(v.get<double>() >= kMinFixedDeltaTime && v.get<double>() <= kMaxFixedDeltaTime))
                ctx.Fail("expected a number of seconds in 0.001..0.25");
            s.fixedDeltaTime = v.get<float>();
        } else if (it.key() == "title") {
            if (!v.is_string()) ctx.Fail("expected a string");
            s.title = v.get<std::string>();
        } else if (it.key() == "windowWidth" || it.key() == "windowHeight") {
            // Read as 64 bits: a larger integer must not wrap into range.
            const bool fits = v.is_number_unsigned() ? v.get<uint64_t>() <= static_cast<uint64_t>(kMaxWindowSize)
                                                     : v.is_number_integer();
            // Large unsigned values have already failed the fits test, so reading as int64_t
            // cannot wrap here. Negative integers pass that test and are caught by the minimum: -5
            // is below 64.
            if (!fits || v.get<int64_t>() < kMinWindowSize || v.get<int64_t>() > kMaxWindowSize)
                ctx.Fail("expected a whole number of pixels in 64..8192");
            (it.key() == "windowWidth" ? s.windowWidth : s.windowHeight) = static_cast<int>(v.get<int64_t>());
        } else if (it.key() == "layers" || it.key() == "physics" || it.key() == "navigation") {
            // Read by the subsystems that own them.
        } else {
            ctx.Fail("unknown setting '" + it.key() + "'");
        }
    }
    return s;
}

// The constant true result lets a call serve as the initialiser of a static variable.
bool Application::RegisterWindowHost(WindowHost host) {
    Host() = std::move(host);
    return true;
}

bool Application::HasWindowHost() { return static_cast<bool>(Host()); }

// A variable that is set but empty counts as no display. Only the environment is read; no
// connection is tried.
bool Application::DisplayAvailable() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void Application::SetFrameDriver(FrameDriver driver) { Driver() = std::move(driver); }
const Application::FrameDriver& Application::GetFrameDriver() { return Driver(); }

bool Application::RegisterRuntimeSetup(std::function<void(Runtime&, const ApplicationOptions&)> setup) {
    Setups().push_back(std::move(setup));
    return true;
}

// Setups run in registration order, so a later one can build on what an earlier one did.
void Application::RunRuntimeSetups(Runtime& runtime, const ApplicationOptions& options) {
    for (auto& s : Setups()) s(runtime, options);
}

int Application::Run(const ApplicationOptions& options) {
    if (!options.headless) {
        if (!HasWindowHost()) {
            std::fprintf(stderr, "hubrush: this build has no window support; running headless instead.\n");
        } else if (!DisplayAvailable()) {
            std::fprintf(stderr, "hubrush: no display found; running headless instead.\n");
        } else {
            const std::string root = Paths::ResolveAssetRoot(options.assetRoot);
            return Host()(options, ProjectSettings::Load(root));
        }
        ApplicationOptions h = options;
        h.headless = true;
        // Without a driver nothing else is sure to end the run, so an open-ended request becomes
        // 600 frames, 10 seconds at the default 1/60. RunHeadless applies the same rule to direct
        // calls.
        if (h.frames < 0 && !Driver()) h.frames = 600;
        return RunHeadless(h);
    }
    return RunHeadless(options);
}

int Application::RunHeadless(const ApplicationOptions& options) {
    RuntimeOptions ro;
    ro.assetRoot = options.assetRoot;
    ro.dataDir = options.dataDir;
    ro.seed = options.seed;
    ro.headless = true;
    const std::string root = Paths::ResolveAssetRoot(options.assetRoot);
    const ProjectSettings settings = ProjectSettings::Load(root);
    ScriptedPointer script;
    // Loaded before the Runtime is built because the script can decide the screen size passed to
    // it.
    if (!options.pointerScript.empty()) script = ScriptedPointer::FromFile(options.pointerScript);
    // A recorded run plays on the screen it was recorded on.
    const glm::ivec2 screen = script.Screen().x > 0 ? script.Screen()
                                                     : glm::ivec2(settings.windowWidth, settings.windowHeight);
    ro.screenWidth = screen.x;
    ro.screenHeight = screen.y;
    Runtime runtime(ro);
    if (options.quiet) runtime.GetLog().SetMinimumEchoLevel(LogLevel::Warning);
    runtime.GetTime().SetFixedDeltaTime(settings.fixedDeltaTime);
    PointerRecorder recorder(screen);
    // The runtime gets the address of a local, so the recorder has to stay in scope for the whole
    // frame loop.
    if (!options.record.empty()) runtime.SetPointerRecorder(&recorder);
    // Must come before the scene load, so that objects in the first scene find what the setups
    // installed.
    RunRuntimeSetups(runtime, options);
    runtime.LoadSceneNow(options.scene.empty() ? settings.startScene : options.scene);
    // Read after the setups and the scene load, so a driver installed by either takes part in the
    // frame limit below.
    const FrameDriver& driver = Driver();
    const int64_t frames = options.frames >= 0 ? options.frames : driver ? std::numeric_limits<int64_t>::max() : 600;
    for (int64_t f = 0; f < frames && !runtime.QuitRequested(); ++f) {
        // The driver goes first, so returning false ends the run without stepping another frame.
        if (driver && !driver(runtime)) break;
        // The number of the coming frame, one past the current count. Feed and FrameTime must get
        // the same number, and the input has to be fed before Step uses it.
        const uint64_t frame = runtime.GetTime().FrameCount() + 1;
        script.Feed(frame, runtime.GetPointer());
        // A recorded run replays with the frame times it was played at.
        runtime.Step(script.FrameTime(frame, options.frameTime));
    }
    if (!options.dumpState.empty()) WriteStateDump(runtime, options.dumpState);
    // A recording that cannot be saved makes the exit code 1. The dump is written before it, and a
    // dump that fails throws instead.
    if (!options.record.empty() && !SaveRecording(recorder, options.record)) return 1;
    return 0;
}

}  // namespace platform
