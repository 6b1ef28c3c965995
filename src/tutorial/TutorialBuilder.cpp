#include "tutorial/TutorialBuilder.h"

#include <string>

#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "characters/CharacterHandler.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/PrimitivePart.h"
#include "game/session/Level.h"
#include "game/session/LevelManager.h"
#include "hud/UIEnemyWaveHandler.h"
#include "turrets/BaseTurret.h"
#include "tutorial/TutorialHand.h"
#include "tutorial/TutorialManager.h"
#include "tutorial/TutorialPointer.h"
#include "tutorial/TutorialUI.h"
#include "tutorial/UISwipeMotion.h"

namespace {

using engine::Color;
using engine::GameObject;

constexpr Color kTutorialArrowBody{1.f, 0.78f, 0.1f, 1.f};
constexpr Color kTutorialArrowHead{1.f, 0.55f, 0.05f, 1.f};
constexpr Color kTutorialPromptBack{0.05f, 0.06f, 0.09f, 0.78f};
constexpr Color kTutorialPromptText{1.f, 0.88f, 0.35f, 1.f};
constexpr Color kTutorialSkin{1.f, 0.84f, 0.68f, 1.f};
constexpr Color kTutorialSkinShade{0.9f, 0.68f, 0.52f, 1.f};
constexpr Color kTutorialTouchRing{1.f, 1.f, 1.f, 0.55f};

GameObject* TutorialRect(engine::World& world, const std::string& name, engine::Transform* parent,
                         glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject* go = world.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return go;
}

// A flat picture part that never takes touches.
engine::Image* TutorialPicture(engine::World& world, const std::string& name,
                               engine::Transform* parent, glm::vec2 position, glm::vec2 size,
                               Color color, const char* sprite) {
    GameObject* go = TutorialRect(world, name, parent, {0.5f, 0.5f}, position, size);
    auto* image = go->AddComponent<engine::Image>();
    image->SetColor(color);
    image->SetSprite(sprite);
    image->SetRaycastTarget(false);
    return image;
}

// A pointing hand whose fingertip is at the centre of `hand`: a touch ring under the
// fingertip, the index finger up, the palm below it with the curled fingers and the thumb.
// Returns the palm.
engine::Image* TutorialHandPicture(engine::World& world, engine::Transform* hand) {
    TutorialPicture(world, "TouchRing", hand, {0.f, 0.f}, {90.f, 90.f}, kTutorialTouchRing, "ring");
    TutorialPicture(world, "IndexFinger", hand, {0.f, -60.f}, {38.f, 120.f}, kTutorialSkin,
                    "finger");
    engine::Image* palm =
        TutorialPicture(world, "Palm", hand, {22.f, -150.f}, {112.f, 104.f}, kTutorialSkin, "palm");
    TutorialPicture(world, "Knuckles", hand, {40.f, -112.f}, {76.f, 40.f}, kTutorialSkinShade,
                    "finger");
    TutorialPicture(world, "Thumb", hand, {-40.f, -150.f}, {56.f, 34.f}, kTutorialSkinShade,
                    "finger");
    return palm;
}

// A hand that swings between two marks around its root, hidden until the script shows it.
// The fade group on the root fades every part together and lets touches through.
TutorialHand* TutorialHandWidget(engine::World& world, const std::string& name,
                                 engine::Transform* parent, glm::vec2 anchor, glm::vec2 position,
                                 glm::vec2 startMark, glm::vec2 finishMark, bool isPingPong) {
    GameObject* root = TutorialRect(world, name, parent, anchor, position, {20.f, 20.f});
    auto* group = root->AddComponent<engine::CanvasGroup>();
    group->SetAlpha(0.f);
    group->SetBlocksRaycasts(false);
    group->SetInteractable(false);
    GameObject* from =
        TutorialRect(world, "StartMark", root->transform(), {0.5f, 0.5f}, startMark, {1.f, 1.f});
    GameObject* to =
        TutorialRect(world, "FinishMark", root->transform(), {0.5f, 0.5f}, finishMark, {1.f, 1.f});
    // The moving point is the fingertip.
    GameObject* hand =
        TutorialRect(world, "Hand", root->transform(), {0.5f, 0.5f}, startMark, {1.f, 1.f});
    engine::Image* palm = TutorialHandPicture(world, hand->transform());

    auto* motion = root->AddComponent<UISwipeMotion>();
    motion->startPoint = from->transform();
    motion->finishPoint = to->transform();
    motion->movingObj = hand->transform();
    motion->autoStart = true;
    motion->isPingPong = isPingPong;

    auto* widget = root->AddComponent<TutorialHand>();
    widget->handImage = palm;
    root->SetActive(false);
    return widget;
}

void BuildTutorialArrow(engine::World& world, TutorialPointer* pointer) {
    engine::Transform* centre = pointer->transform();
    GameObject* arrow = world.CreateGameObject("TutorialArrow", centre);
    engine::Transform* at = arrow->transform();
    // Flat on the ground, pointing along its forward (+z): a shaft and a wide head.
    engine::CreatePrimitivePart(world, "ArrowShaft", at, engine::PrimitiveType::Cube,
                                kTutorialArrowBody, {0.f, 0.15f, -0.45f}, {0.5f, 0.1f, 1.2f});
    GameObject* head =
        engine::CreatePrimitivePart(world, "ArrowHead", at, engine::PrimitiveType::Cone,
                                    kTutorialArrowHead, {0.f, 0.15f, 0.55f}, {1.3f, 1.f, 0.16f});
    head->transform()->SetLocalRotation(engine::AngleAxis(90.f, engine::kRight));
    at->SetLocalPosition(engine::kForward * TutorialPointer::ArrowDistance);
    pointer->tutorialPointer = at;
}

// The level content puts each base's main turret and its factory where the layout says; the
// arrow must lead to them, so those two points are moved onto them. The factory's point goes
// onto its pick-up pad in front of the shed (where its carriers stop too): standing in the
// shed itself hands out nothing, and the step would never move on.
void AlignTutorialPointsToTheBase(BaseController& base) {
    BaseTurret* turret = base.baseTurret.get();
    if (!turret) return;
    if (engine::Transform* point = base.tpMainTurret.get())
        point->SetPosition(turret->transform()->position());
    engine::Transform* point = base.tpAmmoFactory.get();
    if (!point) return;
    AmmoFactory* best = nullptr;
    for (AmmoFactory* f : base.gameObject()->GetComponentsInChildren<AmmoFactory>(true)) {
        if (f->StackType() != turret->StackType) continue;
        if (!best ||
            glm::distance(f->transform()->position(), turret->transform()->position()) <
                glm::distance(best->transform()->position(), turret->transform()->position())) {
            best = f;
        }
    }
    if (!best) return;
    engine::Transform* pad = best->CarrierAIStopPoint.get();
    point->SetPosition(pad ? pad->position() : best->transform()->position());
}

void AlignTutorialPoints(engine::World& world) {
    LevelManager* levels = world.FindObjectOfType<LevelManager>(true);
    if (!levels) return;
    for (const engine::Ref<Level>& level : levels->allLevels) {
        if (!level) continue;
        for (BaseController* base :
             level->gameObject()->GetComponentsInChildren<BaseController>(true)) {
            AlignTutorialPointsToTheBase(*base);
        }
    }
}

}  // namespace

