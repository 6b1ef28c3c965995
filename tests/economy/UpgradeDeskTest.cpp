// The upgrade desks and their panels: opening on a lifted finger while the player stands on
// a desk, closing on walking off, the buy buttons following the balance, "MAX", purchases.
#include "UpgradeDeskFixture.h"
#include "economy/PermaUpgrade.h"
#include "engine/prefs/Prefs.h"
#include "game/session/GameManager.h"

namespace {

// The pointer is const, yet levels can still be set through it, since SetCurrentLevel is a const
// method that changes the saved level.
const PermaUpgrade* UpgradeOf(UpgradeType type) {
    return PermaUpgradeManager::GetUpgrade(type);
}

}  // namespace

TEST_F(UpgradeDeskTest, OpensOnlyOnceTheFingerLiftsAndClosesWhenThePlayerWalksOff) {
    Seconds(0.5f);
    ASSERT_TRUE(WaveButtonShown());
    FingerDown();
    // Ten frames on the desk with the finger down give it ample chance to open wrongly.
    Put(player, PlayerDeskSpot(), 10);
    EXPECT_FALSE(desks.playerDesk->isOpen) << "steering across the desk opens nothing";
    EXPECT_FALSE(PlayerPanelShown());

    FingerUp();
    world->StepFrames(2);  // the lift is read, then the next physics step opens
    EXPECT_TRUE(desks.playerDesk->isOpen);
    EXPECT_TRUE(PlayerPanelShown());
    EXPECT_FALSE(BasePanelShown());
    // Gives the panel's pop-in and the wave button's slide time to finish, so the checks below see
    // their end states.
    Seconds(0.5f);
    EXPECT_FALSE(WaveButtonShown()) << "the wave button slides away while the panel is open";
    EXPECT_NEAR(panels.playerPanel->root->localScale().x, 1.f, 1e-4f);

    Put(player, Yard());
    // The desk shuts as soon as physics sees the player gone; the panel takes a further moment to
    // pop out, hence the wait before it is checked.
    EXPECT_FALSE(desks.playerDesk->isOpen);
    Seconds(0.5f);
    EXPECT_FALSE(PlayerPanelShown());
    EXPECT_TRUE(WaveButtonShown()) << "and comes back when the player walks off";
}

TEST_F(UpgradeDeskTest, TheBaseDeskOpensTheBasePanelWithItsBase) {
    OpenBasePanel();
    EXPECT_TRUE(desks.baseDesk->isOpen);
    EXPECT_FALSE(PlayerPanelShown());
    EXPECT_EQ(panels.basePanel->baseType, BaseType::Base2);
}

// Who and what opens nothing, even standing on the desk with no finger down.
enum class DeskRefusal { Helper, Unusable, Ruined };
// Runs one test body per refusal, so each reason gets a fresh world and is shown to be enough
// alone.
struct UpgradeDeskRefusalTest : UpgradeDeskTest, ::testing::WithParamInterface<DeskRefusal> {};

TEST_P(UpgradeDeskRefusalTest, OpensNothing) {
    engine::GameObject* body = player;
    switch (GetParam()) {
        case DeskRefusal::Helper:
            // The helper has the player's tag and stands on the same spot, so just its layer can
            // keep the desk shut.
            body = helper;
            break;
        case DeskRefusal::Unusable:
            desks.playerDesk->SetUsable(false);
            break;
        case DeskRefusal::Ruined:
            // With true the desk is a ruin at once, without the collapse time that passing false
            // takes.
            desks.playerDesk->status->Destroy(0.f, true);
            break;
    }
    // Twenty frames instead of the usual three, so that a desk which is merely slow to open would
    // still be caught.
    Put(body, PlayerDeskSpot(), 20);
    EXPECT_FALSE(desks.playerDesk->isOpen);
    EXPECT_FALSE(PlayerPanelShown());
    EXPECT_TRUE(WaveButtonShown());
}

INSTANTIATE_TEST_SUITE_P(Desks, UpgradeDeskRefusalTest,
                         ::testing::Values(DeskRefusal::Helper, DeskRefusal::Unusable,
                                           DeskRefusal::Ruined));

