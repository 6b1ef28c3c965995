/*
 * Creates the widgets of two upgrade desk panels and of the main menu's upgrade list, and stores
 * pointers to them in the components that use them. BuildUpgradePanels gets the world from the
 * canvas, then builds the player panel, the base panel and the list in turn. Both panels go
 * through one template, which makes the frame, adds the panel component and fills three rows
 * through pointers to members. The upgrade assets come from the manager found in the world;
 * without it the player panel keeps null assets and the list stays empty.
 */
#include "economy/UpgradePanelsBuilder.h"

#include <array>
#include <string>

#include "economy/BaseUpgradePanel.h"
#include "economy/PermaUpgrade.h"
#include "economy/PermaUpgradeManager.h"
#include "economy/PlayerUpgradePanel.h"
#include "economy/UpgradeButton.h"
#include "economy/UpgradeDeskBuilder.h"
#include "economy/UpgradeReminderIndicator.h"
#include "economy/UpgradesPanel.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/text/GameTexts.h"
#include "game/ui/ScreensBuilder.h"

using engine::Color;
using engine::GameObject;
using glm::vec2;

namespace {

constexpr Color kUpPanelCard{0.1f, 0.12f, 0.16f, 0.96f};
constexpr Color kUpPanelRow{0.17f, 0.2f, 0.26f, 1.f};
// Less than half opaque, so the game stays visible around an open card.
constexpr Color kUpPanelShade{0.f, 0.f, 0.f, 0.45f};
constexpr Color kUpPanelText{1.f, 1.f, 1.f, 1.f};
constexpr Color kUpPanelDim{0.78f, 0.8f, 0.85f, 1.f};

// A rect under `parent`: anchored at `anchor` (its pivot there too), moved by `position`.
GameObject* UpPanelRect(engine::Transform* parent, const std::string& name, vec2 anchor,
                        vec2 position, vec2 size) {
    GameObject* go = parent->gameObject()->world()->CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    // With both anchors at one point the size delta is the plain width and height. The pivot sits
    // there too, so anchor {1, 0.5} with position {-30, 0} puts the right edge 30 units inside the
    // parent's right edge.
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(anchor);
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return go;
}

// Stretches a new rect over its whole parent: the anchors lie at opposite corners and the zero
// size delta adds nothing, so it follows the parent's size.
GameObject* UpPanelFill(engine::Transform* parent, const std::string& name) {
    GameObject* go = parent->gameObject()->world()->CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(vec2(0.f), vec2(1.f));
    rt->SetSizeDelta(vec2(0.f));
    return go;
}

// takesTouches decides whether the image stops a tap or lets it through to what lies beneath.
// Decoration on top of a button passes false, so that the button still gets the tap.
engine::Image* UpPanelImage(GameObject* go, const Color& color, bool takesTouches) {
    auto* img = go->AddComponent<engine::Image>();
    img->SetColor(color);
    img->SetRaycastTarget(takesTouches);
    return img;
}

// Sets plain text. Captions that come from a text key are created blank here and then handed to
// GameTexts::Bind by the caller.
engine::Label* UpPanelLabel(GameObject* go, const std::string& text, float size,
                            engine::TextAlignment align, const Color& color = kUpPanelText) {
    auto* label = go->AddComponent<engine::Label>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(align);
    label->SetColor(color);
    return label;
}

// The widgets of a row that change later; UpPanelOf copies them into the panel's fields.
struct UpPanelRowParts {
    engine::Button* button = nullptr;
    engine::Label* price = nullptr;
    engine::Label* level = nullptr;
};

// One row of a desk panel: the upgrade's name and level on the left, the buy button with the
// price on the right.
UpPanelRowParts UpPanelRowOf(engine::Transform* card, int index, const std::string& key,
                             const std::string& title, const UpgradeSprite& look) {
    UpPanelRowParts out;
    // Rows hang from the card's top edge, 250 units apart and 220 high, which leaves gaps of 30.
    // Rows 0, 1 and 2 start 190, 440 and 690 below the top, so the first clears the 150-unit
    // header and the last ends at 910 of the card's 1000.
    GameObject* row =
        UpPanelRect(card, key + "Row", {0.5f, 1.f},
                    {0.f, -190.f - 250.f * static_cast<float>(index)}, {860.f, 220.f});
    UpPanelImage(row, kUpPanelRow, true);
    GameTexts::Bind(UpPanelLabel(UpPanelRect(row->transform(), key + "Name", {0.f, 1.f},
                                             {40.f, -30.f}, {440.f, 90.f}),
                                 "", 60.f, engine::TextAlignment::Left),
                    title);
    // Starts out showing level 1; the pointer is returned so that the panel can change it.
    out.level = UpPanelLabel(
        UpPanelRect(row->transform(), key + "LevelText", {0.f, 0.f}, {40.f, 30.f}, {440.f, 70.f}),
        GameTexts::Format("desk.level", 1), 46.f, engine::TextAlignment::Left, kUpPanelDim);

    GameObject* buttonGo =
        UpPanelRect(row->transform(), "Button" + key, {1.f, 0.5f}, {-30.f, 0.f}, {320.f, 150.f});
    // The image must take touches because the Button on the same object is pressed through it.
    ApplyUpgradeSprite(UpPanelImage(buttonGo, look.color, true), look);
    out.button = buttonGo->AddComponent<engine::Button>();
    out.price = UpPanelLabel(UpPanelFill(buttonGo->transform(), key + "PriceText"), "", 58.f,
                             engine::TextAlignment::Center);
    return out;
}

// The outer object carries the panel component, while root below it is the part that is shown and
// hidden.
struct UpPanelFrame {
    GameObject* object = nullptr;
    engine::Transform* root = nullptr;
    engine::Button* hidden = nullptr;
    engine::Transform* card = nullptr;
};

// The panel's object on the canvas, its root (inactive), the shade that closes it and the card.
UpPanelFrame UpPanelFrameOf(engine::World& world, const ScreenObjects& screens,
                            const std::string& name, const std::string& title,
                            const Color& accent) {
    UpPanelFrame f;
    engine::Transform* canvas = screens.canvas->transform();
    f.object = world.CreateGameObject(name, canvas);
    auto* rt = f.object->AddComponent<engine::RectTransform>();
    rt->SetAnchors(vec2(0.f), vec2(1.f));
    rt->SetSizeDelta(vec2(0.f));
    // Directly after the in-game panel means drawn over it but under the siblings that follow.
    // Without an in-game panel the object keeps the place it was created in.
    if (screens.inGamePanel) {
        f.object->transform()->SetSiblingIndex(screens.inGamePanel->transform()->GetSiblingIndex() +
                                               1);
    }
    GameObject* root = UpPanelFill(f.object->transform(), name + "Root");
    f.root = root->transform();

    // Cuts the last five characters, the word Panel, from the name: PlayerUpgradePanel gives
    // PlayerUpgradeHiddenButton. A panel name must therefore end in that word.
    GameObject* shade = UpPanelFill(f.root, name.substr(0, name.size() - 5) + "HiddenButton");
    UpPanelImage(shade, kUpPanelShade, true);
    f.hidden = shade->AddComponent<engine::Button>();

    // Created after the shade, so it lies on top of it and the shade gets just the taps beside the
    // card.
    GameObject* card =
        UpPanelRect(f.root, name + "Card", {0.5f, 0.5f}, {0.f, 60.f}, {920.f, 1000.f});
    UpPanelImage(card, kUpPanelCard, true);  // taps on the card do not close the panel
    f.card = card->transform();
    GameObject* header =
        UpPanelRect(f.card, name + "Header", {0.5f, 1.f}, {0.f, 0.f}, {920.f, 150.f});
    // Lets taps through to the card behind it, which stops them.
    UpPanelImage(header, accent, false);
    GameTexts::Bind(UpPanelLabel(UpPanelFill(header->transform(), name + "Title"), "", 76.f,
                                 engine::TextAlignment::Center),
                    title);
    GameTexts::Bind(
        UpPanelLabel(UpPanelRect(f.card, name + "Hint", {0.5f, 0.f}, {0.f, 30.f}, {860.f, 70.f}),
                     "", 40.f, engine::TextAlignment::Center, kUpPanelDim),
        "upgrades.close_hint");
    // Switches off the root alone: the outer object, where UpPanelOf puts the panel component, is
    // not disabled along with it.
    root->SetActive(false);
    return f;
}

// Returns the first asset of the given type, skipping empty entries. The result is null without a
// manager or a match, so callers must allow for that.
std::shared_ptr<PermaUpgrade> UpPanelAsset(const PermaUpgradeManager* manager, UpgradeType type) {
    if (!manager) return nullptr;
    for (const auto& u : manager->upgrades) {
        if (u && u->type == type) return u;
    }
    return nullptr;
}

// Where one row's parts go on a panel of type Panel.
template <class Panel>
struct UpPanelRowFields {
    // Start of the row's object names: Speed gives SpeedRow, SpeedName, SpeedLevelText and
    // SpeedPriceText, and the button becomes ButtonSpeed.
    const char* key;
    const char* title;  // a text key
    // Pointers to members tell the shared loop which field receives which widget, so one template
    // serves panel classes whose fields have different names.
    engine::Ref<engine::Button> Panel::*button;
    engine::Ref<engine::Label> Panel::*priceText;
    engine::Ref<engine::Label> Panel::*levelText;
};

// A desk panel on its frame: the root, the hidden button and its three rows.
template <class Panel>
Panel* UpPanelOf(engine::World& world, const ScreenObjects& screens, const std::string& name,
                 const std::string& title, const Color& accent,
                 const std::array<UpPanelRowFields<Panel>, 3>& rows) {
    UpPanelFrame f = UpPanelFrameOf(world, screens, name, title, accent);
    auto* panel = f.object->AddComponent<Panel>();
    panel->root = f.root;
    panel->hiddenButton = f.hidden;
    // Read from the component just added, so the buttons start in that class's own default look.
    // This is why the component has to exist before the rows are built.
    const UpgradeSprite& look = panel->buttonDefaultSprite;
    for (size_t i = 0; i < rows.size(); ++i) {
        const UpPanelRowFields<Panel>& row = rows[i];
        UpPanelRowParts parts = UpPanelRowOf(f.card, static_cast<int>(i), row.key, row.title, look);
        // The dot binds tighter than ->*, so this reads as panel->*(row.button).
        panel->*row.button = parts.button;
        panel->*row.priceText = parts.price;
        panel->*row.levelText = parts.level;
    }
    return panel;
}

PlayerUpgradePanel* UpPanelBuildPlayer(engine::World& world, const ScreenObjects& screens,
                                       const PermaUpgradeManager* manager) {
    using P = PlayerUpgradePanel;
    // The outer two pairs of braces belong to std::array and the array inside it; the third opens
    // the first row. The order of the entries is the order of the rows from top to bottom.
    auto* panel = UpPanelOf<P>(
        world, screens, "PlayerUpgradePanel", "upgrades.player_title", kPlayerDeskColor,
        {{{"Speed", "upgrades.row_speed", &P::buttonSpeed, &P::speedPriceText, &P::speedLevelText},
          {"Capacity", "upgrades.row_capacity", &P::buttonCapacity, &P::capacityPriceText,
           &P::capacityLevelText},
          {"Income", "upgrades.row_income", &P::buttonIncome, &P::incomePriceText,
           &P::incomeLevelText}}});
    // An asset that is not found leaves its field null; the row is built all the same.
    panel->speedUpgrade = UpPanelAsset(manager, UpgradeType::PlayerSpeed);
    panel->capacityUpgrade = UpPanelAsset(manager, UpgradeType::PlayerCapacity);
    panel->incomeUpgrade = UpPanelAsset(manager, UpgradeType::PlayerIncome);
    return panel;
}

// Fills in widgets only. No upgrade assets are assigned here, so it needs no manager.
BaseUpgradePanel* UpPanelBuildBase(engine::World& world, const ScreenObjects& screens) {
    using B = BaseUpgradePanel;
    return UpPanelOf<B>(world, screens, "BaseUpgradePanel", "upgrades.base_title", kBaseDeskColor,
                        {{{"GunSpeed", "upgrades.row_fire_rate", &B::buttonGunSpeed,
                           &B::gunSpeedPriceText, &B::gunSpeedLevelText},
                          {"GunPower", "upgrades.row_damage", &B::buttonGunPower,
                           &B::gunPowerPriceText, &B::gunPowerLevelText},
                          {"WallHealth", "upgrades.row_wall_health", &B::buttonWallHealth,
                           &B::wallHealthPriceText, &B::wallHealthLevelText}}});
}

// A mark drawn on the upgrade's icon.
std::string UpPanelIconMark(UpgradeType type) {
    switch (type) {
        case UpgradeType::PlayerSpeed:
            return "»";
        case UpgradeType::PlayerCapacity:
            return "▲";
        case UpgradeType::PlayerIncome:
            return "+<sprite=0>";
        // The menu list asks for the three player types alone, so the base upgrades share a plain
        // mark.
        default:
            return "+";
    }
}

// The text key of the upgrade's name on its menu button.
const char* UpPanelNameKey(UpgradeType type) {
    // There is no default label, so a compiler that checks switches over enums can point out a
    // type added without a name. The return below covers values outside the enumeration.
    switch (type) {
        case UpgradeType::PlayerSpeed:
            return "upgrade.name_player_speed";
        case UpgradeType::PlayerCapacity:
            return "upgrade.name_player_capacity";
        case UpgradeType::PlayerIncome:
            return "upgrade.name_player_income";
        case UpgradeType::GunSpeed:
            return "upgrade.name_gun_speed";
        case UpgradeType::GunPower:
            return "upgrade.name_gun_power";
        case UpgradeType::WallHealth:
            return "upgrade.name_wall_health";
    }
    return "";
}

// One menu button: background, icon, name, level, the price tag, and the badge.
UpgradeButton* UpPanelMenuButton(engine::Transform* list, int index,
                                 std::shared_ptr<PermaUpgrade> upgrade) {
    // The upgrade is dereferenced at once and must not be null; UpPanelBuildMenuList checks it
    // first.
    const std::string key = std::string("UpgradeButton") + ToString(upgrade->type);
    // Buttons run from the left edge, 300 wide with gaps of 30: index 0, 1 and 2 start at x 20,
    // 350 and 680.
    GameObject* go = UpPanelRect(list, key, {0.f, 0.5f},
                                 {20.f + 330.f * static_cast<float>(index), 0.f}, {300.f, 300.f});
    auto* b = go->AddComponent<UpgradeButton>();
    // The starting colour comes from the button component's own defaults, so the component is
    // added before the image.
    b->backgroundImage = UpPanelImage(go, b->backgroundOn.color, true);
    b->button = go->AddComponent<engine::Button>();

    GameObject* icon =
        UpPanelRect(go->transform(), key + "Icon", {0.5f, 1.f}, {0.f, -20.f}, {130.f, 90.f});
    b->upgradeIcon = UpPanelImage(icon, kPlayerDeskColor, false);
    b->upgradeIcon->SetSprite(upgrade->UpgradeButtonIcon());
    UpPanelLabel(UpPanelFill(icon->transform(), key + "IconMark"), UpPanelIconMark(upgrade->type),
                 48.f, engine::TextAlignment::Center);
    b->upgradeNameText = UpPanelLabel(
        UpPanelRect(go->transform(), key + "Name", {0.5f, 1.f}, {0.f, -115.f}, {280.f, 60.f}), "",
        44.f, engine::TextAlignment::Center);
    // The name is fixed for the button's life and is bound here; the level and price labels are
    // left blank for the component to fill.
    GameTexts::Bind(b->upgradeNameText.get(), UpPanelNameKey(upgrade->type));
    b->levelText = UpPanelLabel(
        UpPanelRect(go->transform(), key + "Level", {0.5f, 1.f}, {0.f, -175.f}, {280.f, 50.f}), "",
        38.f, engine::TextAlignment::Center);
    // The price tag: a pill in the currency's look with the price (coin and amount) on it.
    GameObject* tag =
        UpPanelRect(go->transform(), key + "PriceTag", {0.5f, 0.f}, {0.f, 18.f}, {240.f, 66.f});
    // Passes touches on, so a tap on the price still presses the whole button.
    b->currencyIcon = UpPanelImage(tag, b->currencyOn.color, false);
    b->currencyIcon->SetSprite(b->currencyOn.name);
    b->priceText = UpPanelLabel(UpPanelFill(tag->transform(), key + "Price"), "", 44.f,
                                engine::TextAlignment::Center);

    // The offset pushes the badge 10 units out past the button's top right corner.
    GameObject* badgeGo =
        UpPanelRect(go->transform(), key + "Reminder", {1.f, 1.f}, {10.f, 10.f}, {70.f, 70.f});
    UpPanelImage(badgeGo, {0.95f, 0.2f, 0.2f, 1.f}, false)->SetSprite("reminder_dot");
    UpPanelLabel(UpPanelFill(badgeGo->transform(), key + "ReminderMark"), "!", 50.f,
                 engine::TextAlignment::Center);
    auto* badge = badgeGo->AddComponent<UpgradeReminderIndicator>();
    // The badge swings its own rectangle, so the button beneath stays still.
    badge->reminderIndicator = badgeGo->GetComponent<engine::RectTransform>();
    b->UpgradeReminderSc = badge;
    // Starts hidden. PlayReminderAnimation does nothing on an inactive object, so the badge has to
    // be activated before the animation is started.
    badgeGo->SetActive(false);

    // Moved last, because the name, icon and mark above still read from the upgrade.
    b->upgrade = std::move(upgrade);
    return b;
}

// The character's upgrades on the main menu: they carry over from level to level, so the
// menu is where a returning player spends the coins saved up.
UpgradesPanel* UpPanelBuildMenuList(const ScreenObjects& screens,
                                    const PermaUpgradeManager* manager) {
    if (!screens.upgradesArea) return nullptr;
    auto* list = screens.upgradesArea->AddComponent<UpgradesPanel>();
    // Counts the buttons made, not the types tried, so a missing upgrade leaves no hole: without
    // PlayerCapacity, PlayerIncome takes index 1 at x 350.
    int index = 0;
    for (UpgradeType type :
         {UpgradeType::PlayerSpeed, UpgradeType::PlayerCapacity, UpgradeType::PlayerIncome}) {
        std::shared_ptr<PermaUpgrade> upgrade = UpPanelAsset(manager, type);
        // A missing asset costs just its own button. With no manager, all three types end up here
        // and the list stays empty.
        if (!upgrade) {
            engine::LogWarning(std::string("Upgrade list: no ") + ToString(type) + " upgrade");
            continue;
        }
        list->upgradeButtons.emplace_back(
            UpPanelMenuButton(screens.upgradesArea->transform(), index++, std::move(upgrade)));
    }
    return list;
}

}  // namespace

UpgradePanelObjects BuildUpgradePanels(const ScreenObjects& screens) {
    UpgradePanelObjects out;
    // Everything hangs from the canvas, so without it the result holds three null pointers, which
    // the caller must expect.
    if (!screens.canvas) {
        engine::LogError("Upgrade panels: no screen canvas to build them on");
        return out;
    }
    engine::World& world = *screens.canvas->world();
    // Lives until the function returns, so it spans the creation of both panels and the list
    // together with the setting of their fields.
    engine::ActivationBatch batch;
    // May be null; the builders below accept that.
    const PermaUpgradeManager* manager = world.FindObjectOfType<PermaUpgradeManager>(true);
    out.playerPanel = UpPanelBuildPlayer(world, screens, manager);
    out.basePanel = UpPanelBuildBase(world, screens);
    out.menuList = UpPanelBuildMenuList(screens, manager);
    return out;
}
