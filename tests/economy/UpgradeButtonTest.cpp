// The main menu's upgrade list: each button's looks by availability, balance and level, the
// reminder badge, and buying through a button with its connected upgrades.
#include "UpgradeDeskFixture.h"
#include "economy/PermaUpgrade.h"
#include "economy/UpgradeButton.h"
#include "economy/UpgradeReminderIndicator.h"
#include "economy/UpgradesPanel.h"
#include "game/session/SaveData.h"
#include "game/text/GameTexts.h"
#include "game/ui/ScreenHooks.h"

namespace {

// Adds lookups by upgrade type to the desk fixture, which already builds the menu list along with
// the desk panels.
struct UpgradeListTest : UpgradeDeskTest {
    // Skips empty entries, since the list can hold a button that has been destroyed; gives null
    // when no live button sells the type.
    UpgradeButton* ButtonFor(UpgradeType type) const {
        for (const auto& b : panels.menuList->upgradeButtons) {
            if (b && b->Upgrade()->Type() == type) return b.get();
        }
        return nullptr;
    }
    // Hands out the shared upgrade itself, so a test can change its sale level or connections and
    // the buttons see it.
    std::shared_ptr<PermaUpgrade> Asset(UpgradeType type) const {
        for (const auto& u : PermaUpgradeManager::Instance()->upgrades) {
            if (u->type == type) return u;
        }
        return nullptr;
    }
    // Reads the object's own active flag, so a hidden parent does not make a part count as hidden.
    static bool Shown(const engine::Component* c) { return c->gameObject()->activeSelf(); }
    // The main menu appears.
    void ShowMenu() {
        // Buttons are filled by this event, not when they are built; the frame after it lets the
        // menu settle before a test looks.
        ScreenHooks::OnUpgradeListInitialize.Invoke();
        world->StepFrames(1);
    }
};

}  // namespace

TEST_F(UpgradeListTest, TheMenuListsTheCharactersUpgradesAndFillsThemWhenItAppears) {
    ASSERT_NE(panels.menuList, nullptr);
    ASSERT_EQ(panels.menuList->upgradeButtons.size(), 3u);
    UpgradeButton* speed = ButtonFor(UpgradeType::PlayerSpeed);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->gameObject()->name(), "UpgradeButtonPlayerSpeed");
    // Still blank, because the list has been built but its initialize event has not fired.
    EXPECT_EQ(speed->priceText->text(), "");
    ShowMenu();
    EXPECT_EQ(speed->priceText->text(), speed->Upgrade()->PriceText());
    EXPECT_EQ(speed->levelText->text(), speed->Upgrade()->LevelText());
    EXPECT_EQ(speed->upgradeNameText->text(), GameTexts::Get("upgrade.name_player_speed"));
}

TEST_F(UpgradeListTest, AnUpgradeOnSaleOnlyInALaterLevelShowsJustItsBackground) {
    // Set before the menu shows, as availability is checked there against the saved current level:
    // 2 is later than 1, so the upgrade is not yet on sale.
    Asset(UpgradeType::PlayerIncome)->availableAtLevel = 2;
    SaveData::SetCurrentLevel(1);
    // A million coins rules out the balance as the reason for the disabled button.
    SetCoins(1e6);
    ShowMenu();
    UpgradeButton* b = ButtonFor(UpgradeType::PlayerIncome);
    EXPECT_EQ(b->backgroundImage->sprite(), b->backgroundUnavailable.name);
    for (const engine::Component* part : std::initializer_list<const engine::Component*>{
             b->currencyIcon.get(), b->upgradeIcon.get(), b->levelText.get(), b->priceText.get(),
             b->upgradeNameText.get()}) {
        EXPECT_FALSE(Shown(part)) << part->gameObject()->name();
    }
    EXPECT_FALSE(b->button->interactable());
    EXPECT_FALSE(Shown(b->UpgradeReminderSc.get()));
    EXPECT_TRUE(panels.menuList->CheckIfUpgradesWillActive()) << "the other two are on sale";

    // Reaching level 2 meets availableAtLevel exactly, which is enough; the menu is shown again to
    // apply it.
    SaveData::SetCurrentLevel(2);
    ShowMenu();
    EXPECT_EQ(b->backgroundImage->sprite(), b->backgroundOn.name);
    EXPECT_TRUE(Shown(b->priceText.get()));
}

TEST_F(UpgradeListTest, TheButtonFollowsTheBalanceAndTheBadgeSwingsWhileItCanBuy) {
    UpgradeButton* b = ButtonFor(UpgradeType::PlayerCapacity);
    const double price = b->Upgrade()->CurrentPrice();
    // One coin short gives the "off" look, which differs from the unavailable one: the parts stay
    // and the icon takes the off color.
    SetCoins(price - 1.0);
    ShowMenu();
    EXPECT_EQ(b->backgroundImage->sprite(), b->backgroundOff.name);
    EXPECT_EQ(b->currencyIcon->color(), b->currencyOff.color);
    EXPECT_FALSE(b->button->interactable());
    EXPECT_FALSE(Shown(b->UpgradeReminderSc.get()));

    SetCoins(price);  // the balance change alone refreshes the button
    EXPECT_EQ(b->backgroundImage->sprite(), b->backgroundOn.name);
    EXPECT_TRUE(b->button->interactable());
    UpgradeReminderIndicator* badge = b->UpgradeReminderSc.get();
    ASSERT_TRUE(Shown(badge));
    EXPECT_TRUE(badge->playReminder);
    float widest = 0.f;
    for (int i = 0; i < 30; ++i) {
        world->StepFrames(1);
        float z = badge->transform()->localEulerAngles().z;
        // Euler angles may come back as 0 to 360, so a swing to the other side reads high: 350
        // becomes -10, a swing of 10 degrees rather than 350.
        if (z > 180.f) z -= 360.f;
        widest = std::max(widest, std::abs(z));
    }
    EXPECT_GT(widest, 20.f) << "the badge swings";

    // Losing the balance has to stop the reminder as well as hide the badge, hence the two checks.
    SetCoins(0.0);
    EXPECT_FALSE(Shown(badge));
    EXPECT_FALSE(badge->playReminder);
}

