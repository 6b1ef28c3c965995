/*
 * Derives the title's scale and alpha afresh from the clip's progress in LateUpdate, keeping no
 * state; alpha reaches 1 halfway through the clip.
 */
#include "content/LogoTitle.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "toolkit/math/EaseHelper.h"

namespace content {

void LogoTitle::LateUpdate() {
    if (!video || !title) return;
    float t = std::clamp(video->normalizedTime(), 0.f, 1.f);
    float grow = EaseHelper::EaseOutBack(t);
    title->transform()->SetLocalScale(glm::vec3(0.6f + 0.4f * grow));
    engine::Color c = title->color();
    c.a = std::clamp(t * 2.f, 0.f, 1.f);
    title->SetColor(c);
}

}  // namespace content
