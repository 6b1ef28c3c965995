// Colour helpers on engine::Color. (The mesh-colour helpers arrive with the mesh filters.)
#pragma once

#include "engine/core/Color.h"

class KorvelColorExtensions {
public:
    // The same colour with alpha a.
    static engine::Color ChangeAlpha(const engine::Color& color, float a) {
        return {color.r, color.g, color.b, a};
    }
    // color2's red, green and blue with color's alpha.
    static engine::Color ChangeColor(const engine::Color& color, const engine::Color& color2) {
        return {color2.r, color2.g, color2.b, color.a};
    }
};
