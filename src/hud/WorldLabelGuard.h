// Keeps the screen's interface readable over the world. A label on a world-space canvas (a
// pad's price, a ring's counter) whose picture on the screen would fall under a visible
// element of a screen-space canvas (a text, a button, a small image) is hidden while it
// would; it shows again once the view or the interface has moved off it. Labels that game
// code switched off itself are left alone.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class Graphic;
class Label;
}  // namespace engine

class WorldLabelGuard : public engine::Component {
    LW_COMPONENT(WorldLabelGuard)
public:
    // Where a world-space label's letters are drawn on the screen, in pixels from the
    // lower-left corner: the box round the four corners of its text's box. False when a
    // corner is not in front of the camera.
    static bool ScreenRectOf(const engine::Label& label, const engine::Camera& camera,
                             engine::Rect& out);
    // The box a label's letters take inside `rect` (the label's rectangle, in the units of
    // its font size times `unitsPerFontUnit`), by its alignment. The width is reckoned, not
    // measured: an em for a wide (CJK) letter or an icon, 0.6 em for the others, so the box
    // is near the letters' own without a font.
    static engine::Rect InkRect(const engine::Label& label, const engine::Rect& rect,
                                float unitsPerFontUnit);
    // The screen-space element areas a world label must keep out of, this frame (`scratch`
    // is working room the caller keeps, so a frame allocates nothing).
    static void InterfaceRects(const engine::World& world, std::vector<engine::Rect>& out,
                               std::vector<engine::Graphic*>& scratch);

    bool IsHiding(const engine::Label* label) const;

    // Looks at the frame's end (the world's Render phase: after every Update, LateUpdate and
    // tween), so the texts, the interface and the view are those that will be drawn.
    void OnEnable() override;
    // Gives back every label it hid.
    void OnDisable() override;

private:
    void Guard();

    int hookId_ = -1;
    std::vector<engine::Ref<engine::Label>> hidden_;
    // Kept between frames, so a frame allocates nothing.
    std::vector<engine::Rect> interface_;
    std::vector<engine::Graphic*> graphics_;
    std::vector<engine::Label*> labels_;
};
