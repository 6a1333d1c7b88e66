/*
 * Extends the level start record with the outcome of a won level. Senders read the inherited
 * fields directly or call the virtual ToDictionary, which adds the outcome to the start
 * parameters.
 */
#pragma once

#include "apps/ProgressStartInfo.h"

namespace apps {

// A won level: the start values, then "time", "result" = "win", "progress"
// and "continue".
class ProgressCompletedInfo : public ProgressStartInfo {
public:
    // The base takes the first eight arguments and is built before the members here, so each
    // string is moved from only once.
    ProgressCompletedInfo(int32_t playerLevel, std::string levelName, int32_t levelCount, std::string difficulty,
                          int32_t levelLoop, bool isRandom, std::string levelType, std::string gameMode,
                          std::string time, int32_t progress, int32_t continueValue)
        : ProgressStartInfo(playerLevel, std::move(levelName), levelCount, std::move(difficulty), levelLoop, isRandom,
                            std::move(levelType), std::move(gameMode)),
          time(std::move(time)), progress(progress), continueValue(continueValue) {}

    platform::AnalyticsParameters ToDictionary() const override {
        // The qualified call runs the base version; an unqualified one would call this override
        // again without end.
        platform::AnalyticsParameters d = ProgressStartInfo::ToDictionary();
        d.Set("time", time);
        d.Set("result", "win");
        d.Set("progress", progress);
        d.Set("continue", continueValue);
        return d;
    }

    std::string time;
    int32_t progress;
    int32_t continueValue;
};

}  // namespace apps
