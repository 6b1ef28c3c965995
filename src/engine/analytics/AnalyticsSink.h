// Where the analytics handlers' events end up: kept in memory (tests and the headless runner
// read them) and appended as JSON lines to a file in the data folder, "analytics.jsonl" by
// default, one object a line: {"service", "event", "params", "time"}. Nothing goes to the
// network. Each line is flushed as it is written, so a killed game loses nothing recorded.
//
// Parameters keep the order they were added in. Values under keys that name credentials
// ("token", "secret", "password", "api_key", "apikey", "app_secret", "access_key") are written
// as "[redacted]", in memory and in the file.
#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class World;

// An object of parameters; keys keep their order.
using AnalyticsParams = nlohmann::ordered_json;

struct AnalyticsEvent {
    std::string service;
    std::string name;
    AnalyticsParams params;
    double time = 0.0;  // real seconds since start-up
};

class AnalyticsSink {
public:
    explicit AnalyticsSink(World& world);
    AnalyticsSink(const AnalyticsSink&) = delete;
    AnalyticsSink& operator=(const AnalyticsSink&) = delete;

    // A file name inside the data folder. A name that would lead outside it is refused (logged)
    // and the present one kept.
    bool SetFileName(const std::string& name);
    const std::string& fileName() const { return fileName_; }
    // The file's full path, or none if the data folder cannot hold it.
    std::optional<std::filesystem::path> filePath() const;

    // Records one event. `params` must be a JSON object (null counts as empty); anything else
    // is logged and recorded as an empty object. An empty event name is refused (logged).
    void Record(const std::string& service, const std::string& name, AnalyticsParams params);

    // The events recorded lately, oldest first: at least the last kEventsKept.
    static constexpr std::size_t kEventsKept = 32;
    const std::vector<AnalyticsEvent>& events() const { return events_; }
    void ClearMemory() { events_.clear(); }
    void Flush();

    // Reads a JSON-lines file back. Lines that are not such objects are logged and skipped.
    static std::vector<AnalyticsEvent> ReadFile(const std::filesystem::path& path);

    static bool IsSecretKey(std::string_view key);

private:
    void Write(const AnalyticsEvent& e);

    std::string fileName_ = "analytics.jsonl";
    std::vector<AnalyticsEvent> events_;
    std::ofstream out_;
    std::filesystem::path openPath_;
    bool failureLogged_ = false;
};

}  // namespace engine
