// Faults a player met in the real levels, end to end through the headless runner: a lost base
// that came back on a restart, a player sliding on with nobody at the controls, a wave that
// never ended, a win shown for a fallen wall, an upgrade that waited for the next level, and
// the developers' keys in the shipped game.
#include <gtest/gtest.h>

#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/BaseController.h"
#include "bases/WallController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "enemies/EnemyController.h"
#include "enemies/EnemyForest.h"
#include "enemies/EnemyLinks.h"
#include "enemies/EnemyManager.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "game/session/GameManager.h"
#include "game/session/Level.h"
#include "game/text/GameTexts.h"
#include "hud/UIClearBaseText.h"
#include "hud/UIEnemyWaveHandler.h"
#include "turrets/BaseTurret.h"

namespace {

// Each test plays one or more whole headless runs. An afterFrame hook looks at the live world
// every frame, acts on it, and copies what it sees into locals captured by reference. The hook
// returns true to go on and false once it has its answer. The expectations are read from those
// locals after RunHeadless has returned. Longer scenarios keep a Step variable in the same way:
// each frame handles one step, and a run that ends too early leaves the step short of Done, which
// the checks after the run can tell.
struct PlayFaults : e2e::Fixture {};

// Looks the nest up afresh on each call instead of keeping a pointer across level loads. The
// result is null while no level is loaded or when the level has no EnemyForest under it, so hooks
// must check it before use.
EnemyForest* Nest() {
    Level* level = e2e::LoadedLevel();
    return level ? level->gameObject()->GetComponentInChildren<EnemyForest>(true) : nullptr;
}

// Leaves out y, so falling or settling on the ground does not count as movement: a velocity of (3,
// -9, 4) gives 5. The rigidbody must be set, as it is not checked here.
float HorizontalSpeed(CharacterHandler& c) {
    const glm::vec3 v = c.rigidbody->velocity();
    return glm::length(glm::vec2(v.x, v.z));
}

// Can be true only for the name "WaveCleared"; another name gives false whatever is on screen. A
// missing handler or visual also reads as not shown, and activeInHierarchy makes a banner under a
// hidden parent count as hidden.
bool BannerShown(const char* name) {
    if (!UIEnemyWaveHandler::HasInstance()) return false;
    engine::Transform* t = UIEnemyWaveHandler::Instance()->waveClearedTextVisual.get();
    return std::string(name) == "WaveCleared" && t && t->gameObject()->activeInHierarchy();
}

}  // namespace

// On the first level (three bases) Base1 and Base2 were both lost: the restart starts in
// Base3 with Base2 still in ruins and the nest at Base2's fallen wall, not before a revived one.
TEST_F(PlayFaults, ARestartOfTheFirstLevelKeepsALostBase2) {
    // The start values are the failing ones (base3Lost true, a distance of 1e9), so the
    // expectations can pass only on what the hook really measured.
    bool checked = false, base2Lost = false, base3Lost = true, inBase3 = false;
    float nestToWall = 1e9f;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World&) {
        if (GameManager::CurrentState() != GameStates::Gameplay || e2e::Now() < 7.0 || checked)
            return true;
        Level* level = e2e::LoadedLevel();
        BaseController* b2 = e2e::BaseOf(level, BaseType::Base2);
        BaseController* b3 = e2e::BaseOf(level, BaseType::Base3);
        EnemyForest* nest = Nest();
        // Leaves checked unset while something is still missing, so the reading is tried again on
        // the next frame. If it never succeeds, ASSERT_TRUE(checked) fails the test.
        if (!b2 || !b3 || !nest || !e2e::Player()) return true;
        checked = true;
        base2Lost = b2->IsDestroyed();
        base3Lost = b3->IsDestroyed();
        inBase3 = e2e::Player()->CurrentBase() == b3;
        nestToWall = glm::distance(nest->nestRoot->position(), b2->Wall()->transform()->position());
        return false;
    };
    app::RunOptions o = OptionsPastTutorial(10.0, e2e::kTapStart);
    // The losses are put into the saved prefs before the run starts, so the game finds them while
    // loading, as it would on a restart. Base3 gets no such entry.
    o.prefs.push_back({"IsBase1Destroyed", "1"});
    o.prefs.push_back({"IsBase2Destroyed", "1"});
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    ASSERT_TRUE(checked);
    EXPECT_TRUE(base2Lost) << "Base2 came back on the restart";
    EXPECT_FALSE(base3Lost) << "the last base is never lost";
    EXPECT_TRUE(inBase3);
    EXPECT_LT(nestToWall, 0.1f) << "the nest should wait at Base2's fallen wall";
}

