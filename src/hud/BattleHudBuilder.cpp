/*
 * Builds the battle interface as a tree under the given parent: a full-size root, a stretched
 * holder for each read-out, and the bars, labels and images below the holders. Each block creates
 * its graphics, adds the read-out's component to the holder, gives it pointers to those graphics
 * and stores it in the returned struct. Where a component gets a visual or an area, that object is
 * a child of the holder, so hiding it leaves the component's own object active. The numbers are
 * canvas units, offset from the anchor each element names.
 */
#include "hud/BattleHudBuilder.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/text/GameTexts.h"
#include "hud/UIBaseWallHealth.h"
#include "hud/UIBattleReadouts.h"
#include "hud/UIClearBaseText.h"
#include "hud/UICoinDroneText.h"
#include "hud/UIReloadText.h"
#include "hud/UITurretBulletText.h"
#include "hud/UITurretShootBar.h"
#include "hud/UIWarDroneText.h"
#include "hud/UIZombieNestHealtBar.h"
#include "hud/WorldLabelGuard.h"

namespace {

// Partly transparent, so the play field still shows through the backs; the other colours are
// opaque.
constexpr engine::Color kBarBack{0.08f, 0.08f, 0.1f, 0.75f};
constexpr engine::Color kWallFill{0.35f, 0.8f, 0.35f, 1.f};
constexpr engine::Color kNestFill{0.8f, 0.25f, 0.2f, 1.f};
constexpr engine::Color kChargeFill{1.f, 0.75f, 0.15f, 1.f};
constexpr engine::Color kHudText{1.f, 1.f, 1.f, 1.f};
constexpr engine::Color kWarning{1.f, 0.35f, 0.3f, 1.f};

// Both anchors are the same point, so size is the real size and position is the offset of the
// centre from that point. Anchor {0.5, 1}, position {40, -150} and size {520, 44} cover x from
// -220 to 300 around the parent's middle, and 128 to 172 below its top.
engine::GameObject* Node(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                         glm::vec2 position, glm::vec2 size) {
    engine::GameObject* go = engine::CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return go;
}

// The anchors sit on opposite corners and the size delta is added to the span between them, so
// zero keeps the object exactly as large as its parent.
engine::GameObject* Stretch(const std::string& name, engine::Transform* parent) {
    engine::GameObject* go = engine::CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetSizeDelta({0.f, 0.f});
    return go;
}

// Alignment stays at the label's default; callers that need a side set it on the returned label.
engine::Label* Text(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
                    glm::vec2 position, glm::vec2 size, float fontSize, engine::Color color) {
    engine::GameObject* go = Node(name, parent, anchor, position, size);
    auto* label = go->AddComponent<engine::Label>();
    label->SetFontSize(fontSize);
    label->SetColor(color);
    return label;
}

// The two parts a read-out needs: root holds the back and the fill as one object to show or hide,
// and fill is the image whose filled share gives the value.
struct Bar {
    engine::GameObject* root;
    engine::Image* fill;
};

// A horizontal bar: a dark back and a fill that grows from the left.
Bar MakeBar(const std::string& name, engine::Transform* parent, glm::vec2 anchor,
            glm::vec2 position, glm::vec2 size, engine::Color fillColor) {
    engine::GameObject* root = Node(name, parent, anchor, position, size);
    root->AddComponent<engine::Image>()->SetColor(kBarBack);
    engine::GameObject* fillGo = Stretch(name + "Fill", root->transform());
    auto* fill = fillGo->AddComponent<engine::Image>();
    fill->SetColor(fillColor);
    // A filled image keeps its full rect and draws only a share of it, so changing the value never
    // resizes the bar.
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetRaycastTarget(false);
    // Neither image of the bar takes raycasts, so touches on it reach whatever lies beneath.
    root->GetComponent<engine::Image>()->SetRaycastTarget(false);
    return {root, fill};
}

}  // namespace

