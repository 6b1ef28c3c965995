/*
 * Assembles the praise banner's object tree and wires the parts into the PerfectText component
 * that animates them. The component sits on the root, while the visible parts hang under a child
 * banner object that is switched on and off. Both marks and the text group share the banner as
 * parent, so the slide can copy anchored positions from one to the other directly. The whole tree
 * is built inside one activation batch and handed back hidden.
 */
#include "hud/PerfectTextBuilder.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/ParticleSystem.h"
#include "game/text/GameTexts.h"
#include "hud/PerfectText.h"
#include "hud/PerfectTextGlow.h"

namespace {

// Anchors and pivot are left at the RectTransform's defaults, so position and size are read
// against those.
engine::RectTransform* PerfectTextRect(engine::World& world, const char* name,
                                       engine::Transform* parent, glm::vec2 position,
                                       glm::vec2 size) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

engine::Label* PerfectTextLabel(engine::World& world, const char* name, engine::Transform* parent,
                                const engine::Color& color) {
    engine::RectTransform* rt =
        PerfectTextRect(world, name, parent, glm::vec2(0.f), {900.f, 200.f});
    auto* label = rt->gameObject()->AddComponent<engine::Label>();
    label->SetFontSize(120.f);
    label->SetColor(color);
    return label;
}

}  // namespace

PerfectText* BuildPerfectTextBanner(engine::World& world, engine::Transform* canvas) {
    engine::ActivationBatch batch;
    engine::GameObject* root = world.CreateGameObject("PerfectText", canvas);
    root->AddComponent<engine::RectTransform>()->SetSizeDelta({1080.f, 400.f});
    // Kept off the banner object on purpose of control flow: ShowRoutine deactivates the banner at
    // its end, and the component has to stay active to start the next showing.
    auto* perfect = root->AddComponent<PerfectText>();
    // The words are looked up once and stored as strings, so a later change in GameTexts doesn't
    // reach a banner already built.
    perfect->data.randomPool = {GameTexts::Get("praise.perfect"), GameTexts::Get("praise.great"),
                                GameTexts::Get("praise.awesome"), GameTexts::Get("praise.amazing")};
    perfect->data.incrementalPool = {GameTexts::Get("praise.good"), GameTexts::Get("praise.great"),
                                     GameTexts::Get("praise.awesome"),
                                     GameTexts::Get("praise.unstoppable")};

    engine::RectTransform* banner =
        PerfectTextRect(world, "Banner", root->transform(), glm::vec2(0.f), {1080.f, 400.f});
    perfect->banner = banner->gameObject();

    engine::RectTransform* bg =
        PerfectTextRect(world, "Background", banner->transform(), glm::vec2(0.f), {1080.f, 260.f});
    auto* bgImage = bg->gameObject()->AddComponent<engine::Image>();
    bgImage->SetColor({0.05f, 0.05f, 0.1f, 0.75f});
    bgImage->SetRaycastTarget(false);
    // The strip starts closed, with zero height; ShowRoutine tweens its Y scale to 1 and later
    // back to 0.
    bg->transform()->SetLocalScale({1.f, 0.f, 1.f});
    perfect->background = bgImage;

    perfect->startPoint =
        PerfectTextRect(world, "StartPoint", banner->transform(), {-900.f, 0.f}, glm::vec2(10.f));
    perfect->endPoint =
        PerfectTextRect(world, "EndPoint", banner->transform(), {0.f, 0.f}, glm::vec2(10.f));
    // Starts on the same spot as StartPoint. The slide covers 900 units, from x = -900 to x = 0.
    engine::RectTransform* group =
        PerfectTextRect(world, "TextGroup", banner->transform(), {-900.f, 0.f}, {900.f, 200.f});
    perfect->textGroup = group;

    // Same size and font size as the main label, and both are children of the group, so one move
    // carries the two and they stay aligned.
    engine::Label* glowLabel =
        PerfectTextLabel(world, "GlowText", group->transform(), {1.f, 0.9f, 0.4f, 1.f});
    perfect->glowText = glowLabel;
    auto* glow = glowLabel->gameObject()->AddComponent<PerfectTextGlow>();
    glow->textComponent = glowLabel;
    perfect->glow = glow;
    perfect->text = PerfectTextLabel(world, "Text", group->transform(), {1.f, 0.95f, 0.8f, 1.f});

    engine::GameObject* slash = world.CreateGameObject("Slash", banner->transform());
    auto* particles = slash->AddComponent<engine::ParticleSystem>();
    // ShowRoutine plays the effect at the start of each showing instead.
    particles->playOnAwake = false;
    perfect->slashParticle = slash;

    // Hidden until AnimateText or Show switches it on.
    banner->gameObject()->SetActive(false);
    return perfect;
}
