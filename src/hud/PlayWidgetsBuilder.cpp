/*
 * Builds small play-time widgets in code: the stack bar over a holder, the war bar in the HUD
 * area, the level label, and press feedback for buttons. Both bars get their looks and wiring from
 * one template, so they differ in placement, colour, font size and component type. The build
 * functions return the component that drives the widget, with its references already set. Press
 * feedback can be applied again to the same tree, because buttons that already have it are left as
 * they are.
 */
#include "hud/PlayWidgetsBuilder.h"

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "hud/UiButtonAnimation.h"
#include "hud/UiLevelUpdater.h"
#include "hud/UiStackBar.h"
#include "hud/UiWarBar.h"
#include "toolkit/visual/Billboard.h"

namespace {

// Both anchors sit on one point of the parent, so size is absolute and position runs from that
// point to the rectangle's centre.
engine::RectTransform* Rect(engine::World& world, const std::string& name,
                            engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(glm::vec2(0.5f));
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

engine::RectTransform* Fill(engine::World& world, const std::string& name,
                            engine::Transform* parent, glm::vec2 inset) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(glm::vec2(0.f), glm::vec2(1.f));
    // With stretched anchors the size delta is relative to the parent: an inset of 4 gives -8,
    // which leaves 4 units free on each side.
    rt->SetSizeDelta(-2.f * inset);
    return rt;
}

// A dark strip with a coloured fill and a read-out over it.
template <class Bar>
Bar* MakeBar(engine::World& world, engine::RectTransform* rect, const engine::Color& color,
             float fontSize) {
    engine::GameObject* go = rect->gameObject();
    engine::Transform* t = rect->transform();
    auto* back = go->AddComponent<engine::Image>();
    back->SetColor({0.08f, 0.09f, 0.11f, 0.8f});
    back->SetRaycastTarget(false);
    auto* group = go->AddComponent<engine::CanvasGroup>();
    // The bar starts invisible and empty; the group is passed to the bar component below, which
    // can then control its alpha.
    group->SetAlpha(0.f);
    group->SetBlocksRaycasts(false);
    auto* fill =
        Fill(world, "Fill", t, glm::vec2(4.f))->gameObject()->AddComponent<engine::Image>();
    fill->SetColor(color);
    fill->SetType(engine::Image::Type::Filled);
    fill->SetFillMethod(engine::Image::FillMethod::Horizontal);
    fill->SetFillAmount(0.f);
    fill->SetRaycastTarget(false);
    auto* text =
        Fill(world, "Text", t, glm::vec2(0.f))->gameObject()->AddComponent<engine::Label>();
    text->SetFontSize(fontSize);
    text->SetColor(engine::Color::white());
    // Bar can be any component with the five fields set below; UiStackBar and UiWarBar are the two
    // used here.
    auto* bar = go->AddComponent<Bar>();
    bar->fill = fill;
    bar->useText = true;
    bar->stackText = text;
    bar->showMaxLimit = true;
    bar->canvasGroup = group;
    return bar;
}

}  // namespace

UiStackBar* BuildStackBar(engine::World& world, engine::Transform* holder) {
    engine::ActivationBatch batch;
    engine::GameObject* go = world.CreateGameObject("StackBar", holder);
    go->transform()->SetLocalPosition({0.f, 2.35f, 0.f});
    // Canvas units become hundredths of the holder's units, so the 150 by 34 bar measures 1.5 by
    // 0.34 there.
    go->transform()->SetLocalScale(glm::vec3(0.01f));
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({150.f, 34.f});
    go->AddComponent<Billboard>();
    return MakeBar<UiStackBar>(world, rt, {0.96f, 0.62f, 0.15f, 1.f}, 26.f);
}

UiWarBar* BuildWarBar(engine::World& world, engine::Transform* hudArea) {
    engine::ActivationBatch batch;
    // Anchored to the middle of the top edge with a centred pivot: the bar's centre is 330 units
    // below that edge, and its 36 units of height span 312 to 348.
    engine::RectTransform* rt =
        Rect(world, "WarBar", hudArea, {0.5f, 1.f}, {0.f, -330.f}, {440.f, 36.f});
    return MakeBar<UiWarBar>(world, rt, {0.85f, 0.2f, 0.16f, 1.f}, 28.f);
}

UiLevelUpdater* BuildLevelLabel(engine::World& world, engine::Transform* parent,
                                glm::vec2 anchoredPosition, float fontSize) {
    engine::ActivationBatch batch;
    // A dark plate behind the text, wide enough for " LVL. 99": the label stands over the
    // yard, and a drone or a wall behind it must not swallow its letters.
    engine::RectTransform* rt = Rect(world, "LevelLabel", parent, {0.5f, 1.f}, anchoredPosition,
                                     {fontSize * 5.6f, fontSize * 1.3f});
    auto* plate = rt->gameObject()->AddComponent<engine::Image>();
    plate->SetColor({0.08f, 0.09f, 0.12f, 0.82f});
    plate->SetRaycastTarget(false);
    // The text fills the plate as its child, so moving or resizing the plate carries the text
    // along.
    engine::RectTransform* text = Fill(world, "LevelText", rt->transform(), glm::vec2(0.f));
    auto* label = text->gameObject()->AddComponent<engine::Label>();
    label->SetFontSize(fontSize);
    label->SetColor({0.95f, 0.78f, 0.25f, 1.f});
    auto* updater = rt->gameObject()->AddComponent<UiLevelUpdater>();
    updater->levelText = label;
    return updater;
}

UiButtonAnimation* AddPressFeedback(engine::GameObject* button) {
    if (!button || !button->GetComponent<engine::Button>()) return nullptr;
    // Returns the existing animation with its settings untouched, so a button never gets a second
    // one from here.
    if (auto* existing = button->GetComponent<UiButtonAnimation>()) return existing;
    engine::ActivationBatch batch;
    auto* anim = button->AddComponent<UiButtonAnimation>();
    anim->animationType = UiButtonAnimation::AnimationType::Scale;
    anim->targetScale = 0.92f;
    return anim;
}

int AddPressFeedbackToButtons(engine::GameObject* root) {
    if (!root) return 0;
    int n = 0;
    for (engine::Button* b : root->GetComponentsInChildren<engine::Button>(true)) {
        auto* rt = b->GetComponent<engine::RectTransform>();
        // Skips a button stretched over its whole parent, which therefore gets no press animation.
        // The comparison is exact, so anchors slightly off the corners still count as an ordinary
        // button.
        if (rt && rt->anchorMin() == glm::vec2(0.f) && rt->anchorMax() == glm::vec2(1.f)) continue;
        // Needed for the count: AddPressFeedback also returns non-null for an animation that was
        // already there. The result is the number newly added, so an immediate second call returns
        // 0.
        if (b->GetComponent<UiButtonAnimation>()) continue;
        n += AddPressFeedback(b->gameObject()) ? 1 : 0;
    }
    return n;
}
