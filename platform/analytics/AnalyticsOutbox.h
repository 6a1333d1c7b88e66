#pragma once
// The outbox of one service on a desktop build: every call the service's
// client receives, appended as one JSON line to <data dir>/analytics/<service>.jsonl,
// so a developer can see what would have been sent. Each line is flushed as
// it is written; earlier runs' lines are kept. A file that cannot be written
// is reported once to the log and the calls are dropped.

#include <fstream>
#include <string>

#include "platform/analytics/AnalyticsCallSink.h"

namespace platform {

class Log;

class AnalyticsOutbox : public AnalyticsCallSink {
public:
    // log: where a write failure is reported (may be null).
    AnalyticsOutbox(std::string path, Log* log);
    void Write(const nlohmann::ordered_json& call) override;
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    Log* log_;
    std::ofstream out_;
    bool failed_ = false;
};

}  // namespace platform
