/*
 * Queues scene loads and unloads and carries them out from a LateFrame hook on the world. A
 * request enters pending_, moves to batch_ when a pass starts, and is run by DoLoad or DoUnload;
 * an unload then goes back to pending_ once more to report its end on a later frame. Immediate
 * loads skip the queue and call DoLoad directly. unloading_ lists scenes with an unload waiting,
 * which hides them from lookups while they still exist. Scene pointers in waiting requests must be
 * cleared when a scene is destroyed, so each UnloadScene call is followed by ForgetUnloadsOf.
 */
#include "engine/scene/SceneManager.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Memory.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"

namespace engine {

const char* ToString(LoadSceneMode mode) {
    return mode == LoadSceneMode::Single ? "Single" : "Additive";
}

// ---------------------------------------------------------------------------------------
// AsyncOperation

AsyncOperation AsyncOperation::Make() {
    AsyncOperation op;
    op.state_ = std::make_shared<State>();
    return op;
}

// An invalid operation or an empty callback is dropped silently. On a finished operation the
// callback runs inside this call, before it returns.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!state_ || !callback) return;
    if (state_->done) {
        callback(*this);
        return;
    }
    state_->callbacks.push_back(std::move(callback));
}

// A second call does nothing, so callbacks and the event fire once. The callbacks run before the
// completed event's listeners.
void AsyncOperation::Complete() {
    if (!state_ || state_->done) return;
    state_->done = true;
    state_->progress = 1.f;
    // Callbacks may add callbacks (they then run at once, since the operation is done).
    std::vector<std::function<void(AsyncOperation&)>> callbacks;
    // Swapping the list out keeps the loop valid whatever a callback does to the operation. It
    // also frees the callbacks afterwards, so one that captured a copy of this handle does not
    // keep the state alive in a cycle.
    callbacks.swap(state_->callbacks);
    for (auto& cb : callbacks) cb(*this);
    state_->completed.Invoke(*this);
}

// ---------------------------------------------------------------------------------------
// SceneLoader

SceneLoader::SceneLoader(World& world) : world_(world) {
    // The hook captures this, so the destructor has to remove it before the loader goes away.
    hookId_ = world_.AddPhaseHook(FramePhase::LateFrame, [this] { ProcessRequests(); });
}

SceneLoader::~SceneLoader() {
    world_.RemovePhaseHook(hookId_);
}

// Entries are only appended, so an index stays valid once given: the first scene gets 0, the
// second 1. The name check keeps names unique, which lets BuildIndexOf stop at its first match.
int SceneLoader::RegisterScene(const std::string& name, Builder builder) {
    if (name.empty()) {
        LogError("SceneManager.RegisterScene: a scene needs a name");
        return -1;
    }
    if (!builder) {
        LogError("SceneManager.RegisterScene: scene '" + name + "' has no builder");
        return -1;
    }
    if (BuildIndexOf(name) >= 0) {
        LogError("SceneManager.RegisterScene: scene '" + name + "' is already registered");
        return -1;
    }
    build_.push_back(Entry{name, std::move(builder)});
    return static_cast<int>(build_.size()) - 1;
}

