// hubrush: the game. Opens a portrait window, or with --headless plays the
// same game without one at a fixed frame time (deterministic for a seed).

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>

#include "Main/Editor/EditorLauncher.h"
#include "platform/core/Application.h"
#include "platform/core/Exceptions.h"

int main(int argc, char** argv) {
    CLI::App cli{"Hub Rush: hold to spawn, release to send your fighters at the enemy hubs."};
    platform::ApplicationOptions o;
    cli.add_flag("--headless", o.headless, "Run without a window at a fixed frame time");
    cli.add_option("--scene", o.scene, "Scene to start in (a name under assets/scenes)");
    cli.add_option("--frames", o.frames, "Number of frames to run, then quit")->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", o.seed, "Seed of the random numbers (headless runs repeat for a seed)");
    cli.add_option("--data-dir", o.dataDir, "Folder for saved data (default: the per-user data folder)");
    cli.add_option("--assets", o.assetRoot, "Asset folder (default: the assets/ folder of the installation)");
    cli.add_option("--pointer-script", o.pointerScript, "JSON file of scripted pointer presses, moves and releases")
        ->check(CLI::ExistingFile);
    cli.add_option("--frame-time", o.frameTime, "Headless seconds per frame")->check(CLI::Range(0.001f, 0.25f));
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to this file (window runs)");
    cli.add_flag("--quiet", o.quiet, "Echo only warnings and errors");
    cli.add_option("--dump-state", o.dumpState,
                   "Headless: write the live objects' names and positions to this JSON file at exit");
    std::string editLevel;
    auto* edit = cli.add_option("--edit", editLevel, "Open the level editor on LEVEL (a number from 1, or a file)")
                     ->expected(0, 1);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    try {
        if (edit->count() > 0) Main::Editor::EditorLauncher::Prepare(o, editLevel);
        return platform::Application::Run(o);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hubrush: %s: %s\n", platform::ExceptionTypeName(e), e.what());
        return 1;
    }
}