TutorialObjects BuildTutorialGuides(engine::World& world, engine::Scene& scene,
                                    engine::Transform* hudArea, CharacterHandler* player) {
    engine::ActivationBatch batch;
    TutorialObjects out;

    // The arrow's centre travels with the player; it starts shrunk away.
    GameObject* pointerGo = world.CreateGameObject("TutorialPointer", &scene);
    out.pointer = pointerGo->AddComponent<TutorialPointer>();
    if (player) {
        out.pointer->followTarget = player->transform();
        pointerGo->transform()->SetPosition(player->transform()->position());
    }
    BuildTutorialArrow(world, out.pointer);
    pointerGo->transform()->SetLocalScale(glm::vec3(0.f));

    // The interface's controller stays active whatever panel is up; its pictures live on the
    // read-outs, which come and go with the in-game panel.
    out.ui = world.CreateGameObject("TutorialUI", &scene)->AddComponent<TutorialUI>();
    if (hudArea) {
        GameObject* root = world.CreateGameObject("TutorialHud", hudArea);
        auto* rootRt = root->AddComponent<engine::RectTransform>();
        rootRt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
        rootRt->SetSizeDelta({0.f, 0.f});

        // The prompt: under the wall and nest bars and the wave number at the top.
        GameObject* prompt = TutorialRect(world, "TutorialText", root->transform(), {0.5f, 1.f},
                                          {0.f, -440.f}, {900.f, 130.f});
        auto* back = prompt->AddComponent<engine::Image>();
        back->SetColor(kTutorialPromptBack);
        back->SetSprite("panel");
        back->SetRaycastTarget(false);
        GameObject* textGo = TutorialRect(world, "TutorialTextLabel", prompt->transform(),
                                          {0.5f, 0.5f}, {0.f, 0.f}, {860.f, 120.f});
        auto* label = textGo->AddComponent<engine::Label>();
        label->SetFontSize(64.f);
        label->SetColor(kTutorialPromptText);
        label->SetAlignment(engine::TextAlignment::Center);
        label->SetRaycastTarget(false);
        out.ui->tutorialText = label;
        out.ui->textVisual = prompt->transform();

        // A tap on the wave button (moved onto it when shown), a drag across the lower middle
        // for aiming, a swipe down the middle for leaving the turret.
        out.clickHand =
            TutorialHandWidget(world, "ClickTutorialHand", root->transform(), {0.5f, 0.5f},
                               {0.f, 0.f}, {45.f, -45.f}, {0.f, 0.f}, true);
        out.dragHand = TutorialHandWidget(world, "DragTutorialHand", root->transform(), {0.5f, 0.f},
                                          {0.f, 420.f}, {-230.f, 0.f}, {230.f, 0.f}, true);
        out.swipeDownHand =
            TutorialHandWidget(world, "SwipeDownTutorialHand", root->transform(), {0.5f, 0.5f},
                               {0.f, -60.f}, {0.f, 220.f}, {0.f, -220.f}, false);
        out.ui->clickTutorialHand = out.clickHand;
        out.ui->dragTutorialHand = out.dragHand;
        out.ui->swipeDownTutorialHand = out.swipeDownHand;

        if (auto* wave = hudArea->gameObject()->GetComponentInChildren<UIEnemyWaveHandler>(true)) {
            if (wave->buttonVisual) out.ui->startBattleButton = wave->buttonVisual->transform();
        }
    }

    return out;
}

TutorialObjects BuildTutorial(engine::World& world, engine::Scene& scene,
                              engine::Transform* hudArea, CharacterHandler* player) {
    engine::ActivationBatch batch;
    TutorialObjects out = BuildTutorialGuides(world, scene, hudArea, player);
    AlignTutorialPoints(world);
    out.manager =
        world.CreateGameObject("TutorialManager", &scene)->AddComponent<TutorialManager>();
    out.manager->pointer = out.pointer;
    return out;
}