// Two conditions meet in the price label: the upgrade is at its last level and the balance covers
// its price. Without coins the label falls back to PriceText, yet the button stays disabled in
// both cases. The desk panel differs here: it keeps "MAX" at a balance of zero.
TEST_F(UpgradeListTest, AFinishedUpgradeReadsMaxOnlyWhileTheBalanceCoversItsPrice) {
    UpgradeButton* b = ButtonFor(UpgradeType::PlayerSpeed);
    b->Upgrade()->SetCurrentLevel(b->Upgrade()->maxLevel);
    SetCoins(1e9);
    ShowMenu();
    EXPECT_EQ(b->priceText->text(), "MAX");
    EXPECT_FALSE(b->button->interactable());
    EXPECT_FALSE(Shown(b->UpgradeReminderSc.get()));
    SetCoins(0.0);
    EXPECT_EQ(b->priceText->text(), b->Upgrade()->PriceText());
    EXPECT_FALSE(b->button->interactable());
}

TEST_F(UpgradeListTest, BuyingRaisesTheConnectedUpgradesThatAreNotFinished) {
    auto speed = Asset(UpgradeType::PlayerSpeed);
    auto capacity = Asset(UpgradeType::PlayerCapacity);
    auto income = Asset(UpgradeType::PlayerIncome);
    // One connected upgrade can still rise and the other is put at its last level below, so a
    // single purchase covers both outcomes.
    speed->connectedUpgrades = {capacity, income};
    income->SetCurrentLevel(income->maxLevel);
    const double price = speed->CurrentPrice();
    // The spare coin shows that one price is charged: price + 1 - price leaves 1, so the connected
    // raise cost nothing.
    SetCoins(price + 1.0);
    ShowMenu();
    UpgradeButton* b = ButtonFor(UpgradeType::PlayerSpeed);
    int pressed = 0;
    std::vector<UpgradeType> announced;
    b->OnUpgradeButtonPressed = [&] { ++pressed; };
    engine::Subscription sub =
        PermaUpgradeManager::OnUpgrade.Subscribe([&](UpgradeType t) { announced.push_back(t); });

    ASSERT_TRUE(Click("UpgradeButtonPlayerSpeed"));
    EXPECT_EQ(speed->CurrentLevel(), 2);
    EXPECT_EQ(capacity->CurrentLevel(), 2) << "connected, raised for free";
    EXPECT_EQ(income->CurrentLevel(), income->maxLevel) << "finished, left alone";
    EXPECT_DOUBLE_EQ(Coins(), 1.0);
    EXPECT_EQ(pressed, 1);
    // The connected raise of capacity is not announced; listeners hear just the type that was
    // bought.
    EXPECT_EQ(announced, std::vector<UpgradeType>{UpgradeType::PlayerSpeed});
    EXPECT_EQ(b->levelText->text(), speed->LevelText());
    EXPECT_FALSE(b->button->interactable()) << "1 coin left buys nothing";
    // Click reports false for a button that is not interactable, and the level below confirms that
    // no purchase went through.
    EXPECT_FALSE(Click("UpgradeButtonPlayerSpeed"));
    EXPECT_EQ(speed->CurrentLevel(), 2);
}

TEST_F(UpgradeListTest, ShowingTheMenuAgainAndDestroyingAButtonAreSafe) {
    UpgradeButton* b = ButtonFor(UpgradeType::PlayerIncome);
    ShowMenu();
    // Counted after the first showing, so it already includes what the buttons subscribe; a second
    // showing must not add to it.
    const std::size_t listeners = CurrencyManager::OnCurrencyValueChanged.ListenerCount();
    ShowMenu();
    EXPECT_EQ(CurrencyManager::OnCurrencyValueChanged.ListenerCount(), listeners)
        << "each button listens once, however often the menu shows";

    engine::Destroy(b->gameObject());
    world->StepFrames(1);
    // Fires both the balance change and the upgrade event while a button is gone; a handler left
    // behind would run on a destroyed object.
    SetCoins(1e6);  // the destroyed button's handlers are gone with it
    PermaUpgradeManager::OnUpgrade.Invoke(UpgradeType::PlayerIncome);
    ShowMenu();
    // The list copes with the missing entry: the showing above gets through it, and the toggles
    // below still reach the remaining buttons.
    EXPECT_EQ(ButtonFor(UpgradeType::PlayerIncome), nullptr);

    panels.menuList->ToggleUpgradeButtons(false);
    EXPECT_FALSE(Shown(ButtonFor(UpgradeType::PlayerSpeed)));
    panels.menuList->ToggleUpgradeButtons(true);
    EXPECT_TRUE(Shown(ButtonFor(UpgradeType::PlayerSpeed)));
}
