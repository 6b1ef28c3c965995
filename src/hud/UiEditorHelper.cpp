/*
 * Chooses whether a canvas matches width or height from the proportions of a rectangle. Update
 * remembers the last size and calls CheckRes only when it differs.
 */
#include "hud/UiEditorHelper.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

engine::RectTransform* UiEditorHelper::Rect() const {
    if (engine::RectTransform* rt = rectTransform.get()) return rt;
    return GetComponent<engine::RectTransform>();
}

void UiEditorHelper::CheckRes() {
    engine::RectTransform* rt = Rect();
    engine::Canvas* canvas = canvasScaler ? canvasScaler.get() : GetComponent<engine::Canvas>();
    if (!rt || !canvas) return;
    const glm::vec2 size = rt->rect().size();
    if (!(size.x > 0.f) || !(size.y > 0.f)) return;  // no shape to judge yet
    // 1920 / 1080 is about 1.78 and gives 0, width; 1024 / 768 is about 1.33 and gives 1, height.
    canvas->SetMatchWidthOrHeight(size.y / size.x < 1.5f ? 1.f : 0.f);
}

void UiEditorHelper::OnEnable() {
    // A size no laid-out rectangle has, so the Update below sees a change and checks again on each
    // enable.
    lastSize_ = glm::vec2(-1.f);
    Update();
}

void UiEditorHelper::Update() {
    engine::RectTransform* rt = Rect();
    if (!rt) return;
    const glm::vec2 size = rt->rect().size();
    if (size == lastSize_) return;
    lastSize_ = size;
    CheckRes();
}
