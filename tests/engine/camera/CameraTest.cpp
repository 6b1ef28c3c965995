/*
 * Checks that a camera's screen, viewport, ray and matrix mappings agree with each other, and
 * which camera Camera::main() returns. Most checks go there and back, from world to screen and to
 * world again, so they need few fixed numbers, and several run in both perspective and
 * orthographic mode. The screen size is shared by all cameras, so the fixture sets it before and
 * after each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

#include "engine/camera/Camera.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class Cameras : public ::testing::Test {
protected:
    void SetUp() override { Camera::SetScreenSize(1080, 1920); }
    void TearDown() override { Camera::SetScreenSize(1080, 1920); }

    // A game-like view: high up behind the base, looking down at the ground.
    Camera* MakeCamera(bool ortho) {
        GameObject* go = world.CreateGameObject("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPositionAndRotation({3.f, 20.f, -15.f}, Euler(50.f, 10.f, 0.f));
        auto* cam = go->AddComponent<Camera>();
        cam->orthographic = ortho;
        cam->orthographicSize = 12.f;
        return cam;
    }
    World world;
};

}  // namespace

TEST_F(Cameras, WorldScreenRayRoundTrip) {
    const glm::vec3 points[] = {{0.f, 0.f, 0.f}, {4.f, 0.f, 6.f}, {-5.f, 1.5f, 2.f}};
    for (bool ortho : {false, true}) {
        Camera* cam = MakeCamera(ortho);
        for (const glm::vec3& p : points) {
            SCOPED_TRACE(testing::Message() << (ortho ? "ortho " : "persp ") << p.x << "," << p.z);
            glm::vec3 s = cam->WorldToScreenPoint(p);
            // The z of a screen point is its depth in front of the camera; ScreenToWorldPoint
            // needs it to find the way back.
            EXPECT_GT(s.z, 0.f);
            ExpectNear(cam->ScreenToWorldPoint(s), p);
            // The ray through that pixel passes through the point, at the depth-scaled distance.
            Ray ray = cam->ScreenPointToRay({s.x, s.y});
            EXPECT_NEAR(glm::length(ray.direction), 1.f, 1e-5f);
            // With a unit direction the dot product is the distance along the ray to the place
            // nearest p. If the ray missed p, GetPoint would land beside it and the check would
            // fail.
            float along = glm::dot(p - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), p, 2e-3f);
        }
        // Removed at once, so the next pass does not have two cameras tagged as main.
        world.DestroyImmediate(cam->gameObject());
    }
}

TEST_F(Cameras, ScreenOriginIsLowerLeftAndCentreIsForward) {
    Camera* cam = MakeCamera(false);
    const Transform* t = cam->transform();
    glm::vec3 ahead = t->position() + t->forward() * 10.f;
    // The centre of 1080 x 1920 is (540, 960), and z is the distance in world units, not a 0 to 1
    // depth.
    ExpectNear(cam->WorldToScreenPoint(ahead), {540.f, 960.f, 10.f});
    // A point up and right of the view's centre lands up and right on the screen.
    glm::vec3 s = cam->WorldToScreenPoint(ahead + t->up() + t->right());
    EXPECT_GT(s.x, 540.f);
    EXPECT_GT(s.y, 960.f);
    // Behind the camera: negative depth.
    EXPECT_LT(cam->WorldToScreenPoint(t->position() - t->forward()).z, 0.f);
    glm::vec3 v = cam->WorldToViewportPoint(ahead);
    EXPECT_NEAR(v.x, 0.5f, 1e-5f);
    EXPECT_NEAR(v.y, 0.5f, 1e-5f);
}

TEST_F(Cameras, MatricesAgreeWithTheScreenMapping) {
    for (bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "ortho" : "persp");
        Camera* cam = MakeCamera(ortho);
        glm::vec3 p{2.f, 0.5f, 4.f};
        glm::vec4 clip = cam->viewProjectionMatrix() * glm::vec4(p, 1.f);
        // The division by w makes the perspective; in an orthographic view w is 1 and it changes
        // nothing.
        glm::vec3 ndc = glm::vec3(clip) / clip.w;
        glm::vec3 v = cam->WorldToViewportPoint(p);
        // Moves the -1 to 1 range to the viewport's 0 to 1, so a centre of 0 becomes 0.5.
        EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
        EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
        EXPECT_GT(ndc.z, -1.f);  // between the clip planes
        EXPECT_LT(ndc.z, 1.f);
        world.DestroyImmediate(cam->gameObject());
    }
}

TEST_F(Cameras, AspectFollowsTheScreenSize) {
    Camera* cam = MakeCamera(false);
    glm::vec3 p{4.f, 0.f, 6.f};
    float depth = cam->WorldToScreenPoint(p).z;
    Camera::SetScreenSize(1920, 1080);
    EXPECT_NEAR(cam->aspect(), 1920.f / 1080.f, 1e-6f);
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(p)), p);
    // Depth is measured along the view direction, so the shape of the screen does not change it.
    EXPECT_NEAR(cam->WorldToScreenPoint(p).z, depth, 1e-4f);
    Camera::SetScreenSize(0, -5);  // nonsense sizes are raised to one pixel, never divide by 0
    EXPECT_EQ(cam->pixelWidth(), 1);
    EXPECT_TRUE(std::isfinite(cam->WorldToScreenPoint(p).x));
}

TEST_F(Cameras, MainIsTheEnabledCameraTaggedMainCamera) {
    GameObject* other = world.CreateGameObject("Other");
    // This camera stays enabled but untagged throughout, so each null below also shows that main()
    // does not fall back to it.
    other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* cam = MakeCamera(false);
    EXPECT_EQ(Camera::main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->SetEnabled(true);
    cam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    // Made active again first, so that the last null comes from the destruction and not from the
    // inactive object.
    cam->gameObject()->SetActive(true);
    world.Destroy(cam->gameObject());
    world.StepFrames(1);
    EXPECT_EQ(Camera::main(), nullptr);
}