// The player stands at the forest's edge when Base1's wall falls: the body does not slide on
// past the nest; the player runs back into Base2 and stands there with the joystick back.
TEST_F(PlayFaults, AWallFallingWhileThePlayerIsInTheFieldLeavesNoDrift) {
    // Wait leads to Walk once play begins, Walk to Fallen when the wall is broken, and Fallen to
    // Done after the final readings. The pilot is set on leaving Wait, which is why the later
    // steps use it without a null check.
    enum class Step { Wait, Walk, Fallen, Done } step = Step::Wait;
    CharacterPilot* pilot = nullptr;
    double fellAt = -1;
    float furthestZ = -1e9f, nestZ = 0.f, speedAtEnd = -1.f;
    bool reachedField = false, backInBase2 = false;
    // Intro is not the state expected at the end, so Idle has to come from a real reading.
    CharacterHandler::States endState = CharacterHandler::States::Intro;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        CharacterHandler* p = e2e::Player();
        BaseController* b1 = e2e::Base1();
        EnemyForest* nest = Nest();
        if (!p || !b1 || !nest) return true;
        switch (step) {
            case Step::Wait:
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                pilot = CharacterPilot::Attach(world, p);
                // The target lies 8 units short of the nest in z, while the check at the end
                // allows up to 4 units short. With a nest at z 60 the walk aims for 52 and the
                // player must stay below 56, so a small overshoot passes and a slide on towards
                // the nest does not.
                pilot->WalkTo({0.f, 0.f, nest->nestRoot->position().z - 8.f});
                step = Step::Walk;
                break;
            case Step::Walk:
                // Out in the field, the thumb still pushing towards the forest: the wall falls.
                if (p->CurrentBase() == nullptr && p->transform()->position().z > 40.f) {
                    reachedField = true;
                    // Taken at the moment of the fall, so the limit stays the same even if the
                    // nest is somewhere else when the test ends.
                    nestZ = nest->nestRoot->position().z;
                    // The wall falls before the pilot stops, both within one frame. This order
                    // matters: the joystick must still be pushed when the fall is handled, or the
                    // drift this test looks for could not arise.
                    b1->Wall()->TakeDamage(1e9f);
                    pilot->Stop();
                    fellAt = e2e::Now();
                    step = Step::Fallen;
                }
                break;
            case Step::Fallen:
                // Keeps the greatest z of all frames since the fall. Looking only at the end would
                // miss a slide that the run back to Base2 had already undone.
                furthestZ = std::max(furthestZ, p->transform()->position().z);
                if (e2e::Now() > fellAt + 12.0) {
                    backInBase2 =
                        p->CurrentBase() == e2e::BaseOf(e2e::LoadedLevel(), BaseType::Base2);
                    speedAtEnd = HorizontalSpeed(*p);
                    endState = p->RunningState();
                    step = Step::Done;
                    return false;
                }
                break;
            case Step::Done:
                break;
        }
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(OptionsPastTutorial(40.0, e2e::kTapStart), hooks, out, err), 0)
        << err.str();
    // These two must be ASSERTs and come first. The untouched start values, furthestZ at -1e9 and
    // speedAtEnd at -1, would satisfy the "less than" checks below without anything having been
    // measured.
    ASSERT_TRUE(reachedField);
    ASSERT_EQ(step, Step::Done);
    EXPECT_LT(furthestZ, nestZ - 4.f) << "the player slid on towards the nest";
    EXPECT_TRUE(backInBase2);
    EXPECT_EQ(endState, CharacterHandler::States::Idle);
    EXPECT_LT(speedAtEnd, 0.01f);
}

