// The size and pixel density of the screen (or window) the game is shown on. The app sets
// them at start and whenever the window changes; the headless runner and tests pick a phone
// size. Until then the values describe a 1080 x 1920 portrait phone.
#pragma once

namespace engine {

class Screen {
public:
    static int width();
    static int height();
    static float dpi();

    // Sizes and densities below 1 are refused with a logged warning and leave the value.
    static void SetResolution(int width, int height);
    static void SetDpi(float dpi);
    // Back to the phone defaults (tests).
    static void Reset();

    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;
    static constexpr float kDefaultDpi = 400.f;
};

}  // namespace engine
