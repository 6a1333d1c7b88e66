// hubrush: the game. Opens a portrait window, or with --headless plays the
// same game without one at a fixed frame time (deterministic for a seed).

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Engine/ScreenDebug/FPSDisplay.h"
#include "GameTools.h"
#include "Main/Level/LevelsContainer.h"
#include "Main/Level/LevelsData.h"
#include "platform/core/Application.h"
#include "platform/core/AssetStore.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace {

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
    CLI::App cli{"Hub Rush: hold to spawn, release to send your fighters at the enemy hubs."};
    platform::ApplicationOptions o;
    cli.add_flag("--headless", o.headless, "Run without a window at a fixed frame time");
    cli.add_option("--scene", o.scene, "Scene to start in (a name under assets/scenes)");
    cli.add_option("--frames", o.frames, "Number of frames to run, then quit")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Seed of the random numbers (headless runs repeat for a seed)");
    int startLevel = 0;
    bool showFps = false;
    cli.add_option("--level", startLevel,
                   "Start at this level (1 = the first) for this run; saved progress changes only when a level is won")
        ->check(CLI::PositiveNumber);
    cli.add_flag("--show-fps", showFps, "Show the frame time and rate in the top-left corner");
    cli.add_option("--data-dir", o.dataDir, "Folder for saved data (default: the per-user data folder)");
    cli.add_option("--assets", o.assetRoot, "Asset folder (default: the assets/ folder of the installation)");
    cli.add_option("--pointer-script", o.pointerScript, "JSON file of scripted pointer presses, moves and releases")
        ->check(CLI::ExistingFile);
    cli.add_option("--frame-time", o.frameTime, "Headless seconds per frame")->check(CLI::Range(0.001f, 0.25f));
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file (window runs)");
    cli.add_flag("--quiet", o.quiet, "Echo only warnings and errors");
    cli.add_option("--dump-state", o.dumpState,
                   "Headless: write the live objects' names and positions to this JSON file at exit");
    bool autoplay = false;
    bool balance = false;
    std::string levels;
    hubrush::ToolOptions tools;
    cli.add_flag("--autoplay", autoplay,
                 "A bot plays the game through the pointer (in the window to watch it, or --headless); one line "
                 "per level and a summary");
    cli.add_option("--levels", levels, "Autoplay: how many levels to play (default 1); balance: a range such as 1-10");
    cli.add_option("--level-timeout", tools.levelTimeout,
                   "Autoplay: seconds of game time after which a level counts as a timeout (default 180)")
        ->check(CLI::Range(1.0f, 36000.0f));
    cli.add_flag("--balance", balance,
                 "Play each level of --levels --runs times with different seeds, in parallel processes");
    cli.add_option("--runs", tools.runs, "Balance: runs per level (default 10)")->check(CLI::Range(1, 100000));
    cli.add_option("--json", tools.json, "Balance: also write the report to this JSON file");
    cli.add_option("--memory-every", tools.memoryEvery,
                   "Autoplay: print the resident memory and error count every N levels (soak runs)")
        ->check(CLI::Range(0, 1000000));
    bool checkLevels = false;
    cli.add_flag("--check-levels", checkLevels,
                 "Load every level of the level container without playing and list its problems (exit 1 on any)");
    try {
        cli.parse(argc, argv);
        if (!levels.empty() && !Main::Tools::LevelRange::Parse(levels, tools.levels))
            throw CLI::ValidationError("--levels", "expected a count such as 3 or a range such as 1-10");
        if (balance && !o.headless) throw CLI::ValidationError("--balance", "runs headless: add --headless");
        if (autoplay && tools.levels.isRange)
            throw CLI::ValidationError("--levels", "autoplay takes a count of levels; a range is for --balance");
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (checkLevels) {
        try {
            o.dataDir = platform::Paths::ResolveDataDir(o.dataDir);
            return hubrush::CheckLevels(o);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "hubrush: %s: %s\n", platform::ExceptionTypeName(e), e.what());
            return 1;
        }
    }
    if (balance) {
        std::error_code ec;
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        return hubrush::RunBalance(ec ? std::string(argv[0]) : self, o, tools);
    }
    RegisterGameSetup(startLevel, showFps);
    if (autoplay) {
        try {
            return hubrush::RunAutoplay(o, tools);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "hubrush: %s: %s\n", platform::ExceptionTypeName(e), e.what());
            return 1;
        }
    }
    try {
        return platform::Application::Run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hubrush: %s: %s\n", platform::ExceptionTypeName(e), e.what());
        return 1;
    }
}
