#include "economy/UpgradeDeskBuilder.h"

#include <string>

#include "bases/BaseController.h"
#include "bases/BasesBuilder.h"
#include "bases/BuildingStatus.h"
#include "economy/BaseUpgradeDesk.h"
#include "economy/PlayerUpgradeDesk.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/MeshRenderer.h"
#include "engine/visual/PrimitivePart.h"
#include "game/text/GameTexts.h"

using engine::Color;
using engine::PrimitiveType;

namespace {

constexpr Color kDeskWood{0.36f, 0.27f, 0.2f, 1.f};
constexpr Color kDeskMetal{0.28f, 0.3f, 0.34f, 1.f};
constexpr Color kDeskScreen{0.12f, 0.9f, 0.95f, 1.f};

Color DeskShade(const Color& c, float k) {
    return {c.r * k, c.g * k, c.b * k, 1.f};
}

struct DeskLook {
    const char* name;
    const char* signText;  // a text key
    Color color;
    float outward;  // -1: the counter stands on the pad's -x side, +1 on its +x side
};

// A sign over the counter on a world-space canvas, readable from the gameplay camera.
void DeskSign(engine::World& world, engine::Transform* parent, const DeskLook& look) {
    engine::GameObject* sign = world.CreateGameObject("DeskSign", parent);
    sign->transform()->SetLocalPosition({0.f, 3.4f, 0.f});
    sign->transform()->SetLocalScale(glm::vec3(0.01f));
    sign->AddComponent<engine::Canvas>()->SetRenderMode(engine::RenderMode::WorldSpace);
    sign->AddComponent<engine::RectTransform>()->SetSizeDelta({260.f, 70.f});
    sign->AddComponent<engine::Image>()->SetColor({0.08f, 0.09f, 0.12f, 0.85f});
    engine::GameObject* text = world.CreateGameObject("DeskSignText", sign->transform());
    auto* rt = text->AddComponent<engine::RectTransform>();
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetSizeDelta({0.f, 0.f});
    auto* label = text->AddComponent<engine::Label>();
    GameTexts::Bind(label, look.signText);
    label->SetFontSize(40.f);
    label->SetColor(look.color);
}

// The kiosk: a counter with a coloured front, a tilted screen on top, a post with a round
// badge (a figure for the player desk, a gun barrel for the base desk), and the pad.
void DeskKiosk(engine::World& world, engine::Transform* visual, const DeskLook& look,
               bool isPlayerDesk) {
    const float side = look.outward * (kDeskPadSize * 0.5f + 0.45f);
    auto part = [&](const char* name, PrimitiveType shape, const Color& color, const glm::vec3& at,
                    const glm::vec3& scale) {
        return engine::CreatePrimitivePart(world, name, visual, shape, color, at, scale);
    };
    engine::GameObject* pad = part("DeskPad", PrimitiveType::Cube, DeskShade(look.color, 0.8f),
                                   {0.f, 0.03f, 0.f}, {kDeskPadSize, 0.06f, kDeskPadSize});
    if (auto* mesh = pad->GetComponent<engine::MeshRenderer>()) mesh->castShadows = false;
    part("DeskPadInner", PrimitiveType::Cube, {0.92f, 0.92f, 0.88f, 1.f}, {0.f, 0.065f, 0.f},
         {kDeskPadSize - 0.5f, 0.02f, kDeskPadSize - 0.5f});

    part("DeskCounter", PrimitiveType::Cube, kDeskWood, {side, 0.55f, 0.f}, {0.8f, 1.1f, 2.2f});
    part("DeskCounterFront", PrimitiveType::Cube, look.color,
         {side - look.outward * 0.41f, 0.55f, 0.f}, {0.04f, 0.7f, 2.f});
    part("DeskCounterTop", PrimitiveType::Cube, kDeskMetal, {side, 1.13f, 0.f},
         {0.95f, 0.06f, 2.35f});
    engine::GameObject* screen =
        part("DeskScreen", PrimitiveType::Cube, kDeskMetal, {side, 1.5f, 0.f}, {0.12f, 0.6f, 0.9f});
    screen->transform()->SetLocalEulerAngles({0.f, 0.f, look.outward * -15.f});
    engine::GameObject* glow = part("DeskScreenGlow", PrimitiveType::Cube, kDeskScreen,
                                    {side - look.outward * 0.07f, 1.5f, 0.f}, {0.02f, 0.5f, 0.78f});
    glow->transform()->SetLocalEulerAngles({0.f, 0.f, look.outward * -15.f});

    // A canopy in the desk's colour on two posts: what the desk is known by from above.
    for (float z : {-1.05f, 1.05f}) {
        part(z < 0.f ? "DeskCanopyPostBack" : "DeskCanopyPostFront", PrimitiveType::Cylinder,
             kDeskMetal, {side + look.outward * 0.3f, 1.75f, z}, {0.08f, 0.6f, 0.08f});
    }
    part("DeskCanopy", PrimitiveType::Cube, look.color, {side, 2.4f, 0.f}, {1.5f, 0.12f, 2.7f});
    part("DeskCanopyEdge", PrimitiveType::Cube, {0.95f, 0.95f, 0.95f, 1.f},
         {side - look.outward * 0.76f, 2.33f, 0.f}, {0.04f, 0.2f, 2.7f});

    // The post and the badge that says what is sold here.
    part("DeskPost", PrimitiveType::Cylinder, kDeskMetal, {side, 1.6f, 1.6f}, {0.1f, 1.6f, 0.1f});
    engine::GameObject* badge = part("DeskBadge", PrimitiveType::Cylinder, look.color,
                                     {side, 3.2f, 1.6f}, {0.8f, 0.06f, 0.8f});
    badge->transform()->SetLocalEulerAngles({0.f, 0.f, 90.f});
    const float face = side - look.outward * 0.06f;
    if (isPlayerDesk) {
        // A little figure: head and body.
        part("DeskBadgeHead", PrimitiveType::Sphere, {1.f, 0.95f, 0.85f, 1.f}, {face, 3.38f, 1.6f},
             glm::vec3(0.2f));
        part("DeskBadgeBody", PrimitiveType::Capsule, {1.f, 0.95f, 0.85f, 1.f}, {face, 3.1f, 1.6f},
             {0.16f, 0.16f, 0.16f});
    } else {
        // A gun barrel on a block.
        part("DeskBadgeGun", PrimitiveType::Cube, {0.2f, 0.2f, 0.22f, 1.f}, {face, 3.15f, 1.6f},
             {0.08f, 0.22f, 0.32f});
        engine::GameObject* barrel =
            part("DeskBadgeBarrel", PrimitiveType::Cylinder, {0.2f, 0.2f, 0.22f, 1.f},
                 {face, 3.26f, 1.42f}, {0.07f, 0.2f, 0.07f});
        barrel->transform()->SetLocalEulerAngles({90.f, 0.f, 0.f});
    }
}

template <class Desk>
Desk* BuildUpgradeDeskObject(engine::World& world, BaseController* base, const glm::vec3& local,
                             const DeskLook& look) {
    engine::Transform* yard = base->transform();
    engine::GameObject* go = world.CreateGameObject(look.name, yard);
    go->transform()->SetLocalPosition(local);

    // The building's intact look holds the whole kiosk; its broken look is the rubble that
    // AddBuildingStatus makes for a block of the kiosk's size.
    BuildingStatus* status =
        AddBuildingStatus(go, DeskShade(look.color, 0.7f), {2.6f, 0.4f, 2.6f}, base);
    engine::GameObject* visual = world.CreateGameObject("DeskVisual", go->transform());
    if (engine::GameObject* block = status->regularVisual.get()) {
        block->SetActive(false);  // replaced by the kiosk below
        block->transform()->SetParent(visual->transform(), true);
    }
    status->regularVisual = visual;
    DeskKiosk(world, visual->transform(), look, std::is_same_v<Desk, PlayerUpgradeDesk>);
    DeskSign(world, visual->transform(), look);

    go->SetTag(UpgradeDesk::DeskTag);
    auto* trigger = go->AddComponent<engine::BoxCollider>();
    trigger->SetIsTrigger(true);
    trigger->SetSize({kDeskPadSize, 2.f, kDeskPadSize});
    trigger->SetCenter({0.f, 1.f, 0.f});

    auto* desk = go->AddComponent<Desk>();
    desk->status = status;
    return desk;
}

}  // namespace

