#include "hud/UIClearBaseText.h"

#include "engine/tween/Tween.h"

void UIClearBaseText::Awake() {
    MonoSingleton<UIClearBaseText>::Awake();
    if (engine::GameObject* v = visual.get()) v->SetActive(false);
}

void UIClearBaseText::Show() {
    engine::Label* label = clearBaseText.get();
    if (!label) return;
    scaleDownTween.Kill(false);
    if (engine::GameObject* v = visual.get()) v->SetActive(true);
    label->transform()->SetLocalScale(glm::vec3(0.f));
    scaleUpTween = engine::Tween::Scale(label->transform(), 1.f, 1.f).SetEase(engine::Ease::OutBack);
}

void UIClearBaseText::Close() {
    engine::Label* label = clearBaseText.get();
    if (!label) return;
    scaleUpTween.Kill(false);
    engine::Ref<engine::GameObject> root = visual;
    scaleDownTween = engine::Tween::Scale(label->transform(), 0.f, 1.f)
                         .SetEase(engine::Ease::InBack)
                         .OnComplete([root] {
                             if (engine::GameObject* v = root.get()) v->SetActive(false);
                         });
}
