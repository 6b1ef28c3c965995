/*
 * Grows a label from nothing and shrinks it away again, switching the root on before the growth
 * and off after the shrink. Show leaves the banner up until Close is called, while ShowFor chains
 * its own closing to the end of the growth. The two tween handles are what lets one direction stop
 * the other.
 */
#include "hud/UIClearBaseText.h"

#include "engine/tween/Tween.h"

void UIClearBaseText::Awake() {
    MonoSingleton<UIClearBaseText>::Awake();
    // The banner starts hidden, whatever state the scene was saved in.
    if (engine::GameObject* v = visual.get()) v->SetActive(false);
}

void UIClearBaseText::Show() {
    engine::Label* label = clearBaseText.get();
    if (!label) return;
    scaleDownTween.Kill(false);
    if (engine::GameObject* v = visual.get()) v->SetActive(true);
    label->transform()->SetLocalScale(glm::vec3(0.f));
    scaleUpTween =
        engine::Tween::Scale(label->transform(), 1.f, 1.f).SetEase(engine::Ease::OutBack);
}

void UIClearBaseText::ShowFor(const std::string& text, float seconds) {
    engine::Label* label = clearBaseText.get();
    if (!label) return;
    label->SetText(text);
    scaleDownTween.Kill(false);
    if (engine::GameObject* v = visual.get()) v->SetActive(true);
    label->transform()->SetLocalScale(glm::vec3(0.f));
    engine::Ref<UIClearBaseText> self(this);
    // Growth takes 0.5 s, then comes the hold and a 0.5 s shrink: with seconds = 2 the root goes
    // off after about 3 s.
    scaleUpTween = engine::Tween::Scale(label->transform(), 1.f, 0.5f)
                       .SetEase(engine::Ease::OutBack)
                       .OnComplete([self, seconds] {
                           UIClearBaseText* me = self.get();
                           engine::Label* l = me ? me->clearBaseText.get() : nullptr;
                           if (!l) return;
                           engine::Ref<engine::GameObject> root = me->visual;
                           // Kept in scaleDownTween so that a Show or ShowFor during the hold or
                           // the shrink can kill it; otherwise it would hide the new banner.
                           me->scaleDownTween = engine::Tween::Scale(l->transform(), 0.f, 0.5f)
                                                    .SetDelay(seconds)
                                                    .SetEase(engine::Ease::InBack)
                                                    .OnComplete([root] {
                                                        if (engine::GameObject* v = root.get()) {
                                                            v->SetActive(false);
                                                        }
                                                    });
                       });
}

void UIClearBaseText::Close() {
    engine::Label* label = clearBaseText.get();
    if (!label) return;
    // Growth and shrink write the same scale, so the growth must stop first.
    scaleUpTween.Kill(false);
    engine::Ref<engine::GameObject> root = visual;
    scaleDownTween = engine::Tween::Scale(label->transform(), 0.f, 1.f)
                         .SetEase(engine::Ease::InBack)
                         .OnComplete([root] {
                             if (engine::GameObject* v = root.get()) v->SetActive(false);
                         });
}
