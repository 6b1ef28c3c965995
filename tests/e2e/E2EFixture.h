// What the end-to-end tests stand on: a data folder of their own for each test, the options of
// a headless run in it, and the look-ups into the running game (the player, the loaded level,
// its bases, the zombies) that the frame hooks ask every frame.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/HeadlessRunner.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/session/GameManager.h"
#include "game/session/Level.h"
#include "game/session/LevelManager.h"
#include "turrets/ArrowTurretController.h"
#include "turrets/BaseTurret.h"

namespace e2e {

// The script of most runs: the menu's play button, tapped once the menu is up.
inline constexpr char kTapStart[] = R"([{"at": 4.5, "tap": "StartButton"}])";

// Each test plays in a data folder of its own (named after the suite and the test), emptied
// before and removed after; the prefs are put back in memory for the next test.
struct Fixture : ::testing::Test {
    std::filesystem::path dir;

    void SetUp() override {
        const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps two test runs at once (two checkouts) out of each other's way.
        dir = std::filesystem::temp_directory_path() /
              ("lastwall-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
               std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        engine::Prefs::UseMemoryBackend();
        std::filesystem::remove_all(dir);
    }

    // A headless run of `seconds` in the test's data folder, playing the script's steps (a
    // JSON list) when one is given.
    app::RunOptions Options(double seconds, const std::string& script = {}) const {
        app::RunOptions o;
        o.headless = true;
        o.seconds = seconds;
        o.dataDir = dir.string();
        if (!script.empty()) {
            std::ofstream(dir / "script.json") << script;
            o.scriptPath = (dir / "script.json").string();
        }
        return o;
    }
    // The same for a player who has finished the tutorial.
    app::RunOptions OptionsPastTutorial(double seconds, const std::string& script) const {
        app::RunOptions o = Options(seconds, script);
        o.prefs.push_back({"IsTutorialFinished", "1"});
        return o;
    }
};

// Seconds since the run began, at the runner's 60 frames a second.
inline double Now() {
    return engine::Time::frameCount() / 60.0;
}

inline CharacterHandler* Player() {
    return GameManager::HasInstance() ? GameManager::Instance()->Player.get() : nullptr;
}

// The session's copy of the level, once made.
inline Level* LoadedLevel() {
    if (!LevelManager::HasInstance()) return nullptr;
    return LevelManager::Instance()->loadedLevel();
}

inline BaseController* BaseOf(Level* level, BaseType type) {
    if (!level) return nullptr;
    for (BaseController* b : level->gameObject()->GetComponentsInChildren<BaseController>(true)) {
        if (b->baseType == type) return b;
    }
    return nullptr;
}

inline BaseController* Base1() {
    return BaseOf(LoadedLevel(), BaseType::Base1);
}

// The base's arrow turret; null without one.
inline BaseTurret* ArrowTurretOf(BaseController& base) {
    for (BaseTurret* t : base.gameObject()->GetComponentsInChildren<BaseTurret>()) {
        if (t->GetComponent<ArrowTurretController>()) return t;
    }
    return nullptr;
}

// The base's factory of boxes of that kind; null without one.
inline AmmoFactory* FactoryOf(BaseController& base, StackType type) {
    for (AmmoFactory* f : base.gameObject()->GetComponentsInChildren<AmmoFactory>()) {
        if (f->StackType() == type) return f;
    }
    return nullptr;
}

inline int AliveZombies() {
    if (!EnemyManager::HasInstance()) return 0;
    int n = 0;
    for (const auto& e : EnemyManager::Instance()->aliveEnemies) n += e ? 1 : 0;
    return n;
}

// The living zombie nearest the point; null without one.
inline EnemyController* NearestZombie(const glm::vec3& from) {
    EnemyController* best = nullptr;
    float bestD = 1e9f;
    if (!EnemyManager::HasInstance()) return nullptr;
    for (const auto& e : EnemyManager::Instance()->aliveEnemies) {
        if (!e) continue;
        const float d = glm::distance(e->transform()->position(), from);
        if (d < bestD) {
            bestD = d;
            best = e.get();
        }
    }
    return best;
}

// Degrees the shaft must turn (positive towards +x) to face the point.
inline float YawTo(const engine::Transform& shaft, const glm::vec3& point) {
    const glm::vec3 d = point - shaft.position();
    const float want = glm::degrees(std::atan2(d.x, d.z));
    float have = shaft.eulerAngles().y;
    if (have >= 180.f) have -= 360.f;
    float err = want - have;
    while (err > 180.f) err -= 360.f;
    while (err < -180.f) err += 360.f;
    return err;
}

// Aims a manned turret as a thumb would: once `cooldown` has run down, a short drag towards
// the nearest zombie when the shaft is more than a degree and a half off it. True on a drag.
inline bool DragTowardsNearestZombie(CharacterPilot& pilot, BaseTurret& turret, int& cooldown) {
    if (--cooldown > 0) return false;
    EnemyController* z = NearestZombie(turret.transform()->position());
    if (!z || !turret.Shaft) return false;
    const float err = YawTo(*turret.Shaft, z->transform()->position());
    if (std::abs(err) > 1.5f) {
        pilot.Swipe({std::clamp(err / turret.RotateSpeed, -1.5f, 1.5f), 0.f}, 4);
        cooldown = 6;
        return true;
    }
    return false;
}

}  // namespace e2e
