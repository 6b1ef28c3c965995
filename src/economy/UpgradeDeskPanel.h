// What the two desk panels (player and base) share: the look of a buy button, one row of the
// panel (button, price and level labels, the upgrade it sells), the pop-in and pop-out of the
// panel's visual, and UpgradeDeskPanel, the base both panels are built on. Each panel lists its
// three rows; the base does the rest.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "toolkit/singleton/MonoSingleton.h"

class PermaUpgrade;
namespace engine {
class Button;
class Image;
class Label;
class Transform;
}  // namespace engine

// A sprite as the panels use it: its name for the renderer and the tint it is drawn in.
struct UpgradeSprite {
    std::string name;
    engine::Color color{1.f, 1.f, 1.f, 1.f};
};

// Puts the sprite on the image (nothing without an image).
void ApplyUpgradeSprite(engine::Image* image, const UpgradeSprite& sprite);

// One buy row; same-frame borrows, any of them may be none.
struct UpgradePanelRow {
    engine::Button* button = nullptr;
    engine::Label* priceText = nullptr;
    engine::Label* levelText = nullptr;
    const PermaUpgrade* upgrade = nullptr;
};
using UpgradePanelRows = std::array<UpgradePanelRow, 3>;

// The level label's text: " LVL. " and the level.
std::string UpgradeDeskLevelText(int level);

// Enabled with the default look while the Coin balance covers the price, else disabled with
// the disabled look.
void CheckUpgradeRowButtons(const UpgradePanelRows& rows, const UpgradeSprite& defaultSprite,
                            const UpgradeSprite& disableSprite);
// A finished upgrade: disabled, default look, "MAX" for a price. Runs after the check above.
void MaxCheckUpgradeRows(const UpgradePanelRows& rows, const UpgradeSprite& defaultSprite);
void FillUpgradeRowPrices(const UpgradePanelRows& rows);
void SetUpgradeRowLevels(const UpgradePanelRows& rows);
// Pays the row's price in Coin and raises its upgrade one level (stored); false, with a log
// line, when the row has no upgrade, the upgrade is finished or the balance is short: a click
// that slips through a button's own check charges nothing.
bool BuyUpgradeRow(const UpgradePanelRow& row);

// The pop-in and pop-out of a panel's visual. Each kills the other's running tween, so a panel
// opened while it is still closing stays open.
struct UpgradePanelPopper {
    bool isOpening = false;
    bool isClosing = false;

    // Activates `root` and scales it from 0 to 1 over 0.3 s (out-back); false when already
    // opening.
    bool Open(engine::Transform* root);
    // Scales `root` to 0 over 0.3 s (in-back), then deactivates it; false when already closing.
    bool Close(engine::Transform* root);
    // Hides `root` at once and forgets any running tween.
    void HideNow(engine::Transform* root);

    static constexpr float kDuration = 0.3f;

private:
    engine::TweenHandle tween_;
};

// The body of a desk panel (PlayerUpgradePanel, BaseUpgradePanel): opening and closing with
// the pop-in and pop-out, the hidden button around the card, the buy buttons following the
// Coin balance every frame while shown (a finished upgrade reads "MAX"), buying, and hiding
// at once when the battle ends. `Panel` names its three rows (Rows), binds its three buy
// buttons to its click handlers (BindRowButtons) and owns the static OnPanelOpened and
// OnPanelClosed events, raised from here: each panel has its own pair.
template <class Panel>
class UpgradeDeskPanel : public MonoSingleton<Panel> {
public:
    // --- scene settings -------------------------------------------------------------------
    engine::Ref<engine::Transform> root;       // the visual; inactive while closed
    engine::Ref<engine::Button> hiddenButton;  // around the card: closes the panel
    UpgradeSprite buttonDisableSprite{"button_disable", {0.42f, 0.44f, 0.48f, 1.f}};
    UpgradeSprite buttonDefaultSprite{"button_default", {0.25f, 0.72f, 0.3f, 1.f}};

    // --- run-time -------------------------------------------------------------------------
    UpgradePanelPopper popper;
    bool isOpening() const { return popper.isOpening; }
    bool isClosing() const { return popper.isClosing; }

    // --- operations -----------------------------------------------------------------------
    // Pops the panel out and raises Panel::OnPanelClosed; nothing when it is already put away
    // (by its hidden button) or already closing.
    void Close();
    bool IsShown() const;
    void CheckButtons();
    void ButtonsMaxCheck();
    void FillPriceTexts();
    void SetLevelTexts();
    void OnHiddenButtonClicked();

    void Awake() override;
    void Start() override;
    void Update() override;

protected:
    UpgradeDeskPanel() = default;
    UpgradeDeskPanel(const UpgradeDeskPanel&) = default;

    // Fills the rows' texts and buttons, pops the panel in and raises Panel::OnPanelOpened;
    // nothing while it is already opening.
    void OpenPanel();
    // Buys the upgrade of row 0, 1 or 2, then refreshes the texts and gives the button haptic.
    void Buy(int row);
    // Calls `handler` on this panel whenever `button` (when set) is clicked.
    void BindClick(const engine::Ref<engine::Button>& button, void (Panel::*handler)());

private:
    virtual UpgradePanelRows Rows() const = 0;
    virtual void BindRowButtons() = 0;  // one BindClick per buy button, in row order

    std::vector<engine::Subscription> subscriptions_;
};
