/*
 * Two sinks write into one output stream: the engine's event trace and its log. Each line is built
 * whole, written and flushed at once, so a reader sees it as soon as it happens.
 */
#include "app/EventStream.h"

#include <cstdio>
#include <string>

#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace app {
namespace {

// Leaves the object open: the caller adds its own fields and the closing brace. Frame 60 at one
// second begins {"frame":60,"t":1.0000,"event": and then the quoted name.
std::string Stamp(const char* event) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "{\"frame\":%lld,\"t\":%.4f,\"event\":",
                  static_cast<long long>(engine::Time::frameCount()),
                  static_cast<double>(engine::Time::time()));
    return std::string(buf) + engine::JsonQuote(event);
}

}  // namespace

EventStream::EventStream(std::ostream& out) : out_(out) {
    engine::SetEventTraceSink(
        [this](const char* event, const std::vector<engine::TracedArg>& args) {
            std::string line = Stamp(event);
            for (const auto& a : args) line += "," + engine::JsonQuote(a.name) + ":" + a.json;
            line += "}\n";
            out_ << line;
            out_.flush();
        });
    logSink_ = engine::AddLogSink([this](const engine::LogEntry& e) {
        if (e.level == engine::LogLevel::Info) return;
        std::string line = Stamp("log");
        line += ",\"level\":" + engine::JsonQuote(engine::LogLevelName(e.level));
        line += ",\"text\":" + engine::JsonQuote(e.text) + "}\n";
        out_ << line;
        out_.flush();
    });
}

EventStream::~EventStream() {
    // Both sinks hold this object's address, so neither may outlive it.
    engine::SetEventTraceSink({});
    engine::RemoveLogSink(logSink_);
}

}  // namespace app
