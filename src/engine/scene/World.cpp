/*
 * Drives a game world frame by frame and carries objects and components from creation to
 * destruction. Frame advances the clock, then calls hooks, phases, routines and deferred destroys
 * in a fixed order. Components arrive through AttachComponent or Instantiate, get Awake in
 * ActivateComponent, and pass to EnableComponent, which enters them in the hook lists and the
 * queue for Start. Disabling nulls their list slots, and the gaps close near the end of the frame,
 * so a running walk keeps its indices. Scenes own the objects, and batchDepth_ holds back Awake
 * while a hierarchy is being built.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/routine/Routine.h"

namespace engine {
namespace {
World* g_current = nullptr;
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World* World::Current() {
    return g_current;
}

World::World() : routines_(std::make_unique<RoutineScheduler>()) {
    // Room for a crowd's worth of destroys at once, so the end of a battle does not grow them.
    for (auto* list : {&destroyQueue_, &destroyWork_, &destroyLater_}) list->reserve(256);
    // Worlds form a chain through previous_: the new one becomes current, and its destructor hands
    // the place back if it is still current then.
    previous_ = g_current;
    g_current = this;
    Time::Reset();
    activeScene_ = CreateScene("Untitled", -1);
}

World::~World() {
    Quit();
    // Set after Quit, so OnApplicationQuit handlers still see a world that is not tearing down,
    // while OnDisable and OnDestroy handlers below see that it is.
    tearingDown_ = true;
    // Everything goes: scenes first (their components may still use services), then services.
    while (!scenes_.empty()) UnloadScene(scenes_.back().get());
    // Freed after the scenes because destroying an object or component calls routines_->StopAllOf.
    routines_.reset();
    // Clearing the map drops one of two references to each service. The other is in serviceOrder_,
    // so the pops below free services newest first, and a service that asked for another in its
    // constructor goes before the one it asked for.
    services_.clear();
    while (!serviceOrder_.empty()) serviceOrder_.pop_back();
    if (g_current == this) g_current = previous_;
}

void World::Quit() {
    if (quitDone_) return;
    // Both flags are set before the walk, so a handler that calls Quit again returns at once and
    // sees isQuitting as true.
    quitDone_ = true;
    quitting_ = true;
    for (const auto& s : scenes_) {
        // The sizes are read on each turn, so objects and components added by a handler during the
        // walk are reached too.
        for (std::size_t i = 0; i < s->objects().size(); ++i) {
            GameObject* o = s->objects()[i].get();
            for (std::size_t j = 0; j < o->components().size(); ++j) {
                Component* c = o->components()[j].get();
                if (c->awoken_) c->OnApplicationQuit();
            }
        }
    }
}

void World::SetApplicationPaused(bool paused) {
    if (paused == applicationPaused_ || quitting_) return;
    applicationPaused_ = paused;
    // By index with the sizes read anew: a handler may create objects (they hear the next one).
    for (std::size_t k = 0; k < scenes_.size(); ++k) {
        Scene* s = scenes_[k].get();
        const std::size_t objects = s->objects().size();
        // Both bounds matter: the count taken beforehand leaves out objects that a handler adds to
        // this scene, and the live size stops the index from passing the end if a handler destroys
        // some.
        for (std::size_t i = 0; i < objects && i < s->objects().size(); ++i) {
            GameObject* o = s->objects()[i].get();
            const std::size_t components = o->components().size();
            for (std::size_t j = 0; j < components && j < o->components().size(); ++j) {
                Component* c = o->components()[j].get();
                if (c->awoken_) c->OnApplicationPause(paused);
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// The frame. Keep this function the one place where the order is written.
void World::Frame(float unscaledDelta) {
    Time::State& t = Time::Mutable();
    // A negative delta counts as zero, so the clocks below do not run backwards.
    if (unscaledDelta < 0.f) unscaledDelta = 0.f;
    t.frameCount += 1;
    t.unscaledDeltaTime = unscaledDelta;
    // Game time is scaled, while unscaledTime and realtime are not. With a delta of 0.05 and a
    // timeScale of 0.5, time advances by 0.025 and unscaledTime by 0.05.
    t.deltaTime = unscaledDelta * t.timeScale;
    t.unscaledTime += unscaledDelta;
    t.realtime += unscaledDelta;
    t.time += t.deltaTime;

    RunPhase(FramePhase::Input);
    RunPendingStarts();

    // Fed with scaled time, so a timeScale of 0 adds nothing. What does not fill a step stays for
    // later frames: with steps of 0.02, a frame of 0.05 runs two and carries 0.01 over.
    fixedAccumulator_ += t.deltaTime;
    int steps = 0;
    // The small tolerance lets a step run when float rounding leaves the sum just short of it. The
    // remainder can then be slightly negative and is evened out by the next frame.
    while (fixedAccumulator_ >= t.fixedDeltaTime - 1e-6f) {
        fixedAccumulator_ -= t.fixedDeltaTime;
        // The ninth pass stops before its step runs, so at most eight do. A frame of 1 s with
        // steps of 0.02 owes fifty: eight run, the rest are dropped, and fixedTime falls behind
        // time.
        if (++steps > kMaxFixedStepsPerFrame) {  // a long hitch: drop the backlog
            fixedAccumulator_ = 0.f;
            break;
        }
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        RunHook<0>();
        RunPhase(FramePhase::Physics);
        t.inFixedStep = false;
        // Starts run after each step, so a component enabled by FixedUpdate or a physics hook has
        // its Start before the next step, or before Update if this was the last one.
        RunPendingStarts();
    }

    RunHook<1>();
    routines_->Tick();
    RunPhase(FramePhase::Tweens);
    RunHook<2>();
    RunPhase(FramePhase::LateFrame);

    // Takes scaled time, so destroy delays stretch and stop with timeScale. It precedes the
    // compaction because destroying components leaves more null slots in the hook lists.
    ProcessDestroys(t.deltaTime);
    // Done here, outside the hook walks, because it moves entries to new indices.
    CompactBehaviours();
    RunPhase(FramePhase::Render);
}

template <int Hook>
void World::RunHook() {
    // The list may grow while a hook runs, so it is read by index and the count is fixed at the
    // start. A slot is null when its component was disabled since the last compaction.
    std::vector<Component*>& list = hookLists_[Hook];
    // Components enabled during the walk wait for the next frame.
    for (std::size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (!c) continue;
        // Cleared before each call, so a match afterwards can only come from this component's own
        // call.
        defaultHookRan_ = nullptr;
        if constexpr (Hook == 0) c->FixedUpdate();
        if constexpr (Hook == 1) c->Update();
        if constexpr (Hook == 2) c->LateUpdate();
        // The default hook ran, which did nothing else, so c still lives: drop it from the list.
        if (defaultHookRan_ == c && i < list.size() && list[i] == c) {
            // The bit makes EnableComponent skip this list when the component is enabled again: 1
            // for FixedUpdate, 2 for Update, 4 for LateUpdate. An index of -1 means the component
            // is not in the list.
            c->defaultHooks_ |= static_cast<uint8_t>(1u << Hook);
            c->hookIndex_[Hook] = -1;
            list[i] = nullptr;
            behavioursDirty_ = true;
        }
    }
    defaultHookRan_ = nullptr;
}

void World::StepFrames(int frames, float delta) {
    for (int i = 0; i < frames; ++i) Frame(delta);
}

void World::StepSeconds(float seconds, float delta) {
    // Rounds to the nearest whole frame: 0.02 s at 1/60 is 1.2 frames and runs one. delta must be
    // above zero, as it is the divisor.
    int frames = static_cast<int>(seconds / delta + 0.5f);
    StepFrames(frames, delta);
}

int World::AddPhaseHook(FramePhase phase, std::function<void()> hook) {
    // Ids count up and are not handed out again, so removing a hook twice finds nothing the second
    // time. Hooks of one phase run in the order they were added.
    int id = nextHookId_++;
    hooks_.push_back(PhaseHook{id, phase, std::move(hook)});
    return id;
}

void World::RemovePhaseHook(int id) {
    for (auto& h : hooks_) {
        if (h.id == id) h.fn = nullptr;  // compacted lazily; safe during RunPhase
    }
}

void World::RunPhase(FramePhase phase) {
    // The count is fixed first, so a hook added during this phase waits for the next run of the
    // phase.
    for (std::size_t i = 0, n = hooks_.size(); i < n; ++i) {
        if (hooks_[i].phase == phase && hooks_[i].fn) {
            // The copy also keeps the function alive if the hook removes itself while running.
            auto fn = hooks_[i].fn;  // the hook may add hooks (vector may grow)
            fn();
        }
    }
    // Emptied entries are erased only after Render, the last phase of a frame; until then they
    // keep their slots so that indices hold.
    if (phase == FramePhase::Render) {
        std::erase_if(hooks_, [](const PhaseHook& h) { return !h.fn; });
    }
}

// ---------------------------------------------------------------------------------------
// Lifecycle

void World::AttachComponent(GameObject* go, Component* c) {
    // The queue holds Refs, so a component destroyed before the batch ends is skipped when the
    // queue is drained.
    if (batchDepth_ > 0) {
        batchQueue_.push_back(Ref<Component>(c));
        return;
    }
    // On an inactive object nothing happens yet; OnHierarchyActiveChanged activates the component
    // once the object becomes active.
    if (go->activeInHierarchy()) ActivateComponent(c);
}

void World::ActivateComponent(Component* c) {
    if (c->destroyed_) return;
    if (!c->awoken_) {
        // Set before the call, so activation from inside Awake cannot run Awake twice. Awake runs
        // even when the component itself is disabled; only EnableComponent depends on enabled_.
        c->awoken_ = true;
        c->Awake();
        // Awake may destroy its own component or object, so c is checked before more of its fields
        // are used.
        if (!IsAlive(c) || c->destroyed_) return;
    }
    // Tested after Awake, which may have disabled the component or deactivated its object.
    if (c->enabled_ && c->gameObject_->activeInHierarchy()) EnableComponent(c);
}

void World::EnableComponent(Component* c) {
    // enabledCalled_ pairs OnEnable with OnDisable: a second enable without a disable between them
    // does nothing.
    if (c->enabledCalled_ || c->destroyed_) return;
    if (dynamic_cast<Transform*>(c)) return;  // transforms have no behaviour
    c->enabledCalled_ = true;
    for (int h = 0; h < kHookCount; ++h) {
        if (c->defaultHooks_ & (1u << h)) continue;
        // The remembered slot lets DisableComponent remove the entry without searching the list.
        c->hookIndex_[h] = static_cast<int>(hookLists_[h].size());
        hookLists_[h].push_back(c);
    }
    // Start runs once in a component's life, and pendingStart_ keeps it from being queued twice
    // when it is disabled and enabled again before the pass.
    if (!c->started_ && !c->pendingStart_) {
        c->pendingStart_ = true;
        pendingStart_.push_back(Ref<Component>(c));
    }
    // Called last, so a DisableComponent from inside OnEnable finds the flag and list entries in
    // place to undo.
    c->OnEnable();
}

void World::DisableComponent(Component* c) {
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    for (int h = 0; h < kHookCount; ++h) {
        std::vector<Component*>& list = hookLists_[h];
        const int at = c->hookIndex_[h];
        if (at >= 0 && static_cast<std::size_t>(at) < list.size() &&
            list[static_cast<std::size_t>(at)] == c) {
            // Nulled rather than erased, since RunHook may be walking this list by index. An entry
            // in the Start queue is left alone; RunPendingStarts skips it if the component is
            // still disabled.
            list[static_cast<std::size_t>(at)] = nullptr;
            behavioursDirty_ = true;
        }
        c->hookIndex_[h] = -1;
    }
    c->OnDisable();
}

void World::OnHierarchyActiveChanged(GameObject* go, bool nowActive) {
    // Walk by index: hooks may add components to this object.
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (batchDepth_ > 0 && !c->awoken_) continue;  // the batch's end decides
        if (nowActive) {
            ActivateComponent(c);
        } else {
            // DisableComponent leaves routines running, so deactivating an object has to stop them
            // separately.
            routines_->StopAllOf(c);
            DisableComponent(c);
        }
    }
}

void World::RunPendingStarts() {
    if (pendingStart_.empty()) return;
    // The list of this pass is a kept member (no allocation once grown); a pass started from
    // inside a Start gets its own.
    std::vector<Ref<Component>> nested;
    // A nested pass must not touch startWork_, because the outer loop is still iterating over it.
    std::vector<Ref<Component>>& due = startsRunning_ ? nested : startWork_;
    const bool outer = !startsRunning_;
    startsRunning_ = true;
    due.clear();
    // After the swap, components enabled by a Start land in the emptied pendingStart_ and wait for
    // the next pass.
    due.swap(pendingStart_);
    for (Ref<Component>& r : due) {
        Component* c = r.get();
        if (!c) continue;
        // Cleared before the checks, so a component skipped as disabled can be queued again by
        // EnableComponent.
        c->pendingStart_ = false;
        if (c->started_ || c->destroyed_) continue;
        if (!c->enabledCalled_) continue;  // disabled before its Start: runs when enabled again
        c->started_ = true;
        c->Start();
    }
    due.clear();
    if (outer) startsRunning_ = false;
}

void World::BeginActivationBatch() {
    ++batchDepth_;
}

void World::EndActivationBatch() {
    if (batchDepth_ == 0) {
        LogError("EndActivationBatch without BeginActivationBatch");
        return;
    }
    // Only the end of the outermost batch activates anything.
    if (--batchDepth_ > 0) return;
    std::vector<Ref<Component>> queued;
    // Swapped out first, so an Awake that opens a batch of its own fills a fresh queue instead of
    // the one being walked. The depth is already 0, so components added by an Awake outside such a
    // batch activate at once.
    queued.swap(batchQueue_);
    for (Ref<Component>& r : queued) {
        Component* c = r.get();
        if (c && c->gameObject_->activeInHierarchy()) ActivateComponent(c);
    }
}

void World::CompactBehaviours() {
    if (!behavioursDirty_) return;
    for (int h = 0; h < kHookCount; ++h) {
        std::vector<Component*>& list = hookLists_[h];
        std::size_t w = 0;
        for (std::size_t r = 0; r < list.size(); ++r) {
            if (Component* c = list[r]) {
                // Entries slide down in order and their stored slots follow: [A, null, B] becomes
                // [A, B], and B's index goes from 2 to 1. A stale index would make
                // DisableComponent miss its entry.
                c->hookIndex_[h] = static_cast<int>(w);
                list[w++] = c;
            }
        }
        list.resize(w);
    }
    behavioursDirty_ = false;
}

// ---------------------------------------------------------------------------------------
// Scenes and objects

Scene* World::CreateScene(const std::string& name, int buildIndex) {
    // Scenes are held by pointer, so a Scene* stays valid when the vector grows. Names need not be
    // unique; FindScene returns the earliest match.
    scenes_.push_back(std::make_unique<Scene>(this, name, buildIndex));
    return scenes_.back().get();
}

void World::SetActiveScene(Scene* scene) {
    if (scene) activeScene_ = scene;
}

Scene* World::dontDestroyOnLoadScene() {
    // Made on first use. UnloadScene clears the pointer, so a later call creates a new one.
    if (!ddolScene_) ddolScene_ = CreateScene("DontDestroyOnLoad", -1);
    return ddolScene_;
}

Scene* World::FindScene(const std::string& name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

void World::UnloadScene(Scene* scene) {
    if (!scene) return;
    scene->isLoaded_ = false;
    // Roots first, newest first; each takes its children.
    while (!scene->objects_.empty()) {
        // Starting from the last object, the root of its hierarchy is destroyed with its whole
        // subtree. The loop tests the list again each time, so objects that an OnDestroy adds to
        // this scene go as well.
        GameObject* last = scene->objects_.back().get();
        DestroyGameObjectNow(last->transform()->root()->gameObject());
    }
    for (auto it = scenes_.begin(); it != scenes_.end(); ++it) {
        if (it->get() == scene) {
            // These pointers are cleared before the erase frees the scene.
            if (activeScene_ == scene) activeScene_ = nullptr;
            if (ddolScene_ == scene) ddolScene_ = nullptr;
            scenes_.erase(it);
            break;
        }
    }
    // The oldest remaining scene takes over, but not the one for surviving objects. If there is
    // none, activeScene_ stays null and CreateGameObject makes a scene when needed.
    if (!activeScene_) {
        for (const auto& s : scenes_) {
            if (s.get() != ddolScene_) {
                activeScene_ = s.get();
                break;
            }
        }
    }
}

GameObject* World::CreateGameObject(const std::string& name, Scene* scene) {
    if (!scene) scene = activeScene_ ? activeScene_ : CreateScene("Untitled", -1);
    if (!activeScene_) activeScene_ = scene;
    std::unique_ptr<GameObject> go(new GameObject(this, name));
    GameObject* raw = go.get();
    scene->Add(std::move(go));
    return raw;
}

GameObject* World::CreateGameObject(const std::string& name, Transform* parent) {
    GameObject* go = CreateGameObject(name, parent ? parent->gameObject()->scene() : nullptr);
    // Local values are kept, so the new object sits at the parent's origin with no rotation of its
    // own and a scale of 1.
    if (parent) go->transform()->SetParent(parent, false);
    return go;
}

void World::MoveToScene(GameObject* object, Scene* scene) {
    if (!object || !scene || object->scene_ == scene) return;
    // Ownership passes from one scene to the other while the object stays at the same address. A
    // child already in the target scene returns early, and its own children are not visited.
    std::unique_ptr<GameObject> owned = object->scene_->Remove(object);
    scene->Add(std::move(owned));
    for (Transform* child : object->transform()->children())
        MoveToScene(child->gameObject(), scene);
}

void World::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object->transform()->root()->gameObject();
    if (root != object) {
        LogWarning("DontDestroyOnLoad only works for root GameObjects: " + object->name());
        return;
    }
    MoveToScene(root, dontDestroyOnLoadScene());
}

GameObject* World::Find(const std::string& name) const {
    for (const auto& s : scenes_) {
        for (const auto& o : s->objects()) {
            // destroyed_ is set as soon as Destroy is called without a delay, so such an object is
            // no longer found even though it exists until the end of the frame.
            if (o->activeInHierarchy() && o->name() == name && !o->destroyed_) return o.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (const auto& s : scenes_) {
        for (const auto& o : s->objects()) {
            if (o->activeInHierarchy() && o->CompareTag(tag) && !o->destroyed_)
                out.push_back(o.get());
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------
// Instantiate

GameObject* World::CloneHierarchy(const GameObject* src, Transform* parent,
                                  std::vector<Component*>& created,
                                  std::unordered_map<uint64_t, Object*>& map) {
    // Copies one object, then recurses into its children, so created lists a parent's components
    // before those of its children. Nothing is activated here; Instantiate does that once
    // references are rewritten.
    Scene* scene = parent ? parent->gameObject()->scene() : activeScene_;
    GameObject* copy = CreateGameObject(src->name(), scene);
    copy->tag_ = src->tag_;
    copy->layer_ = src->layer_;
    copy->activeSelf_ = src->activeSelf_;
    Transform* t = copy->transform();
    const Transform* st = src->transform();
    t->localPosition_ = st->localPosition_;
    t->localRotation_ = st->localRotation_;
    t->localScale_ = st->localScale_;
    if (parent) {
        // A new transform: no cache has seen its parent yet, so the parent epoch stays.
        t->parent_ = parent;
        parent->children_.push_back(t);
    }
    t->MarkDirty();
    map[src->GetInstanceID()] = copy;
    map[st->GetInstanceID()] = t;
    for (const auto& c : src->components_) {
        // The transform is skipped because CreateGameObject already made one, whose local values
        // were copied above.
        if (c.get() == src->transform_ || c->destroyed_) continue;
        std::unique_ptr<Component> cc = c->CloneComponent();
        if (!cc) {
            LogError("Instantiate: component " + TypeNameOf(typeid(*c)) + " on '" + src->name() +
                     "' cannot be copied (missing LW_COMPONENT)");
            continue;
        }
        // Maps the original's id to the copy, which is how Instantiate redirects references. The
        // raw pointers stay valid when ownership moves into components_ below.
        map[c->GetInstanceID()] = cc.get();
        cc->gameObject_ = copy;
        cc->transform_ = copy->transform_;
        created.push_back(cc.get());
        copy->components_.push_back(std::move(cc));
        ++copy->componentsVersion_;
    }
    for (const Transform* child : st->children_) {
        CloneHierarchy(child->gameObject(), t, created, map);
    }
    return copy;
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent,
                               bool worldPositionStays) {
    if (!original) {
        LogError("Instantiate: the object to copy is null");
        return nullptr;
    }
    std::vector<Component*> created;
    std::unordered_map<uint64_t, Object*> map;
    detail::CloneFixups::refs.clear();
    detail::CloneFixups::active = true;
    // Built without a parent first; SetParent below then attaches the finished copy, so
    // worldPositionStays applies to the whole of it.
    GameObject* copy = CloneHierarchy(original, nullptr, created, map);
    detail::CloneFixups::active = false;
    for (detail::RefBase* r : detail::CloneFixups::refs) {
        // Rebuilds the key used in the map: generation 2 and index 5 give 2 * 4294967296 + 5 =
        // 8589934597. A reference to something outside the copied hierarchy is not found and keeps
        // its target.
        uint64_t id = (static_cast<uint64_t>(r->generation) << 32) | r->index;
        auto it = map.find(id);
        if (it != map.end()) {
            r->index = it->second->InstanceSlot();
            r->generation = it->second->InstanceGeneration();
        }
    }
    detail::CloneFixups::refs.clear();

    // The copy's active state follows its own flag and the new parent.
    copy->activeInHierarchy_ = false;
    // Clears the flag through the whole copy, so that RefreshActiveInHierarchy works it out again
    // from the root down.
    std::vector<GameObject*> stack{copy};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->activeInHierarchy_ = false;
        for (Transform* ch : g->transform_->children_) stack.push_back(ch->gameObject());
    }
    // Awake/OnEnable after the whole copy exists, in the order of the original.
    ++batchDepth_;
    // The raised depth makes OnHierarchyActiveChanged pass over components that are not awake yet,
    // so attaching the copy does not wake them early.
    if (parent) copy->transform()->SetParent(parent, worldPositionStays);
    Transform* p = copy->transform()->parent();
    copy->RefreshActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
    --batchDepth_;
    for (Component* c : created) {
        // Checked on each turn, because the Awake of an earlier component may destroy or
        // deactivate a later one. Inside an open batch they are queued instead.
        if (IsAlive(c) && c->gameObject_->activeInHierarchy()) {
            if (batchDepth_ > 0) {
                batchQueue_.push_back(Ref<Component>(c));
            } else {
                ActivateComponent(c);
            }
        }
    }
    return copy;
}

GameObject* World::Instantiate(const GameObject* original, const glm::vec3& position,
                               const glm::quat& rotation, Transform* parent) {
    if (!original) return Instantiate(original, parent);
    // Place before Awake runs, as a template copied into the world would be.
    ++batchDepth_;
    // The raised depth makes this call queue the new components, so the placement below comes
    // before their Awake. Position and rotation are then set in world space, while the scale stays
    // local to the parent.
    GameObject* copy = Instantiate(original, parent, false);
    if (copy) copy->transform()->SetPositionAndRotation(position, rotation);
    std::vector<Ref<Component>> queued;
    --batchDepth_;
    // If a caller's batch is still open, the components stay queued for its end.
    if (batchDepth_ == 0) {
        queued.swap(batchQueue_);
        for (Ref<Component>& r : queued) {
            Component* c = r.get();
            if (c && c->gameObject_->activeInHierarchy()) ActivateComponent(c);
        }
    }
    return copy;
}

// ---------------------------------------------------------------------------------------
// Destroy

void World::Destroy(Object* object, float delay) {
    if (!object || !IsAlive(object)) return;
    // A delayed target stays unmarked and works normally until its time comes. A delayed request
    // for a transform passes here and is refused by DestroyImmediate when due.
    if (delay <= 0.f) {
        if (auto* go = dynamic_cast<GameObject*>(object)) {
            go->destroyed_ = true;
        } else if (auto* c = dynamic_cast<Component*>(object)) {
            if (dynamic_cast<Transform*>(c)) {
                LogError("Destroying the transform component is not allowed; destroy the object");
                return;
            }
            c->destroyed_ = true;
        }
    }
    destroyQueue_.push_back(PendingDestroy{Ref<Object>(object), delay});
}

void World::DestroyImmediate(Object* object) {
    if (!object || !IsAlive(object)) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyGameObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            LogError("Destroying the transform component is not allowed; destroy the object");
            return;
        }
        DestroyComponentNow(c);
    }
}

void World::ProcessDestroys(float dt) {
    // Destroys may queue more destroys (OnDestroy); loop until the queue settles.
    // The working lists are kept members, so a frame with delayed destroys waiting allocates
    // nothing; destroys queued meanwhile go to destroyQueue_ and the next round.
    std::vector<PendingDestroy>& queue = destroyWork_;
    std::vector<PendingDestroy>& later = destroyLater_;
    // The limit on rounds keeps OnDestroy handlers that go on queueing destroys from holding up
    // the frame; what remains stays in destroyQueue_ for the next one.
    for (int round = 0; round < 16 && !destroyQueue_.empty(); ++round) {
        queue.clear();
        queue.swap(destroyQueue_);
        later.clear();
        for (PendingDestroy& p : queue) {
            if (p.delay > 0.f) {
                // Time is taken off only in the first round, so a delay shrinks once per frame. A
                // delay of 0.05 with frames of 0.02 goes to 0.03, 0.01, then below zero, and the
                // target dies in the third frame.
                p.delay -= round == 0 ? dt : 0.f;
                if (p.delay > 0.f) {
                    later.push_back(p);
                    continue;
                }
            }
            // A target queued twice, or already destroyed with its parent, is gone by now and is
            // skipped.
            if (Object* o = p.target.get()) DestroyImmediate(o);
        }
        for (PendingDestroy& p : later) destroyQueue_.push_back(p);
        // Equal sizes mean that only waiting destroys are left and this round queued nothing new.
        if (!later.empty() && later.size() == destroyQueue_.size()) break;
    }
    queue.clear();
    later.clear();
}

void World::DestroyComponentNow(Component* c) {
    c->destroyed_ = true;
    routines_->StopAllOf(c);
    DisableComponent(c);
    // OnDestroy follows OnDisable and is called only if Awake ran.
    if (c->awoken_) c->OnDestroy();
    GameObject* go = c->gameObject_;
    if (!IsAlive(go)) return;
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == c) {
            // Taken out of the list first, so the component is freed after the list and the
            // structure note are up to date.
            std::unique_ptr<Component> doomed = std::move(*it);
            list.erase(it);
            go->NoteStructureChange();
            return;  // freed here
        }
    }
}

void World::DestroyGameObjectNow(GameObject* go) {
    if (!IsAlive(go)) return;
    go->destroyed_ = true;
    // Children first, newest first, so each leaves its parent's list cleanly.
    while (!go->transform_->children_.empty()) {
        GameObject* child = go->transform_->children_.back()->gameObject();
        DestroyGameObjectNow(child);
        if (!go->transform_->children_.empty() &&
            go->transform_->children_.back()->gameObject() == child) {
            go->transform_->children_.pop_back();  // destroyed elsewhere; never loop
        }
    }
    // All components are stopped and disabled before the first OnDestroy, so each OnDestroy finds
    // its siblings disabled but still allocated.
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        c->destroyed_ = true;
        routines_->StopAllOf(c);
        DisableComponent(c);
    }
    for (std::size_t i = 0; i < go->components_.size(); ++i) {
        Component* c = go->components_[i].get();
        if (c->awoken_ && c != go->transform_) c->OnDestroy();
    }
    if (Transform* p = go->transform_->parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), go->transform_), sib.end());
        // Goes through SetParentField to raise the parent epoch, which tells caches of parents
        // that this link is gone.
        go->transform_->SetParentField(nullptr);
    }
    // The object leaves its scene before it is freed, so walks over the scene no longer meet it.
    std::unique_ptr<GameObject> owned = go->scene_->Remove(go);
    // Components go before the object; the transform last.
    while (owned->components_.size() > 1) owned->components_.pop_back();
    owned->components_.clear();
    owned.reset();
}

// ---------------------------------------------------------------------------------------
// Free functions on the current world

GameObject* CreateGameObject(const std::string& name, Transform* parent) {
    // The creating functions use the current world directly, so one must exist.
    return World::Current()->CreateGameObject(name, parent);
}
GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return World::Current()->Instantiate(original, parent, worldPositionStays);
}
GameObject* Instantiate(const GameObject* original, const glm::vec3& position,
                        const glm::quat& rotation, Transform* parent) {
    return World::Current()->Instantiate(original, position, rotation, parent);
}
void Destroy(Object* object, float delay) {
    // Without a current world there is nothing to destroy, and the call does nothing.
    if (World* w = World::Current()) w->Destroy(object, delay);
}
void DestroyImmediate(Object* object) {
    if (World* w = World::Current()) w->DestroyImmediate(object);
}
void DontDestroyOnLoad(GameObject* object) {
    if (World* w = World::Current()) w->DontDestroyOnLoad(object);
}

}  // namespace engine
