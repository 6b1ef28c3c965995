#include "characters/input/ControlsBuilder.h"

#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <string>

#include "characters/input/InputManager.h"
#include "characters/input/OnScreenJoystick.h"
#include "characters/input/TouchGestureController.h"
#include "characters/input/UiStickController.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/CameraManager.h"
#include "game/camera/TurretCameraRig.h"

namespace {

// The ring and knob, in canvas units of a 1080 x 1920 reference screen.
constexpr float kRingSize = 150.f;
constexpr float kKnobSize = 64.f;
constexpr int kJoystickSortingOrder = 5;
// The touch hints: small soft dots, over the screens and under the loading cover.
constexpr float kHintSize = 56.f;
constexpr int kHintSortingOrder = 60;
constexpr engine::Color kHintColor{1.f, 1.f, 1.f, 0.45f};

// Seconds for the main camera to blend from one view to the next.
constexpr float kBlendTime = 1.f;
// Distance of the top-right marker in front of the main camera.
constexpr float kMarkerDepth = 10.f;

// Where each view stands relative to its target, and how it frames it.
struct ViewSetup {
    CameraType type;
    const char* name;
    glm::vec3 offset;  // from the follow target, world space
    float damping;
    float fieldOfView;
};

// Gameplay: behind (-z) and above the player, looking towards the forest (+z) and down 50
// degrees with a wide lens, so the top of a portrait screen shows the field beyond the wall.
// Turret: lower and closer, behind the gun. Nuke views: wide shots of the launcher, the falling
// warhead and the impact.
glm::vec3 Behind(float distance, float pitchDegrees) {
    const float pitch = glm::radians(pitchDegrees);
    return {0.f, distance * std::sin(pitch), -distance * std::cos(pitch)};
}

const std::array<ViewSetup, kCameraTypeCount>& Views() {
    static const std::array<ViewSetup, kCameraTypeCount> views{{
        {CameraType::Gameplay, "CM Gameplay", Behind(22.f, 50.f), 0.1f, 66.f},
        {CameraType::Turret, "CM Turret", Behind(9.f, 30.f), 0.1f,
         55.f},  // TurretCameraRig aims it
        {CameraType::NukeLaunch, "CM NukeLaunch", {-10.f, 6.f, -14.f}, 0.f, 60.f},
        {CameraType::NukeWarhead, "CM NukeWarhead", {0.f, 6.f, -10.f}, 0.f, 60.f},
        {CameraType::NukeWatch, "CM NukeWatch", Behind(40.f, 45.f), 0.f, 60.f},
    }};
    return views;
}

engine::Image* MakeImage(engine::World& world, engine::Transform* parent, const char* name,
                         float size) {
    engine::GameObject* go = world.CreateGameObject(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetAnchors(glm::vec2(0.5f), glm::vec2(0.5f));
    rect->SetPivot(glm::vec2(0.5f));
    rect->SetSizeDelta(glm::vec2(size));
    auto* image = go->AddComponent<engine::Image>();
    image->SetSprite(name);
    image->SetRaycastTarget(false);
    return image;
}

}  // namespace

ControlsAndCameras BuildControlsAndCameras(engine::World& world, engine::Scene& scene) {
    ControlsAndCameras out;
    world.BeginActivationBatch();

    // Input first, so its frame work runs before anything that reads it.
    out.input = world.CreateGameObject("InputManager", &scene)->AddComponent<InputManager>();

    engine::GameObject* canvasGo = world.CreateGameObject("JoystickCanvas", &scene);
    canvasGo->AddComponent<engine::RectTransform>();
    out.joystickCanvas = canvasGo->AddComponent<engine::Canvas>();
    out.joystickCanvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    out.joystickCanvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize);
    out.joystickCanvas->SetReferenceResolution({1080.f, 1920.f});
    out.joystickCanvas->SetSortingOrder(kJoystickSortingOrder);

    engine::GameObject* stickGo = world.CreateGameObject("Joystick", canvasGo->transform());
    auto* stickRect = stickGo->AddComponent<engine::RectTransform>();
    stickRect->SetAnchors(glm::vec2(0.f), glm::vec2(0.f));  // lower-left: positions are canvas
    stickRect->SetPivot(glm::vec2(0.5f));
    stickRect->SetSizeDelta(glm::vec2(kRingSize));
    engine::Image* ring = MakeImage(world, stickGo->transform(), "JoystickBase", kRingSize);
    engine::Image* knob = MakeImage(world, stickGo->transform(), "JoystickHead", kKnobSize);
    out.joystick = stickGo->AddComponent<OnScreenJoystick>();
    out.joystick->joystickBase = ring;
    out.joystick->joystickHead = knob;

