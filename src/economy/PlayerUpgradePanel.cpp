#include "economy/PlayerUpgradePanel.h"

#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "game/audio/HapticManager.h"
#include "game/session/GameManager.h"

namespace {

const PermaUpgrade* PlayerPanelUpgrade(const std::shared_ptr<PermaUpgrade>& set, UpgradeType type) {
    if (set) return set.get();
    return PermaUpgradeManager::GetUpgrade(type);
}

double PlayerPanelCost(const PermaUpgrade* upgrade) {
    return upgrade ? upgrade->CurrentPrice() : 0.0;
}

}  // namespace

const PermaUpgrade* PlayerUpgradePanel::SpeedUpgrade() const {
    return PlayerPanelUpgrade(speedUpgrade, UpgradeType::PlayerSpeed);
}
const PermaUpgrade* PlayerUpgradePanel::CapacityUpgrade() const {
    return PlayerPanelUpgrade(capacityUpgrade, UpgradeType::PlayerCapacity);
}
const PermaUpgrade* PlayerUpgradePanel::IncomeUpgrade() const {
    return PlayerPanelUpgrade(incomeUpgrade, UpgradeType::PlayerIncome);
}
double PlayerUpgradePanel::upgradeSpeedCost() const {
    return PlayerPanelCost(SpeedUpgrade());
}
double PlayerUpgradePanel::upgradeCapacityCost() const {
    return PlayerPanelCost(CapacityUpgrade());
}
double PlayerUpgradePanel::upgradeIncomeCost() const {
    return PlayerPanelCost(IncomeUpgrade());
}

UpgradePanelRows PlayerUpgradePanel::Rows() const {
    return {{{buttonSpeed.get(), speedPriceText.get(), speedLevelText.get(), SpeedUpgrade()},
             {buttonCapacity.get(), capacityPriceText.get(), capacityLevelText.get(),
              CapacityUpgrade()},
             {buttonIncome.get(), incomePriceText.get(), incomeLevelText.get(), IncomeUpgrade()}}};
}

bool PlayerUpgradePanel::IsShown() const {
    const engine::Transform* r = root.get();
    return r && r->gameObject()->activeInHierarchy();
}

void PlayerUpgradePanel::Open() {
    if (popper.isOpening) return;
    FillPriceTexts();
    SetLevelTexts();
    // Right away, so the first frame of the pop-in already shows the right buttons.
    CheckButtons();
    ButtonsMaxCheck();
    if (!popper.Open(root.get())) return;
    OnPanelOpened.Invoke();
}

void PlayerUpgradePanel::Close() {
    // Already put away (by its hidden button): nothing to pop out, nothing to announce.
    const engine::Transform* r = root.get();
    if (!r || !r->gameObject()->activeSelf()) return;
    if (!popper.Close(root.get())) return;
    OnPanelClosed.Invoke();
}

void PlayerUpgradePanel::CheckButtons() {
    CheckUpgradeRowButtons(Rows(), buttonDefaultSprite, buttonDisableSprite);
}
void PlayerUpgradePanel::ButtonsMaxCheck() {
    MaxCheckUpgradeRows(Rows(), buttonDefaultSprite);
}
void PlayerUpgradePanel::FillPriceTexts() {
    FillUpgradeRowPrices(Rows());
}
void PlayerUpgradePanel::SetLevelTexts() {
    SetUpgradeRowLevels(Rows());
}

void PlayerUpgradePanel::Buy(int row) {
    if (!BuyUpgradeRow(Rows()[static_cast<size_t>(row)])) return;
    FillPriceTexts();
    SetLevelTexts();
    HapticManager::ButtonHaptic();
}

void PlayerUpgradePanel::OnButtonSpeedClicked() {
    Buy(0);
}
void PlayerUpgradePanel::OnButtonCapacityClicked() {
    Buy(1);
}
void PlayerUpgradePanel::OnButtonIncomeClicked() {
    Buy(2);
}
void PlayerUpgradePanel::OnHiddenButtonClicked() {
    Close();
}

void PlayerUpgradePanel::Awake() {
    MonoSingleton<PlayerUpgradePanel>::Awake();
    auto bind = [this](const engine::Ref<engine::Button>& button, void (PlayerUpgradePanel::*f)()) {
        if (engine::Button* b = button.get()) {
            subscriptions_.push_back(b->onClick.Subscribe([this, f] { (this->*f)(); }));
        }
    };
    bind(buttonSpeed, &PlayerUpgradePanel::OnButtonSpeedClicked);
    bind(buttonCapacity, &PlayerUpgradePanel::OnButtonCapacityClicked);
    bind(buttonIncome, &PlayerUpgradePanel::OnButtonIncomeClicked);
    bind(hiddenButton, &PlayerUpgradePanel::OnHiddenButtonClicked);
    // A panel left open when the battle ends would sit over the end screens.
    subscriptions_.push_back(GameManager::OnGameStateChange.Subscribe([this](GameStates s) {
        if (s != GameStates::Gameplay) popper.HideNow(root.get());
    }));
}

void PlayerUpgradePanel::Start() {
    popper.HideNow(root.get());
}

void PlayerUpgradePanel::Update() {
    if (!IsShown()) return;
    CheckButtons();
    ButtonsMaxCheck();
}
