/*
 * Checks how scenes are registered, loaded and unloaded through SceneLoader, a service of the
 * World, and through the static SceneManager calls. Each test starts with four registered
 * builders, and each builder makes one object with a Probe. Probes write their Awake and OnDestroy
 * to a global log, whose order shows when old scenes go and new ones wake. Immediate loads are
 * finished when the call returns, while deferred loads and unloads need the test to step frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

std::vector<std::string> g_log;

// Notes its Awake with the value its builder set, and asks for a load from inside Update.
class Probe : public Component {
    // The label starts as "unset", so an Awake that ran before the builder had set it would show
    // in the log.
    LW_COMPONENT(Probe)
    std::string label = "unset";
    std::string loadOnUpdate;
    void Awake() override { g_log.push_back("Awake " + label); }
    void OnDestroy() override { g_log.push_back("Destroy " + label); }
    void Update() override {
        if (loadOnUpdate.empty()) return;
        // This only asks for the load. The probe's own scene is replaced at the end of the frame,
        // so the lines below still run on a live object, and clearing the name keeps a later
        // Update from asking again.
        op = SceneManager::LoadScene(loadOnUpdate, LoadSceneMode::Single);
        g_log.push_back("asked");
        loadOnUpdate.clear();
    }
    AsyncOperation op;
};

// Makes a builder that fills one scene. The strings are captured by value because the loader runs
// the builder later, when the arguments of this call are gone.
SceneLoader::Builder Holding(const std::string& label, const std::string& loadOnUpdate = {}) {
    return [label, loadOnUpdate](Scene& scene) {
        // The scene is named explicitly because in an additive load a different scene is the
        // active one.
        GameObject* go = scene.world()->CreateGameObject(label, &scene);
        auto* p = go->AddComponent<Probe>();
        p->label = label;
        p->loadOnUpdate = loadOnUpdate;
    };
}

class Scenes : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        // Indices are given out in order of registration, and the tests below load by these
        // numbers, so the order of these lines matters.
        EXPECT_EQ(scenes.RegisterScene("Logo", Holding("logo")), 0);
        EXPECT_EQ(scenes.RegisterScene("Bootstrap", Holding("boot")), 1);
        EXPECT_EQ(scenes.RegisterScene("GameScene", Holding("game")), 2);
        EXPECT_EQ(scenes.RegisterScene("Pool", Holding("pool")), 3);
    }
    // Lists the scene of surviving objects too, which sceneCount() leaves out: after one single
    // load this gives two names while the count is 1.
    std::vector<std::string> LoadedNames() const {
        std::vector<std::string> out;
        for (const auto& s : world.scenes()) out.push_back(s->name());
        return out;
    }
    // The loader reference is taken from the world, and members are initialised in the order they
    // are declared, so the world must stay first.
    World world;
    SceneLoader& scenes = world.Service<SceneLoader>();
};

}  // namespace

TEST_F(Scenes, RegistrationRefusesBadEntries) {
    LogCapture log;
    EXPECT_EQ(scenes.RegisterScene("GameScene", Holding("again")), -1);
    EXPECT_EQ(scenes.RegisterScene("", Holding("x")), -1);
    EXPECT_EQ(scenes.RegisterScene("Empty", nullptr), -1);
    EXPECT_EQ(log.Count(LogLevel::Error), 3);
    // The count is still four, so the refused entries used up no index.
    EXPECT_EQ(scenes.sceneCountInBuildSettings(), 4);
}

TEST_F(Scenes, SingleLoadReplacesEverythingButSurvivors) {
    GameObject* keeper = world.CreateGameObject("Keeper");
    world.DontDestroyOnLoad(keeper);
    Ref<GameObject> keeperRef(keeper);

    scenes.LoadScene(0, LoadSceneMode::Single, LoadTiming::Immediate);
    scenes.LoadScene("Bootstrap", LoadSceneMode::Single, LoadTiming::Immediate);

    EXPECT_EQ(g_log, (std::vector<std::string>{"Awake logo", "Destroy logo", "Awake boot"}));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"DontDestroyOnLoad", "Bootstrap"}));
    EXPECT_TRUE(keeperRef);
    ASSERT_NE(scenes.GetActiveScene(), nullptr);
    EXPECT_EQ(scenes.GetActiveScene()->name(), "Bootstrap");
    EXPECT_EQ(scenes.GetActiveScene()->buildIndex(), 1);
    EXPECT_EQ(scenes.sceneCount(), 1);
}

TEST_F(Scenes, AdditiveLoadKeepsOthersAndTheActiveScene) {
    scenes.LoadScene("Bootstrap", LoadSceneMode::Single, LoadTiming::Immediate);
    Scene* boot = scenes.GetActiveScene();
    scenes.LoadScene("Pool", LoadSceneMode::Additive, LoadTiming::Immediate);
    scenes.LoadScene("GameScene", LoadSceneMode::Additive, LoadTiming::Immediate);

    EXPECT_EQ(scenes.GetActiveScene(), boot);
    // Bootstrap, Pool and GameScene are loaded side by side; additive loads add to the count
    // without taking over as active scene.
    EXPECT_EQ(scenes.sceneCount(), 3);
    Scene* game = scenes.GetSceneByName("GameScene");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game, scenes.GetSceneByBuildIndex(2));
    // The builder's objects went into their own scene, not the active one.
    ASSERT_EQ(game->GetRootGameObjects().size(), 1u);
    EXPECT_EQ(game->GetRootGameObjects()[0]->name(), "game");
    EXPECT_TRUE(scenes.SetActiveScene(game));
    EXPECT_EQ(scenes.GetActiveScene(), game);
}

TEST_F(Scenes, BuilderFieldsAreSetBeforeAwake) {
    // The builder sets `label` after AddComponent; Awake must see it.
    scenes.LoadScene("GameScene", LoadSceneMode::Single, LoadTiming::Immediate);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Awake game"}));
}

TEST_F(Scenes, BadNameOrIndexIsRefusedAndUnloadsNothing) {
    scenes.LoadScene("Bootstrap", LoadSceneMode::Single, LoadTiming::Immediate);
    auto before = LoadedNames();
    LogCapture log;
    struct Case {
        const char* what;
        AsyncOperation op;
    };
    // The requests run while this array is being filled, so the log capture above must already
    // exist. Valid indices are 0 to 3, which makes 4 the first one past the end.
    Case cases[] = {
        {"unknown name", scenes.LoadScene("NoSuchScene")},
        {"index past the end", scenes.LoadScene(4)},
        {"negative index", scenes.LoadScene(-1, LoadSceneMode::Single, LoadTiming::Immediate)},
        {"unload unknown", scenes.UnloadSceneAsync("NoSuchScene")},
    };
    // Gives a wrongly queued request the frames it would need to be carried out, so that the final
    // comparison of scene names would catch it.
    world.StepFrames(3);
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.op);
        // A refused operation never counts as done, so code that waits for isDone() must first
        // test the operation itself or it would wait forever.
        EXPECT_FALSE(c.op.isDone());
    }
    EXPECT_TRUE(log.Contains("no scene named 'NoSuchScene'"));
    EXPECT_TRUE(log.Contains("build index 4 is out of range"));
    EXPECT_EQ(log.Count(LogLevel::Error), 4);
    EXPECT_EQ(LoadedNames(), before);
}

TEST_F(Scenes, LoadAskedInsideUpdateHappensAtTheEndOfThatFrame) {
    // The fifth scene, hence index 4. Its probe asks for GameScene in its first Update.
    ASSERT_EQ(scenes.RegisterScene("Menu", Holding("menu", "GameScene")), 4);
    scenes.LoadScene("Menu", LoadSceneMode::Single, LoadTiming::Immediate);
    g_log.clear();
    std::vector<std::string> loadedEvents;
    Subscription sub = scenes.sceneLoaded.Subscribe(
        [&](Scene* s, LoadSceneMode mode) { loadedEvents.push_back(s->name() + ToString(mode)); });

    world.StepFrames(1);  // Start, then Update asks for the load; it is carried out at frame end
    EXPECT_EQ(g_log, (std::vector<std::string>{"asked", "Destroy menu", "Awake game"}));
    EXPECT_EQ(loadedEvents, (std::vector<std::string>{"GameSceneSingle"}));
    EXPECT_EQ(scenes.GetActiveScene()->name(), "GameScene");
    EXPECT_EQ(scenes.GetSceneByName("Menu"), nullptr);
    Probe* game = world.FindObjectOfType<Probe>();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->label, "game");
}

TEST_F(Scenes, DeferredLoadReportsProgressAndCompletesOnce) {
    AsyncOperation op = scenes.LoadScene("GameScene", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    int calls = 0;
    op.OnCompleted([&](AsyncOperation& o) {
        ++calls;
        EXPECT_TRUE(o.isDone());
    });
    // With no timing given the load is deferred: until a frame is stepped, progress stays at 0 and
    // the scene can't be found by name.
    EXPECT_FALSE(op.isDone());
    EXPECT_EQ(op.progress(), 0.f);
    EXPECT_EQ(scenes.GetSceneByName("GameScene"), nullptr);
    world.StepFrames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(op.progress(), 1.f);
    EXPECT_NE(scenes.GetSceneByName("GameScene"), nullptr);
    // The callback has already run once; further frames must not run it again.
    world.StepFrames(2);
    EXPECT_EQ(calls, 1);
    op.OnCompleted([&](AsyncOperation&) { ++calls; });  // already done: runs now
    EXPECT_EQ(calls, 2);
}

TEST_F(Scenes, UnloadAsyncCompletesOnALaterFrame) {
    scenes.LoadScene("Bootstrap", LoadSceneMode::Single, LoadTiming::Immediate);
    scenes.LoadScene("GameScene", LoadSceneMode::Additive, LoadTiming::Immediate);
    std::vector<std::string> unloaded;
    Subscription sub = scenes.sceneUnloaded.Subscribe([&](const std::string& name, int index) {
        unloaded.push_back(name + std::to_string(index));
    });
    g_log.clear();

    AsyncOperation op = scenes.UnloadSceneAsync("GameScene");
    ASSERT_TRUE(op);
    // Being unloaded, it no longer counts as loaded, and a second request is refused.
    EXPECT_EQ(scenes.GetSceneByName("GameScene"), nullptr);
    {
        LogCapture log;
        EXPECT_FALSE(scenes.UnloadSceneAsync("GameScene"));
    }
    // The unload is spread over two frames. In the first the objects are destroyed; in the second
    // the operation becomes done and sceneUnloaded reports the name and build index, here
    // "GameScene" and 2.
    world.StepFrames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Destroy game"}));
    EXPECT_FALSE(op.isDone());
    EXPECT_TRUE(unloaded.empty());
    world.StepFrames(1);
    EXPECT_TRUE(op.isDone());
    EXPECT_EQ(unloaded, (std::vector<std::string>{"GameScene2"}));
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"DontDestroyOnLoad", "Bootstrap"}));
}

TEST_F(Scenes, ReplacingTheGameSceneByUnloadThenAdditiveLoad) {
    // The game's reload: unload the old game scene and load a fresh one beside the rest, both
    // asked in one frame. The old scene's objects go before the new ones wake.
    scenes.LoadScene("Bootstrap", LoadSceneMode::Single, LoadTiming::Immediate);
    scenes.LoadScene("GameScene", LoadSceneMode::Additive, LoadTiming::Immediate);
    g_log.clear();
    AsyncOperation unload = scenes.UnloadSceneAsync("GameScene");
    AsyncOperation load = scenes.LoadScene("GameScene", LoadSceneMode::Additive);
    world.StepFrames(1);
    EXPECT_EQ(g_log, (std::vector<std::string>{"Destroy game", "Awake game"}));
    EXPECT_TRUE(load.isDone());
    // The scene being unloaded can't be found by name any more, so this is the new one, and its
    // single object shows that nothing of the old one was carried over.
    Scene* fresh = scenes.GetSceneByName("GameScene");
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->objectCount(), 1u);
    EXPECT_EQ(scenes.GetActiveScene()->name(), "Bootstrap");
    // The load was done after one frame, but the unload asked before it is reported done only
    // after this second one.
    world.StepFrames(1);
    EXPECT_TRUE(unload.isDone());
}

TEST_F(Scenes, SingleLoadFinishesAWaitingUnloadOfASceneItReplaced) {
    scenes.LoadScene("GameScene", LoadSceneMode::Single, LoadTiming::Immediate);
    AsyncOperation load = scenes.LoadScene("Bootstrap", LoadSceneMode::Single);
    // The single load was asked first and removes GameScene itself. The waiting unload must still
    // complete, or a caller waiting for it would never go on.
    AsyncOperation unload = scenes.UnloadSceneAsync("GameScene");
    world.StepFrames(2);
    EXPECT_TRUE(load.isDone());
    EXPECT_TRUE(unload.isDone());
    EXPECT_EQ(LoadedNames(), (std::vector<std::string>{"DontDestroyOnLoad", "Bootstrap"}));
}

TEST_F(Scenes, FacadeActsOnTheCurrentWorld) {
    // The static calls take no world, so finding the four scenes registered by the fixture shows
    // that they reach this test's world.
    EXPECT_EQ(SceneManager::sceneCountInBuildSettings(), 4);
    SceneManager::LoadScene(2, LoadSceneMode::Single, LoadTiming::Immediate);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "GameScene");
    LogCapture log;
    // A null scene is refused with false and one logged error.
    EXPECT_FALSE(SceneManager::SetActiveScene(nullptr));
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}
