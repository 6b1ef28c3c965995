// A behaviour attached to a GameObject. The game's classes derive from it and override the
// hooks they need. The hooks, in the order the engine calls them:
//
//   Awake()          once, when the component first exists on an object that is active in the
//                    hierarchy (at creation, or at the object's first activation). Fields set by
//                    a builder inside an ActivationBatch are in place by then.
//   OnEnable()       after Awake, and each time the component becomes enabled and its object
//                    active in the hierarchy.
//   Start()          once, before the first FixedUpdate or Update after it was enabled.
//   FixedUpdate()    every fixed step (0.02 s of game time), before physics and trigger calls.
//   OnTrigger*()     after the physics step of a fixed step (Enter / Stay / Exit).
//   Update()         every frame.
//   (routines resume, then tweens run)
//   LateUpdate()     every frame, after Update, routines and tweens.
//   OnDisable()      when it stops being enabled or its object becomes inactive; before OnDestroy.
//   OnDestroy()      at the end of the frame in which it (or its object) was destroyed.
//   OnApplicationQuit()  when the world shuts down, before any OnDisable/OnDestroy.
//
// Copies (Instantiate) are made with the copy constructor: a component that holds Refs to
// parts of its own hierarchy gets them pointed at the copy's parts automatically. Declare
// LW_COMPONENT(ClassName) in each concrete component so it can be copied.
#pragma once

#include <memory>
#include <string_view>

#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class Collider;
class World;
struct RoutineHandle;
class Routine;

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    // Kept beside the object (an object's transform never changes): no read of the object.
    Transform* transform() const { return transform_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;
    const std::string& name() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;

    // Routines: C++20 coroutines run by the world, stopped when this component is destroyed
    // or its object deactivated. A routine runs at once up to its first co_await.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The defaults tell the world that the component has no such hook, and it is no longer
    // called for it (so a crowd of components without an Update costs nothing per frame). An
    // override therefore never calls these defaults.
    virtual void FixedUpdate();
    virtual void Update();
    virtual void LateUpdate();
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}
    // The application went to the background (true: the window lost focus or was minimised,
    // a browser tab was hidden) or came back (false). Called on every awoken component, in
    // scene and object order, once per change (World::SetApplicationPaused).
    virtual void OnApplicationPause(bool /*paused*/) {}
    // As with the frame hooks, the defaults tell the physics that this class does not listen,
    // and it stops delivering that message to the component; overrides never call them.
    virtual void OnTriggerEnter(Collider& other);
    virtual void OnTriggerStay(Collider& other);
    virtual void OnTriggerExit(Collider& other);
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    // A timed event of an animation clip (the attack's "Hit").
    virtual void OnAnimationEvent(std::string_view /*name*/) {}

    // Copy for Instantiate; null for components that cannot be copied.
    virtual std::unique_ptr<Component> CloneComponent() const { return nullptr; }

private:
    friend class GameObject;
    friend class World;

    // Set together when the component joins its object (GameObject::Attach, the object's own
    // transform, a copy made by Instantiate).
    GameObject* gameObject_ = nullptr;
    Transform* transform_ = nullptr;
    bool enabled_ = true;
    // Lifecycle bookkeeping, owned by the world.
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // OnEnable ran and OnDisable has not yet
    bool pendingStart_ = false;
    bool destroyed_ = false;  // Destroy() was called; gone at the end of the frame
    // The frame hooks this component's class leaves to the default (learned at their first
    // call; World::kHook* bits), and its places in the world's lists of each hook (-1: none).
    uint8_t defaultHooks_ = 0;
    int hookIndex_[3] = {-1, -1, -1};
};

}  // namespace engine

#define LW_COMPONENT(Type)                                                 \
public:                                                                    \
    std::unique_ptr<::engine::Component> CloneComponent() const override { \
        return std::make_unique<Type>(*this);                              \
    }                                                                      \
                                                                           \
public:
