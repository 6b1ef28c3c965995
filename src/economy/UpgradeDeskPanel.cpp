#include "economy/UpgradeDeskPanel.h"

#include <fmt/format.h>

#include "economy/CurrencyManager.h"
#include "economy/PermaUpgrade.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace {

engine::Image* DeskPanelButtonImage(engine::Button* button) {
    return button ? button->GetComponent<engine::Image>() : nullptr;
}

double DeskPanelCoins() {
    return CurrencyManager::GetAmount(CurrencyType::Coin);
}

}  // namespace

void ApplyUpgradeSprite(engine::Image* image, const UpgradeSprite& sprite) {
    if (!image) return;
    image->SetSprite(sprite.name);
    image->SetColor(sprite.color);
}

std::string UpgradeDeskLevelText(int level) {
    return fmt::format(" LVL. {0}", level);
}

void CheckUpgradeRowButtons(const UpgradePanelRows& rows, const UpgradeSprite& defaultSprite,
                            const UpgradeSprite& disableSprite) {
    const double coins = DeskPanelCoins();
    for (const UpgradePanelRow& row : rows) {
        if (!row.button || !row.upgrade) continue;
        const bool affordable = coins >= row.upgrade->CurrentPrice();
        row.button->SetInteractable(affordable);
        ApplyUpgradeSprite(DeskPanelButtonImage(row.button),
                           affordable ? defaultSprite : disableSprite);
    }
}

void MaxCheckUpgradeRows(const UpgradePanelRows& rows, const UpgradeSprite& defaultSprite) {
    for (const UpgradePanelRow& row : rows) {
        if (!row.upgrade || row.upgrade->CanUpgrade()) continue;
        if (row.button) {
            row.button->SetInteractable(false);
            ApplyUpgradeSprite(DeskPanelButtonImage(row.button), defaultSprite);
        }
        if (row.priceText) row.priceText->SetText("MAX");
    }
}

void FillUpgradeRowPrices(const UpgradePanelRows& rows) {
    for (const UpgradePanelRow& row : rows) {
        if (row.priceText && row.upgrade) row.priceText->SetText(row.upgrade->PriceText());
    }
}

void SetUpgradeRowLevels(const UpgradePanelRows& rows) {
    for (const UpgradePanelRow& row : rows) {
        if (row.levelText && row.upgrade) {
            row.levelText->SetText(UpgradeDeskLevelText(row.upgrade->CurrentLevel()));
        }
    }
}

bool BuyUpgradeRow(const UpgradePanelRow& row) {
    const PermaUpgrade* upgrade = row.upgrade;
    if (!upgrade) {
        engine::LogError("Upgrade desk: a buy button has no upgrade");
        return false;
    }
    const double price = upgrade->CurrentPrice();
    if (!upgrade->CanUpgrade() || DeskPanelCoins() < price) {
        engine::LogWarning("Upgrade desk: " + upgrade->id +
                           " cannot be bought now (finished or not affordable)");
        return false;
    }
    CurrencyManager::CurrencyAdd(-price, CurrencyType::Coin);
    upgrade->SetCurrentLevel(upgrade->CurrentLevel() + 1);
    return true;
}

bool UpgradePanelPopper::Open(engine::Transform* root) {
    if (isOpening || !root) return false;
    isOpening = true;
    isClosing = false;
    tween_.Kill();
    root->gameObject()->SetActive(true);
    root->SetLocalScale(glm::vec3(0.f));
    tween_ = engine::Tween::Scale(root, 1.f, kDuration)
                 .SetEase(engine::Ease::OutBack)
                 .OnComplete([this] { isOpening = false; });
    return true;
}

bool UpgradePanelPopper::Close(engine::Transform* root) {
    if (isClosing || !root) return false;
    isClosing = true;
    isOpening = false;
    tween_.Kill();
    engine::Ref<engine::Transform> ref(root);
    tween_ = engine::Tween::Scale(root, 0.f, kDuration)
                 .SetEase(engine::Ease::InBack)
                 .OnComplete([this, ref] {
                     isClosing = false;
                     if (engine::Transform* t = ref.get()) t->gameObject()->SetActive(false);
                 });
    return true;
}

void UpgradePanelPopper::HideNow(engine::Transform* root) {
    tween_.Kill();
    isOpening = false;
    isClosing = false;
    if (root) {
        root->SetLocalScale(glm::vec3(0.f));
        root->gameObject()->SetActive(false);
    }
}
