/*
 * Appends calls to a file that is opened at the first write, so an outbox that receives no call
 * creates neither directory nor file. The first failure to open or write sets a flag that turns
 * later writes into no-ops.
 */
#include "platform/analytics/AnalyticsOutbox.h"

#include <filesystem>
#include <system_error>

#include "platform/core/Log.h"

namespace platform {

AnalyticsOutbox::AnalyticsOutbox(std::string path, Log* log) : path_(std::move(path)), log_(log) {}

void AnalyticsOutbox::Write(const nlohmann::ordered_json& call) {
    if (failed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        // The error code overload does not throw on a file system error; a directory that could
        // not be made shows up as a failed open below.
        std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
        out_.open(path_, std::ios::app | std::ios::binary);
    }
    if (out_.is_open()) {
        // Text that is not UTF-8 is written with replacement characters.
        out_ << call.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
        out_.flush();
    }
    // Covers both a file that did not open and a stream that failed while writing or flushing.
    if (!out_.is_open() || !out_) {
        failed_ = true;
        if (log_) log_->Warning("Analytics outbox " + path_ + " cannot be written; its calls are dropped.");
    }
}

}  // namespace platform
