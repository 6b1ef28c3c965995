/*
 * Checks how the camera manager chooses between virtual cameras and how that choice reaches the
 * real camera. The tests call the manager's static functions, step the fixture's world so that the
 * brain can blend and damp, then read the views or built.mainCamera. Switching, follow targets and
 * shakes act on the views, and the brain moves the main camera to match the enabled one. A pose
 * therefore has to be read after enough simulated time, while enabled flags and a shake's first
 * gain can be read straight after the call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/scene/Transform.h"
#include "support/ControlsFixture.h"

using engine::VirtualCamera;

namespace {

VirtualCamera* View(CameraType type) {
    return CameraManager::Instance()->CameraFor(type);
}

// Reads the shake strength now applied to a view. The view must still have its noise, since the
// pointer is followed directly.
float Gain(CameraType type) {
    return View(type)->noise->amplitudeGain;
}

}  // namespace

TEST_F(ControlsTest, StartsInTheDefaultViewWithOnlyItEnabled) {
    CameraManager* m = CameraManager::Instance();
    EXPECT_EQ(m->currentCameraType, CameraType::Gameplay);
    EXPECT_EQ(m->previousCamera, CameraType::Gameplay);
    EXPECT_EQ(m->CurrentCamera(), View(CameraType::Gameplay));
    for (int i = 0; i < kCameraTypeCount; ++i) {
        // Index 0 is Gameplay, so this also proves that no second view starts enabled.
        EXPECT_EQ(View(CameraType(i))->enabled(), i == 0) << ToString(CameraType(i));
    }
    EXPECT_EQ(CameraManager::MainCamera(), built.mainCamera);
    EXPECT_EQ(engine::Camera::main(), built.mainCamera) << "tagged MainCamera";
    // The top-right marker rides on the camera at the screen's corner.
    EXPECT_NEAR(m->ScreenResolution().x, 1080.f, 0.5f);
    EXPECT_NEAR(m->ScreenResolution().y, 1920.f, 0.5f);
}

TEST_F(ControlsTest, GameplayViewIsBehindAndAboveLookingTowardsTheForest) {
    engine::GameObject* player = world.CreateGameObject("Player");
    player->transform()->SetPosition({3.f, 0.f, -5.f});
    CameraManager::SetFollowTarget(CameraType::Gameplay, player->transform());
    world.StepSeconds(1.5f);  // the view's damping closes the gap
    const glm::vec3 camPos = built.mainCamera->transform()->position();
    const glm::vec3 forward = built.mainCamera->transform()->forward();
    EXPECT_LT(camPos.z, -5.f) << "behind the player";
    EXPECT_GT(camPos.y, 5.f) << "above";
    EXPECT_GT(forward.z, 0.f) << "looking towards +z";
    // The forward vector has length one, so the arcsine of its downward part is the pitch below
    // the horizon: a forward.y of about -0.766 gives 50 degrees.
    const float down = glm::degrees(std::asin(-forward.y));
    EXPECT_NEAR(down, 50.f, 1.f);
    // The player is in the middle of the view.
    const glm::vec3 onScreen =
        built.mainCamera->WorldToScreenPoint(player->transform()->position());
    // Half of the 1080 by 1920 screen, reached once the view has settled on the player.
    EXPECT_NEAR(onScreen.x, 540.f, 1.f);
    EXPECT_NEAR(onScreen.y, 960.f, 1.f);
}

TEST_F(ControlsTest, SwitchingViewsTogglesAndTheEnabledOneDrivesTheMainCamera) {
    engine::GameObject* turret = world.CreateGameObject("Turret");
    turret->transform()->SetPosition({-6.f, 0.f, 14.f});
    CameraManager::SetFollowTarget(CameraType::Turret, turret->transform());

    CameraManager::ChangeCamera(CameraType::Turret);
    CameraManager* m = CameraManager::Instance();
    EXPECT_EQ(m->previousCamera, CameraType::Gameplay);
    EXPECT_EQ(m->CurrentCamera(), View(CameraType::Turret));
    EXPECT_FALSE(View(CameraType::Gameplay)->enabled());
    EXPECT_TRUE(View(CameraType::Turret)->enabled());

    // The enabled flags flip at once but the main camera still has to travel, so two frames in the
    // blend must be running.
    world.StepFrames(2);
    EXPECT_TRUE(built.brain->IsBlending());
    world.StepSeconds(built.brain->defaultBlendTime + 0.1f);
    EXPECT_FALSE(built.brain->IsBlending());
    EXPECT_EQ(built.brain->ActiveVirtualCamera(), View(CameraType::Turret));
    // The turret does not move, so after the blend the camera must sit at its position plus the
    // view's offset.
    const glm::vec3 want = turret->transform()->position() + View(CameraType::Turret)->followOffset;
    EXPECT_LT(glm::distance(built.mainCamera->transform()->position(), want), 1e-3f);

    CameraManager::OpenPreviousCamera();
    EXPECT_EQ(m->currentCameraType, CameraType::Gameplay);
    // Each call swaps current and previous. The first went from Turret to Gameplay and left Turret
    // as previous, so this one returns to Turret.
    CameraManager::OpenPreviousCamera();
    EXPECT_EQ(m->currentCameraType, CameraType::Turret) << "twice in a row toggles";

    CameraManager::ChangeCamera(CameraType::NukeWatch);
    for (int i = 0; i < kCameraTypeCount; ++i) {
        // Index 4 is NukeWatch. After several switches in a row, no earlier view may be left
        // enabled.
        EXPECT_EQ(View(CameraType(i))->enabled(), i == 4) << ToString(CameraType(i));
    }
}

TEST_F(ControlsTest, NukeTargetSettersPointTheirViews) {
    engine::GameObject* launcher = world.CreateGameObject("Launcher");
    engine::GameObject* warhead = world.CreateGameObject("Warhead");
    engine::GameObject* impact = world.CreateGameObject("Impact");
    CameraManager::SetNukeCameraTarget(launcher->transform());
    CameraManager::SetWarheadCameraTarget(warhead->transform());
    CameraManager::SetNukeWatchCameraTarget(impact->transform());
    // Gameplay is still the live view here, so a view can be given its target before it is
    // switched on.
    EXPECT_EQ(View(CameraType::NukeLaunch)->follow.get(), launcher->transform());
    EXPECT_EQ(View(CameraType::NukeWarhead)->follow.get(), warhead->transform());
    EXPECT_EQ(View(CameraType::NukeWatch)->follow.get(), impact->transform());
}

TEST_F(ControlsTest, ShakeStartsAtAFifthOfItsStrengthAndFadesLinearly) {
    CameraManager::Shake(4.f, 1.f);
    // The arguments are duration, then strength: strength 1 starts at a gain of 1 / 5 = 0.2, set
    // by the call itself without a frame step.
    EXPECT_FLOAT_EQ(Gain(CameraType::Gameplay), 0.2f);
    world.StepSeconds(2.f);
    // Half of the 4 seconds has passed, so 0.2 * (1 - 2 / 4) = 0.1 is left.
    EXPECT_NEAR(Gain(CameraType::Gameplay), 0.1f, 0.01f);
    world.StepSeconds(2.1f);
    EXPECT_EQ(Gain(CameraType::Gameplay), 0.f);

    // A second shake during a shake restarts from the new strength.
    CameraManager::Shake(4.f, 1.f);
    world.StepSeconds(1.f);
    CameraManager::Shake(1.f, 3.f);
    EXPECT_FLOAT_EQ(Gain(CameraType::Gameplay), 0.6f);
    world.StepSeconds(0.5f);
    // Strength 3 started at 0.6, and half of its 1 second leaves 0.3.
    EXPECT_NEAR(Gain(CameraType::Gameplay), 0.3f, 0.02f);
    world.StepSeconds(0.6f);
    // The first shake would be 2.1 seconds into its 4 by now and still show a gain near 0.095, so
    // zero proves that it no longer runs.
    EXPECT_EQ(Gain(CameraType::Gameplay), 0.f) << "the first shake was dropped";
}

TEST_F(ControlsTest, SwitchingDuringAShakeCarriesItToTheNewView) {
    CameraManager::Shake(4.f, 1.f);
    world.StepSeconds(1.f);
    // One second into the 4, this is about 0.2 * 3 / 4 = 0.15.
    const float left = Gain(CameraType::Gameplay);
    CameraManager::ChangeCamera(CameraType::NukeWatch);
    world.StepSeconds(1.f);
    EXPECT_EQ(Gain(CameraType::Gameplay), left) << "the old view keeps its gain";
    // Two of the 4 seconds have passed in total, which gives 0.1. A shake restarted by the switch
    // would still be at 0.15.
    EXPECT_NEAR(Gain(CameraType::NukeWatch), 0.1f, 0.01f) << "the rest drives the new view";
    world.StepSeconds(2.5f);
    EXPECT_EQ(Gain(CameraType::NukeWatch), 0.f);
}

TEST_F(ControlsTest, ShakeOnAViewWithoutNoiseOrWithNonsenseDoesNothing) {
    View(CameraType::Turret)->noise.reset();
    CameraManager::ChangeCamera(CameraType::Turret);
    EXPECT_EQ(CameraManager::Instance()->currentShake(), nullptr);
    CameraManager::Shake(1.f, 1.f);
    // Gameplay still has its noise, so this shows that a shake the live view cannot play is not
    // passed to another view.
    EXPECT_EQ(Gain(CameraType::Gameplay), 0.f);

    // Back to a view that has noise, so that the bad arguments are the one reason left for nothing
    // to happen.
    CameraManager::ChangeCamera(CameraType::Gameplay);
    engine::LogCapture log;
    CameraManager::Shake(NAN, 1.f);
    CameraManager::Shake(-1.f, 1.f);
    EXPECT_EQ(Gain(CameraType::Gameplay), 0.f);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Shake"), 2);
}

TEST_F(ControlsTest, TypeWithoutAViewLeavesEveryViewOff) {
    engine::LogCapture log;
    CameraManager::Instance()->cameras.resize(3);  // no views for the last two nuke types
    CameraManager::ChangeCamera(CameraType::NukeWatch);
    EXPECT_EQ(CameraManager::Instance()->CurrentCamera(), nullptr);
    // The switch disables the old view even though there is none to replace it. The loop stops at
    // 3 because the list was cut to that size.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(View(CameraType(i))->enabled());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "no view for NukeWatch"), 1);
    CameraManager::Shake(1.f, 1.f);  // nothing live to shake: no crash
    world.StepFrames(2);
}

// Sets the size once through Screen and once through Camera, and reads it back from the other side
// each time.
TEST_F(ControlsTest, CamerasFollowTheEngineScreenSize) {
    engine::Screen::SetResolution(1920, 1080);
    EXPECT_EQ(built.mainCamera->pixelWidth(), 1920);
    EXPECT_NEAR(built.mainCamera->aspect(), 1920.f / 1080.f, 1e-6f);
    engine::Camera::SetScreenSize(720, 1280);
    EXPECT_EQ(engine::Screen::width(), 720) << "one screen for input, interface and cameras";
}
