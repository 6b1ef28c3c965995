// The app-event analytics service the level events go to, as a local stand-in: it reports
// events with their parameters to the AnalyticsSink and "sends" its buffer by flushing the
// sink. Reach it with world.Service<AppMetricaHandler>().
#pragma once

#include <string>

#include "engine/analytics/AnalyticsSink.h"

namespace engine {

class World;

class AppMetricaHandler {
public:
    explicit AppMetricaHandler(World& world);

    void ReportEvent(const std::string& name, AnalyticsParams params);
    void SendEventsBuffer();
    int buffersSent() const { return buffersSent_; }

    static constexpr const char* kService = "appmetrica";

private:
    AnalyticsSink& sink_;
    int buffersSent_ = 0;
};

}  // namespace engine
