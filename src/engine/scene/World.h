// The running game world: its scenes, the lifecycle of every component, deferred destroys,
// routines, engine services, and the frame loop. One world is current at a time; the free
// functions at the bottom (CreateGameObject, Instantiate, Destroy, FindObjectOfType...) act on it.
//
// The frame, in order (World::Frame is the one place it is written down):
//   1. time advances by the delta handed in (never the wall clock)
//   2. Input phase (input systems read the touches and keys of this frame)
//   3. Start of newly enabled components
//   4. fixed steps of 0.02 s game time, as many as the accumulated time holds (at most 8):
//      FixedUpdate, then the Physics phase (physics step, trigger enter/stay/exit)
//   5. Update
//   6. routines resume
//   7. Tweens phase
//   8. LateUpdate, then the LateFrame phase (cameras follow what moved)
//   9. deferred destroys
//  10. Render phase (the renderer reads the world; it never changes it)
#pragma once

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/TypeName.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

class RoutineScheduler;

enum class FramePhase { Input, Physics, Tweens, LateFrame, Render, Count };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that the free functions act on: the most recently constructed live one.
    static World* Current();

    // --- the frame loop -------------------------------------------------------------
    // Advances the game by one frame of `unscaledDelta` real seconds.
    void Frame(float unscaledDelta);
    // Runs `frames` frames of exactly 1/60 s (tests and the headless runner).
    void StepFrames(int frames, float delta = 1.f / 60.f);
    void StepSeconds(float seconds, float delta = 1.f / 60.f);

    // Systems hook into a phase of the frame. The id removes the hook.
    int AddPhaseHook(FramePhase phase, std::function<void()> hook);
    void RemovePhaseHook(int id);

    // --- scenes ----------------------------------------------------------------------
    Scene* CreateScene(const std::string& name, int buildIndex = -1);
    Scene* activeScene() const { return activeScene_; }
    void SetActiveScene(Scene* scene);
    // The scene of objects that survive scene loads.
    Scene* dontDestroyOnLoadScene();
    // Destroys every object of the scene at once and forgets it.
    void UnloadScene(Scene* scene);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* FindScene(const std::string& name) const;

    // --- objects ---------------------------------------------------------------------
    GameObject* CreateGameObject(const std::string& name, Scene* scene = nullptr);
    GameObject* CreateGameObject(const std::string& name, Transform* parent);
    // Deep copy of `original` and its children; Refs inside the copy that pointed into the
    // original's hierarchy point into the copy. The copy's root is named like the original.
    GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                            bool worldPositionStays = false);
    GameObject* Instantiate(const GameObject* original, const glm::vec3& position,
                            const glm::quat& rotation, Transform* parent = nullptr);
    // Deferred to the end of the frame (or `delay` seconds of game time later).
    void Destroy(Object* object, float delay = 0.f);
    // Now. Safe during walks over objects, but a caller may not touch the object afterwards.
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject* object);
    void MoveToScene(GameObject* object, Scene* scene);

    // Every live component of type T in the loaded scenes (inactive ones on request).
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& s : scenes_) {
            for (const auto& o : s->objects()) {
                if (!includeInactive && !o->activeInHierarchy()) continue;
                for (const auto& c : o->components()) {
                    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
                }
            }
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& s : scenes_) {
            for (const auto& o : s->objects()) {
                if (!includeInactive && !o->activeInHierarchy()) continue;
                for (const auto& c : o->components()) {
                    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
                }
            }
        }
        return nullptr;
    }
    // First active object with this name, any loaded scene.
    GameObject* Find(const std::string& name) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;

    // While a batch is open, Awake/OnEnable of new components wait for its end, so a builder
    // can set a component's fields before its Awake runs. Batches nest.
    void BeginActivationBatch();
    void EndActivationBatch();

    // --- services ----------------------------------------------------------------------
    // Engine services (physics, tweens, input...) owned by the world, one per type.
    template <class T>
    T& Service() {
        auto it = services_.find(std::type_index(typeid(T)));
        if (it == services_.end()) {
            auto owned = std::make_shared<T>(*this);
            T* raw = owned.get();
            services_[std::type_index(typeid(T))] = owned;
            serviceOrder_.push_back(owned);
            return *raw;
        }
        return *static_cast<T*>(it->second.get());
    }
    template <class T>
    T* FindService() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    RoutineScheduler& routines() { return *routines_; }

    // Called by Component's default FixedUpdate / Update / LateUpdate: the frame loop drops the
    // component from that hook's list.
    static void NoteDefaultHook(const Component* c) { defaultHookRan_ = c; }
    // The component whose default hook ran last since the probe was cleared (null: none).
    static const Component* DefaultHookProbe() { return defaultHookRan_; }
    static void ClearDefaultHookProbe() { defaultHookRan_ = nullptr; }
    bool isQuitting() const { return quitting_; }
    // The world is being destroyed: its scenes are going, no frame runs again.
    bool isTearingDown() const { return tearingDown_; }
    // The platform's hook for the application going to the background and coming back: on a
    // change, every awoken component hears OnApplicationPause. The world itself runs on if
    // stepped; a platform that suspends the game simply stops calling Frame meanwhile.
    void SetApplicationPaused(bool paused);
    bool isApplicationPaused() const { return applicationPaused_; }
    // Calls OnApplicationQuit on everything (the destructor does so too if not done).
    void Quit();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void AttachComponent(GameObject* go, Component* c);
    void ActivateComponent(Component* c);  // Awake if due, then OnEnable if enabled
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void OnHierarchyActiveChanged(GameObject* go, bool nowActive);
    void RunPendingStarts();
    void ProcessDestroys(float dt);
    void DestroyGameObjectNow(GameObject* go);
    void DestroyComponentNow(Component* c);
    void CompactBehaviours();
    // Runs one frame hook (kFixed, kUpdate, kLate) on its list.
    template <int Hook>
    void RunHook();
    void RunPhase(FramePhase phase);
    GameObject* CloneHierarchy(const GameObject* src, Transform* parent,
                               std::vector<Component*>& created,
                               std::unordered_map<uint64_t, Object*>& map);

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* ddolScene_ = nullptr;

    // Enabled components on active objects, one list per frame hook (FixedUpdate, Update,
    // LateUpdate) in the order they were enabled, without those whose class leaves that hook to
    // the default; null = removed, compacted at the end of the frame.
    static constexpr int kHookCount = 3;
    std::vector<Component*> hookLists_[kHookCount];
    bool behavioursDirty_ = false;
    static inline const Component* defaultHookRan_ = nullptr;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startWork_;  // RunPendingStarts' list, kept for reuse
    bool startsRunning_ = false;

    struct PendingDestroy {
        Ref<Object> target;
        float delay;
    };
    std::vector<PendingDestroy> destroyQueue_;
    std::vector<PendingDestroy> destroyWork_, destroyLater_;  // ProcessDestroys' lists, reused

    int batchDepth_ = 0;
    std::vector<Ref<Component>> batchQueue_;

    struct PhaseHook {
        int id;
        FramePhase phase;
        std::function<void()> fn;
    };
    std::vector<PhaseHook> hooks_;
    int nextHookId_ = 1;

    float fixedAccumulator_ = 0.f;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
    std::vector<std::shared_ptr<void>> serviceOrder_;
    World* previous_ = nullptr;
    bool quitting_ = false;
    bool quitDone_ = false;
    bool tearingDown_ = false;
    bool applicationPaused_ = false;
};

// The current world's operations, for game code.
GameObject* CreateGameObject(const std::string& name, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr,
                        bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent = nullptr);
void Destroy(Object* object, float delay = 0.f);
void DestroyImmediate(Object* object);
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectOfType<T>(includeInactive) : nullptr;
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    World* w = World::Current();
    return w ? w->FindObjectsOfType<T>(includeInactive) : std::vector<T*>{};
}

// Opens an activation batch on the current world for the lifetime of the scope.
class ActivationBatch {
public:
    ActivationBatch() : world_(World::Current()) { world_->BeginActivationBatch(); }
    ~ActivationBatch() { world_->EndActivationBatch(); }
    ActivationBatch(const ActivationBatch&) = delete;
    ActivationBatch& operator=(const ActivationBatch&) = delete;

private:
    World* world_;
};

}  // namespace engine
