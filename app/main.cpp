// hubrush: the game. Opens a portrait window, or with --headless plays the
// same game without one at a fixed frame time (deterministic for a seed).

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

#include "Engine/ScreenDebug/FPSDisplay.h"
#include "Main/Level/LevelsContainer.h"
#include "Main/Level/LevelsData.h"
#include "platform/core/Application.h"
#include "platform/core/AssetStore.h"
#include "platform/core/Exceptions.h"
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
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    RegisterGameSetup(startLevel, showFps);
    try {
        return platform::Application::Run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hubrush: %s: %s\n", platform::ExceptionTypeName(e), e.what());
        return 1;
    }
}