UpgradeDesks BuildUpgradeDesksFor(engine::World& world, BaseController* base) {
    UpgradeDesks out;
    if (!base) {
        engine::LogError("Upgrade desks: no base to build them in");
        return out;
    }
    engine::ActivationBatch batch;
    // The desks stand where the yard's tutorial points for them are (the level's layout).
    auto local = [base](const engine::Ref<engine::Transform>& point, const glm::vec3& fallback) {
        const engine::Transform* p = point.get();
        return p ? base->transform()->InverseTransformPoint(p->position()) : fallback;
    };
    const glm::vec3 playerAt = local(base->tpPlayerUpgrade, kPlayerDeskLocal);
    const glm::vec3 baseAt = local(base->tpBaseUpgrade, kBaseDeskLocal);
    // The counter stands on the side towards the nearer fence, out of the yard's way.
    auto outward = [](const glm::vec3& at) { return at.x < 0.f ? -1.f : 1.f; };
    out.playerDesk = BuildUpgradeDeskObject<PlayerUpgradeDesk>(
        world, base, playerAt,
        {"PlayerUpgradeDesk", "desk.sign_player", kPlayerDeskColor, outward(playerAt)});
    out.baseDesk = BuildUpgradeDeskObject<BaseUpgradeDesk>(
        world, base, baseAt,
        {"BaseUpgradeDesk", "desk.sign_base", kBaseDeskColor, outward(baseAt)});
    out.baseDesk->baseType = base->baseType;
    return out;
}

void BuildUpgradeDesks(engine::World& world, BaseController* base, bool /*isLastBase*/) {
    BuildUpgradeDesksFor(world, base);
}
