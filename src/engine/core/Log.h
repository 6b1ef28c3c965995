// The engine's log: three levels, written to stderr and to any number of sinks.
// Tests read what was logged through LogCapture; the headless runner forwards entries
// as events. Failures during play are logged and play goes on.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

struct LogEntry {
    LogLevel level;
    std::string text;
};

void Log(std::string_view text);
void LogWarning(std::string_view text);
void LogError(std::string_view text);
void LogMessage(LogLevel level, std::string_view text);

// Where log lines go besides the sinks. Off by default in tests (they capture instead).
void SetLogToStderr(bool enabled);
bool LogToStderr();

// A sink receives every entry. Remove it with the returned id.
using LogSink = std::function<void(const LogEntry&)>;
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);

// Collects every entry logged during its lifetime (RAII).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // Number of entries of this level whose text contains `needle` (all texts when empty).
    int Count(LogLevel level, std::string_view needle = {}) const;
    bool Contains(std::string_view needle) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int sinkId_;
};

}  // namespace engine
