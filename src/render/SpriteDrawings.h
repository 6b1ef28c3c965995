// How every sprite the game names is drawn. The game has no picture files: each sprite name
// is a small procedural drawing of the interface shader (a coin, a disc, a panel, the
// settings switches with their icons and on/off looks, the joystick's ring and knob). A
// name missing from this table has no drawing; the renderer then falls back to a rounded
// rectangle and the content check in the tests fails on it.
#pragma once

#include <span>
#include <string_view>

namespace render {

enum class SpriteShape {
    Rect,          // a plain rectangle (no sprite)
    RoundedRect,   // panels, buttons, price tags
    Circle,        // discs, dots, rings (their holes are drawn over them)
    Coin,          // the gold coin
    Capsule,       // fully rounded ends (fingers of the tutorial hand)
    JoystickBase,  // a see-through disc with a bright rim
    JoystickHead,  // a shaded knob
    Icon,          // a round badge with an icon (SpriteDrawing::icon), on or off
};

enum class SpriteIcon { None, Haptic, Sound, Music, Repair, Drone };

struct SpriteDrawing {
    std::string_view name;
    SpriteShape shape = SpriteShape::RoundedRect;
    SpriteIcon icon = SpriteIcon::None;
    bool off = false;  // the switched-off look: a grey badge, the icon struck through
};

// The drawing for a sprite name (case does not matter), or null when it has none. The empty
// name (no sprite) is a plain rectangle.
const SpriteDrawing* FindSpriteDrawing(std::string_view name);
// Every sprite name with a drawing.
std::span<const SpriteDrawing> SpriteDrawings();

}  // namespace render
