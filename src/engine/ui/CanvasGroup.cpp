#include "engine/ui/CanvasGroup.h"

#include <cmath>
#include <glm/common.hpp>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Calls fn on every enabled group from `object` upwards, stopping after one that ignores
// its parents.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        bool stop = false;
        t->gameObject()->ForEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->enabled()) return;
            fn(*g);
            stop = stop || g->ignoreParentGroups();
        });
        if (stop) return;
    }
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::isfinite(alpha) ? glm::clamp(alpha, 0.f, 1.f) : 0.f;
}

float CanvasGroup::GroupAlpha(const GameObject& object) {
    float a = 1.f;
    ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha(); });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable(); });
    return ok;
}

bool CanvasGroup::GroupsBlockRaycasts(const GameObject& object) {
    bool ok = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts(); });
    return ok;
}

}  // namespace engine
