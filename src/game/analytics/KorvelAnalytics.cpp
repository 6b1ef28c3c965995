/*
 * Sends level starts and finishes to AppMetrica and app activation to Facebook. Static report
 * calls look up the live singleton, pack their arguments into a MethodArgs and run the table rows
 * whose name contains the call's prefix. Gameplay code reaches the same calls through the
 * SessionHooks::reportLevel hook, installed in Awake and cleared in OnDestroy. The timer ties the
 * reports together: a level start zeroes it, Update advances it, and the finish event reads it as
 * the level's duration.
 */
#include "game/analytics/KorvelAnalytics.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/analytics/AppMetricaHandler.h"
#include "engine/analytics/FacebookHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "game/session/LevelManager.h"
#include "game/session/SessionHooks.h"
#include "toolkit/save/SaveKeys.h"

namespace {

// The handler table, in declaration order; the adapters pass each handler its arguments.
const std::vector<KorvelAnalytics::Method>& HandlerTable() {
    using A = KorvelAnalytics::MethodArgs;
    // Built once, on the first call. The name is what decides when a row runs, so renaming one
    // changes which reports reach it.
    static const std::vector<KorvelAnalytics::Method> table = {
        {"LevelEvent_AppMetrica",
         [](KorvelAnalytics& k, const A& a) { k.LevelEvent_AppMetrica(a.type, a.number); }},
        {"InitializeSDK_Facebook",
         [](KorvelAnalytics& k, const A&) { k.InitializeSDK_Facebook(); }},
        {"LevelEvent_Facebook",
         [](KorvelAnalytics& k, const A& a) { k.LevelEvent_Facebook(a.type, a.number); }},
    };
    return table;
}

}  // namespace

const char* KorvelAnalytics::ToString(LevelEvents type) {
    switch (type) {
        case LevelEvents::LevelStarted:
            return "LevelStarted";
        case LevelEvents::LevelFailed:
            return "LevelFailed";
        case LevelEvents::LevelCompleted:
            return "LevelCompleted";
    }
    return "Unknown";
}

// Pads to at least two digits and does not cut longer numbers: 7 gives "07_level", 112 gives
// "112_level".
std::string KorvelAnalytics::LevelName(int levelNumber) {
    return fmt::format("{:02d}_{}", levelNumber, levelNumber == 1 ? "tutorial" : "level");
}

void KorvelAnalytics::Awake() {
    // The base Awake must run first, because the next line relies on Instance() being settled.
    MonoSingleton<KorvelAnalytics>::Awake();
    if (Instance() != this) return;  // a duplicate reports nothing
    hookOwner_ = this;
    // The lambda captures nothing and goes through the static calls, which look the instance up at
    // report time, so the hook holds no pointer to this component.
    SessionHooks::reportLevel = [](SessionHooks::LevelReport report, int levelNumber) {
        switch (report) {
            case SessionHooks::LevelReport::Start:
                LevelStartEvent(levelNumber);
                break;
            case SessionHooks::LevelReport::Fail:
                LevelFailEvent(levelNumber);
                break;
            case SessionHooks::LevelReport::Complete:
                LevelCompleteEvent(levelNumber);
                break;
        }
    };
}

void KorvelAnalytics::OnDestroy() {
    // Only the installer clears the hook: a replacement may have installed its own already.
    if (hookOwner_ == this) {
        SessionHooks::reportLevel = nullptr;
        hookOwner_.Reset();
    }
}

void KorvelAnalytics::Start() {
    allMethods = HandlerTable();
    // Empty arguments are enough: the one row that matches takes none.
    RunMethods("InitializeSDK_", {});
}

void KorvelAnalytics::Update() {
    timer += engine::Time::deltaTime();
}

void KorvelAnalytics::OnApplicationPause(bool paused) {
    if (!paused) InitializeSDK_Facebook();
}

void KorvelAnalytics::RunMethods(const std::string& prefix, const MethodArgs& args) {
    // Reports can arrive before the first frame (a level started in the same frame the
    // analytics object was made); the table is fixed, so gather it then.
    if (allMethods.empty()) allMethods = HandlerTable();
    for (const Method& m : allMethods) {
        // A match anywhere in the name counts, not just at its start. "LevelEvent_" picks both
        // level rows, AppMetrica's first.
        if (std::string_view(m.name).find(prefix) != std::string_view::npos) m.invoke(*this, args);
    }
}

// With no live instance the report is dropped without a log, so callers need not check for one.
void KorvelAnalytics::RunStatic(const char* prefix, const MethodArgs& args) {
    if (KorvelAnalytics* k = Instance()) k->RunMethods(prefix, args);
}

