/*
 * Extends the level start record with the outcome of a lost level, including why it was lost.
 * Senders holding it by reference get the full parameter set from the virtual ToDictionary, or
 * read single fields such as the level number.
 */
#pragma once

#include "apps/ProgressStartInfo.h"

namespace apps {

// A lost level: the start values, then "time", "reason", "result" = "lose",
// "progress" and "continue".
class ProgressFailedInfo : public ProgressStartInfo {
public:
    ProgressFailedInfo(int32_t playerLevel, std::string levelName, int32_t levelCount, std::string difficulty,
                       int32_t levelLoop, bool isRandom, std::string levelType, std::string gameMode, std::string time,
                       std::string reason, int32_t progress, int32_t continueValue)
        : ProgressStartInfo(playerLevel, std::move(levelName), levelCount, std::move(difficulty), levelLoop, isRandom,
                            std::move(levelType), std::move(gameMode)),
          time(std::move(time)), reason(std::move(reason)), progress(progress), continueValue(continueValue) {}

    // Builds a new dictionary on each call from the current field values, so a later change to a
    // public field shows up in the next call.
    platform::AnalyticsParameters ToDictionary() const override {
        platform::AnalyticsParameters d = ProgressStartInfo::ToDictionary();
        d.Set("time", time);
        d.Set("reason", reason);
        d.Set("result", "lose");
        d.Set("progress", progress);
        d.Set("continue", continueValue);
        return d;
    }

    // Time played, already as text.
    std::string time;
    // Free text, passed on unchanged under the "reason" key.
    std::string reason;
    int32_t progress;
    int32_t continueValue;
};

}  // namespace apps
