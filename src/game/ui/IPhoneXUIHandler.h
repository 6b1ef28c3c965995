// Keeps a layout area clear of the notch and the home bar on very tall screens (more than
// twice as high as wide): its rectangle is inset by topOffset and bottomOffset.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class RectTransform;
}

class IPhoneXUIHandler : public engine::Component {
    LW_COMPONENT(IPhoneXUIHandler)

    float topOffset = 100.f;
    float bottomOffset = 80.f;

    // Screen height / width above 2.
    static bool IsIPhoneX();

    void Start() override;

private:
    engine::Ref<engine::RectTransform> _rectTransform;
};
