// Reports the start and end of every level to the app-event analytics services. Each public
// report runs every handler whose name contains a prefix ("LevelEvent_", "InitializeSDK_"...),
// so a service joins by adding handlers with the right names to the table in the .cpp.
// It installs the session's level report (SessionHooks::reportLevel) while it lives; it
// belongs in a permanent scene so the level count and the SDK start survive reloads.
#pragma once

#include <string>
#include <vector>

#include "toolkit/singleton/MonoSingleton.h"

class KorvelAnalytics : public MonoSingleton<KorvelAnalytics> {
    LW_COMPONENT(KorvelAnalytics)

    enum class LevelEvents { LevelStarted = 0, LevelFailed = 1, LevelCompleted = 2 };

    // What a handler is called with; each reads the fields its prefix passes.
    struct MethodArgs {
        LevelEvents type = LevelEvents::LevelStarted;
        int number = 0;    // level number (1-based), upgrade level or unlock index
        std::string name;  // event, upgrade or unlock name
    };
    struct Method {
        const char* name;
        void (*invoke)(KorvelAnalytics&, const MethodArgs&);
    };

    // Seconds of scaled game time since the last level start (it stops while paused).
    float timer = 0.f;
    // The handlers, gathered before the first frame.
    std::vector<Method> allMethods;

    static void LevelStartEvent(int levelNumber);
    static void LevelFailEvent(int levelNumber);
    static void LevelCompleteEvent(int levelNumber);
    // No handlers exist for these yet; they do nothing until a service adds some.
    static void SendEvent(const std::string& eventName, int levelNumber);
    static void SendUpgradeEvent(const std::string& upgradeName, int upgradeLevel);
    static void SendUnlockEvent(const std::string& unlockName, int index);

    // Runs, in table order, every handler whose name contains `prefix`.
    void RunMethods(const std::string& prefix, const MethodArgs& args);

    // The app came back from the background (paused false): the activation is reported again.
    void OnApplicationPause(bool paused) override;

    // The handlers.
    void LevelEvent_AppMetrica(LevelEvents type, int levelNumber);
    void InitializeSDK_Facebook();
    void LevelEvent_Facebook(LevelEvents type, int levelNumber);

    // "01_tutorial" for level 1, "12_level" for level 12.
    static std::string LevelName(int levelNumber);
    static const char* ToString(LevelEvents type);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void RunStatic(const char* prefix, const MethodArgs& args);
    static inline engine::Ref<KorvelAnalytics> hookOwner_;
};
