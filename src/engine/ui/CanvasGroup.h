// A fade group: alpha, interactability and touch blocking for a whole subtree (a panel and
// everything on it). Groups multiply down the hierarchy: an element's alpha is the product of
// the alphas of every enabled group above it (up to and including one that ignores its
// parents); it is interactable and takes touches only when every such group allows it.
// A group at alpha 0 still blocks touches until blocksRaycasts is turned off, which is what
// lets a panel swallow taps while it fades in.
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/ComponentPresence.h"

namespace engine {

class GameObject;

// Final: a component is a group exactly when its type is (the walks up the hierarchy rely on
// it). PresenceNoted: CanvasGroup::presence() tells which objects carry a group.
class CanvasGroup final : public PresenceNoted<CanvasGroup> {
    LW_COMPONENT(CanvasGroup)

    float alpha() const { return alpha_; }
    void SetAlpha(float alpha);  // clamped to [0, 1]
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

    // What the groups on `object` and above it make of it.
    static float GroupAlpha(const GameObject& object);
    static bool GroupsAllowInteraction(const GameObject& object);
    static bool GroupsBlockRaycasts(const GameObject& object);

private:
    float alpha_ = 1.f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace engine
