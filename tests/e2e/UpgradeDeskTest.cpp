// The upgrade desks in the real first level, end to end: the player walks onto the player
// desk with the joystick, lifts the thumb, the panel pops up, a tap on the capacity button
// buys a level, and the pile at the factory then holds one box more.
#include <gtest/gtest.h>

#include <sstream>

#include "E2EFixture.h"
#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "economy/BaseUpgradeDesk.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "economy/PlayerUpgradeDesk.h"
#include "economy/PlayerUpgradePanel.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/session/GameManager.h"
#include "hud/UIEnemyWaveHandler.h"

namespace {

// Gives the desk tests a suite name of their own on top of the shared fixture.
struct DeskE2E : e2e::Fixture {};

// A tap with a real finger at the middle of the element, over two frames.
struct DeskE2ETap {
    // Frames until the finger lifts; 0 means no tap is under way.
    int framesLeft = 0;
    glm::vec2 at{0.f};
    // Puts the finger down at once. If this happens in frame 10, Step lowers the count to 1 in
    // frame 11 and to 0 in frame 12, where the finger lifts. Call it only when Done, since a
    // second start would overwrite the point and the count of the first.
    void Start(engine::World& world, const glm::vec2& point) {
        at = point;
        world.Service<engine::Input>().InjectTouch(3, engine::TouchPhase::Began, at.x, at.y);
        framesLeft = 2;
    }
    // Must run once per frame. The end is sent only on the change from 1 to 0, so idle calls do
    // nothing, and it uses the same finger id and point as the start.
    void Step(engine::World& world) {
        if (framesLeft > 0 && --framesLeft == 0) {
            world.Service<engine::Input>().InjectTouch(3, engine::TouchPhase::Ended, at.x, at.y);
        }
    }
    // Also true before the first Start.
    bool Done() const { return framesLeft == 0; }
};

// Returns the middle of the named element on the screen, or (-1, -1) if there is no such object.
// An object that is found must have a RectTransform.
glm::vec2 DeskE2ECentreOf(engine::World& world, const char* name) {
    engine::GameObject* go = world.Find(name);
    if (!go) return glm::vec2(-1.f);
    return go->GetComponent<engine::RectTransform>()->ScreenRect().center();
}

// Names of the other triggers of the yard that a desk's pad overlaps.
std::string DeskE2EOverlaps(BaseController* base, const engine::Collider* pad) {
    // Each name is followed by a space, so an empty string means no overlap.
    std::string out;
    for (engine::Collider* c : base->gameObject()->GetComponentsInChildren<engine::Collider>()) {
        // Leaves out the pad itself, disabled colliders, solid ones and those tagged "Base",
        // leaving only the active triggers that could compete with the pad.
        if (c == pad || !c->enabled() || !c->isTrigger() || c->gameObject()->CompareTag("Base")) {
            continue;
        }
        if (c->bounds().Intersects(pad->bounds())) out += c->gameObject()->name() + " ";
    }
    return out;
}

}  // namespace

