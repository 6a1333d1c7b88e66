#pragma once

#include <cstdint>
#include <string>

namespace Main::Tools {

enum class LevelOutcome { Won, Lost, Timeout };
const char* LevelOutcomeName(LevelOutcome outcome);

// What one autoplayed level came to.
struct LevelReport {
    int32_t level = 0;          // level number shown to the player
    int32_t templateIndex = 0;  // index in the level container
    LevelOutcome outcome = LevelOutcome::Timeout;
    double duration = 0.0;      // seconds of game time from the start tap
    int32_t spawnedPlayer = 0;
    int32_t spawnedEnemy = 0;
    int32_t peakAlive = 0;
    int32_t playerHubHealth = 0;
    int32_t enemyHubHealth = 0;  // summed over the enemy hubs
    uint64_t hash = 0;

    // One line: "level 3 template 2 won 41.3 s spawned 14/11 peak 9 hubs 100/0 hash 0123456789abcdef".
    std::string Line() const;
    // The inverse of Line(); false on a line of another form.
    static bool Parse(const std::string& line, LevelReport& out);
};

}  // namespace Main::Tools
