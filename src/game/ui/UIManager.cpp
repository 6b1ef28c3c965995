/*
 * Keeps two panel lists: allPanels, filled in Awake, and activePanels, the ones on show. A session
 * state change first hides the active panels that do not belong to the new state, then starts the
 * missing ones after the longest hide time. The session reaches the loading cover through
 * SessionHooks, which Awake fills and OnDestroy clears. The position mappings go through fractions
 * of the screen between the two corner positions, so Start must have recorded those first.
 */
#include "game/ui/UIManager.h"

#include <algorithm>
#include <utility>

#include "engine/camera/Camera.h"
#include "engine/core/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/session/GameManager.h"
#include "game/session/SessionHooks.h"
#include "game/ui/BasePanel.h"
#include "game/ui/LoadingBlackout.h"

namespace {
// The screen the rendering camera draws to, in pixels.
glm::vec2 ScreenSize() {
    return {static_cast<float>(engine::Camera::screenWidth()),
            static_cast<float>(engine::Camera::screenHeight())};
}

// The inverse of a lerp, held to 0..1: from 0, to 1080 and value 270 give 0.25. Equal ends, as
// before the corners are recorded, give 0 instead of a division by zero.
float Fraction(float from, float to, float value) {
    if (to == from) return 0.f;
    return std::clamp((value - from) / (to - from), 0.f, 1.f);
}
}  // namespace

void UIManager::Awake() {
    MonoSingleton<UIManager>::Awake();
    // A duplicate stays alive unregistered: it must not take the session's cover away.
    if (HasInstance() && Instance() == this) {
        ownsSessionHooks_ = true;
        SessionHooks::showLoadingCover = [](std::function<void()> onShown) {
            ShowLoading(std::move(onShown));
        };
        SessionHooks::hideLoadingCover = [] { HideLoading(nullptr); };
    }
    stateChange_ =
        GameManager::OnGameStateChange.Subscribe([this](GameStates s) { OnGameStateChange(s); });

    allPanels.clear();
    activePanels.clear();
    for (BasePanel* panel : gameObject()->GetComponentsInChildren<BasePanel>(true)) {
        allPanels.emplace_back(panel);
        panel->Prepare();
        // Starts each panel inactive, to match the empty activePanels; a later state change brings
        // up the ones it needs.
        panel->gameObject()->SetActive(false);
    }
}

void UIManager::Start() {
    RecordCorners();
}

void UIManager::OnDestroy() {
    // Only the manager that set the hooks clears them, so destroying a duplicate leaves the live
    // one's hooks in place.
    if (ownsSessionHooks_) {
        SessionHooks::showLoadingCover = nullptr;
        SessionHooks::hideLoadingCover = nullptr;
        ownsSessionHooks_ = false;
    }
}

void UIManager::RecordCorners() {
    if (botLeftPoint && topRightPoint) {
        botLeftPos = botLeftPoint->CanvasRect().center();
        topRightPos = topRightPoint->CanvasRect().center();
        return;
    }
    engine::LogWarning("UIManager: corner markers are not set; using the canvas's own corners");
    botLeftPos = glm::vec2(0.f);
    const engine::Canvas* canvas = nullptr;
    // With the lower-left corner at zero, the canvas size is also the upper-right corner. Without
    // a canvas the screen's pixel size stands in for it.
    if (auto* rt = GetComponent<engine::RectTransform>()) canvas = rt->rootCanvas();
    topRightPos = canvas ? canvas->canvasSize() : ScreenSize();
}

void UIManager::OnGameStateChange(GameStates state) {
    float delay = 0.f;
    for (auto it = activePanels.rbegin(); it != activePanels.rend();) {
        BasePanel* panel = it->get();
        if (panel && panel->IsShownIn(state)) {
            ++it;
            continue;
        }
        // Keeps the longest hide time: returns of 0.2 and 0.35 make the new panels wait 0.35.
        if (panel) delay = std::max(delay, panel->Disappear(0.f));
        // erase takes a forward iterator, and next(it).base() is the element that it refers to.
        // The iterator erase returns, reversed again, refers to the element before the erased one,
        // so none is skipped: in [A, B, C], erasing C leaves the walk at B. Refs whose panel is
        // gone are dropped here too.
        it = std::make_reverse_iterator(activePanels.erase(std::next(it).base()));
    }
    std::vector<engine::Ref<BasePanel>> shown;
    for (const engine::Ref<BasePanel>& ref : allPanels) {
        BasePanel* panel = ref.get();
        if (!panel || !panel->IsShownIn(state)) continue;
        // A panel that stayed up from the previous state must not play its appearance again.
        if (std::find(activePanels.begin(), activePanels.end(), ref) != activePanels.end()) {
            continue;
        }
        panel->Appear(delay);
        shown.push_back(ref);
    }
    activePanels.insert(activePanels.end(), shown.begin(), shown.end());
}

void UIManager::ShowLoading(std::function<void()> callback, bool instant) {
    UIManager* ui = Instance();
    LoadingBlackout* cover = ui ? ui->loadingBlackout.get() : nullptr;
    if (!cover) {
        if (ui) engine::LogError("UIManager: no loading cover to show");
        if (callback) callback();
        return;
    }
    cover->FadeIn(std::move(callback), instant);
}

void UIManager::HideLoading(std::function<void()> callback, bool instant) {
    UIManager* ui = Instance();
    LoadingBlackout* cover = ui ? ui->loadingBlackout.get() : nullptr;
    if (!cover) {
        if (ui) engine::LogError("UIManager: no loading cover to hide");
        if (callback) callback();
        return;
    }
    cover->FadeOut(std::move(callback), instant);
}

glm::vec2 UIManager::WorldToCanvas(const glm::vec3& worldPosition) {
    UIManager* ui = Instance();
    engine::Camera* cam = engine::Camera::main();
    if (!ui || !cam) {
        if (ui) engine::LogError("UIManager: no main camera to map a world position");
        return glm::vec2(0.f);
    }
    // Example: on a screen 720 pixels wide, a point at pixel 180 is at fraction 0.25, which
    // between corners 0 and 1080 is canvas x 270.
    const glm::vec3 p = cam->WorldToScreenPoint(worldPosition);
    const glm::vec2 screen = ScreenSize();
    const float fx = engine::Clamp01(p.x / screen.x);
    const float fy = engine::Clamp01(p.y / screen.y);
    return {engine::Lerp(ui->botLeftPos.x, ui->topRightPos.x, fx),
            engine::Lerp(ui->botLeftPos.y, ui->topRightPos.y, fy)};
}

glm::vec2 UIManager::CanvasToScreen(const glm::vec2& canvasPosition) {
    UIManager* ui = Instance();
    if (!ui) return glm::vec2(0.f);
    const glm::vec2 screen = ScreenSize();
    // Undoes the mapping in WorldToCanvas: canvas x 270 between 0 and 1080 is 0.25, or pixel 180
    // of 720. Positions outside the corners are held to the screen's edge.
    return {Fraction(ui->botLeftPos.x, ui->topRightPos.x, canvasPosition.x) * screen.x,
            Fraction(ui->botLeftPos.y, ui->topRightPos.y, canvasPosition.y) * screen.y};
}

glm::vec3 UIManager::CanvasToWorldPos(const glm::vec2& canvasPosition, float distance) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::LogError("UIManager: no main camera to map a canvas position");
        return glm::vec3(0.f);
    }
    const glm::vec2 s = CanvasToScreen(canvasPosition);
    return cam->ScreenToWorldPoint(glm::vec3(s, distance));
}
