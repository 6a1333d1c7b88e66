#pragma once

#include <cstdint>
#include <string>

#include "platform/analytics/AnalyticsParameters.h"

namespace apps {

// The record of a level start; its dictionary form is what analytics
// services receive as the event's parameters.
class ProgressStartInfo {
public:
    ProgressStartInfo(int32_t playerLevel, std::string levelName, int32_t levelCount, std::string difficulty,
                      int32_t levelLoop, bool isRandom, std::string levelType, std::string gameMode)
        : playerLevel(playerLevel), levelName(std::move(levelName)), levelCount(levelCount),
          difficulty(std::move(difficulty)), levelLoop(levelLoop), isRandom(isRandom), levelType(std::move(levelType)),
          gameMode(std::move(gameMode)) {}
    virtual ~ProgressStartInfo() = default;

    // "level_number", "level_name", "level_count", "level_diff", "level_loop",
    // "level_random" (1 or 0), "level_type", "game_mode", in this order.
    virtual platform::AnalyticsParameters ToDictionary() const {
        return {{"level_number", playerLevel}, {"level_name", levelName},   {"level_count", levelCount},
                {"level_diff", difficulty},    {"level_loop", levelLoop},   {"level_random", isRandom ? 1 : 0},
                {"level_type", levelType},     {"game_mode", gameMode}};
    }

    int32_t playerLevel;
    std::string levelName;
    int32_t levelCount;
    std::string difficulty;
    int32_t levelLoop;
    bool isRandom;
    std::string levelType;
    std::string gameMode;
};

}  // namespace apps
