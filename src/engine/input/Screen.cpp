/*
 * Keeps one screen size and density for the whole process, starting from the defaults. The setters
 * refuse bad values and leave the old ones in place.
 */
#include "engine/input/Screen.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
int g_width = Screen::kDefaultWidth;
int g_height = Screen::kDefaultHeight;
float g_dpi = Screen::kDefaultDpi;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
float Screen::dpi() {
    return g_dpi;
}

void Screen::SetResolution(int width, int height) {
    // One bad side refuses both, so width and height change together.
    if (width < 1 || height < 1) {
        LogWarning("Screen::SetResolution: refused " + std::to_string(width) + " x " +
                   std::to_string(height) + ", sizes must be at least 1 pixel");
        return;
    }
    g_width = width;
    g_height = height;
}

void Screen::SetDpi(float dpi) {
    // NaN would pass the `< 1` test, hence the separate finite check. Input multiplies this value
    // into its multi-tap radius.
    if (!std::isfinite(dpi) || dpi < 1.f) {
        LogWarning("Screen::SetDpi: refused " + std::to_string(dpi) + ", must be at least 1");
        return;
    }
    g_dpi = dpi;
}

void Screen::Reset() {
    g_width = kDefaultWidth;
    g_height = kDefaultHeight;
    g_dpi = kDefaultDpi;
}

}  // namespace engine
