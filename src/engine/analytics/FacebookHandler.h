// The app-activation hook of the second analytics service, as a local stand-in: it has to be
// initialised before it reports; an activation and any app event go to the AnalyticsSink.
// Initialisation completes at once (there is no network), calling the given callback.
// Reach it with world.Service<FacebookHandler>().
#pragma once

#include <functional>
#include <string>

#include "engine/analytics/AnalyticsSink.h"

namespace engine {

class World;

class FacebookHandler {
public:
    explicit FacebookHandler(World& world);

    bool IsInitialized() const { return initialized_; }
    void Init(std::function<void()> onInitComplete = {});
    // Reports an app activation ("activate_app"). Before Init it is logged and dropped.
    void ActivateApp();
    void LogAppEvent(const std::string& name, AnalyticsParams params = AnalyticsParams::object());

    static constexpr const char* kService = "facebook";
    static constexpr const char* kActivateAppEvent = "activate_app";

private:
    AnalyticsSink& sink_;
    bool initialized_ = false;
};

}  // namespace engine
