#pragma once
// The designer's command-line tools: autoplay and the balance report.

#include <cstdint>
#include <string>

#include "Main/Tools/LevelRange.h"
#include "platform/core/Application.h"

namespace hubrush {

struct ToolOptions {
    // Autoplay: how many levels to play (count). Balance: first to last level.
    Main::Tools::LevelRange levels;
    float levelTimeout = 180.0f;
    int32_t runs = 10;
    std::string json;
    // Autoplay: print the resident memory and the error count every this many levels (0: never).
    int32_t memoryEvery = 0;
};

// Plays the game headless with the bot; one line per level, then a summary.
// 0 when every level ended won or lost, 3 when one timed out, 2 on an error.
int RunAutoplay(platform::ApplicationOptions options, const ToolOptions& tools);

// Plays every level of the range `runs` times in separate processes (all
// cores) and prints win rate, median and 90th-percentile duration and
// fighters spawned per level; `json` also writes them to that file.
int RunBalance(const std::string& executable, const platform::ApplicationOptions& options, const ToolOptions& tools);

// Loads every level of the level container without playing and prints each
// problem with its file and object; 0 when there is none, 1 otherwise.
int CheckLevels(const platform::ApplicationOptions& options);

}  // namespace hubrush
