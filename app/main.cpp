// hubrush: the game. Opens a portrait window, or with --headless runs the
// same frame loop without one at a fixed frame time (deterministic for a
// seed).

#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string>
#include <system_error>

#include "Engine/ScreenDebug/FPSDisplay.h"
#include "Main/Level/LevelsContainer.h"
#include "Main/Level/LevelsData.h"
#include "platform/core/Application.h"
#include "platform/core/AssetStore.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace {

// Bounds of the numeric options; a value outside them is refused.
constexpr int64_t kMaxFrames = 10'000'000;  // about 46 hours at 60 frames a second
constexpr float kMinFrameTime = 0.001f;     // seconds
constexpr float kMaxFrameTime = 0.25f;      // seconds
constexpr int kMaxLevel = 1'000'000;

// A refused value is echoed at most this long, so a runaway argument does
// not flood the terminal.
std::string Shown(const std::string& text) {
    constexpr size_t kMaxShown = 24;
    return text.size() <= kMaxShown ? text : text.substr(0, kMaxShown) + "...";
}

// A numeric option read from its text: the whole text must be one number of
// type T in [lo, hi] (no sign for unsigned types, no NaN), or the run is
// refused with the option's name, its bounds and what was given.
template <class T>
CLI::Option* AddBoundedNumber(CLI::App& cli, const std::string& name, T& target, T lo, T hi,
                              const std::string& what, const std::string& help) {
    std::ostringstream range;
    range << lo << ".." << hi;
    const std::string expected = "expected " + what + " in " + range.str();
    return cli
        .add_option_function<std::string>(
            name,
            [&target, lo, hi, name, expected](const std::string& text) {
                T value{};
                const char* end = text.data() + text.size();
                const auto [stop, ec] = std::from_chars(text.data(), end, value);
                if (ec != std::errc() || stop != end || !(value >= lo && value <= hi))
                    throw CLI::ValidationError(name, expected + ", got '" + Shown(text) + "'");
                target = value;
            },
            help + " [" + range.str() + "]")
        ->type_name("NUMBER");
}

// A screenshot is read back from the window: refuse a run that has none
// rather than finish without the file.
void CheckScreenshotHasAWindow(const platform::ApplicationOptions& o) {
    if (o.screenshot.empty()) return;
    if (o.headless)
        throw CLI::ValidationError("--screenshot", "a headless run draws nothing to capture; drop --headless");
    if (!platform::Application::HasWindowHost())
        throw CLI::ValidationError("--screenshot", "this build has no window support");
    if (!platform::Application::DisplayAvailable())
        throw CLI::ValidationError("--screenshot",
                                   "no display found (DISPLAY and WAYLAND_DISPLAY are unset); run under a display "
                                   "server, e.g. xvfb-run");
}


// Game options that act on the runtime before the first scene loads.
void RegisterGameSetup(int startLevel, bool showFps) {
    platform::Application::RegisterRuntimeSetup([=](platform::Runtime& runtime, const platform::ApplicationOptions&) {
        if (startLevel > 0) {
            // The scene's injector registers the first group; its size is the designed levels.
            const auto& groups = runtime.Assets().Load<Main::Level::LevelsContainer>("LevelsContainer").LevelsGroups();
            const int total = groups.empty() ? 0 : groups.front().totalLevels();
            runtime.Assets().Load<Main::Level::LevelsData>("LevelsData").StartAtLevel(startLevel, total);
        }
        if (showFps) {
            // Created with the first scene and kept across the scene loads that follow.
            runtime.AddStartupHook([](platform::Runtime& rt) {
                platform::SceneObject& display = rt.CreateObject("FPS Display");
                display.AddComponent<Engine::ScreenDebug::FPSDisplay>();
                rt.KeepAcrossLoads(display);
            });
        }
    });
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{
        "Hub Rush: tap the menu to start, hold to grow a fighter, slide to aim, let go to send it at the enemy "
        "hubs. Opens a portrait window on the loading scene, or with --headless plays the same scenes without "
        "one."};
    platform::ApplicationOptions o;
    cli.add_flag("--headless", o.headless, "Run without a window at a fixed frame time");
    cli.add_option("--scene", o.scene, "Scene to start in (a name under assets/scenes; default: Loading, which opens Main; Sandbox: the engine demo)");
    AddBoundedNumber<int64_t>(cli, "--frames", o.frames, 0, kMaxFrames, "a whole number of frames",
                              "Frames to run, then quit (default: until closed; headless 600)");
    AddBoundedNumber<uint64_t>(cli, "--seed", o.seed, 0, std::numeric_limits<uint64_t>::max(),
                               "a whole number", "Seed of the random numbers (headless runs repeat for a seed)");
    AddBoundedNumber<float>(cli, "--frame-time", o.frameTime, kMinFrameTime, kMaxFrameTime, "seconds",
                            "Headless seconds per frame (default 1/60)");
    cli.add_option("--data-dir", o.dataDir,
                   "Folder for saved data (default: $HUBRUSH_DATA_DIR, else the per-user data folder)");
    cli.add_option("--assets", o.assetRoot, "Asset folder (default: $HUBRUSH_ASSETS, else the assets/ folder)");
    int startLevel = 0;
    bool showFps = false;
    AddBoundedNumber<int>(cli, "--level", startLevel, 1, kMaxLevel, "a level number",
                          "Start at this level for this run; the saved progress changes only when a level is won");
    cli.add_flag("--show-fps", showFps, "Show the frame time and rate in the top-left corner");
    cli.add_option("--pointer-script", o.pointerScript, "JSON file of scripted pointer presses, moves and releases")
        ->check(CLI::ExistingFile);
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file (window runs only)");
    cli.add_flag("--quiet", o.quiet, "Echo only warnings and errors");
    cli.add_option("--dump-state", o.dumpState, "Write the live objects' names and positions to this JSON file at exit");
    cli.add_option("--record", o.record,
                   "Write this run's pointer input, frame times and screen size to this file at exit; replay it "
                   "with --headless --pointer-script FILE and the same --seed");
    try {
        cli.parse(argc, argv);
        CheckScreenshotHasAWindow(o);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    RegisterGameSetup(startLevel, showFps);
    try {
        o.dataDir = platform::Paths::ResolveDataDir(o.dataDir);
    } catch (const std::exception& e) {
        std::fprintf(stderr,
                     "hubrush: %s\nhubrush: choose a writable folder for saved data with --data-dir DIR or the "
                     "environment variable %s.\n",
                     e.what(), platform::Paths::kDataDirVariable);
        return 1;
    }
    try {
        return platform::Application::Run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hubrush: %s: %s\n", platform::ExceptionTypeName(e), e.what());
        return 1;
    }
}