// In the last base, running when its wall falls, the thumb lifted with the fall: the player
// stands still in Idle instead of gliding on across the yard.
TEST_F(PlayFaults, ThePlayerStopsWhenTheLastWallFallsAndTheThumbIsLifted) {
    enum class Step { Wait, Run, Fallen, Done } step = Step::Wait;
    CharacterPilot* pilot = nullptr;
    double liftedAt = -1;
    glm::vec3 atLift{0.f};
    float drift = -1.f, speed = -1.f;
    bool ran = false;
    CharacterHandler::States state = CharacterHandler::States::Intro;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        CharacterHandler* p = e2e::Player();
        BaseController* b3 = e2e::BaseOf(e2e::LoadedLevel(), BaseType::Base3);
        if (!p || !b3) return true;
        switch (step) {
            case Step::Wait:
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                pilot = CharacterPilot::Attach(world, p);
                // Aims 8 units to the side of Base3's own position, which gives the player a
                // stretch to pick up speed on.
                pilot->WalkTo(b3->transform()->position() + glm::vec3(-8.f, 0.f, 0.f));
                step = Step::Run;
                break;
            case Step::Run:
                // Both the Run state and a speed above 3 are required, so there is real momentum
                // to lose. A player caught while standing would pass the drift check without
                // proving anything.
                if (p->RunningState() == CharacterHandler::States::Run &&
                    HorizontalSpeed(*p) > 3.f) {
                    ran = true;
                    b3->Wall()->TakeDamage(1e9f);
                    pilot->Stop();
                    liftedAt = e2e::Now();
                    // Read in the same frame as the fall and the lifted thumb, so the measured
                    // drift covers all the movement that follows them.
                    atLift = p->transform()->position();
                    step = Step::Fallen;
                }
                break;
            case Step::Fallen:
                if (e2e::Now() > liftedAt + 2.0) {
                    // The straight distance between two points, two seconds apart. The limit of
                    // 0.5 leaves room for coming to rest, while even a glide at 1 unit a second
                    // would end about 2 units away.
                    drift = glm::distance(p->transform()->position(), atLift);
                    speed = HorizontalSpeed(*p);
                    state = p->RunningState();
                    step = Step::Done;
                    return false;
                }
                break;
            case Step::Done:
                break;
        }
        return true;
    };
    app::RunOptions o = OptionsPastTutorial(20.0, e2e::kTapStart);
    // With Base1 and Base2 already lost, play starts in Base3 and its wall is the last one
    // standing.
    o.prefs.push_back({"IsBase1Destroyed", "1"});
    o.prefs.push_back({"IsBase2Destroyed", "1"});
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    ASSERT_TRUE(ran);
    // drift and speed start at -1, which would pass the upper limits below, so reaching Done has
    // to be asserted before them.
    ASSERT_EQ(step, Step::Done);
    EXPECT_LT(drift, 0.5f) << "the player glided on with the thumb lifted";
    EXPECT_LT(speed, 0.01f);
    EXPECT_EQ(state, CharacterHandler::States::Idle);
}

// A wave whose last group is counted off (its kind has no template here) after the first
// group died: the wave still ends and the wave button comes back.
TEST_F(PlayFaults, AWaveWhoseLastGroupIsCountedOffStillEnds) {
    bool prepared = false, tapped = false, killed = false, ended = false;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World&) {
        EnemyForest* nest = Nest();
        if (!nest || GameManager::CurrentState() != GameStates::Gameplay) return true;
        // Done once, on the first frame of play that has a nest. It has to come before the
        // scripted tap on WaveButton at 6.0, so that the wave called is the one built here.
        if (!prepared) {
            prepared = true;
            Wave wave;
            wave.SpawnInterval = 2.f;
            wave.WaveSpawnDataList = {WaveData{{{EnemyType::ZombieA, 2}}},
                                      WaveData{{{EnemyType::ZombieC, 2}}}};
            EnemyWave table;
            table.Waves = {wave};
            nest->SetLevelWave(table);
            // The table above still asks for two ZombieC, but nothing is left to make them from.
            // Empty refs in the list do not match and stay where they are.
            std::erase_if(nest->enemyTemplates, [](const engine::Ref<EnemyController>& t) {
                return t && t->enemyType == EnemyType::ZombieC;
            });
            return true;
        }
        if (!tapped) {
            // Holds the later steps back until a wave has been seen alive. Without it, the time
            // before the tap, when no wave is alive either, could be taken for the end of one.
            tapped = EnemyManager::Instance()->IsAnyWaveAlive();
            return true;
        }
        // Two alive means the whole ZombieA group is out, as ZombieC cannot appear. Killing at the
        // first zombie would leave the second one to come and keep the wave alive for an ordinary
        // reason.
        if (!killed && e2e::AliveZombies() == 2) {
            // The turret's work, done at once.
            for (const auto& e : EnemyManager::Instance()->aliveEnemies) {
                if (e) e->Die(false);
            }
            killed = true;
        }
        // Counts the end only after the kill. If the wave never ends, this branch is never taken,
        // the run goes to its limit and ended stays false.
        if (killed && e2e::Now() > 0 && !EnemyManager::Instance()->IsAnyWaveAlive()) {
            ended = true;
            return false;
        }
        return true;
    };
    app::RunOptions o = OptionsPastTutorial(20.0, R"([{"at": 4.5, "tap": "StartButton"},
                                                      {"at": 6.0, "tap": "WaveButton"}])");
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    ASSERT_TRUE(tapped) << "the wave never started";
    ASSERT_TRUE(killed);
    EXPECT_TRUE(ended) << "the wave never ended";
}

