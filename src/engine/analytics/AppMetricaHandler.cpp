/*
 * Passes events to the world's AnalyticsSink under a fixed service name, and counts each flush
 * request as a buffer sent.
 */
#include "engine/analytics/AppMetricaHandler.h"

#include "engine/scene/World.h"

namespace engine {

AppMetricaHandler::AppMetricaHandler(World& world) : sink_(world.Service<AnalyticsSink>()) {}

void AppMetricaHandler::ReportEvent(const std::string& name, AnalyticsParams params) {
    sink_.Record(kService, name, std::move(params));
}

void AppMetricaHandler::SendEventsBuffer() {
    sink_.Flush();
    ++buffersSent_;
}

}  // namespace engine
