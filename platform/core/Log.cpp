/*
 * Delivers each message first to standard error, when echo is on and the level is high enough, and
 * then to the listeners by index. The level filter does not apply to listeners. Exception goes the
 * same way, with a type name put before the message.
 */
#include "platform/core/Log.h"

#include <cstdio>

#include "platform/core/Exceptions.h"

namespace platform {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Information: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
        case LogLevel::Exception: return "exception";
    }
    return "?";
}

void Log::Exception(const std::exception& e, const std::string& context) {
    Write(std::string(ExceptionTypeName(e)) + ": " + e.what(), LogLevel::Exception, context);
}

void Log::Write(const std::string& text, LogLevel level, const std::string& context) {
    if (echo_ && level >= minEcho_) {
        if (context.empty())
            std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
        else
            std::fprintf(stderr, "[%s] %s (%s)\n", LogLevelName(level), text.c_str(), context.c_str());
    }
    // A listener that logs must not recurse forever.
    if (depth_ > 4) return;
    // Counts nested writes: a listener that logs on every message is reached at depths 0 to 4, and
    // the sixth write is only echoed.
    ++depth_;
    LogMessage msg{text, level, context};
    // The size is read again each time round, so a listener added during delivery also gets this
    // message.
    for (size_t i = 0; i < listeners_.size(); ++i) {
        try {
            auto fn = listeners_[i].fn;  // the list may change during the call
            fn(msg);
        } catch (...) {
            // A failing listener must not break logging for everyone else.
        }
    }
    --depth_;
}

int Log::Subscribe(Listener listener) {
    listeners_.push_back({nextId_, std::move(listener)});
    // Ids count up from 1 and are not handed out again after Unsubscribe.
    return nextId_++;
}

void Log::Unsubscribe(int id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->id == id) {
            listeners_.erase(it);
            return;
        }
    }
}

const char* ExceptionTypeName(const std::exception& e) noexcept {
    // The engine's own exceptions give their own name; standard ones are matched by base class, so
    // derived types count too.
    if (auto* p = dynamic_cast<const platform::Exception*>(&e)) return p->TypeName();
    if (dynamic_cast<const std::out_of_range*>(&e)) return "IndexOutOfRangeException";
    if (dynamic_cast<const std::invalid_argument*>(&e)) return "ArgumentException";
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "OutOfMemoryException";
    return "Exception";
}

}  // namespace platform