// Base1's wall falls during a wave: its end shows the loss, never "WAVE CLEARED".
TEST_F(PlayFaults, AWaveEndedByAFallenWallShowsTheLoss) {
    double fellAt = -1;
    bool clearedShown = false, lossShown = false;
    std::string lossText;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World&) {
        BaseController* b1 = e2e::Base1();
        if (!b1) return true;
        // Three living zombies show that the wave is well under way. The fellAt test makes the
        // blow fall only once, even though the count may stay at three or more.
        if (fellAt < 0 && e2e::AliveZombies() >= 3) {
            b1->Wall()->TakeDamage(1e9f);
            fellAt = e2e::Now();
        }
        if (fellAt < 0) return true;
        // Latched on each frame from the fall onwards, so a "cleared" banner that appears only
        // briefly within the four seconds is still caught.
        clearedShown = clearedShown || BannerShown("WaveCleared");
        if (UIClearBaseText::HasInstance()) {
            UIClearBaseText* banner = UIClearBaseText::Instance();
            if (banner->visual && banner->visual->activeInHierarchy()) {
                lossShown = true;
                // Copied while the banner is visible, because after the run only this string is
                // left to compare. The expected text comes from GameTexts, not from a literal, so
                // rewording the entry does not break the test.
                lossText = banner->clearBaseText->text();
            }
        }
        return e2e::Now() < fellAt + 4.0;
    };
    app::RunOptions o = OptionsPastTutorial(30.0, R"([{"at": 4.5, "tap": "StartButton"},
                                                      {"at": 5.5, "tap": "WaveButton"}])");
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    ASSERT_GT(fellAt, 0.0) << "the wave never came";
    EXPECT_FALSE(clearedShown) << "a fallen wall was shown as a cleared wave";
    EXPECT_TRUE(lossShown);
    EXPECT_EQ(lossText, GameTexts::Get(EnemyForest::kBaseLostText));
}

// The income upgrade bought in the middle of a level: the next coin picked up is worth the
// new power at once.
TEST_F(PlayFaults, AnIncomeUpgradeBoughtMidLevelCountsFromTheNextCoin) {
    enum class Step { Wait, Dropped, Done } step = Step::Wait;
    double before = 0, after = 0, expected = 0;
    double droppedAt = -1;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World&) {
        CharacterHandler* p = e2e::Player();
        if (!p || GameManager::CurrentState() != GameStates::Gameplay || e2e::Now() < 6.0)
            return true;
        switch (step) {
            case Step::Wait: {
                PermaUpgrade* income = PermaUpgradeManager::GetUpgrade(UpgradeType::PlayerIncome);
                // Must be read before the level is raised, because the expected value takes it
                // back out of the old worth of a coin. With currencyAmountPerCoin 4 and an old
                // power of 1, the bonus is 4 / 2 - 1 = 1; a new power of 2.5 then gives (2.5 + 1)
                // * 2 = 7. This holds only if currencyAmountPerCoin still has its value from
                // before the upgrade when it is read below.
                const double oldPower = PermaUpgradeManager::GetPower(UpgradeType::PlayerIncome);
                income->SetCurrentLevel(PermaUpgradeManager::GetLevel(UpgradeType::PlayerIncome) +
                                        3);
                // The test raises the level and sends the event itself, in place of a purchase
                // through the shop.
                PermaUpgradeManager::OnUpgrade.Invoke(UpgradeType::PlayerIncome);
                const double newPower = PermaUpgradeManager::GetPower(UpgradeType::PlayerIncome);
                EXPECT_GT(newPower, oldPower);
                // On the first level a coin is worth twice (income + bonus).
                expected = (newPower + (p->currencyAmountPerCoin / 2.0 - oldPower)) * 2.0;
                // Read after the upgrade and before the drop, so the difference at the end
                // contains only what was earned from the coin.
                before = CurrencyManager::GetAmount(CurrencyType::Coin);
                // Dropped half a unit above the player's own position, so no walking is needed to
                // pick it up. The four seconds that follow give the coin time to be collected and
                // booked.
                EnemyLinks::DropCoinObject(p->transform()->position() + glm::vec3(0.f, 0.5f, 0.f));
                droppedAt = e2e::Now();
                step = Step::Dropped;
                break;
            }
            case Step::Dropped:
                if (e2e::Now() > droppedAt + 4.0) {
                    after = CurrencyManager::GetAmount(CurrencyType::Coin);
                    step = Step::Done;
                    return false;
                }
                break;
            case Step::Done:
                break;
        }
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(OptionsPastTutorial(15.0, e2e::kTapStart), hooks, out, err), 0)
        << err.str();
    ASSERT_EQ(step, Step::Done);
    // An exact comparison: one more coin picked up in the meantime, or one booked at the old
    // power, fails it.
    EXPECT_DOUBLE_EQ(after - before, expected);
}

