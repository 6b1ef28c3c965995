/*
 * Sends each message to stderr, if that is switched on, and then to the registered sinks in the
 * order they were added, before the logging call returns. The sinks, the id counter and the stderr
 * switch share one static state. LogCapture is itself a sink, registered by its constructor and
 * removed by its destructor.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {

struct SinkSlot {
    int id;
    LogSink sink;
};

struct LogState {
    std::vector<SinkSlot> sinks;
    int nextId = 1;
    bool toStderr = true;
};

LogState& LogStore() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void LogMessage(LogLevel level, std::string_view text) {
    LogState& s = LogStore();
    LogEntry entry{level, std::string(text)};
    if (s.toStderr) {
        // The precision bounds the print because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(text.size()),
                     text.data());
    }
    // A sink may add or remove sinks; walk a copy of the ids.
    std::vector<int> ids;
    ids.reserve(s.sinks.size());
    for (const SinkSlot& slot : s.sinks) ids.push_back(slot.id);
    for (int id : ids) {
        // Each id is looked up afresh since the previous sink may have changed the vector. A sink
        // removed meanwhile is skipped, and one added meanwhile first hears the next message.
        for (SinkSlot& slot : s.sinks) {
            if (slot.id == id) {
                // The copy keeps the callable alive while it runs, even if it removes itself or
                // adds a sink that makes the vector reallocate.
                LogSink sink = slot.sink;
                sink(entry);
                break;
            }
        }
    }
}

void Log(std::string_view text) {
    LogMessage(LogLevel::Info, text);
}
void LogWarning(std::string_view text) {
    LogMessage(LogLevel::Warning, text);
}
void LogError(std::string_view text) {
    LogMessage(LogLevel::Error, text);
}

void SetLogToStderr(bool enabled) {
    LogStore().toStderr = enabled;
}
bool LogToStderr() {
    return LogStore().toStderr;
}

int AddLogSink(LogSink sink) {
    LogState& s = LogStore();
    // Ids count up from 1 and are not reused after a removal, so a stale id cannot remove a later
    // sink.
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void RemoveLogSink(int id) {
    auto& sinks = LogStore().sinks;
    for (auto it = sinks.begin(); it != sinks.end(); ++it) {
        if (it->id == id) {
            sinks.erase(it);
            return;
        }
    }
}

LogCapture::LogCapture() {
    // The sink holds this object's address, which is why the class must not be copied.
    sinkId_ = AddLogSink([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() {
    RemoveLogSink(sinkId_);
}

int LogCapture::Count(LogLevel level, std::string_view needle) const {
    int n = 0;
    for (const LogEntry& e : entries_) {
        if (e.level == level && (needle.empty() || e.text.find(needle) != std::string::npos)) ++n;
    }
    return n;
}

bool LogCapture::Contains(std::string_view needle) const {
    for (const LogEntry& e : entries_) {
        if (e.text.find(needle) != std::string::npos) return true;
    }
    return false;
}

}  // namespace engine
