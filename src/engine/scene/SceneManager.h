// Scene loading: the build order of scenes (each a builder function), loading by build index
// or name, alone or beside the loaded ones, and unloading in the background.
//
// `SceneLoader` is the world's service that does the work; `SceneManager` is the static face
// the game calls (`SceneManager::LoadScene("GameScene", LoadSceneMode::Additive)`), acting on
// the current world.
//
// When loads happen: by default a load or unload asked for during a frame is carried out at the
// end of that frame (the LateFrame phase, after every LateUpdate), because the game asks for
// loads from inside Update, routines and callbacks, and a Single load destroys the caller.
// Requests run in the order they were made. `LoadTiming::Immediate` loads at once; use it only
// where nothing of the scenes being unloaded is on the call stack (start-up, tests).
//
// A scene is built inside an activation batch with the new scene active, so a builder sets the
// fields of its components before their Awake runs, and objects it creates without naming a
// scene land in the new scene. Start runs on the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

class Scene;
class World;

enum class LoadSceneMode { Single, Additive };
enum class LoadTiming { Deferred, Immediate };

const char* ToString(LoadSceneMode mode);

// The progress of one load or unload. A cheap handle; copies share the operation.
// A default-made (or refused) operation is invalid: it reads false, is never done, and never
// calls its callbacks.
class AsyncOperation {
public:
    AsyncOperation() = default;

    explicit operator bool() const { return state_ != nullptr; }
    bool isDone() const { return state_ && state_->done; }
    // 0 until the work is carried out, 1 when it is done.
    float progress() const { return state_ ? state_->progress : 0.f; }
    // Called once when the operation completes; at once if it already has.
    void OnCompleted(std::function<void(AsyncOperation&)> callback);
    // The same moment as an event (for listeners that keep a Subscription).
    Event<AsyncOperation&>* completed() { return state_ ? &state_->completed : nullptr; }

private:
    friend class SceneLoader;
    struct State {
        bool done = false;
        float progress = 0.f;
        Event<AsyncOperation&> completed;
        std::vector<std::function<void(AsyncOperation&)>> callbacks;
    };
    static AsyncOperation Make();
    void Complete();

    std::shared_ptr<State> state_;
};

// The world's scene service. Reach it with world.Service<SceneLoader>().
class SceneLoader {
public:
    using Builder = std::function<void(Scene&)>;

    explicit SceneLoader(World& world);
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    // Appends a scene to the build order and returns its build index, or -1 (logged) for an
    // empty name, a name already registered, or an empty builder.
    int RegisterScene(const std::string& name, Builder builder);
    int sceneCountInBuildSettings() const { return static_cast<int>(build_.size()); }
    // Build index of a registered name, or -1.
    int BuildIndexOf(const std::string& name) const;

    // An unknown name or index logs an error, changes nothing and gives an invalid operation.
    AsyncOperation LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single,
                             LoadTiming timing = LoadTiming::Deferred);
    AsyncOperation LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single,
                             LoadTiming timing = LoadTiming::Deferred);
    // Destroys the loaded scene of that name (the newest, if several) at the end of the frame;
    // the operation completes, and sceneUnloaded is raised, one frame later. Asking for the
    // survivors' scene, an unknown scene, or one already being unloaded logs an error and gives
    // an invalid operation. Unloading the active scene makes another loaded scene active.
    AsyncOperation UnloadSceneAsync(const std::string& name);

    Scene* GetActiveScene() const;
    // False (logged) for a null scene or one that is not loaded.
    bool SetActiveScene(Scene* scene);
    // The newest loaded scene of that name, or null. Scenes being unloaded are not counted.
    Scene* GetSceneByName(const std::string& name) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    // Loaded scenes, the survivors' scene not counted.
    int sceneCount() const;

    // Raised after a scene is built and its components awoken.
    Event<Scene*, LoadSceneMode> sceneLoaded;
    // Raised with the name and build index of a scene whose objects are gone: at once for the
    // scenes a Single load replaces, one frame after the destruction for UnloadSceneAsync.
    Event<const std::string&, int> sceneUnloaded;

    // Carries out the waiting requests now (the LateFrame hook calls it).
    void ProcessRequests();

private:
    struct Entry {
        std::string name;
        Builder builder;
    };
    struct Request {
        enum class Kind { Load, Unload, FinishUnload } kind;
        int buildIndex = -1;
        LoadSceneMode mode = LoadSceneMode::Single;
        Scene* scene = nullptr;  // unload: the scene (still loaded when the request was made)
        std::string name;
        AsyncOperation op;
        int64_t readyFrame = 0;  // FinishUnload: not before this frame
    };

    AsyncOperation RequestLoad(int buildIndex, LoadSceneMode mode, LoadTiming timing);
    void DoLoad(Request& r);
    void DoUnload(Request& r);
    bool IsLoaded(const Scene* scene) const;
    bool IsUnloading(const Scene* scene) const;
    void ForgetUnloadsOf(const Scene* scene);

    World& world_;
    std::vector<Entry> build_;
    std::vector<Request> pending_;
    std::vector<Request> batch_;  // the requests being carried out
    std::vector<const Scene*> unloading_;
    int hookId_ = 0;
    bool processing_ = false;
};

// The game's face of the scene service: every call acts on the current world.
class SceneManager {
public:
    static SceneLoader& Instance();

    static int RegisterScene(const std::string& name, SceneLoader::Builder builder) {
        return Instance().RegisterScene(name, std::move(builder));
    }
    static AsyncOperation LoadScene(const std::string& name,
                                    LoadSceneMode mode = LoadSceneMode::Single,
                                    LoadTiming timing = LoadTiming::Deferred) {
        return Instance().LoadScene(name, mode, timing);
    }
    static AsyncOperation LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single,
                                    LoadTiming timing = LoadTiming::Deferred) {
        return Instance().LoadScene(buildIndex, mode, timing);
    }
    static AsyncOperation UnloadSceneAsync(const std::string& name) {
        return Instance().UnloadSceneAsync(name);
    }
    static Scene* GetActiveScene() { return Instance().GetActiveScene(); }
    static bool SetActiveScene(Scene* scene) { return Instance().SetActiveScene(scene); }
    static Scene* GetSceneByName(const std::string& name) {
        return Instance().GetSceneByName(name);
    }
    static Scene* GetSceneByBuildIndex(int index) { return Instance().GetSceneByBuildIndex(index); }
    static int sceneCount() { return Instance().sceneCount(); }
    static int sceneCountInBuildSettings() { return Instance().sceneCountInBuildSettings(); }
    static Event<Scene*, LoadSceneMode>& sceneLoaded() { return Instance().sceneLoaded; }
    static Event<const std::string&, int>& sceneUnloaded() { return Instance().sceneUnloaded; }
};

}  // namespace engine
