// What the two desk panels (player and base) share: the look of a buy button, one row of the
// panel (button, price and level labels, the upgrade it sells), and the pop-in and pop-out of
// the panel's visual. Each panel lists its three rows and calls these.
#pragma once

#include <array>
#include <string>

#include "engine/core/Color.h"
#include "engine/scene/Object.h"
#include "engine/tween/TweenHandle.h"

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
