// A named thing in a scene: a tag, a layer, an active flag, a Transform and components.
// A scene owns its objects; an object owns its components. Create objects with
// World::CreateGameObject (or engine::CreateGameObject for the current world), copy them with
// Instantiate, and remove them with Destroy, which takes effect at the end of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Scene;
class Transform;

class GameObject : public Object {
public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) {
        if (layer != layer_) ++layerEpoch_;
        layer_ = layer;
    }
    // Rises whenever any object's layer changes: a cache of layers (the physics' proxies)
    // trusts itself with one compare while it stands still.
    static uint64_t LayerEpoch() { return layerEpoch_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Runs OnEnable/OnDisable on this object's and its children's components as their
    // active-in-hierarchy state changes; deactivation stops their routines.
    void SetActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const { return scene_; }
    // Its place in the scene's list of objects (creation order, children included).
    std::size_t sceneIndex() const { return sceneIndex_; }
    World* world() const { return world_; }
    bool IsDestroyed() const { return destroyed_; }  // Destroy() was called this frame

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
        }
        return out;
    }
    // Calls fn(T*) for each of this object's components of type T, in order, making no list.
    template <class T, class Fn>
    void ForEachComponent(Fn&& fn) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) fn(t);
        }
    }
    // This object, then its parents; inactive objects are skipped unless includeInactive.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // This object, then its descendants depth first.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren<T>(out, includeInactive);
        return out;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Changes whenever a component is added or removed, so a cache of this object's
    // components (the physics' message targets) knows when to refresh.
    uint32_t componentsVersion() const { return componentsVersion_; }
    // A cache that keeps what it learnt from this object's components and parent (the
    // physics' note that nobody here hears OnTriggerStay) marks the object watched; the
    // watched epoch then rises whenever the components or the parent of any watched object
    // change, so such caches can trust themselves with one compare while it stands still.
    void Watch() const { watched_ = true; }
    static uint32_t WatchedEpoch() { return watchedEpoch_; }

private:
    friend class World;
    friend class Scene;
    friend class Transform;
    friend class Component;

    GameObject(World* world, std::string name);
    void Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    // Components came or went.
    void NoteStructureChange() {
        ++componentsVersion_;
        if (watched_) ++watchedEpoch_;
    }
    void NoteParentChange() {
        if (watched_) ++watchedEpoch_;
    }

    World* world_;
    Scene* scene_ = nullptr;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t sceneIndex_ = 0;  // position in the scene's object list
    uint32_t componentsVersion_ = 0;
    mutable bool watched_ = false;
    static inline uint32_t watchedEpoch_ = 1;
    static inline uint64_t layerEpoch_ = 1;
};

}  // namespace engine

#include "engine/scene/Transform.h"

namespace engine {

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        const GameObject* go = t->gameObject();
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* c = go->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* c = GetComponent<T>()) return c;
    for (Transform* child : transform_->children()) {
        if (T* c = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return c;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
    }
    for (Transform* child : transform_->children()) {
        child->gameObject()->GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace engine