// Two states are kept apart: the desk is open while the player stands on it, the panel while it is
// shown. Putting the panel away leaves the desk open, which is what stops it from popping up again
// under a player who has not moved.
TEST_F(UpgradeDeskTest, TheHiddenButtonClosesThePanelUntilThePlayerStepsOffAndOnAgain) {
    OpenPlayerPanel();
    ASSERT_TRUE(Click("PlayerUpgradeHiddenButton"));
    Seconds(0.5f);
    EXPECT_FALSE(PlayerPanelShown());
    EXPECT_TRUE(desks.playerDesk->isOpen) << "the desk still counts as open";
    EXPECT_FALSE(WaveButtonShown()) << "the wave button waits for the player to step off";

    Seconds(1.f);  // still standing there
    EXPECT_FALSE(PlayerPanelShown());

    int closings = 0;
    // Subscribed after the hidden button has closed the panel, so that first closing is not
    // counted and a walk-off that announced another would make this 1.
    engine::Subscription sub = PlayerUpgradePanel::OnPanelClosed.Subscribe([&] { ++closings; });
    Put(player, Yard());
    EXPECT_EQ(closings, 0) << "a panel already put away is not closed again";
    Seconds(0.5f);
    EXPECT_TRUE(WaveButtonShown());
    Put(player, PlayerDeskSpot());
    EXPECT_TRUE(PlayerPanelShown()) << "stepping back on reopens it";
}

// The closing pop-out is still running when the desk opens again. If its ending were not called
// off, it would hide the panel that has just reopened.
TEST_F(UpgradeDeskTest, SteppingBackOnWhileThePanelStillClosesLeavesItOpen) {
    OpenPlayerPanel();
    // Two frames are enough for the desk to notice the player leaving and too few for the pop-out
    // to end.
    Put(player, Yard(), 2);
    ASSERT_TRUE(panels.playerPanel->isClosing());
    Put(player, PlayerDeskSpot(), 2);  // well inside the 0.3 s pop-out
    // Far longer than the pop-out, so a leftover ending would have fired by now; the scale check
    // also catches a panel left half shrunk.
    Seconds(1.f);
    EXPECT_TRUE(desks.playerDesk->isOpen);
    EXPECT_TRUE(PlayerPanelShown());
    EXPECT_NEAR(panels.playerPanel->root->localScale().x, 1.f, 1e-4f);
}

// The player does not move here, so walking off cannot be what closes the panel; the desk's own
// loss has to do it and give the wave button back.
TEST_F(UpgradeDeskTest, ADeskThatCollapsesUnderAnOpenPanelClosesIt) {
    OpenPlayerPanel();
    Seconds(0.5f);
    ASSERT_FALSE(WaveButtonShown());
    desks.playerDesk->status->Destroy(0.f, false);
    Seconds(2.f);  // the building's collapse
    EXPECT_FALSE(desks.playerDesk->isOpen);
    EXPECT_FALSE(PlayerPanelShown());
    EXPECT_TRUE(WaveButtonShown()) << "the player can still start the next wave";
}

// Each frame the buttons follow the balance; exactly the price is enough.
TEST_F(UpgradeDeskTest, BuyButtonsAreEnabledExactlyWhileTheBalanceCoversThePrice) {
    const PermaUpgrade* speed = UpgradeOf(UpgradeType::PlayerSpeed);
    const double price = speed->CurrentPrice();
    OpenPlayerPanel();
    engine::Button* button = ButtonNamed("ButtonSpeed");
    ASSERT_NE(button, nullptr);
    auto* image = button->GetComponent<engine::Image>();
    struct Case {
        double coins;
        bool enabled;
    };
    // The cases alternate between affordable and not, so the button must change state each time: a
    // price of 50 would give 50 on, 49 off, 150 on, 0 off.
    for (const Case c :
         {Case{price, true}, Case{price - 1.0, false}, Case{price * 3.0, true}, Case{0.0, false}}) {
        SCOPED_TRACE(c.coins);
        SetCoins(c.coins);
        // The panel looks at the balance once a frame, so without this step the button would still
        // show the previous case.
        world->StepFrames(1);
        EXPECT_EQ(button->interactable(), c.enabled);
        EXPECT_EQ(image->sprite(), c.enabled ? panels.playerPanel->buttonDefaultSprite.name
                                             : panels.playerPanel->buttonDisableSprite.name);
    }
}