BattleHudObjects BuildBattleHud(engine::Transform* parent) {
    // Has to live until the function returns: each component is added before its fields are
    // assigned, and must not wake in between.
    engine::ActivationBatch batch;
    BattleHudObjects out;
    out.root = Stretch("BattleHud", parent);
    engine::Transform* root = out.root->transform();
    // On the screen canvas itself, which stays up in every screen (the menu too), not on the
    // battle read-outs, which come and go with the in-game panel.
    if (auto* prt = parent->gameObject()->GetComponent<engine::RectTransform>()) {
        if (engine::Canvas* screen = prt->rootCanvas();
            screen && !screen->GetComponent<WorldLabelGuard>()) {
            // Added only when the canvas has none, so building the interface again on the same
            // canvas does not stack a second guard.
            screen->gameObject()->AddComponent<WorldLabelGuard>();
        }
    }

    // Wall health, top centre, labelled with the base.
    {
        engine::GameObject* holder = Stretch("UIBaseWallHealth", root);
        Bar bar = MakeBar("WallHealthBar", holder->transform(), {0.5f, 1.f}, {40.f, -150.f},
                          {520.f, 44.f}, kWallFill);
        // Anchored to the bar's left edge: centred 70 to its left and 140 wide, the label ends
        // exactly where the bar begins. As a child of the bar it is hidden along with it.
        engine::Label* label = Text("WallHealthText", bar.root->transform(), {0.f, 0.5f},
                                    {-70.f, 0.f}, {140.f, 60.f}, 40.f, kHudText);
        label->SetAlignment(engine::TextAlignment::Right);
        auto* c = holder->AddComponent<UIBaseWallHealth>();
        c->fillImage = bar.fill;
        c->baseText = label;
        c->visual = bar.root;
        out.wallHealth = c;
    }
    // Nest health, in the same place (shown instead of the wall's at the forest edge).
    {
        engine::GameObject* holder = Stretch("UIZombieNestHealtBar", root);
        // Same anchor, position and size as the wall's bar, so the two would cover each other if
        // both were visible.
        Bar bar = MakeBar("NestHealthBar", holder->transform(), {0.5f, 1.f}, {40.f, -150.f},
                          {520.f, 44.f}, kNestFill);
        // Says whose bar it is, where the wall's says which wall.
        engine::Label* label = Text("NestHealthText", bar.root->transform(), {0.f, 0.5f},
                                    {-70.f, 0.f}, {140.f, 60.f}, 40.f, kHudText);
        label->SetAlignment(engine::TextAlignment::Right);
        // The caption comes from a text key, so the component is not given this label, unlike the
        // wall's.
        GameTexts::Bind(label, "hud.nest");
        auto* c = holder->AddComponent<UIZombieNestHealtBar>();
        c->fillImage = bar.fill;
        c->visual = bar.root;
        out.nestHealth = c;
    }
    // Coin-drone countdown, upper left, behind the drone's badge.
    {
        engine::GameObject* holder = Stretch("UICoinDroneText", root);
        engine::GameObject* icon =
            Node("CoinDroneIcon", holder->transform(), {0.f, 1.f}, {80.f, -260.f}, {76.f, 76.f});
        auto* iconImage = icon->AddComponent<engine::Image>();
        iconImage->SetSprite("drone_icon");
        iconImage->SetRaycastTarget(false);
        // The icon covers x 42 to 118 and this label 160 to 340, so the left-aligned text starts
        // 42 units after the icon.
        engine::Label* label = Text("CoinDroneCountdown", holder->transform(), {0.f, 1.f},
                                    {250.f, -260.f}, {180.f, 70.f}, 44.f, kHudText);
        label->SetAlignment(engine::TextAlignment::Left);
        auto* c = holder->AddComponent<UICoinDroneText>();
        c->droneCountdownText = label;
        out.coinDroneText = c;
    }
    // War-drone count (placeholder), under the countdown.
    {
        engine::GameObject* holder = Stretch("UIWarDroneText", root);
        // Covers 300 to 360 below the top, just clear of the drone icon, which ends at 298.
        engine::Label* label = Text("WarDroneAmount", holder->transform(), {0.f, 1.f},
                                    {160.f, -330.f}, {260.f, 60.f}, 36.f, kHudText);
        auto* c = holder->AddComponent<UIWarDroneText>();
        c->droneAmountText = label;
        out.warDroneText = c;
    }
    // The turret's read-outs keep to the bottom edge and the top: the mounted view shows the
    // strip in front of the wall across the middle of the screen, and nothing covers it.
    // Turret charge bar, low in the middle.
    {
        engine::GameObject* holder = Stretch("UITurretShootBar", root);
        Bar bar = MakeBar("TurretShootBar", holder->transform(), {0.5f, 0.f}, {0.f, 180.f},
                          {420.f, 36.f}, kChargeFill);
        auto* c = holder->AddComponent<UITurretShootBar>();
        c->fillImage = bar.fill;
        c->visual = bar.root;
        out.shootBar = c;
    }
    // Turret ammunition count, beside the bar.
    {
        engine::GameObject* holder = Stretch("UITurretBulletText", root);
        // Covers 60 to 140 above the bottom edge, under the charge bar, which covers 162 to 198.
        // The area carries both the dark back and the label, so they show and hide together.
        engine::GameObject* area =
            Node("TurretBulletArea", holder->transform(), {0.5f, 0.f}, {0.f, 100.f}, {300.f, 80.f});
        area->AddComponent<engine::Image>()->SetColor(kBarBack);
        area->GetComponent<engine::Image>()->SetRaycastTarget(false);
        engine::Label* label = Text("TurretBulletText", area->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                                    {300.f, 80.f}, 48.f, kHudText);
        auto* c = holder->AddComponent<UITurretBulletText>();
        c->bulletAmountText = label;
        c->area = area;
        out.bulletText = c;
    }
    // Reload prompt, over the charge bar (the tutorial's prompt has the top).
    {
        engine::GameObject* holder = Stretch("UIReloadText", root);
        // Covers 225 to 335 above the bottom edge, which leaves 27 units over the charge bar. The
        // label inside is 10 units taller and reaches 5 past each edge, still clear of the bar.
        engine::GameObject* visual =
            Node("ReloadVisual", holder->transform(), {0.5f, 0.f}, {0.f, 280.f}, {600.f, 110.f});
        engine::Label* label = Text("ReloadText", visual->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                                    {600.f, 120.f}, 64.f, kWarning);
        GameTexts::Bind(label, "hud.reload");
        auto* c = holder->AddComponent<UIReloadText>();
        c->reloadText = label;
        c->visual = visual;
        out.reloadText = c;
    }
    // Base-cleared banner.
    {
        engine::GameObject* holder = Stretch("UIClearBaseText", root);
        // Centred 300 above the middle of the screen, so it covers 230 to 370 above it. No text
        // key is bound here, unlike the reload prompt; the component gets the label as it is.
        engine::GameObject* visual = Node("ClearBaseVisual", holder->transform(), {0.5f, 0.5f},
                                          {0.f, 300.f}, {700.f, 140.f});
        engine::Label* label = Text("ClearBaseText", visual->transform(), {0.5f, 0.5f}, {0.f, 0.f},
                                    {700.f, 140.f}, 72.f, kHudText);
        auto* c = holder->AddComponent<UIClearBaseText>();
        c->clearBaseText = label;
        c->visual = visual;
        out.clearBaseText = c;
    }
    // Sits on the root itself rather than on a holder, and is added once the read-outs exist below
    // it.
    out.readouts = out.root->AddComponent<UIBattleReadouts>();
    return out;
}
