/*
 * Insets the RectTransform of its object once, at Start, when the screen is tall enough; a later
 * change of screen size is not followed.
 */
#include "game/ui/IPhoneXUIHandler.h"

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

bool IPhoneXUIHandler::IsIPhoneX() {
    const int w = engine::Screen::width();
    if (w <= 0) return false;
    // Strictly more than 2: 1125 x 2436 gives about 2.17 and counts, 1080 x 1920 gives about 1.78
    // and does not.
    return static_cast<float>(engine::Screen::height()) / static_cast<float>(w) > 2.f;
}

void IPhoneXUIHandler::Start() {
    _rectTransform = GetComponent<engine::RectTransform>();
    if (!_rectTransform) {
        engine::LogWarning("IPhoneXUIHandler on " + name() + " has no RectTransform");
        return;
    }
    if (!IsIPhoneX()) return;
    // The lower edge moves up by a positive offset and the upper edge down by a negative one; the
    // sides stay at 0.
    _rectTransform->SetOffsetMin({0.f, bottomOffset});
    _rectTransform->SetOffsetMax({0.f, -topOffset});
}