TEST_F(UpgradeDeskTest, APurchaseChargesThePriceRaisesTheLevelAndIsSaved) {
    const PermaUpgrade* capacity = UpgradeOf(UpgradeType::PlayerCapacity);
    // Starts at level 3, not 1, so the labels and the saved value cannot match by way of defaults.
    capacity->SetCurrentLevel(3);
    // Price and power are taken before the click, because both follow the level and would
    // afterwards describe level 4.
    const double price = capacity->CurrentPrice();
    const double power = capacity->CurrentPower();
    SetCoins(price + 5.0);
    OpenPlayerPanel();
    EXPECT_EQ(LabelNamed("CapacityLevelText")->text(), " LVL. 3");
    EXPECT_EQ(LabelNamed("CapacityPriceText")->text(), capacity->PriceText());

    ASSERT_TRUE(Click("ButtonCapacity"));
    EXPECT_EQ(capacity->CurrentLevel(), 4);
    // The default of -1 tells a level that was not saved apart from one saved with a wrong value.
    EXPECT_EQ(engine::Prefs::GetInt("PlayerCapacityLevel", -1), 4);
    EXPECT_DOUBLE_EQ(Coins(), 5.0);
    EXPECT_GT(PermaUpgradeManager::GetPower(UpgradeType::PlayerCapacity), power);
    EXPECT_EQ(LabelNamed("CapacityLevelText")->text(), " LVL. 4");
    EXPECT_EQ(LabelNamed("CapacityPriceText")->text(), capacity->PriceText());
    // Comparing the label with PriceText would also pass if both read "MAX", so this makes sure a
    // real price is shown.
    EXPECT_NE(capacity->PriceText(), "MAX");

    // The next level costs more than the 5 coins left: the button greys out at the next frame.
    world->StepFrames(1);
    EXPECT_FALSE(ButtonNamed("ButtonCapacity")->interactable());
    EXPECT_FALSE(Click("ButtonCapacity"));
    EXPECT_DOUBLE_EQ(Coins(), 5.0);
}

TEST_F(UpgradeDeskTest, TheBasePanelSellsTheBaseUpgrades) {
    const struct {
        const char* button;
        UpgradeType type;
        const char* levelLabel;
    } rows[] = {{"ButtonGunSpeed", UpgradeType::GunSpeed, "GunSpeedLevelText"},
                {"ButtonGunPower", UpgradeType::GunPower, "GunPowerLevelText"},
                {"ButtonWallHealth", UpgradeType::WallHealth, "WallHealthLevelText"}};
    SetCoins(100000.0);
    OpenBasePanel();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.button);
        const PermaUpgrade* u = UpgradeOf(row.type);
        const int level = u->CurrentLevel();
        const double before = Coins();
        const double price = u->CurrentPrice();
        const double power = u->CurrentPower();
        // Refreshes the buttons after the previous purchase, so the click meets a state that
        // matches the present balance.
        world->StepFrames(1);
        ASSERT_TRUE(Click(row.button));
        EXPECT_EQ(u->CurrentLevel(), level + 1);
        EXPECT_DOUBLE_EQ(Coins(), before - price);
        // Tests just for a change, as these upgrades need not share one direction: power may rise
        // or fall with the level.
        EXPECT_NE(u->CurrentPower(), power) << "the power follows the level";
        EXPECT_EQ(LabelNamed(row.levelLabel)->text(), " LVL. " + std::to_string(level + 1));
    }
}