int SceneLoader::BuildIndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < build_.size(); ++i) {
        if (build_[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

AsyncOperation SceneLoader::LoadScene(const std::string& name, LoadSceneMode mode,
                                      LoadTiming timing) {
    int index = BuildIndexOf(name);
    if (index < 0) {
        LogError("SceneManager.LoadScene: no scene named '" + name +
                 "' in the build order; nothing was loaded or unloaded");
        return {};
    }
    return RequestLoad(index, mode, timing);
}

AsyncOperation SceneLoader::LoadScene(int buildIndex, LoadSceneMode mode, LoadTiming timing) {
    // RequestLoad and DoLoad index build_ unchecked and rely on this test.
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        LogError("SceneManager.LoadScene: build index " + std::to_string(buildIndex) +
                 " is out of range (" + std::to_string(build_.size()) +
                 " scenes in the build order); nothing was loaded or unloaded");
        return {};
    }
    return RequestLoad(buildIndex, mode, timing);
}

AsyncOperation SceneLoader::RequestLoad(int buildIndex, LoadSceneMode mode, LoadTiming timing) {
    Request r;
    r.kind = Request::Kind::Load;
    r.buildIndex = buildIndex;
    r.mode = mode;
    r.name = build_[static_cast<std::size_t>(buildIndex)].name;
    r.op = AsyncOperation::Make();
    // Copied before r is run or moved away. Both handles share one state, so after an Immediate
    // load the returned operation already reads as done.
    AsyncOperation op = r.op;
    if (timing == LoadTiming::Immediate) {
        DoLoad(r);
    } else {
        pending_.push_back(std::move(r));
    }
    return op;
}

// GetSceneByName skips scenes in unloading_, so with two loaded scenes of one name, a second
// request takes the older one and a third is refused.
AsyncOperation SceneLoader::UnloadSceneAsync(const std::string& name) {
    Scene* scene = GetSceneByName(name);
    if (!scene) {
        LogError("SceneManager.UnloadSceneAsync: no loaded scene named '" + name + "'");
        return {};
    }
    if (scene == world_.dontDestroyOnLoadScene()) {
        LogError("SceneManager.UnloadSceneAsync: the DontDestroyOnLoad scene cannot be unloaded");
        return {};
    }
    Request r;
    r.kind = Request::Kind::Unload;
    r.scene = scene;
    // Name and index are copied now because the scene no longer exists when sceneUnloaded is
    // raised with them.
    r.name = scene->name();
    r.buildIndex = scene->buildIndex();
    r.op = AsyncOperation::Make();
    AsyncOperation op = r.op;
    unloading_.push_back(scene);
    pending_.push_back(std::move(r));
    return op;
}

void SceneLoader::ProcessRequests() {
    // A builder or listener that calls back in here returns at once. That keeps batch_ unchanged
    // in size during the loop, so the reference r stays valid.
    if (processing_) return;
    processing_ = true;
    // Requests made while these run (a builder asking for another load) wait for the next
    // frame, so a chain of loads cannot spin inside one frame.
    batch_.clear();
    // The running requests stay in a member, not a local, so that ForgetUnloadsOf can reach those
    // not yet run.
    batch_.swap(pending_);
    const int64_t frame = Time::frameCount();
    std::vector<Request> later;
    for (std::size_t i = 0; i < batch_.size(); ++i) {
        Request& r = batch_[i];
        switch (r.kind) {
            case Request::Kind::Load:
                DoLoad(r);
                break;
            case Request::Kind::Unload:
                DoUnload(r);
                // The same request is queued again for its second step. Destroyed on frame 10, it
                // gets readyFrame 11 and completes in the pass of frame 11.
                r.kind = Request::Kind::FinishUnload;
                r.readyFrame = frame + 1;
                later.push_back(std::move(r));
                break;
            case Request::Kind::FinishUnload:
                // Covers a second pass within the same frame: 10 < 11, so the request keeps
                // waiting.
                if (frame < r.readyFrame) {
                    later.push_back(std::move(r));
                } else {
                    sceneUnloaded.Invoke(r.name, r.buildIndex);
                    r.op.Complete();
                }
                break;
        }
    }
    // Keep the order: what waited comes before what was asked during this pass.
    later.insert(later.end(), std::make_move_iterator(pending_.begin()),
                 std::make_move_iterator(pending_.end()));
    pending_ = std::move(later);
    batch_.clear();
    processing_ = false;
}

// Runs one load from start to finish: for Single it first destroys the other scenes, then it
// builds the new one, raises sceneLoaded and completes the operation last. Listeners of
// sceneLoaded therefore run before the operation's callbacks.
void SceneLoader::DoLoad(Request& r) {
    const Entry& entry = build_[static_cast<std::size_t>(r.buildIndex)];
    Builder builder = entry.builder;  // the builder may register scenes (build_ may grow)
    const std::string name = entry.name;

    if (r.mode == LoadSceneMode::Single) {
        Scene* survivors = world_.dontDestroyOnLoadScene();
        // Collected first, so that world_.scenes() is not being walked while UnloadScene runs.
        std::vector<Scene*> doomed;
        for (const auto& s : world_.scenes()) {
            if (s.get() != survivors) doomed.push_back(s.get());
        }
        for (Scene* s : doomed) {
            // An unload still waiting for this scene now has nothing left to do but finish.
            std::string doomedName = s->name();
            int doomedIndex = s->buildIndex();
            // Dropped before the scene is destroyed; a stale address left here could hide a later
            // scene allocated at the same place.
            unloading_.erase(std::remove(unloading_.begin(), unloading_.end(), s),
                             unloading_.end());
            world_.UnloadScene(s);
            ForgetUnloadsOf(s);
            sceneUnloaded.Invoke(doomedName, doomedIndex);
        }
        if (!doomed.empty()) ReleaseFreeMemory();
    }

    // Read after the Single unloads, so it cannot point to a scene they destroyed.
    Scene* previousActive = world_.activeScene();
    Scene* scene = world_.CreateScene(name, r.buildIndex);
    world_.SetActiveScene(scene);
    world_.BeginActivationBatch();
    builder(*scene);
    world_.EndActivationBatch();
    // An additive load hands the active role back once the builder is done. IsLoaded is asked
    // again because the builder may have unloaded that scene. With no previous active scene, the
    // new one stays active.
    if (r.mode == LoadSceneMode::Additive && previousActive && IsLoaded(previousActive)) {
        world_.SetActiveScene(previousActive);
    }
    sceneLoaded.Invoke(scene, r.mode);
    r.op.Complete();
}

// Destroys the scene if it is still there. On the early return the caller still queues the
// finishing step, so the operation completes either way.
void SceneLoader::DoUnload(Request& r) {
    Scene* scene = r.scene;
    unloading_.erase(std::remove(unloading_.begin(), unloading_.end(), scene), unloading_.end());
    if (!scene || !IsLoaded(scene)) return;  // already gone with a Single load
    world_.UnloadScene(scene);
    ForgetUnloadsOf(scene);
    ReleaseFreeMemory();
}

// Compares addresses only and does not read the scene, which is already destroyed. Both lists
// matter: batch_ holds unloads later in this pass, pending_ those queued since. FinishUnload
// requests are left alone, as they work from the copied name and index.
void SceneLoader::ForgetUnloadsOf(const Scene* scene) {
    // The pointer is dangling from here on; waiting unloads of it only have to finish.
    for (auto* list : {&batch_, &pending_}) {
        for (Request& p : *list) {
            if (p.kind == Request::Kind::Unload && p.scene == scene) p.scene = nullptr;
        }
    }
}

// Looks the address up in the world's own list and reads only the scene found there, so a pointer
// to a destroyed scene can be passed.
bool SceneLoader::IsLoaded(const Scene* scene) const {
    if (!scene) return false;
    for (const auto& s : world_.scenes()) {
        if (s.get() == scene) return s->isLoaded();
    }
    return false;
}

bool SceneLoader::IsUnloading(const Scene* scene) const {
    return std::find(unloading_.begin(), unloading_.end(), scene) != unloading_.end();
}

Scene* SceneLoader::GetActiveScene() const {
    return world_.activeScene();
}

bool SceneLoader::SetActiveScene(Scene* scene) {
    if (!scene || !IsLoaded(scene)) {
        LogError("SceneManager.SetActiveScene: the scene is not loaded");
        return false;
    }
    world_.SetActiveScene(scene);
    return true;
}

Scene* SceneLoader::GetSceneByName(const std::string& name) const {
    const auto& scenes = world_.scenes();
    // Walks from the back, so of several matches the last in the world's list wins.
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
        if ((*it)->name() == name && (*it)->isLoaded() && !IsUnloading(it->get())) {
            return it->get();
        }
    }
    return nullptr;
}

Scene* SceneLoader::GetSceneByBuildIndex(int buildIndex) const {
    // A scene that carries a negative build index cannot be found through this call.
    if (buildIndex < 0) return nullptr;
    const auto& scenes = world_.scenes();
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
        if ((*it)->buildIndex() == buildIndex && (*it)->isLoaded() && !IsUnloading(it->get())) {
            return it->get();
        }
    }
    return nullptr;
}

// Unlike the lookups, this still counts a scene whose unload is waiting, until the end of the
// frame destroys it. The survivors' scene is left out by its name.
int SceneLoader::sceneCount() const {
    int n = 0;
    for (const auto& s : world_.scenes()) {
        if (s->isLoaded() && s->name() != "DontDestroyOnLoad") ++n;
    }
    return n;
}

// ---------------------------------------------------------------------------------------
// SceneManager

SceneLoader& SceneManager::Instance() {
    World* world = World::Current();
    if (!world) {
        // Game code always runs inside a world; reaching this is a start-up bug.
        LogError("SceneManager used with no world");
        // The function returns a reference, so there is no null to hand back to the caller.
        std::abort();
    }
    return world->Service<SceneLoader>();
}

}  // namespace engine
