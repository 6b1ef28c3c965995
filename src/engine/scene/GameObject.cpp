#include "engine/scene/GameObject.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(World* world, std::string name) : world_(world), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->transform_ = t.get();
    t->awoken_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    c->transform_ = transform_;
    components_.push_back(std::move(component));
    NoteStructureChange();
    world_->AttachComponent(this, c);
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    RefreshActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    world_->OnHierarchyActiveChanged(this, now);
    // A hook above may have re-parented or destroyed children; walk a copy. The copies of every
    // level of the walk share one stack, so switching a subtree allocates nothing once the
    // stack has grown to the deepest walk (each level puts the stack back as it found it).
    static std::vector<Transform*> walk;
    const std::size_t base = walk.size();
    const std::vector<Transform*>& kids = transform_->children();
    walk.insert(walk.end(), kids.begin(), kids.end());
    const std::size_t end = walk.size();
    for (std::size_t i = base; i < end; ++i) {
        Transform* child = walk[i];
        if (IsAlive(child)) child->gameObject()->RefreshActiveInHierarchy(activeInHierarchy_);
    }
    walk.resize(base);
}

}  // namespace engine
