/*
 * Takes a floating text from the object pool, places and colours it, and hands it to one coroutine
 * that owns the rest of its life. That coroutine pops the text up from zero scale, drifts it,
 * fades the label and then deactivates the object. Position, string and colour are set before the
 * coroutine starts, because it offsets from the position it finds. The template builder assembles
 * the hierarchy that the pool copies: a root that moves, a world-space canvas under it and a
 * stretched label.
 */
#include "hud/KorvelFloatingText.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/visual/Billboard.h"

KorvelFloatingText* KorvelFloatingText::TextAt(const glm::vec3& position, const std::string& str) {
    return TextAt(position, str, engine::Color::white());
}

KorvelFloatingText* KorvelFloatingText::TextAt(const glm::vec3& position, const std::string& str,
                                               const engine::Color& color) {
    auto* floating = ObjectPooler::GetPooledObject<KorvelFloatingText>();
    // Callers must expect null here, for instance when AddFloatingTextTemplate never ran for the
    // pool.
    if (!floating) return nullptr;
    floating->transform()->SetPosition(position);
    if (engine::Label* label = floating->text.get()) {
        label->SetText(str);
        label->SetColor(color);
    }
    floating->StartCoroutine(floating->FloatRoutine());
    return floating;
}

engine::Routine KorvelFloatingText::FloatRoutine() {
    engine::Transform* t = transform();
    // Drawn z, y, x: the order these draws have always had on the desktop.
    const float dz = engine::Random::Range(-appearDistortion.z, appearDistortion.z);
    const float dy = engine::Random::Range(-appearDistortion.y, appearDistortion.y);
    const float dx = engine::Random::Range(-appearDistortion.x, appearDistortion.x);
    const glm::vec3 offset(dx, dy, dz);
    const float length = glm::length(moveDirection);
    // A zero moveDirection gives no drift instead of a division by zero. With the default (0, 1,
    // 0) and moveAmount (0.5, 1), the text rises between half a unit and one unit.
    const glm::vec3 direction = length > 0.f ? moveDirection / length : glm::vec3(0.f);
    const float distance = engine::Random::Range(moveAmount.x, moveAmount.y);

    // A reused text still has scale 1 from its last pop, so it is reset to zero first.
    t->SetLocalScale(glm::vec3(0.f));
    t->SetPosition(t->position() + offset);
    engine::Tween::Scale(t, 1.f, PopTime).SetEase(engine::Ease::OutBack);
    engine::TweenHandle move =
        engine::Tween::Move(t, direction * distance, moveTime).SetRelative().SetEase(moveEase);
    // Waits for the drift alone. At the defaults the pop (0.25 s) is over before the drift (0.5
    // s); a moveTime under PopTime would start the fade during the pop.
    co_await engine::WaitWhile([move] { return move.IsActive(); });

    if (engine::Label* label = text.get()) {
        // Leaves the label at alpha 0; SetColor in TextAt makes it visible again on the next use.
        engine::TweenHandle fade =
            engine::Tween::Fade(label, 0.f, fadeTime).SetEase(engine::Ease::Linear);
        co_await engine::WaitWhile([fade] { return fade.IsActive(); });
    }
    Deactivate();
}

// Pop and drift target the transform while the fade targets the label, so both targets have to be
// killed to stop every tween.
void KorvelFloatingText::CleanUp() {
    engine::Tween::KillByTarget(transform());
    if (engine::Label* label = text.get()) engine::Tween::KillByTarget(label);
}

void AddFloatingTextTemplate(engine::World& world, ObjectPooler& pooler) {
    engine::GameObject* go = world.CreateGameObject("KorvelFloatingText", pooler.transform());
    go->SetActive(false);  // a template never runs; the pool copies it
    auto* floating = go->AddComponent<KorvelFloatingText>();
    // The root pops and drifts; the canvas under it keeps the small world scale of a sign
    // and faces the camera.
    engine::GameObject* sign = world.CreateGameObject("Sign", go->transform());
    sign->transform()->SetLocalScale(glm::vec3(0.01f));
    auto* canvas = sign->AddComponent<engine::Canvas>();
    canvas->SetRenderMode(engine::RenderMode::WorldSpace);
    // At the sign's scale of 0.01 this is 3 by 0.9 world units once the root has popped to scale
    // 1.
    sign->AddComponent<engine::RectTransform>()->SetSizeDelta({300.f, 90.f});
    sign->AddComponent<Billboard>();
    engine::GameObject* labelGo = world.CreateGameObject("Text", sign->transform());
    auto* labelRt = labelGo->AddComponent<engine::RectTransform>();
    labelRt->SetAnchors(glm::vec2(0.f), glm::vec2(1.f));
    labelRt->SetSizeDelta(glm::vec2(0.f));
    auto* label = labelGo->AddComponent<engine::Label>();
    label->SetFontSize(64.f);
    label->SetColor(engine::Color::white());
    floating->text = label;
    pooler.ItemsToPool.emplace_back(floating);
}
