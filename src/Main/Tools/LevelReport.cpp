/*
 * Writes a level's result as one line of text and reads the same line back. The two format strings
 * must keep the same words and order, or Parse refuses what Line wrote.
 */
#include "Main/Tools/LevelReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

namespace Main::Tools {

const char* LevelOutcomeName(LevelOutcome outcome) {
    switch (outcome) {
        case LevelOutcome::Won: return "won";
        case LevelOutcome::Lost: return "lost";
        case LevelOutcome::Timeout: return "timeout";
    }
    return "timeout";
}

std::string LevelReport::Line() const {
    char text[256];
    // The duration keeps one decimal, so 42.37 reads back as 42.4; the hash is padded to 16 hex
    // digits and survives in full.
    std::snprintf(text, sizeof text,
                  "level %" PRId32 " template %" PRId32 " %s %.1f s spawned %" PRId32 "/%" PRId32 " peak %" PRId32
                  " hubs %" PRId32 "/%" PRId32 " hash %016" PRIx64,
                  level, templateIndex, LevelOutcomeName(outcome), duration, spawnedPlayer, spawnedEnemy, peakAlive,
                  playerHubHealth, enemyHubHealth, hash);
    return text;
}

bool LevelReport::Parse(const std::string& line, LevelReport& out) {
    // Room for the 15 characters %15s may read plus the end mark.
    char outcome[16] = {};
    LevelReport r;
    const int n = std::sscanf(line.c_str(),
                              "level %" SCNd32 " template %" SCNd32 " %15s %lf s spawned %" SCNd32 "/%" SCNd32
                              " peak %" SCNd32 " hubs %" SCNd32 "/%" SCNd32 " hash %" SCNx64,
                              &r.level, &r.templateIndex, outcome, &r.duration, &r.spawnedPlayer, &r.spawnedEnemy,
                              &r.peakAlive, &r.playerHubHealth, &r.enemyHubHealth, &r.hash);
    // Fewer than ten values means the line does not match. Parsing goes into r, so out is
    // untouched on failure.
    if (n != 10) return false;
    if (std::strcmp(outcome, "won") == 0)
        r.outcome = LevelOutcome::Won;
    else if (std::strcmp(outcome, "lost") == 0)
        r.outcome = LevelOutcome::Lost;
    else if (std::strcmp(outcome, "timeout") == 0)
        r.outcome = LevelOutcome::Timeout;
    else
        return false;
    out = r;
    return true;
}

}  // namespace Main::Tools