TEST_F(UpgradeDeskTest, AFinishedUpgradeShowsMaxOnADisabledButtonWithTheDefaultLook) {
    const PermaUpgrade* income = UpgradeOf(UpgradeType::PlayerIncome);
    // One level short of the end, so the last level is reached by a real purchase through the
    // panel.
    income->SetCurrentLevel(income->maxLevel - 1);
    SetCoins(1e9);
    OpenPlayerPanel();
    ASSERT_TRUE(Click("ButtonIncome"));
    EXPECT_EQ(income->CurrentLevel(), income->maxLevel);
    world->StepFrames(1);
    engine::Button* button = ButtonNamed("ButtonIncome");
    EXPECT_EQ(LabelNamed("IncomePriceText")->text(), "MAX");
    EXPECT_FALSE(button->interactable());
    // Disabled yet with the default sprite: a finished upgrade must not look like one the player
    // cannot afford, which uses the disabled sprite.
    EXPECT_EQ(button->GetComponent<engine::Image>()->sprite(),
              panels.playerPanel->buttonDefaultSprite.name);

    const double coins = Coins();
    // Two ways in are tried: the click stops at the disabled button, and the direct call then has
    // to be stopped by the handler's own check.
    EXPECT_FALSE(Click("ButtonIncome"));
    panels.playerPanel->OnButtonIncomeClicked();  // even a direct call buys nothing more
    EXPECT_EQ(income->CurrentLevel(), income->maxLevel);
    EXPECT_DOUBLE_EQ(Coins(), coins);

    // Broke, it still reads "MAX" with the default look.
    SetCoins(0.0);
    world->StepFrames(1);
    EXPECT_EQ(LabelNamed("IncomePriceText")->text(), "MAX");
    EXPECT_EQ(button->GetComponent<engine::Image>()->sprite(),
              panels.playerPanel->buttonDefaultSprite.name);
}

TEST_F(UpgradeDeskTest, AClickThatSlipsPastTheButtonStateChargesNothing) {
    const PermaUpgrade* speed = UpgradeOf(UpgradeType::PlayerSpeed);
    SetCoins(speed->CurrentPrice());
    OpenPlayerPanel();
    // No frame is stepped after this, so the panel has not yet updated the button. The handler
    // must compare price and balance itself.
    SetCoins(speed->CurrentPrice() - 1.0);  // spent elsewhere this frame
    panels.playerPanel->OnButtonSpeedClicked();
    // Level 1 is where the upgrade began, so nothing was raised, and the balance below is still
    // one coin short of the price.
    EXPECT_EQ(speed->CurrentLevel(), 1);
    EXPECT_DOUBLE_EQ(Coins(), speed->CurrentPrice() - 1.0);
}

TEST_F(UpgradeDeskTest, TheDesksStandOnTheBasesTutorialPointsAndAreBuildingsOfTheBase) {
    EXPECT_LT(glm::distance(base->tpPlayerUpgrade->position(), PlayerDeskSpot()), 1e-4f);
    EXPECT_LT(glm::distance(base->tpBaseUpgrade->position(), BaseDeskSpot()), 1e-4f);
    // Compares by address, so it finds this very desk's status in the base's list and not just one
    // that looks alike.
    auto listed = [&](const BuildingStatus* s) {
        for (const auto& b : base->allBuildings) {
            if (b.get() == s) return true;
        }
        return false;
    };
    EXPECT_TRUE(listed(desks.playerDesk->status.get()));
    EXPECT_TRUE(listed(desks.baseDesk->status.get()));
    EXPECT_EQ(desks.baseDesk->baseType, BaseType::Base2);
    // Lost with the base: the kiosk gives way to rubble.
    desks.baseDesk->status->Destroy(0.f, true);
    EXPECT_FALSE(desks.baseDesk->status->regularVisual->activeSelf());
    EXPECT_TRUE(desks.baseDesk->status->brokenVisual->activeSelf());
}

TEST_F(UpgradeDeskTest, APanelLeftOpenGoesAwayWhenTheBattleEnds) {
    OpenPlayerPanel();
    // Raises the event alone, without changing the manager's state, so the panel has to act on the
    // announced state. It is hidden by the time the call returns.
    GameManager::OnGameStateChange.Invoke(GameStates::GameOver);
    EXPECT_FALSE(PlayerPanelShown());
}