// L and O win and lose a level only in developer mode: the saved switch or --dev.
TEST_F(PlayFaults, TheDevelopersKeysWorkOnlyInDeveloperMode) {
    // pref and flag are the two ways into developer mode, and after is the state the run must end
    // in once O has been pressed.
    struct Case {
        const char* what;
        bool pref, flag;
        GameStates after;
    };
    const Case cases[] = {{"shipped", false, false, GameStates::Gameplay},
                          {"saved switch", true, false, GameStates::GameOver},
                          {"--dev", false, true, GameStates::GameOver}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives each case a newly set up fixture. Tearing down first keeps the calls paired, since
        // gtest runs SetUp before the body and TearDown after it.
        TearDown();
        SetUp();
        GameStates last = GameStates::LoadingLevel;
        app::RunnerHooks hooks = app::GameHooks();
        hooks.afterFrame = [&](engine::World&) {
            // This hook never stops the run, so last ends up holding the state of the final frame.
            // The "shipped" case therefore also proves that play began: a game stuck in loading
            // would not read Gameplay.
            last = GameManager::CurrentState();
            return true;
        };
        app::RunOptions o = OptionsPastTutorial(7.0, R"([{"at": 4.5, "tap": "StartButton"},
                                                         {"at": 6.0, "key": "O"}])");
        if (c.pref) o.prefs.push_back({"KorvelDevMode", "1"});
        o.dev = c.flag;
        std::ostringstream out, err;
        ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
        EXPECT_EQ(last, c.after);
    }
}

