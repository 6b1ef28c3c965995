#include "engine/ui/CanvasGroup.h"

#include <cmath>
#include <glm/common.hpp>
#include <typeinfo>

#include "engine/scene/GameObject.h"

namespace engine {
namespace {

// Calls fn on every enabled group from `object` upwards, stopping after one that ignores
// its parents.
template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
    const ComponentPresence& groups = CanvasGroup::presence();
    for (const Transform* t = object.transform(); t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!groups.MayHave(go)) continue;
        bool stop = false;
        auto visit = [&](const CanvasGroup* g) {
            if (!g->enabled()) return;
            fn(*g);
            stop = stop || g->ignoreParentGroups();
        };
        // The groups by their type alone when each is active and enabled (so surely not
        // destroyed); else the object's own look-up, which skips destroyed ones.
        bool sure = true;
        for (const auto& c : go->components()) {
            if (typeid(*c) == typeid(CanvasGroup) && !c->isActiveAndEnabled()) sure = false;
        }
        if (sure) {
            for (const auto& c : go->components()) {
                if (typeid(*c) == typeid(CanvasGroup)) visit(static_cast<CanvasGroup*>(c.get()));
            }
        } else {
            go->ForEachComponent<CanvasGroup>(visit);
        }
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
