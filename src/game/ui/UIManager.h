// The screens: shows and hides the panels under it as the session state changes, owns the
// loading cover, and maps positions between the world, the canvas and the screen.
//
// Canvas positions are in canvas units with the origin at the canvas's lower-left corner
// (RectTransform::CanvasRect), measured between the two corner markers; an element anchored
// at the lower-left corner with that anchored position sits over the world point.
#pragma once

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Event.h"
#include "game/session/GameStates.h"
#include "toolkit/singleton/MonoSingleton.h"

namespace engine {
class RectTransform;
}
class BasePanel;
class LoadingBlackout;

class UIManager : public MonoSingleton<UIManager> {
    LW_COMPONENT(UIManager)

    // Markers at the canvas's lower-left and upper-right corners.
    engine::Ref<engine::RectTransform> botLeftPoint;
    engine::Ref<engine::RectTransform> topRightPoint;
    engine::Ref<LoadingBlackout> loadingBlackout;

    // Panels now shown, in the order they were shown.
    std::vector<engine::Ref<BasePanel>> activePanels;
    // Every panel under the manager, in hierarchy order (inactive ones included).
    std::vector<engine::Ref<BasePanel>> allPanels;
    // The markers' canvas positions, taken before the first frame.
    glm::vec2 botLeftPos{0.f};
    glm::vec2 topRightPos{0.f};

    // Fades the cover in (or shows it at once); the callback runs once it is fully shown.
    // Without a manager or a cover the callback runs at once, so a reload never stalls.
    static void ShowLoading(std::function<void()> callback, bool instant = false);
    // Fades the cover out after its hold time (or hides it at once); the callback runs once
    // it is gone.
    static void HideLoading(std::function<void()> callback, bool instant = false);

    // Where on the canvas a world point appears; points off the screen land on the nearest
    // edge.
    static glm::vec2 WorldToCanvas(const glm::vec3& worldPosition);
    // The screen pixel under a canvas position.
    static glm::vec2 CanvasToScreen(const glm::vec2& canvasPosition);
    // The world point under a canvas position, `distance` in front of the camera.
    static glm::vec3 CanvasToWorldPos(const glm::vec2& canvasPosition, float distance);

    // Switches the panels to those of `state` (the OnGameStateChange listener).
    void OnGameStateChange(GameStates state);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void RecordCorners();

    engine::Subscription stateChange_;
    bool ownsSessionHooks_ = false;
};
