/*
 * Holds one process-wide sink and hands it each event together with arguments already written as
 * JSON text. While the sink is empty, events are dropped without effect. JsonQuote is the piece
 * that turns raw text into a JSON string, quotes included.
 */
#include "engine/core/EventTrace.h"

#include <cstdio>

namespace engine {
namespace {
EventTraceSink& Sink() {
    static EventTraceSink sink;
    return sink;
}
}  // namespace

void SetEventTraceSink(EventTraceSink sink) {
    Sink() = std::move(sink);
}
bool EventTraceEnabled() {
    return static_cast<bool>(Sink());
}
void EmitTrace(const char* event, const std::vector<TracedArg>& args) {
    if (Sink()) Sink()(event, args);
}

std::string JsonQuote(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out.push_back(c);
                }
        }
    }
    out.push_back('"');
    return out;
}

}  // namespace engine
