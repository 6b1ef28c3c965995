#include "economy/BaseUpgradePanel.h"

#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/audio/HapticManager.h"
#include "game/session/GameManager.h"

const PermaUpgrade* BaseUpgradePanel::currentSpeedUpgrade() {
    return PermaUpgradeManager::GetUpgrade(UpgradeType::GunSpeed);
}
const PermaUpgrade* BaseUpgradePanel::currentPowerUpgrade() {
    return PermaUpgradeManager::GetUpgrade(UpgradeType::GunPower);
}
const PermaUpgrade* BaseUpgradePanel::currentHealthUpgrade() {
    return PermaUpgradeManager::GetUpgrade(UpgradeType::WallHealth);
}

UpgradePanelRows BaseUpgradePanel::Rows() const {
    return {{{buttonGunSpeed.get(), gunSpeedPriceText.get(), gunSpeedLevelText.get(),
              currentSpeedUpgrade()},
             {buttonGunPower.get(), gunPowerPriceText.get(), gunPowerLevelText.get(),
              currentPowerUpgrade()},
             {buttonWallHealth.get(), wallHealthPriceText.get(), wallHealthLevelText.get(),
              currentHealthUpgrade()}}};
}

bool BaseUpgradePanel::IsShown() const {
    const engine::Transform* r = root.get();
    return r && r->gameObject()->activeInHierarchy();
}

void BaseUpgradePanel::Open(BaseType deskBase) {
    if (popper.isOpening) return;
    baseType = deskBase;
    FillPriceTexts();
    SetLevelTexts();
    // Right away, so the first frame of the pop-in already shows the right buttons.
    CheckButtons();
    ButtonsMaxCheck();
    if (!popper.Open(root.get())) return;
    OnPanelOpened.Invoke();
}

void BaseUpgradePanel::Close() {
    // Already put away (by its hidden button): nothing to pop out, nothing to announce.
    const engine::Transform* r = root.get();
    if (!r || !r->gameObject()->activeSelf()) return;
    if (!popper.Close(root.get())) return;
    OnPanelClosed.Invoke();
}

void BaseUpgradePanel::CheckButtons() {
    CheckUpgradeRowButtons(Rows(), buttonDefaultSprite, buttonDisableSprite);
}
void BaseUpgradePanel::ButtonsMaxCheck() {
    MaxCheckUpgradeRows(Rows(), buttonDefaultSprite);
}
void BaseUpgradePanel::FillPriceTexts() {
    FillUpgradeRowPrices(Rows());
}
void BaseUpgradePanel::SetLevelTexts() {
    SetUpgradeRowLevels(Rows());
}

void BaseUpgradePanel::Buy(int row) {
    if (!BuyUpgradeRow(Rows()[static_cast<size_t>(row)])) return;
    FillPriceTexts();
    SetLevelTexts();
    HapticManager::ButtonHaptic();
}

void BaseUpgradePanel::OnButtonGunSpeedClicked() {
    Buy(0);
}
void BaseUpgradePanel::OnButtonGunPowerClicked() {
    Buy(1);
}
void BaseUpgradePanel::OnButtonWallHealthClicked() {
    Buy(2);
}
void BaseUpgradePanel::OnHiddenButtonClicked() {
    Close();
}

void BaseUpgradePanel::Awake() {
    MonoSingleton<BaseUpgradePanel>::Awake();
    auto bind = [this](const engine::Ref<engine::Button>& button, void (BaseUpgradePanel::*f)()) {
        if (engine::Button* b = button.get()) {
            subscriptions_.push_back(b->onClick.Subscribe([this, f] { (this->*f)(); }));
        }
    };
    bind(buttonGunSpeed, &BaseUpgradePanel::OnButtonGunSpeedClicked);
    bind(buttonGunPower, &BaseUpgradePanel::OnButtonGunPowerClicked);
    bind(buttonWallHealth, &BaseUpgradePanel::OnButtonWallHealthClicked);
    bind(hiddenButton, &BaseUpgradePanel::OnHiddenButtonClicked);
    // A panel left open when the battle ends would sit over the end screens.
    subscriptions_.push_back(GameManager::OnGameStateChange.Subscribe([this](GameStates s) {
        if (s != GameStates::Gameplay) popper.HideNow(root.get());
    }));
}

void BaseUpgradePanel::Start() {
    popper.HideNow(root.get());
}

void BaseUpgradePanel::Update() {
    if (!IsShown()) return;
    CheckButtons();
    ButtonsMaxCheck();
}
