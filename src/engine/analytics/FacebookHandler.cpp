/*
 * Forwards app events to the world's AnalyticsSink, but only once Init has run; earlier calls are
 * logged and dropped, not queued.
 */
#include "engine/analytics/FacebookHandler.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

FacebookHandler::FacebookHandler(World& world) : sink_(world.Service<AnalyticsSink>()) {}

void FacebookHandler::Init(std::function<void()> onInitComplete) {
    // Set before the callback runs, so the callback itself can already report events such as the
    // activation.
    initialized_ = true;
    if (onInitComplete) onInitComplete();
}

void FacebookHandler::ActivateApp() {
    if (!initialized_) {
        LogWarning("FacebookHandler.ActivateApp before Init; not reported");
        return;
    }
    sink_.Record(kService, kActivateAppEvent, AnalyticsParams::object());
}

void FacebookHandler::LogAppEvent(const std::string& name, AnalyticsParams params) {
    if (!initialized_) {
        LogWarning("FacebookHandler.LogAppEvent '" + name + "' before Init; not reported");
        return;
    }
    sink_.Record(kService, name, std::move(params));
}

}  // namespace engine
