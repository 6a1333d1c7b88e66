#pragma once
// The engine log: information, warning, error and exception levels, written
// to standard error and to every subscriber.

#include <exception>
#include <functional>
#include <string>
#include <vector>

namespace platform {

enum class LogLevel { Information, Warning, Error, Exception };
const char* LogLevelName(LogLevel level);

struct LogMessage {
    std::string text;
    LogLevel level;
    // Where it came from: the object/component/moment for caught exceptions.
    std::string context;
};

class Log {
public:
    using Listener = std::function<void(const LogMessage&)>;

    void Info(const std::string& text) { Write(text, LogLevel::Information); }
    void Warning(const std::string& text) { Write(text, LogLevel::Warning); }
    void Error(const std::string& text) { Write(text, LogLevel::Error); }
    // "<TypeName>: <message>" at exception level.
    void Exception(const std::exception& e, const std::string& context = {});
    void Write(const std::string& text, LogLevel level, const std::string& context = {});

    // Returns an id for Unsubscribe. Listeners are called in subscription order.
    int Subscribe(Listener listener);
    void Unsubscribe(int id);

    // Standard error output can be silenced (tests, bots); subscribers still hear.
    void SetEcho(bool echo) { echo_ = echo; }
    void SetMinimumEchoLevel(LogLevel level) { minEcho_ = level; }

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::vector<Entry> listeners_;
    int nextId_ = 1;
    bool echo_ = true;
    LogLevel minEcho_ = LogLevel::Information;
    int depth_ = 0;
};

}  // namespace platform