    // Touch hints: one dot per finger (two at most) wherever it is down, placed in pixels from
    // the screen's centre.
    engine::GameObject* hintsGo = world.CreateGameObject("TouchGestureCanvas", &scene);
    hintsGo->AddComponent<engine::RectTransform>();
    auto* hintsCanvas = hintsGo->AddComponent<engine::Canvas>();
    hintsCanvas->SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    hintsCanvas->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
    hintsCanvas->SetSortingOrder(kHintSortingOrder);
    out.touchHints = hintsGo->AddComponent<TouchGestureController>();
    out.touchHints->gestureType = GestureType::Dot;
    for (int i = 0; i < 2; ++i) {
        engine::Image* dot =
            MakeImage(world, hintsGo->transform(), i == 0 ? "TouchDot0" : "TouchDot1", kHintSize);
        dot->SetSprite("dot");
        dot->SetColor(kHintColor);
        out.touchHints->dots.emplace_back(dot->gameObject());
    }

    // The rendering camera, placed on the gameplay view of the start point until the brain
    // takes over.
    engine::GameObject* camGo = world.CreateGameObject("Main Camera", &scene);
    camGo->SetTag("MainCamera");
    out.mainCamera = camGo->AddComponent<engine::Camera>();
    out.brain = camGo->AddComponent<engine::CameraBrain>();
    out.brain->defaultBlendTime = kBlendTime;
    out.brain->defaultBlendEase = engine::Ease::InOutSine;
    const glm::vec3 gameplayOffset = Views()[0].offset;
    camGo->transform()->SetPositionAndRotation(gameplayOffset,
                                               engine::LookRotation(-gameplayOffset));

    // The top-right corner of the view rides on the camera, so it is the screen's corner
    // whatever the camera does.
    engine::GameObject* marker = world.CreateGameObject("TopRight", camGo->transform());
    const glm::vec3 corner = out.mainCamera->ScreenToWorldPoint(
        {static_cast<float>(out.mainCamera->pixelWidth()),
         static_cast<float>(out.mainCamera->pixelHeight()), kMarkerDepth});
    marker->transform()->SetPosition(corner);

    engine::GameObject* managerGo = world.CreateGameObject("CameraManager", &scene);
    out.cameras = managerGo->AddComponent<CameraManager>();
    out.cameras->mainCamera = out.mainCamera;
    out.cameras->topRight = marker->transform();
    out.cameras->defaultCamera = CameraType::Gameplay;
    out.cameras->cameras.resize(kCameraTypeCount);
    for (const ViewSetup& v : Views()) {
        engine::GameObject* go = world.CreateGameObject(v.name, managerGo->transform());
        go->transform()->SetPositionAndRotation(v.offset, engine::LookRotation(-v.offset));
        auto* view = go->AddComponent<engine::VirtualCamera>();
        view->followOffset = v.offset;
        view->damping = v.damping;
        view->fieldOfView = v.fieldOfView;
        view->noise = engine::CameraNoise{0.f, 1.f};  // still until something shakes it
        if (v.type == CameraType::Turret)
            go->AddComponent<TurretCameraRig>();  // turns with the gun
        out.cameras->cameras[static_cast<int>(v.type)] = view;
    }
    out.cameras->nukeCamera = out.cameras->cameras[static_cast<int>(CameraType::NukeLaunch)];
    out.cameras->warheadCamera = out.cameras->cameras[static_cast<int>(CameraType::NukeWarhead)];
    out.cameras->nukeWatchCamera = out.cameras->cameras[static_cast<int>(CameraType::NukeWatch)];

    world.EndActivationBatch();
    return out;
}

UiStickController* BuildPauseStickIcon(engine::GameObject* pauseButton) {
    if (!pauseButton) return nullptr;
    engine::Label* caption = pauseButton->GetComponentInChildren<engine::Label>(true);
    if (!caption) return nullptr;
    engine::ActivationBatch batch;
    engine::GameObject* go = caption->gameObject();
    auto* animator = go->AddComponent<engine::Animator>();
    animator->updateMode = engine::AnimatorUpdateMode::Unscaled;  // it turns while time stops
    animator->SetController(UiStickController::IconController());
    auto* stick = go->AddComponent<UiStickController>();
    stick->iconAnimator = animator;
    stick->icon = caption;
    caption->SetText(UiStickController::StickText);
    return stick;
}