void KorvelAnalytics::LevelStartEvent(int levelNumber) {
    RunStatic("LevelEvent_", {LevelEvents::LevelStarted, levelNumber, {}});
}
void KorvelAnalytics::LevelFailEvent(int levelNumber) {
    RunStatic("LevelEvent_", {LevelEvents::LevelFailed, levelNumber, {}});
}
void KorvelAnalytics::LevelCompleteEvent(int levelNumber) {
    RunStatic("LevelEvent_", {LevelEvents::LevelCompleted, levelNumber, {}});
}
void KorvelAnalytics::SendEvent(const std::string& eventName, int levelNumber) {
    // The event type only fills the first field here; the number and name carry the data. The
    // three Send prefixes do not contain one another, so a row for one is not run by the others.
    RunStatic("SendEvent_", {LevelEvents::LevelStarted, levelNumber, eventName});
}
void KorvelAnalytics::SendUpgradeEvent(const std::string& upgradeName, int upgradeLevel) {
    RunStatic("SendUpgradeEvent_", {LevelEvents::LevelStarted, upgradeLevel, upgradeName});
}
void KorvelAnalytics::SendUnlockEvent(const std::string& unlockName, int index) {
    RunStatic("SendUnlockEvent_", {LevelEvents::LevelStarted, index, unlockName});
}

void KorvelAnalytics::LevelEvent_AppMetrica(LevelEvents type, int levelNumber) {
    const std::string levelName = LevelName(levelNumber);
    const char* levelDiff = levelNumber == 1 ? "easy" : "normal";
    // One more than the manager's level index, or 0 when there is no LevelManager.
    const int levelLoop =
        (LevelManager::HasInstance() ? LevelManager::Instance()->LevelIndex() : -1) + 1;

    engine::AnalyticsParams params = engine::AnalyticsParams::object();
    // Fills the fields that start and finish events share. The count is a parameter because a
    // start sends the raised value and a finish the stored one.
    auto common = [&](int levelCount) {
        params["level_number"] = levelNumber;
        params["level_name"] = levelName;
        params["level_count"] = levelCount;
        params["level_diff"] = levelDiff;
        params["level_loop"] = levelLoop;
        params["level_random"] = false;
        params["level_type"] = levelName;
        params["game_mode"] = "regular";
    };
    std::string eventName;
    if (type == LevelEvents::LevelStarted) {
        // Counts level starts across runs, retries included. With 4 stored, a start saves and
        // sends 5, and the finish that follows reads 5 again, so the pair can be matched.
        const int levelCount = engine::Prefs::GetInt(SaveKeys::AppMetricaLevelCount, 0) + 1;
        engine::Prefs::SetInt(SaveKeys::AppMetricaLevelCount, levelCount);
        timer = 0.f;
        common(levelCount);
        eventName = "level_start";
    } else {
        common(engine::Prefs::GetInt(SaveKeys::AppMetricaLevelCount, 0));
        params["result"] = type == LevelEvents::LevelCompleted ? "win" : "lose";
        // Whole seconds, rounded down: 83.9 is sent as 83.
        params["time"] = static_cast<int>(std::floor(timer));
        params["progress"] = 100;
        eventName = "level_finish";
    }
    auto& appMetrica = gameObject()->world()->Service<engine::AppMetricaHandler>();
    appMetrica.ReportEvent(eventName, std::move(params));
    appMetrica.SendEventsBuffer();
    engine::Log(fmt::format("LevelEvent_AppMetrica: {0} Level: {1}", ToString(type), levelNumber));
}

// Runs from Start and again on each return from the background. An initialised SDK is activated
// directly; otherwise activation waits for the Init callback.
void KorvelAnalytics::InitializeSDK_Facebook() {
    auto& facebook = gameObject()->world()->Service<engine::FacebookHandler>();
    if (facebook.IsInitialized()) {
        facebook.ActivateApp();
    } else {
        // Captures the handler and not this component, so the callback does not depend on the
        // component still being there. The handler itself must outlive the callback.
        facebook.Init([&facebook] { facebook.ActivateApp(); });
    }
}

void KorvelAnalytics::LevelEvent_Facebook(LevelEvents type, int levelNumber) {
    // Zeroes the timer here too, so the timing does not hang on the AppMetrica row being in the
    // table. When both run, the second reset changes nothing.
    if (type == LevelEvents::LevelStarted) timer = 0.f;
    engine::Log(fmt::format("LevelEvent_Facebook: {0} Level: {1}", ToString(type), levelNumber));
}
