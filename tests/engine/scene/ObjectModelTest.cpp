/*
 * Exercises the object model through a World: frame phases and component hooks, activation,
 * destruction and refs, copying, transforms, lookups, scene unloading and coroutines. Recorder
 * components append their hooks to one global list, which is emptied before each test and often
 * again inside it, so that a comparison covers one stretch of calls. Time moves only when a test
 * calls Frame or StepFrames, so frame counts stand for game time, sixty to the second.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/routine/Routine.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

std::vector<std::string> g_calls;

// Records every hook it receives as "<name>.<Hook>".
class Recorder : public Component {
    // The id is read when a hook runs, so changing it after AddComponent affects later entries
    // only.
    LW_COMPONENT(Recorder)
    std::string id = "r";
    void Awake() override { g_calls.push_back(id + ".Awake"); }
    void OnEnable() override { g_calls.push_back(id + ".OnEnable"); }
    void Start() override { g_calls.push_back(id + ".Start"); }
    void FixedUpdate() override { g_calls.push_back(id + ".FixedUpdate"); }
    void Update() override { g_calls.push_back(id + ".Update"); }
    void LateUpdate() override { g_calls.push_back(id + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

// Carries the kinds of ref that Instantiate must tell apart: an object and a component inside the
// copied tree, and an object outside it.
class Holder : public Component {
    LW_COMPONENT(Holder)
    Ref<GameObject> child;
    Ref<Recorder> recorder;
    Ref<GameObject> outside;
};

class ObjectModel : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
    World world;
};

}  // namespace

TEST_F(ObjectModel, HooksRunInFrameOrder) {
    GameObject* go = world.CreateGameObject("A");
    // Awake and OnEnable run inside AddComponent, before the next line sets the id, so their
    // entries start with "r" and the later ones with "a".
    auto* r = go->AddComponent<Recorder>();
    r->id = "a";
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    world.AddPhaseHook(FramePhase::Physics, [] { g_calls.push_back("physics"); });
    world.AddPhaseHook(FramePhase::Tweens, [] { g_calls.push_back("tweens"); });
    world.AddPhaseHook(FramePhase::Render, [] { g_calls.push_back("render"); });
    world.Frame(0.02f);  // exactly one fixed step
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "a.FixedUpdate", "physics", "a.Update",
                                                 "tweens", "a.LateUpdate", "render"}));
}

TEST_F(ObjectModel, FixedStepsFollowScaledTime) {
    GameObject* go = world.CreateGameObject("A");
    go->AddComponent<Recorder>();
    int fixed = 0;
    world.AddPhaseHook(FramePhase::Physics, [&] { ++fixed; });
    world.StepFrames(60);  // one second at 60 fps = 50 fixed steps
    EXPECT_EQ(fixed, 50);
    // At scale 0 frames still pass but no fixed step falls due: unscaled time goes from 1 s to 2 s
    // while scaled time stays at 1 s.
    Time::SetTimeScale(0.f);
    world.StepFrames(60);
    EXPECT_EQ(fixed, 50);
    EXPECT_NEAR(Time::unscaledTime(), 2.f, 1e-4);
    EXPECT_NEAR(Time::time(), 1.f, 1e-4);
}

TEST_F(ObjectModel, DestroyIsDeferredAndRefsGoNone) {
    GameObject* parent = world.CreateGameObject("P");
    GameObject* child = world.CreateGameObject("C", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    Ref<GameObject> pref(parent);
    Ref<Recorder> rref(r);
    g_calls.clear();
    // Only the parent is named here; the child and its component must go with it at the end of the
    // frame.
    world.Destroy(parent);
    EXPECT_TRUE(pref);  // still there until the end of the frame
    EXPECT_TRUE(rref);
    world.Frame(1.f / 60);
    EXPECT_FALSE(pref);
    EXPECT_FALSE(rref);
    EXPECT_EQ(rref.get(), nullptr);
    // OnDisable before OnDestroy; no Update after the destroy frame.
    auto it = std::find(g_calls.begin(), g_calls.end(), "r.OnDisable");
    ASSERT_NE(it, g_calls.end());
    EXPECT_EQ(*(it + 1), "r.OnDestroy");
    g_calls.clear();
    world.Frame(1.f / 60);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ObjectModel, DelayedDestroyWaitsForGameTime) {
    GameObject* go = world.CreateGameObject("A");
    Ref<GameObject> ref(go);
    world.Destroy(go, 0.5f);
    // 29 frames are about 0.483 s and 31 are about 0.517 s, so the checks stand on either side of
    // the half second and don't depend on rounding at frame 30.
    world.StepFrames(29);
    EXPECT_TRUE(ref);
    world.StepFrames(2);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectModel, ASlotReusedByANewObjectDoesNotReviveAnOldRef) {
    GameObject* a = world.CreateGameObject("A");
    Ref<GameObject> old(a);
    world.DestroyImmediate(a);
    GameObject* b = world.CreateGameObject("B");  // likely takes the freed slot
    // Must hold whether or not B landed in A's slot; when it did, the old ref must not take B for
    // A.
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(b));
}

TEST_F(ObjectModel, DeactivationDisablesChildrenAndDefersAwake) {
    GameObject* parent = world.CreateGameObject("P");
    // The parent is switched off before the child exists, so the child is active in itself but has
    // never been active in the hierarchy, and its Awake is still owed.
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("C", parent->transform());
    auto* r = child->AddComponent<Recorder>();
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(g_calls.empty());  // Awake waits for the first activation
    parent->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    g_calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"r.OnDisable"}));
    EXPECT_FALSE(r->isActiveAndEnabled());
    g_calls.clear();
    world.Frame(1.f / 60);
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(ObjectModel, StartWaitsUntilEnabled) {
    GameObject* go = world.CreateGameObject("A");
    auto* r = go->AddComponent<Recorder>();
    // Awake and OnEnable have already run, but Start is held back until a frame in which the
    // component is enabled. It then runs once.
    r->SetEnabled(false);
    world.Frame(1.f / 60);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Start"), 0);
    r->SetEnabled(true);
    world.Frame(1.f / 60);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "r.Start"), 1);
}

TEST_F(ObjectModel, BatchLetsABuilderSetFieldsBeforeAwake) {
    // While the batch is open AddComponent doesn't call Awake, so the id set in between is the one
    // the hooks see. EndActivationBatch runs the held-back hooks before it returns.
    world.BeginActivationBatch();
    GameObject* go = world.CreateGameObject("A");
    auto* r = go->AddComponent<Recorder>();
    r->id = "configured";
    EXPECT_TRUE(g_calls.empty());
    world.EndActivationBatch();
    EXPECT_EQ(g_calls, (std::vector<std::string>{"configured.Awake", "configured.OnEnable"}));
}

TEST_F(ObjectModel, InstantiateCopiesHierarchyAndRemapsInnerRefs) {
    GameObject* outside = world.CreateGameObject("Outside");
    GameObject* tpl = world.CreateGameObject("Template");
    // Inactive before the child gets its Recorder, so the template itself never wakes and every
    // hook recorded later comes from the copy.
    tpl->SetActive(false);
    tpl->SetTag("Enemy");
    tpl->transform()->SetLocalPosition({1, 2, 3});
    GameObject* child = world.CreateGameObject("Barrel", tpl->transform());
    child->transform()->SetLocalPosition({0, 1, 0});
    auto* rec = child->AddComponent<Recorder>();
    rec->id = "barrel";
    auto* h = tpl->AddComponent<Holder>();
    h->child = child;
    h->recorder = rec;
    h->outside = outside;
    g_calls.clear();

    GameObject* copy = world.Instantiate(tpl);
    EXPECT_TRUE(g_calls.empty());  // the template was inactive, so is the copy
    copy->SetActive(true);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"barrel.Awake", "barrel.OnEnable"}));

    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(copy->tag(), "Enemy");
    Transform* barrel = copy->transform()->Find("Barrel");
    ASSERT_NE(barrel, nullptr);
    // Refs to objects inside the template must lead to their counterparts in the copy; left alone,
    // the copy would act on the template's barrel.
    EXPECT_EQ(hc->child.get(), barrel->gameObject());
    EXPECT_EQ(hc->recorder.get(), barrel->gameObject()->GetComponent<Recorder>());
    EXPECT_NE(hc->recorder.get(), rec);
    EXPECT_EQ(hc->outside.get(), outside);  // refs out of the copied tree are kept
    // The copy keeps the template's local positions: the root stands at y = 2 and the barrel 1
    // above it, which gives 3.
    EXPECT_NEAR(barrel->position().y, 3.f, 1e-5);
}

TEST_F(ObjectModel, SetParentKeepsWorldPoseAndRefusesCycles) {
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    a->transform()->SetPosition({10, 0, 0});
    a->transform()->SetRotation(Euler(0, 90, 0));
    b->transform()->SetPosition({10, 0, 5});
    b->transform()->SetParent(a->transform(), true);
    EXPECT_NEAR(b->transform()->position().z, 5.f, 1e-4);
    // Parent yawed 90 degrees: world +z is the parent's local -x.
    EXPECT_NEAR(b->transform()->localPosition().x, -5.f, 1e-4);
    // Only the parent moves, by -10 on x. The child keeps its local offset and follows from (10,
    // 0, 5) to (0, 0, 5).
    a->transform()->SetPosition({0, 0, 0});
    EXPECT_NEAR(b->transform()->position().x, 0.f, 1e-4);
    EXPECT_NEAR(b->transform()->position().z, 5.f, 1e-4);

    LogCapture log;
    // b is already a child of a, so this would close a loop. The call leaves a without a parent
    // and logs one error.
    a->transform()->SetParent(b->transform());
    EXPECT_EQ(a->transform()->parent(), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(ObjectModel, ForwardRightUpFollowTheGameAxes) {
    GameObject* a = world.CreateGameObject("A");
    a->transform()->SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(a->transform()->forward().x, 1.f, 1e-5);  // yaw right turns +z towards +x
    a->transform()->LookAt(glm::vec3(0, 0, -4));
    EXPECT_NEAR(a->transform()->forward().z, -1.f, 1e-5);
    EXPECT_NEAR(a->transform()->up().y, 1.f, 1e-5);
    // Three different nonzero angles go into a rotation and come back, so a mismatch in axis order
    // between the two functions would show.
    glm::vec3 e = EulerAngles(Euler(30, 45, 10));
    EXPECT_NEAR(e.x, 30.f, 1e-3);
    EXPECT_NEAR(e.y, 45.f, 1e-3);
    EXPECT_NEAR(e.z, 10.f, 1e-3);
}

TEST_F(ObjectModel, FindObjectsOfTypeSkipsInactiveUnlessAsked) {
    GameObject* a = world.CreateGameObject("A");
    a->AddComponent<Recorder>();
    GameObject* b = world.CreateGameObject("B");
    b->AddComponent<Recorder>();
    b->SetActive(false);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(world.Find("A"), a);
    // B still exists, as the search with true has just found its component; the lookup by name
    // passes over it because it is inactive.
    EXPECT_EQ(world.Find("B"), nullptr);
}

TEST_F(ObjectModel, UnloadingASceneDestroysItsObjectsButNotSurvivors) {
    Scene* level = world.CreateScene("Level");
    // Objects created without a scene go into the active one, so A and Keep both start in Level.
    // DontDestroyOnLoad then moves Keep out, which is why the unload spares it.
    world.SetActiveScene(level);
    GameObject* a = world.CreateGameObject("A");
    GameObject* keep = world.CreateGameObject("Keep");
    world.DontDestroyOnLoad(keep);
    Ref<GameObject> ra(a), rk(keep);
    world.UnloadScene(level);
    EXPECT_FALSE(ra);
    EXPECT_TRUE(rk);
    EXPECT_EQ(keep->scene(), world.dontDestroyOnLoadScene());
}

// --- routines ---------------------------------------------------------------------------

namespace {
// The log pointer must be set before Steps is started, because the routine writes its first entry
// inside StartCoroutine.
class Runner : public Component {
    LW_COMPONENT(Runner)
public:
    std::vector<std::string>* log = nullptr;
    Routine Steps() {
        log->push_back("start");
        co_await NextFrame();
        log->push_back("frame");
        co_await WaitForSeconds(0.5f);
        log->push_back("half");
        // Inner begins in the same frame in which the half-second wait ends, and Steps goes on in
        // the same frame in which Inner ends. No frame is lost on the way in or out.
        co_await Inner();
        log->push_back("after-inner");
        // Longer than any test here steps, so the routine stays parked at this wait and can still
        // be counted as running.
        co_await WaitForSeconds(10.f);
        log->push_back("never");
    }
    Routine Inner() {
        log->push_back("inner");
        co_await NextFrame();
        log->push_back("inner-done");
    }
};
}  // namespace

TEST_F(ObjectModel, RoutineReadsTopToBottom) {
    std::vector<std::string> log;
    auto* r = world.CreateGameObject("R")->AddComponent<Runner>();
    r->log = &log;
    r->StartCoroutine(r->Steps());
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));  // runs up to the first co_await at once
    world.Frame(1.f / 60);
    EXPECT_EQ(log.back(), "frame");
    // The wait began in the frame that logged "frame". 29 more frames make about 0.483 s, which is
    // too short; the 30th reaches 0.5 s.
    world.StepFrames(29);
    EXPECT_EQ(log.back(), "frame");
    world.Frame(1.f / 60);  // 0.5 s after the wait began
    EXPECT_EQ(log.back(), "inner");
    world.Frame(1.f / 60);
    EXPECT_EQ(log.back(), "after-inner");
    // Inner has finished and Steps sits in its ten-second wait, so one routine is left.
    EXPECT_EQ(world.routines().RunningCount(), 1u);
}

TEST_F(ObjectModel, RoutineStopsWhenObjectDeactivatedOrDestroyed) {
    std::vector<std::string> log;
    GameObject* go = world.CreateGameObject("R");
    auto* r = go->AddComponent<Runner>();
    r->log = &log;
    r->StartCoroutine(r->Steps());
    // Deactivation ends the routine for good, and switching the object back on doesn't resume it.
    // The 40 frames that follow would be enough to log "frame" and "half" if it did.
    go->SetActive(false);
    go->SetActive(true);
    world.StepFrames(40);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_EQ(world.routines().RunningCount(), 0u);

    log.clear();
    r->StartCoroutine(r->Steps());
    world.Frame(1.f / 60);
    world.Destroy(go);
    // A full second is longer than the half-second wait, so a routine that outlived its object
    // would have logged "half" by now.
    world.StepFrames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "frame"}));
    EXPECT_EQ(world.routines().RunningCount(), 0u);
}

TEST_F(ObjectModel, StopCoroutineAndStartingOnInactiveObject) {
    std::vector<std::string> log;
    GameObject* go = world.CreateGameObject("R");
    auto* r = go->AddComponent<Runner>();
    r->log = &log;
    RoutineHandle h = r->StartCoroutine(r->Steps());
    r->StopCoroutine(h);
    world.StepFrames(5);
    // The one entry is "start", written before StartCoroutine returned the handle, so stopping can
    // only prevent what comes after it.
    EXPECT_EQ(log.size(), 1u);
    go->SetActive(false);
    LogCapture cap;
    // An inactive object can't start a routine: the returned handle tests false and one error is
    // logged.
    EXPECT_FALSE(r->StartCoroutine(r->Steps()));
    EXPECT_EQ(cap.Count(LogLevel::Error), 1);
}

TEST_F(ObjectModel, WaitUntilAndWhile) {
    struct Flagger : Component {
        LW_COMPONENT(Flagger)
        bool flag = false;
        int stage = 0;
        Routine Go() {
            co_await WaitUntil([this] { return flag; });
            stage = 1;
            co_await WaitWhile([this] { return flag; });
            stage = 2;
        }
    };
    auto* f = world.CreateGameObject("F")->AddComponent<Flagger>();
    f->StartCoroutine(f->Go());
    world.StepFrames(3);
    EXPECT_EQ(f->stage, 0);
    // The flag stays true after the first wait ends, so the routine passes on to WaitWhile and is
    // held there at stage 1 until the flag drops.
    f->flag = true;
    world.Frame(1.f / 60);
    EXPECT_EQ(f->stage, 1);
    world.StepFrames(3);
    EXPECT_EQ(f->stage, 1);
    f->flag = false;
    world.Frame(1.f / 60);
    EXPECT_EQ(f->stage, 2);
}
