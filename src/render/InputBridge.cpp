/*
 * Feeds SDL events into the engine's input service, converting positions to pixels counted from
 * the lower-left corner. Handle sorts the events: touches go through Finger, mouse positions
 * through MouseX and MouseY, and keys through MapSdlKey. The conversions share the sizes stored by
 * SetSurface, which start at 1x1, so it has to be called before positions mean anything and again
 * when the window changes size. The finger table carries touch ids from one event to the next.
 */
#include "render/InputBridge.h"

#include <algorithm>

namespace render {

// Letters, digits and function keys are mapped by their distance from the first of the range, so
// SDLK_c becomes A + 2. This relies on KeyCode listing each of these ranges without gaps and in
// the same order as SDL. A key with no counterpart gives nullopt, and Handle then injects nothing
// for it.
std::optional<engine::KeyCode> MapSdlKey(SDL_Keycode k) {
    using engine::KeyCode;
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) {
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    }
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        default:
            return std::nullopt;
    }
}

// Sizes are raised to at least 1 because the point sizes are divisors in MouseX and MouseY.
void InputBridge::SetSurface(int pointsWidth, int pointsHeight, int pixelsWidth, int pixelsHeight) {
    pointsWidth_ = std::max(pointsWidth, 1);
    pointsHeight_ = std::max(pointsHeight, 1);
    pixelsWidth_ = std::max(pixelsWidth, 1);
    pixelsHeight_ = std::max(pixelsHeight, 1);
}

WindowCommand InputBridge::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            Finger(e.tfinger, e.type);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // made up from a touch
            input_.InjectMouseMove(MouseX(e.motion.x), MouseY(e.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // The engine's numbering is left 0, right 1, middle 2; side buttons give -1 and are
            // dropped.
            const int b = e.button.button == SDL_BUTTON_LEFT     ? 0
                          : e.button.button == SDL_BUTTON_RIGHT  ? 1
                          : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                 : -1;
            if (b < 0) break;
            // The position goes in before the button, so a click registers where it happened even
            // if no motion event preceded it.
            input_.InjectMouseMove(MouseX(e.button.x), MouseY(e.button.y));
            input_.InjectMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Leaving here also stops a held F3 or F12 from repeating its window command.
            if (e.key.repeat) break;
            if (auto code = MapSdlKey(e.key.keysym.sym))
                input_.InjectKey(*code, e.type == SDL_KEYDOWN);
            if (e.type != SDL_KEYDOWN) break;
            switch (e.key.keysym.sym) {
                case SDLK_ESCAPE:
                    return WindowCommand::Pause;
                case SDLK_F3:
                    return WindowCommand::ToggleOverlay;
                case SDLK_F12:
                    return WindowCommand::Screenshot;
                default:
                    break;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Both tables are emptied together. A finger still on the glass then has no slot,
                // so its later motion and lift are ignored until it goes down again.
                input_.ReleaseAll();
                fingers_.clear();
            }
            break;
        default:
            break;
    }
    return WindowCommand::None;
}

float InputBridge::MouseX(int x) const {
    return static_cast<float>(x) * static_cast<float>(pixelsWidth_) /
           static_cast<float>(pointsWidth_);
}

float InputBridge::MouseY(int y) const {
    const float h = static_cast<float>(pixelsHeight_);
    // Scales and flips in one step: with 800 points shown on 1600 pixels, y = 200 gives 1600 - 200
    // * 1600 / 800 = 1200.
    return h - static_cast<float>(y) * h / static_cast<float>(pointsHeight_);
}

// The index of a finger's slot in fingers_ is its id. With two fingers down as 0 and 1, lifting
// the first marks slot 0 free without shifting the second, and the next finger to land becomes 0
// again.
void InputBridge::Finger(const SDL_TouchFingerEvent& f, uint32_t type) {
    auto it = std::find(fingers_.begin(), fingers_.end(), f.fingerId);
    int id;
    if (it == fingers_.end()) {
        if (type != SDL_FINGERDOWN) return;
        auto free = std::find(fingers_.begin(), fingers_.end(), kFree);
        if (free == fingers_.end()) free = fingers_.insert(fingers_.end(), kFree);
        *free = f.fingerId;
        id = static_cast<int>(free - fingers_.begin());
    } else {
        id = static_cast<int>(it - fingers_.begin());
    }
    input_.SetTouchSupported(true);
    const float x = f.x * static_cast<float>(pixelsWidth_);
    const float y = (1.f - f.y) * static_cast<float>(pixelsHeight_);
    const engine::TouchPhase phase = type == SDL_FINGERDOWN ? engine::TouchPhase::Began
                                     : type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                            : engine::TouchPhase::Moved;
    input_.InjectTouch(id, phase, x, y);
    // Freed after the Ended phase has been injected under this id; the slot is overwritten, not
    // erased, so the other ids stay put.
    if (type == SDL_FINGERUP) fingers_[static_cast<std::size_t>(id)] = kFree;
}

}  // namespace render
