/*
 * Checks how a brain on the real camera picks among virtual cameras, blends between them, follows
 * targets and adds shake. A test makes views with MakeView, steps the World so the brain can
 * choose one and move the camera, then reads the camera's own transform. Blends last one second,
 * or 60 frames, unless a test changes that. The frame that notices a switch only starts the blend,
 * which is why many steps are written as one frame more.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

class VirtualCameras : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject* go = world.CreateGameObject("Main Camera");
        go->SetTag("MainCamera");
        camera = go->AddComponent<Camera>();
        brain = go->AddComponent<CameraBrain>();
        brain->defaultBlendTime = 1.f;
        // The listener lasts only as long as the returned subscription, so it is kept in a member.
        // The view before is null at the first activation, which is recorded as "none".
        sub = brain->cameraActivated.Subscribe([this](VirtualCamera* now, VirtualCamera* before) {
            changes.push_back({now ? now->name() : "none", before ? before->name() : "none"});
        });
    }
    VirtualCamera* MakeView(const std::string& name, glm::vec3 position, int priority,
                            float fov = 60.f) {
        GameObject* go = world.CreateGameObject(name);
        go->transform()->SetPosition(position);
        auto* v = go->AddComponent<VirtualCamera>();
        v->priority = priority;
        v->fieldOfView = fov;
        return v;
    }
    glm::vec3 CameraPosition() const { return camera->transform()->position(); }

    World world;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
    // Declared after world, so it is destroyed before it: the listener, which writes to changes,
    // is gone before the world and its brain are torn down.
    Subscription sub;
    std::vector<std::pair<std::string, std::string>> changes;
};

}  // namespace

TEST_F(VirtualCameras, HighestPriorityIsLiveAndTiesGoToTheLatestEnabled) {
    VirtualCamera* a = MakeView("A", {0.f, 10.f, 0.f}, 10);
    VirtualCamera* b = MakeView("B", {10.f, 10.f, 0.f}, 20);
    VirtualCamera* c = MakeView("C", {20.f, 10.f, 0.f}, 10);
    // All three views exist before the first step, so the brain goes straight to B and A never
    // shows up in the list of changes.
    world.StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), b);
    EXPECT_TRUE(b->isLive());
    EXPECT_FALSE(a->isLive());
    // The first live camera is taken at once, without a blend.
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(CameraPosition().x, 10.f);

    b->SetEnabled(false);  // A and C tie; C was enabled later
    world.StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), c);
    // Switching off and on without a frame between is enough to move A behind C in the order of
    // enabling, and the later one wins the tie.
    a->SetEnabled(false);
    a->SetEnabled(true);  // now A is the latest enabled
    world.StepFrames(1);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
    using P = std::pair<std::string, std::string>;
    // Each pair is the new view, then the one it replaced.
    EXPECT_EQ(changes, (std::vector<P>{{"B", "none"}, {"C", "B"}, {"A", "C"}}));
}

TEST_F(VirtualCameras, BlendEasesFromThePreviousViewAndEnds) {
    MakeView("A", {0.f, 10.f, 0.f}, 10, 40.f);
    world.StepFrames(1);
    MakeView("B", {10.f, 10.f, 0.f}, 20, 80.f);
    world.StepFrames(1);  // the change is seen: the blend starts at the old view
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 0.f, 1e-4f);

    world.StepFrames(15);  // a quarter of the way in time; an ease-in-out is behind that
    EXPECT_GT(CameraPosition().x, 0.f);
    // After 15 of 60 frames a linear blend would be at 2.5 of the 10 units, so a smaller value
    // shows the easing.
    EXPECT_LT(CameraPosition().x, 2.5f);
    world.StepFrames(15);  // half way: an ease-in-out is at the midpoint
    EXPECT_NEAR(brain->blendProgress(), 0.5f, 1e-4f);
    EXPECT_NEAR(CameraPosition().x, 5.f, 1e-3f);
    // The field of view blends along with the position: half way between 40 and 80 is 60.
    EXPECT_NEAR(camera->fieldOfView, 60.f, 1e-3f);
    world.StepFrames(30);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(CameraPosition().x, 10.f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->fieldOfView, 80.f);
}

TEST_F(VirtualCameras, BlendTimeZeroCuts) {
    // Without this the fixture's one second would apply and the camera would still be at A after
    // the switch.
    brain->defaultBlendTime = 0.f;
    MakeView("A", {0.f, 10.f, 0.f}, 10);
    world.StepFrames(1);
    MakeView("B", {10.f, 10.f, 0.f}, 20);
    world.StepFrames(1);
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_FLOAT_EQ(CameraPosition().x, 10.f);
}

TEST_F(VirtualCameras, SwitchingMidBlendStartsFromWhereTheCameraIs) {
    VirtualCamera* a = MakeView("A", {0.f, 10.f, 0.f}, 10);
    world.StepFrames(1);
    VirtualCamera* b = MakeView("B", {10.f, 10.f, 0.f}, 20);
    // One frame to notice B and 30 of the 60 blend frames.
    world.StepFrames(31);  // half way to B
    float midway = CameraPosition().x;
    b->SetEnabled(false);  // back to A
    // The new blend starts from the camera's present place, not from B's, and its first frame does
    // not move it.
    world.StepFrames(1);
    EXPECT_NEAR(CameraPosition().x, midway, 1e-4f);  // no jump
    world.StepFrames(60);
    EXPECT_NEAR(CameraPosition().x, 0.f, 1e-4f);
    EXPECT_EQ(brain->ActiveVirtualCamera(), a);
}

TEST_F(VirtualCameras, FollowsAndLooksAtTargets) {
    GameObject* player = world.CreateGameObject("Player");
    VirtualCamera* v = MakeView("Follow", {0.f, 0.f, 0.f}, 10);
    v->follow = player->transform();
    v->lookAt = player->transform();
    v->followOffset = {0.f, 12.f, -8.f};
    // The view settles on the player first, so the next step tests following a move and not the
    // first activation.
    world.StepFrames(1);
    player->transform()->SetPosition({5.f, 0.f, 5.f});
    world.StepFrames(1);
    // Player (5, 0, 5) plus the offset (0, 12, -8) gives (5, 12, -3).
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(5.f, 12.f, -3.f)), 0.f, 1e-4f);
    glm::vec3 toPlayer = glm::normalize(glm::vec3(5.f, 0.f, 5.f) - CameraPosition());
    // The dot product of two unit vectors is 1 only when they point the same way.
    EXPECT_NEAR(glm::dot(camera->transform()->forward(), toPlayer), 1.f, 1e-5f);

    // With damping the view trails the target, then catches up.
    v->damping = 0.5f;
    player->transform()->SetPosition({15.f, 0.f, 5.f});
    world.StepFrames(1);
    // The goal for x jumps from 5 to 15; one damped frame must leave the camera somewhere between.
    EXPECT_LT(CameraPosition().x, 14.f);
    EXPECT_GT(CameraPosition().x, 5.f);
    // Five seconds is ten times the damping value, enough to close the gap of 10 units to within
    // 0.01.
    world.StepSeconds(5.f);
    EXPECT_NEAR(CameraPosition().x, 15.f, 1e-2f);

    // A destroyed target leaves the view where it was, without failing.
    world.Destroy(player);
    world.StepFrames(2);
    EXPECT_NEAR(CameraPosition().x, 15.f, 1e-2f);
}

TEST_F(VirtualCameras, NoiseShakesDeterministicallyWithinItsAmplitude) {
    VirtualCamera* v = MakeView("Shaky", {0.f, 10.f, 0.f}, 10);
    v->noise = CameraNoise{0.f, 1.f};
    world.StepFrames(5);
    EXPECT_NEAR(glm::distance(CameraPosition(), glm::vec3(0.f, 10.f, 0.f)), 0.f, 1e-6f);

    v->noise->amplitudeGain = 0.2f;
    std::vector<glm::vec3> track;
    float largest = 0.f;
    for (int i = 0; i < 120; ++i) {
        world.StepFrames(1);
        track.push_back(CameraPosition());
        largest = std::max(largest, glm::distance(CameraPosition(), glm::vec3(0.f, 10.f, 0.f)));
    }
    EXPECT_GT(largest, 0.01f);               // it moves...
    // The limit comes to 0.09 units for a gain of 0.2.
    EXPECT_LE(largest, 0.2f * 0.3f * 1.5f);  // ...within the gain's reach
    // The view's own transform is not shaken, and the motion repeats exactly for the same input.
    EXPECT_NEAR(v->transform()->position().x, 0.f, 1e-6f);
    // The second world repeats the same steps, five still frames and then the gain, because the
    // shake must match frame by frame. It needs no tag or priority: it holds a single view, and
    // its camera is read directly.
    World other;
    GameObject* go = other.CreateGameObject("Main Camera");
    go->AddComponent<Camera>();
    go->AddComponent<CameraBrain>();
    GameObject* vgo = other.CreateGameObject("Shaky");
    vgo->transform()->SetPosition({0.f, 10.f, 0.f});
    auto* twin = vgo->AddComponent<VirtualCamera>();
    twin->noise = CameraNoise{0.f, 1.f};
    other.StepFrames(5);
    twin->noise->amplitudeGain = 0.2f;
    for (int i = 0; i < 120; ++i) {
        other.StepFrames(1);
        ASSERT_NEAR(glm::distance(go->transform()->position(), track[i]), 0.f, 1e-6f) << i;
    }
}
