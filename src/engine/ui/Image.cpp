/*
 * Sets an image's fill amount, catching NaN first because clamping can let it through.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <glm/common.hpp>

namespace engine {

void Image::SetFillAmount(float amount) {
    fillAmount_ = std::isnan(amount) ? 0.f : glm::clamp(amount, 0.f, 1.f);
}

}  // namespace engine
