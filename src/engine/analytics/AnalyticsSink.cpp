/*
 * Turns analytics events into redacted records that go to a JSON-lines file and to a short list in
 * memory. Record is the way in: it normalises the parameters, hides credential values, emits a
 * trace if tracing is on, then passes the event to Write and keeps it in events_. Write opens the
 * file on first use, and again whenever filePath() gives a path other than the one open. ReadFile
 * is independent of that state and turns such a file back into events.
 */
#include "engine/analytics/AnalyticsSink.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/core/EventTrace.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Paths.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

// Works byte by byte; the cast to unsigned char matters because tolower is undefined for negative
// char values.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void Redact(AnalyticsParams& params) {
    for (auto it = params.begin(); it != params.end(); ++it) {
        if (AnalyticsSink::IsSecretKey(it.key())) *it = "[redacted]";
    }
}

}  // namespace

AnalyticsSink::AnalyticsSink(World& /*world*/) {}

// Matches by substring and ignores case, so "AuthToken" is caught through "token", and so is a
// harmless key such as "tokens_spent".
bool AnalyticsSink::IsSecretKey(std::string_view key) {
    static constexpr std::array<std::string_view, 7> kWords = {
        "token", "secret", "password", "api_key", "apikey", "app_secret", "access_key"};
    std::string k = Lower(key);
    return std::any_of(kWords.begin(), kWords.end(),
                       [&](std::string_view w) { return k.find(w) != std::string::npos; });
}

// Only stores the name; the switch happens at the next Write, which sees that the path differs
// from openPath_.
bool AnalyticsSink::SetFileName(const std::string& name) {
    if (!Paths::IsSafeName(name)) {
        LogError("AnalyticsSink: refused file name '" + name +
                 "' (it must stay inside the data folder); keeping '" + fileName_ + "'");
        return false;
    }
    fileName_ = name;
    return true;
}

std::optional<fs::path> AnalyticsSink::filePath() const {
    return Paths::Resolve(fileName_);
}

void AnalyticsSink::Record(const std::string& service, const std::string& name,
                           AnalyticsParams params) {
    if (name.empty()) {
        LogError("AnalyticsSink: an event from '" + service + "' has no name; not recorded");
        return;
    }
    if (params.is_null()) params = AnalyticsParams::object();
    if (!params.is_object()) {
        LogError("AnalyticsSink: parameters of '" + name + "' are not an object; recorded empty");
        params = AnalyticsParams::object();
    }
    // Has to come before the trace, the file and the memory list, since all three take their
    // values from this one object.
    Redact(params);
    if (EventTraceEnabled()) {
        // The headless runner shows analytics events beside the game's own.
        std::vector<TracedArg> args;
        args.push_back(TracedArg{"service", JsonQuote(service)});
        for (auto it = params.begin(); it != params.end(); ++it) {
            args.push_back(TracedArg{it.key().c_str(), it.value().dump()});
        }
        EmitTrace(name.c_str(), args);
    }
    // The parameters are moved out here, so the trace above must already have read them.
    AnalyticsEvent e{service, name, std::move(params), static_cast<double>(Time::unscaledTime())};
    Write(e);
    // Only the latest events stay in memory (the file has them all): a long session must not
    // grow without end.
    if (events_.size() >= 2 * kEventsKept) {
        // Trimming in blocks avoids shifting the vector on every event. With kEventsKept at 32,
        // the 65th event finds 64 stored, drops the oldest 32 and is appended as number 33.
        events_.erase(events_.begin(), events_.begin() + static_cast<std::ptrdiff_t>(kEventsKept));
    }
    events_.push_back(std::move(e));
}

void AnalyticsSink::Write(const AnalyticsEvent& e) {
    std::optional<fs::path> path = filePath();
    if (!path) return;  // Resolve logged why
    // A failed open leaves the stream closed, so the next event tries again. Append mode keeps the
    // lines already in the file.
    if (!out_.is_open() || openPath_ != *path) {
        out_.close();
        out_.clear();
        out_.open(*path, std::ios::app | std::ios::binary);
        openPath_ = *path;
        if (!out_) {
            // One message per run of failures; a successful open resets the flag, so a later
            // failure is reported again.
            if (!failureLogged_) {
                LogError("AnalyticsSink: cannot open " + path->string() +
                         "; events are kept in memory only");
                failureLogged_ = true;
            }
            return;
        }
        failureLogged_ = false;
    }
    AnalyticsParams line = AnalyticsParams::object();
    line["service"] = e.service;
    line["event"] = e.name;
    line["params"] = e.params;
    line["time"] = e.time;
    // Replace bad UTF-8 rather than throw: a player name must not stop the game.
    out_ << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out_.flush();
}

void AnalyticsSink::Flush() {
    if (out_.is_open()) out_.flush();
}

std::vector<AnalyticsEvent> AnalyticsSink::ReadFile(const fs::path& path) {
    std::vector<AnalyticsEvent> out;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        LogError("AnalyticsSink: cannot read " + path.string());
        return out;
    }
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        if (text.empty()) continue;
        // With exceptions turned off, bad text comes back as a discarded value, so one broken line
        // costs only itself.
        AnalyticsParams j = AnalyticsParams::parse(text, nullptr, false);
        if (j.is_discarded() || !j.is_object() || !j.contains("event") || !j["event"].is_string()) {
            LogError(path.string() + ":" + std::to_string(lineNo) +
                     ": not an analytics event line; skipped");
            continue;
        }
        AnalyticsEvent e;
        e.name = j["event"].get<std::string>();
        if (j.contains("service") && j["service"].is_string()) {
            e.service = j["service"].get<std::string>();
        }
        // Optional fields of the wrong type keep the defaults of AnalyticsEvent; without an object
        // here, params stays null.
        if (j.contains("params") && j["params"].is_object()) e.params = j["params"];
        if (j.contains("time") && j["time"].is_number()) e.time = j["time"].get<double>();
        out.push_back(std::move(e));
    }
    return out;
}

}  // namespace engine
