#include "render/SpriteDrawings.h"

#include <array>
#include <cctype>

namespace render {
namespace {

using S = SpriteShape;
using I = SpriteIcon;

constexpr std::array kDrawings{
    SpriteDrawing{"", S::Rect},
    // Shapes.
    SpriteDrawing{"coin", S::Coin},
    SpriteDrawing{"disc", S::Circle},
    SpriteDrawing{"ring", S::Circle},
    SpriteDrawing{"reminder_dot", S::Circle},
    SpriteDrawing{"dot", S::Circle},  // the touch hints' dots
    // The developers' currency panel: money as a coin of its own tint, diamonds as a disc.
    SpriteDrawing{"money", S::Coin},
    SpriteDrawing{"diamond_circle", S::Circle},
    SpriteDrawing{"panel", S::RoundedRect},
    SpriteDrawing{"bar", S::Capsule},
    // The tutorial's pointing hand.
    SpriteDrawing{"finger", S::Capsule},
    SpriteDrawing{"palm", S::RoundedRect},
    // The joystick.
    SpriteDrawing{"JoystickBase", S::JoystickBase},
    SpriteDrawing{"JoystickHead", S::JoystickHead},
    // The settings switches.
    SpriteDrawing{"settings_haptic_on", S::Icon, I::Haptic, false},
    SpriteDrawing{"settings_haptic_off", S::Icon, I::Haptic, true},
    SpriteDrawing{"settings_sound_on", S::Icon, I::Sound, false},
    SpriteDrawing{"settings_sound_off", S::Icon, I::Sound, true},
    SpriteDrawing{"settings_music_on", S::Icon, I::Music, false},
    SpriteDrawing{"settings_music_off", S::Icon, I::Music, true},
    // The coin drone's badge beside its battery countdown.
    SpriteDrawing{"drone_icon", S::Icon, I::Drone, false},
    // The wall's repair sign.
    SpriteDrawing{"repair_icon", S::Icon, I::Repair, false},
    // Upgrade panels and desks: buttons and tags (their texts and icons are labels on them).
    SpriteDrawing{"upgrade_button_on", S::RoundedRect},
    SpriteDrawing{"upgrade_button_off", S::RoundedRect},
    SpriteDrawing{"upgrade_button_locked", S::RoundedRect},
    SpriteDrawing{"button_default", S::RoundedRect},
    SpriteDrawing{"button_disable", S::RoundedRect},
    SpriteDrawing{"price_tag", S::RoundedRect},
    SpriteDrawing{"upgrade_speed", S::RoundedRect},
    SpriteDrawing{"upgrade_capacity", S::RoundedRect},
    SpriteDrawing{"upgrade_income", S::RoundedRect},
    SpriteDrawing{"upgrade_gun_speed", S::RoundedRect},
    SpriteDrawing{"upgrade_gun_power", S::RoundedRect},
    SpriteDrawing{"upgrade_wall", S::RoundedRect},
};

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

}  // namespace

const SpriteDrawing* FindSpriteDrawing(std::string_view name) {
    for (const SpriteDrawing& d : kDrawings) {
        if (SameName(d.name, name)) return &d;
    }
    return nullptr;
}

std::span<const SpriteDrawing> SpriteDrawings() {
    return kDrawings;
}

}  // namespace render
