/*
 * Runs the buy rows and the pop animation shared by the desk panels. OpenPanel fills the texts and
 * button states before the root scales in; while the root is active, Update judges the buttons
 * again each frame, and Buy charges Coin, raises the level and rewrites the texts. The free
 * functions work on a row array that Rows supplies anew for each call. CheckButtons has to run
 * before ButtonsMaxCheck, since the second overrides the first for finished upgrades.
 */
#include "economy/UpgradeDeskPanel.h"

#include <fmt/format.h>

#include "economy/BaseUpgradePanel.h"
#include "economy/CurrencyManager.h"
#include "economy/PermaUpgrade.h"
#include "economy/PlayerUpgradePanel.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/audio/HapticManager.h"
#include "game/audio/SoundManager.h"
#include "game/session/GameManager.h"
#include "game/text/GameTexts.h"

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
    return GameTexts::Format("desk.level", level);
}

void CheckUpgradeRowButtons(const UpgradePanelRows& rows, const UpgradeSprite& defaultSprite,
                            const UpgradeSprite& disableSprite) {
    // The balance is read once, so the rows are judged against the same amount. An exact match is
    // enough: with 50 coins, a price of 50 is enabled and one of 51 is disabled.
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
        // Only finished upgrades get past this line. Their button is disabled however large the
        // balance, and the default sprite replaces the disabled one that a short balance may have
        // put on.
        if (!row.upgrade || row.upgrade->CanUpgrade()) continue;
        if (row.button) {
            row.button->SetInteractable(false);
            ApplyUpgradeSprite(DeskPanelButtonImage(row.button), defaultSprite);
        }
        if (row.priceText) row.priceText->SetText(GameTexts::Get("desk.max"));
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
    // Both tests run before anything changes, so a refused purchase leaves balance and level
    // alone. With 100 coins and a price of 30 at level 2, 30 is taken off and the level is set to
    // 3.
    if (!upgrade->CanUpgrade() || DeskPanelCoins() < price) {
        engine::LogWarning("Upgrade desk: " + upgrade->id +
                           " cannot be bought now (finished or not affordable)");
        return false;
    }
    CurrencyManager::CurrencyAdd(-price, CurrencyType::Coin);
    upgrade->SetCurrentLevel(upgrade->CurrentLevel() + 1);
    SoundManager::PlaySound(Sounds::Purchase);
    return true;
}

bool UpgradePanelPopper::Open(engine::Transform* root) {
    if (isOpening || !root) return false;
    isOpening = true;
    isClosing = false;
    // A pop-out still running would go on to deactivate the root when it completes, so it is
    // killed before the root is activated.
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
    // The completion runs 0.3 s later, when the root may be gone, so it holds a Ref and tests it
    // again instead of keeping the raw pointer.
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
    // The flags are reset by hand instead of relying on the killed tween's completion; left set,
    // isOpening would make the next Open return false.
    isOpening = false;
    isClosing = false;
    if (root) {
        root->SetLocalScale(glm::vec3(0.f));
        root->gameObject()->SetActive(false);
    }
}

// True during the pop-out as well, since the root stays active until that tween completes.
template <class Panel>
bool UpgradeDeskPanel<Panel>::IsShown() const {
    const engine::Transform* r = root.get();
    return r && r->gameObject()->activeInHierarchy();
}

template <class Panel>
void UpgradeDeskPanel<Panel>::OpenPanel() {
    if (popper.isOpening) return;
    FillPriceTexts();
    SetLevelTexts();
    // Right away, so the first frame of the pop-in already shows the right buttons.
    CheckButtons();
    ButtonsMaxCheck();
    if (!popper.Open(root.get())) return;
    Panel::OnPanelOpened.Invoke();
}

template <class Panel>
void UpgradeDeskPanel<Panel>::Close() {
    // Already put away (by its hidden button): nothing to pop out, nothing to announce.
    const engine::Transform* r = root.get();
    if (!r || !r->gameObject()->activeSelf()) return;
    if (!popper.Close(root.get())) return;
    Panel::OnPanelClosed.Invoke();
}

template <class Panel>
void UpgradeDeskPanel<Panel>::CheckButtons() {
    CheckUpgradeRowButtons(Rows(), buttonDefaultSprite, buttonDisableSprite);
}
template <class Panel>
void UpgradeDeskPanel<Panel>::ButtonsMaxCheck() {
    MaxCheckUpgradeRows(Rows(), buttonDefaultSprite);
}
template <class Panel>
void UpgradeDeskPanel<Panel>::FillPriceTexts() {
    FillUpgradeRowPrices(Rows());
}
template <class Panel>
void UpgradeDeskPanel<Panel>::SetLevelTexts() {
    SetUpgradeRowLevels(Rows());
}

template <class Panel>
void UpgradeDeskPanel<Panel>::Buy(int row) {
    if (!BuyUpgradeRow(Rows()[static_cast<size_t>(row)])) return;
    // A purchase that finishes the upgrade gets its ordinary price text here; the next Update of
    // the shown panel puts the finished text back through ButtonsMaxCheck and also brings the
    // button states up to date.
    FillPriceTexts();
    SetLevelTexts();
    HapticManager::ButtonHaptic();
}

template <class Panel>
void UpgradeDeskPanel<Panel>::OnHiddenButtonClicked() {
    Close();
}

template <class Panel>
void UpgradeDeskPanel<Panel>::BindClick(const engine::Ref<engine::Button>& button,
                                        void (Panel::*handler)()) {
    if (engine::Button* b = button.get()) {
        // The handler is a member of Panel, so this pointer is cast down; that holds only while
        // each panel derives from UpgradeDeskPanel of itself.
        Panel* self = static_cast<Panel*>(this);
        subscriptions_.push_back(b->onClick.Subscribe([self, handler] { (self->*handler)(); }));
    }
}

template <class Panel>
void UpgradeDeskPanel<Panel>::Awake() {
    MonoSingleton<Panel>::Awake();
    BindRowButtons();
    BindClick(hiddenButton, &Panel::OnHiddenButtonClicked);
    // A panel left open when the battle ends would sit over the end screens.
    subscriptions_.push_back(GameManager::OnGameStateChange.Subscribe([this](GameStates s) {
        // A change to a state other than Gameplay hides the panel without the pop-out and without
        // raising OnPanelClosed.
        if (s != GameStates::Gameplay) popper.HideNow(root.get());
    }));
}

template <class Panel>
void UpgradeDeskPanel<Panel>::Start() {
    popper.HideNow(root.get());
}

template <class Panel>
void UpgradeDeskPanel<Panel>::Update() {
    if (!IsShown()) return;
    CheckButtons();
    ButtonsMaxCheck();
}

// The two desk panels; the member bodies above live only in this file.
template class UpgradeDeskPanel<PlayerUpgradePanel>;
// A further panel type needs its own instantiation here, or its uses of these members will not
// link.
template class UpgradeDeskPanel<BaseUpgradePanel>;
