/*
 * Runs the singleton base and the object pool inside small worlds built by each test. The
 * singleton tests follow one lookup through its routes: an instance registered by Awake, a search
 * when none is registered, and a logged error when the search fails. The pool tests share a
 * fixture that hangs inactive templates under a pool object; the static ObjectPooler calls then
 * reach that pool, copy a template or reuse an idle instance, and Deactivate hands instances back.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "toolkit/pool/ObjectPooler.h"
#include "toolkit/singleton/MonoSingleton.h"

using namespace engine;

namespace {

// Passing its own type to the base gives this class an Instance() typed as TestManager.
class TestManager : public MonoSingleton<TestManager> {
    LW_COMPONENT(TestManager)
    int value = 0;
};

}  // namespace

// A failed lookup is not remembered, so two calls must leave two errors.
TEST(MonoSingleton, MissingInstanceLogsEveryCall) {
    World world;
    LogCapture log;
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_EQ(TestManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "Cannot find the instance of "), 2);
    EXPECT_TRUE(log.Contains("Cannot find the instance of (anonymous namespace)::TestManager"));
}

// The first instance to wake keeps the registration, and the later one is reported but left alone.
// A frame is run before the last check so that a destruction put off until then would show.
TEST(MonoSingleton, DuplicateLivesOnUnregistered) {
    World world;
    LogCapture log;
    auto* first = world.CreateGameObject("A")->AddComponent<TestManager>();
    auto* second = world.CreateGameObject("B")->AddComponent<TestManager>();
    EXPECT_EQ(log.Count(LogLevel::Error, "Duplicate instance of "), 1);
    EXPECT_EQ(TestManager::Instance(), first);
    world.Frame(1.f / 60);
    EXPECT_TRUE(Ref<TestManager>(second));  // not destroyed
}

TEST(MonoSingleton, DestroyedInstanceIsReplacedBySearchOrNewAwake) {
    World world;
    Scene* level = world.CreateScene("Level");
    // New objects go into the active scene, so unloading Level takes the first manager with it.
    // The pointer to it must not be used after that.
    world.SetActiveScene(level);
    auto* first = world.CreateGameObject("A")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), first);
    // A second one sits inactive; after the first goes, the search finds nothing active...
    world.UnloadScene(level);
    Scene* next = world.CreateScene("Next");
    world.SetActiveScene(next);
    // Capture starts after the unload, so the zero below speaks only for the new manager's Awake.
    LogCapture log;
    // ...until a new one's Awake registers it: the old one counts as absent, so no duplicate.
    auto* again = world.CreateGameObject("C")->AddComponent<TestManager>();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_EQ(TestManager::Instance(), again);
}

TEST(MonoSingleton, InstanceFoundBySearchWhenNotRegistered) {
    World world;
    // Inside the batch the lookup can succeed only by searching the world. Once the batch ends and
    // Awake registers the component, the answer must stay the same.
    world.BeginActivationBatch();  // Awake has not run yet: nothing registered
    auto* m = world.CreateGameObject("A")->AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), m);
    world.EndActivationBatch();
    EXPECT_EQ(TestManager::Instance(), m);
}

// --- pool ---------------------------------------------------------------------------------

namespace {

// Counts its Init and CleanUp calls, so tests can tell a fresh instance (1 and 0) from one that
// was returned and taken again (2 and 1).
class Bullet : public PoolableObject {
    LW_COMPONENT(Bullet)
    int inits = 0, cleans = 0;
    void Init() override { ++inits; }
    void CleanUp() override { ++cleans; }
};

// Two templates use this type, so a take by type alone would not say which one is meant; the key
// does.
class Box : public PoolableObject {
    LW_COMPONENT(Box)
};

// Owns the world and holds plain pointers into it, valid as long as that world lives. googletest
// builds a new fixture for each test, so no pooled instance carries over.
struct PoolFixture : ::testing::Test {
    World world;
    ObjectPooler* pool = nullptr;
    GameObject* poolGo = nullptr;

    void SetUp() override {
        // Activation is held back until the template list is filled, so the pooler does not wake
        // with an empty one.
        world.BeginActivationBatch();
        poolGo = world.CreateGameObject("Pool");
        pool = poolGo->AddComponent<ObjectPooler>();
        // The tag argument is a null pointer used only for its type: T is deduced from it and it
        // is never dereferenced. The object name given here is what later serves as the key.
        auto addTemplate = [&](const char* name, auto* tag) {
            using T = std::remove_pointer_t<decltype(tag)>;
            GameObject* t = world.CreateGameObject(name, poolGo->transform());
            // Switched off before the component is added, so the template itself does not become a
            // live object in the world.
            t->SetActive(false);
            pool->ItemsToPool.push_back(Ref<PoolableObject>(t->AddComponent<T>()));
        };
        addTemplate("Bullet", static_cast<Bullet*>(nullptr));
        addTemplate("ArrowBox", static_cast<Box*>(nullptr));
        addTemplate("BulletBox", static_cast<Box*>(nullptr));
        world.EndActivationBatch();
    }
};

}  // namespace

TEST_F(PoolFixture, FirstTakeCreatesAndInitialises) {
    Bullet* b = ObjectPooler::GetPooledObject<Bullet>();
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->IsActive());
    EXPECT_TRUE(b->gameObject()->activeInHierarchy());
    EXPECT_EQ(b->inits, 1);
    // Three templates exist but the count is 1: templates are not counted, while an instance in
    // use is.
    EXPECT_EQ(pool->PooledCount(), 1u);
}

TEST_F(PoolFixture, GivenBackInstanceIsReusedOldestFirst) {
    Bullet* a = ObjectPooler::GetPooledObject<Bullet>();
    Bullet* b = ObjectPooler::GetPooledObject<Bullet>();
    EXPECT_NE(a, b);
    // Given back in reverse order on purpose. If the pool reused by order of return, the next take
    // would yield b and not a.
    b->Deactivate();
    a->Deactivate();
    EXPECT_FALSE(a->gameObject()->activeSelf());
    EXPECT_EQ(a->transform()->parent(), poolGo->transform());
    EXPECT_EQ(ObjectPooler::GetPooledObject<Bullet>(), a);  // first in creation order
    EXPECT_EQ(ObjectPooler::GetPooledObject<Bullet>(), b);
    EXPECT_EQ(pool->PooledCount(), 2u);
    EXPECT_EQ(a->inits, 2);
    EXPECT_EQ(a->cleans, 1);
}

TEST_F(PoolFixture, KeysSelectTemplatesAndAreTrimmed) {
    Box* arrow = ObjectPooler::GetPooledObject<Box>("  ArrowBox ");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->gameObject()->name(), "ArrowBox");
    arrow->Deactivate();
    // An idle Box is available at this point, but it came from another template, so a new instance
    // has to be made.
    Box* bullet = ObjectPooler::GetPooledObject<Box>("BulletBox");
    ASSERT_NE(bullet, nullptr);
    EXPECT_NE(bullet, arrow);  // the idle ArrowBox does not match the key
    LogCapture log;
    EXPECT_EQ(ObjectPooler::GetPooledObject<Box>("LaserBox"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "does not exist in PooledObject."), 1);
}

TEST_F(PoolFixture, OnDeactivateRunsOnceThenClears) {
    Bullet* b = ObjectPooler::GetPooledObject<Bullet>();
    int calls = 0;
    // By the time the callback runs the object already counts as inactive. The second Deactivate
    // must not reach the callback again, so the count stays at 1.
    b->OnDeactivate = [&](PoolableObject* p) {
        EXPECT_EQ(p, b);
        EXPECT_FALSE(p->IsActive());
        ++calls;
    };
    b->Deactivate();
    b->Deactivate();
    EXPECT_EQ(calls, 1);
}

TEST_F(PoolFixture, RecallGivesBackEverythingBeforeASceneChange) {
    Scene* game = world.CreateScene("GameScene");
    world.SetActiveScene(game);
    GameObject* holder = world.CreateGameObject("Holder");
    Bullet* a = ObjectPooler::GetPooledObject<Bullet>();
    Bullet* b = ObjectPooler::GetPooledObject<Bullet>();
    // Under a holder in the game scene, the bullets would be destroyed along with it. The recall
    // has to come before the unload, as it moves them back beneath the pool object.
    a->transform()->SetParent(holder->transform());
    b->transform()->SetParent(holder->transform());
    ObjectPooler::CallAllPooledObjects(false);
    world.UnloadScene(game);
    EXPECT_TRUE(Ref<Bullet>(a));  // not destroyed with the scene
    EXPECT_FALSE(a->IsActive());
    EXPECT_EQ(a->cleans, 1);
    EXPECT_EQ(b->transform()->parent(), poolGo->transform());
}

TEST_F(PoolFixture, DestroyedInstanceIsSkippedAndClearForgets) {
    Bullet* a = ObjectPooler::GetPooledObject<Bullet>();
    // Destroyed behind the pool's back, so the next take must pass over the dead entry and create
    // a new instance.
    world.DestroyImmediate(a->gameObject());
    Bullet* b = ObjectPooler::GetPooledObject<Bullet>();
    ASSERT_NE(b, nullptr);
    Box* box = ObjectPooler::GetPooledObject<Box>("ArrowBox");
    // The reference is taken before clearing because the raw pointer must not be used once the
    // object is gone; a Ref tests false then.
    Ref<Box> boxRef(box);
    ObjectPooler::ClearObjectWithType<Box>(" ");
    EXPECT_FALSE(boxRef);
    // Only b is left: the destroyed bullet no longer counts and the box was cleared, though it was
    // taken under a name and cleared with a blank key.
    EXPECT_EQ(pool->PooledCount(), 1u);
}