// Got off the turret by a swipe down, the player walks on across the platform to the field
// without being taken on again; back in the yard, stepping onto the turret boards it again.
TEST_F(PlayFaults, AfterASwipeDownTheTurretTakesThePlayerOnlyAfterItHasLeft) {
    // The order of the enumerators matters: the check after the run compares them as numbers to
    // see whether ToField was reached. A new step has to go in at its place in the sequence.
    enum class Step {
        Wait,
        ToTurret,
        Seated,
        Swiped,
        ToField,
        Back,
        Again,
        Done
    } step = Step::Wait;
    CharacterPilot* pilot = nullptr;
    engine::Ref<BaseTurret> turret;
    bool remountedOnTheWay = false, boardedAgain = false, reachedField = false, walkStarted = false,
         sidestepped = false;
    // Start time of the current step's wait, set again by each step that needs one.
    double stepAt = 0;
    glm::vec3 aim{0.f};
    // Tells whether the player is at a corner of the detour, ignoring height. An offset of (0.5,
    // 0.5) is about 0.71 away and counts; (0.6, 0.6) is about 0.85 and does not.
    auto Near = [](CharacterHandler& c, const glm::vec3& at) {
        const glm::vec3 d = c.transform()->position() - at;
        return glm::length(glm::vec2(d.x, d.z)) < 0.8f;
    };
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        CharacterHandler* p = e2e::Player();
        BaseController* b1 = e2e::Base1();
        if (!p || !b1) return true;
        const bool onGun = p->RunningState() == CharacterHandler::States::UseGun;
        const double now = e2e::Now();
        switch (step) {
            case Step::Wait:
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                turret = e2e::ArrowTurretOf(*b1);
                pilot = CharacterPilot::Attach(world, p);
                pilot->WalkTo(turret->transform()->position());
                step = Step::ToTurret;
                break;
            case Step::ToTurret:
                // Waits for the mount animation to end as well, so the swipe half a second later
                // meets a player who is fully seated.
                if (onGun && !p->isPlayerMountAnimation) {
                    pilot->Stop();
                    stepAt = now;
                    step = Step::Seated;
                }
                break;
            case Step::Seated:
                if (now > stepAt + 0.5) {
                    pilot->Swipe({0.f, -1.6f}, 8);
                    stepAt = now;
                    step = Step::Swiped;
                }
                break;
            case Step::Swiped:
                // Off the gun, no animation running and 0.6 seconds since the swipe: only then is
                // the dismount taken as finished. Boardings are counted from the next step on, so
                // the dismount itself cannot be mistaken for one.
                if (!onGun && !p->isPlayerMountAnimation && now > stepAt + 0.6) {
                    // Straight on towards the field, over the platform.
                    pilot->WalkTo(turret->transform()->position() + glm::vec3(0.f, 0.f, 3.5f));
                    step = Step::ToField;
                }
                break;
            case Step::ToField:
                remountedOnTheWay = remountedOnTheWay || onGun;
                // Being taken on again ends this step too, so the fault is reported at once
                // instead of the pilot pushing on until time runs out. reachedField is then true
                // only if the pilot had arrived.
                if (pilot->HasArrived() || onGun) {
                    reachedField = pilot->HasArrived();
                    pilot->Stop();
                    stepAt = now;
                    step = Step::Back;
                }
                break;
            case Step::Back:
                // Round the platform back into the yard, then onto the turret again.
                remountedOnTheWay = remountedOnTheWay || onGun;
                // Two legs, each started once: walkStarted guards the first and sidestepped the
                // second. With the turret at x 0, z 10, the player goes from about (0, 13.5) to
                // (3, 13.5) and then to (3, 6), passing beside the turret instead of over it.
                if (!walkStarted && now > stepAt + 0.2) {
                    walkStarted = true;
                    aim = turret->transform()->position() + glm::vec3(3.f, 0.f, 3.5f);
                    pilot->WalkTo(aim);
                } else if (walkStarted && Near(*p, aim) && !sidestepped) {
                    sidestepped = true;
                    aim = turret->transform()->position() + glm::vec3(3.f, 0.f, -4.f);
                    pilot->WalkTo(aim);
                } else if (walkStarted && sidestepped && Near(*p, aim)) {
                    // Cleared so that the next step can use the same flag to start its own walk
                    // once.
                    walkStarted = false;
                    pilot->Stop();
                    stepAt = now;
                    step = Step::Again;
                }
                break;
            case Step::Again:
                if (!walkStarted && now > stepAt + 0.2) {
                    walkStarted = true;
                    pilot->WalkTo(turret->transform()->position());
                }
                if (onGun) {
                    boardedAgain = true;
                    step = Step::Done;
                    return false;
                }
                // Gives up after six seconds with boardedAgain still false, so the expectation
                // after the run reports the failure.
                if (now > stepAt + 6.0) return false;
                break;
            case Step::Done:
                break;
        }
        return true;
    };
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(OptionsPastTutorial(40.0, e2e::kTapStart), hooks, out, err), 0)
        << err.str();
    // Only getting off the turret is required here. Without it remountedOnTheWay would still be
    // false and its check would pass for nothing; failures in later steps are reported by their
    // own expectations.
    ASSERT_GE(static_cast<int>(step), static_cast<int>(Step::ToField))
        << "never got off the turret";
    EXPECT_TRUE(reachedField);
    EXPECT_FALSE(remountedOnTheWay) << "walking on across the platform boarded the turret again";
    EXPECT_TRUE(boardedAgain) << "stepping onto the turret again did not board it";
}

// The first touch of a run lands on PLAY (pressed and lifted within one frame, as a mouse
// click in the window is): the game starts; no second click is needed.
TEST_F(PlayFaults, TheFirstClickOfARunPressesTheButton) {
    // Follows the state to the last frame, as the hook never ends the run. The script sends raw
    // touches at a screen position rather than a tap on a named button, so the press has to find
    // PLAY by itself.
    GameStates last = GameStates::LoadingLevel;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World&) {
        last = GameManager::CurrentState();
        return true;
    };
    // PLAY's middle on the 1080x1920 screen, from the lower-left corner.
    app::RunOptions o =
        OptionsPastTutorial(7.5, R"([{"at": 6.5, "touch": "down", "x": 540, "y": 270, "finger": 0},
                                                     {"at": 6.5, "touch": "up", "x": 540, "y": 270, "finger": 0}])");
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    EXPECT_EQ(last, GameStates::Gameplay);
}