// A per-frame state machine plays the visit and stores what it sees; the checks follow after the
// run. Steps that cannot go on return false early, which leaves step short of Done and makes the
// first expectation report where it stopped.
TEST_F(DeskE2E, ThePlayerBuysCapacityAtTheDeskAndThePileHoldsOneBoxMore) {
    enum class Step { WaitForPlay, ToDesk, WaitPanel, Buy, Close, Leave, ToFactory, Filling, Done };
    Step step = Step::WaitForPlay;
    CharacterPilot* pilot = nullptr;
    engine::Ref<PlayerUpgradeDesk> desk;
    DeskE2ETap tap;
    // The -1 values mark readings that were never taken, so they cannot pass for real ones.
    int limitBefore = -1, limitAfter = -1, levelSaved = -1, pile = -1;
    double price = -1, coinsBefore = -1, coinsAfter = -1;
    bool openedAfterLift = false, openedWhileWalking = false, waveHiddenWhileOpen = false;
    bool closedOnLeaving = false, waveBackAfterLeaving = false;
    // Starts as "?" because an empty string is the passing result; a check that never ran must not
    // look like one.
    std::string playerPadOverlaps = "?", basePadOverlaps = "?";
    int settle = 0;
    glm::vec3 factoryStop{0.f};

    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        // Runs before the early return and before the switch, so a finger that is down gets lifted
        // whatever the step does, and the frame that starts a tap is not counted.
        tap.Step(world);
        BaseController* b1 = e2e::Base1();
        CharacterHandler* player = e2e::Player();
        if (!b1 || !player) return true;
        PlayerUpgradePanel* panel = PlayerUpgradePanel::Instance();
        switch (step) {
            case Step::WaitForPlay: {
                if (GameManager::CurrentState() != GameStates::Gameplay) break;
                if (++settle < 30) break;  // the in-game panel and the wave button come in
                desk = b1->gameObject()->GetComponentInChildren<PlayerUpgradeDesk>();
                auto* baseDesk = b1->gameObject()->GetComponentInChildren<BaseUpgradeDesk>();
                if (!desk || !baseDesk) return false;
                playerPadOverlaps = DeskE2EOverlaps(b1, desk->GetComponent<engine::Collider>());
                basePadOverlaps = DeskE2EOverlaps(b1, baseDesk->GetComponent<engine::Collider>());
                if (AmmoFactory* f = e2e::FactoryOf(*b1, StackType::Arrow))
                    factoryStop = f->CarrierAIStopPoint->position();
                // Coins are added before coinsBefore is read, so the later difference is the price
                // alone.
                CurrencyManager::CurrencyAdd(1000.0, CurrencyType::Coin);
                coinsBefore = CurrencyManager::GetAmount(CurrencyType::Coin);
                limitBefore = player->stackLimit();
                pilot = CharacterPilot::Attach(world, player);
                pilot->WalkTo(desk->transform()->position());
                step = Step::ToDesk;
                break;
            }
            case Step::ToDesk:
                // Checked on every frame of the walk, including the one of arrival, before Stop
                // lets go of the joystick.
                if (desk->isOpen) openedWhileWalking = true;
                if (pilot->HasArrived()) {
                    pilot->Stop();
                    step = Step::WaitPanel;
                    settle = 0;
                }
                break;
            case Step::WaitPanel:
                // Gives the panel 120 frames to appear, then gives up.
                if (++settle > 120) return false;
                // Waits until the opening is over, because the button's place on the screen is
                // read only once, just below.
                if (panel && panel->IsShown() && !panel->isOpening()) {
                    openedAfterLift = desk->isOpen;
                    const glm::vec2 at = DeskE2ECentreOf(world, "ButtonCapacity");
                    // Read before the tap, while it is still the price of the level about to be
                    // bought.
                    price = PermaUpgradeManager::GetPrice(UpgradeType::PlayerCapacity);
                    tap.Start(world, at);
                    settle = 0;
                    step = Step::Buy;
                }
                break;
            case Step::Buy:
                // Written again on each frame of this step, so the last value, from just before
                // the closing tap, is the one that counts.
                waveHiddenWhileOpen = !world.Find(UIEnemyWaveHandler::WaveButtonName);
                // Settling starts only once the finger has lifted. For a tap started in frame 10
                // the finger lifts in frame 12, which counts as 1, and the results are read in
                // frame 14.
                if (!tap.Done() || ++settle < 3) break;
                limitAfter = player->stackLimit();
                coinsAfter = CurrencyManager::GetAmount(CurrencyType::Coin);
                // Reads the stored preference, not the live value, to show that the purchase was
                // saved; -1 would mean no such entry.
                levelSaved = engine::Prefs::GetInt("PlayerCapacityLevel", -1);
                // Tap the shade below the card to put the panel away.
                tap.Start(world, DeskE2ECentreOf(world, "PlayerUpgradeHiddenButton") *
                                     glm::vec2(1.f, 0.2f));
                step = Step::Close;
                break;
            case Step::Close:
                // Waits for the finger to lift and the panel to go before the pilot pushes the
                // joystick again.
                if (!tap.Done() || panel->IsShown()) break;
                pilot->WalkTo(b1->PlayerStartPoint()->position());
                step = Step::Leave;
                break;
            case Step::Leave:
                if (pilot->HasArrived()) {
                    pilot->Stop();
                    // Read after the walk back to the start point, when the player has left the
                    // pad.
                    closedOnLeaving = !desk->isOpen;
                    settle = 0;
                    step = Step::ToFactory;
                }
                break;
            case Step::ToFactory:
                // The thumb rests a moment before it pushes again.
                if (++settle == 10) pilot->WalkTo(factoryStop);
                // Sampled 20 frames after the new walk begins, to give the wave button time to
                // return.
                if (settle == 30) {
                    engine::GameObject* wave = world.Find(UIEnemyWaveHandler::WaveButtonName);
                    waveBackAfterLeaving = wave && wave->activeInHierarchy();
                }
                // The lower bound matters: until WalkTo is called at 10, the pilot may still
                // report its arrival from the walk before.
                if (settle > 10 && pilot->HasArrived()) {
                    pilot->Stop();
                    step = Step::Filling;
                    settle = 0;
                }
                break;
            case Step::Filling:
                // Ends on a full pile or after 600 frames. A timeout still reaches Done, so a
                // short pile shows up in the last expectation with its real count.
                if (player->GetStackCount() >= player->stackLimit() || ++settle > 600) {
                    pile = player->GetStackCount();
                    step = Step::Done;
                }
                break;
            case Step::Done:
                return false;
        }
        return true;
    };
    // Skips the tutorial, unlike the tutorial test, which uses plain Options.
    app::RunOptions o = OptionsPastTutorial(80.0, e2e::kTapStart);
    std::ostringstream out, err;
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();

    EXPECT_EQ(step, Step::Done) << "stopped at step " << static_cast<int>(step);
    EXPECT_EQ(playerPadOverlaps, "") << "the player desk's pad overlaps other triggers";
    EXPECT_EQ(basePadOverlaps, "") << "the base desk's pad overlaps other triggers";
    EXPECT_FALSE(openedWhileWalking) << "the desk opened under a steering thumb";
    EXPECT_TRUE(openedAfterLift);
    EXPECT_TRUE(waveHiddenWhileOpen) << "the wave button stays up over an open panel";
    // Guards the coin check below, which would prove nothing with a price of zero.
    ASSERT_GT(price, 0.0);
    // With a price of 50, for example, 1000 coins must have become 950.
    EXPECT_DOUBLE_EQ(coinsAfter, coinsBefore - price);
    EXPECT_EQ(levelSaved, 2);
    EXPECT_EQ(limitAfter, limitBefore + 1);
    EXPECT_TRUE(closedOnLeaving);
    EXPECT_TRUE(waveBackAfterLeaving);
    // Measured against the limit from before the purchase, so it shows that the bought level
    // really reaches the pile and not just the number.
    EXPECT_EQ(pile, limitBefore + 1) << "the pile fills up to the bought capacity";
}
