// Keeps the screen's interface readable over the world. A label on a world-space canvas (a
// pad's price, a ring's counter) whose picture on the screen would fall under a visible
// element of a screen-space canvas (a text, a button, a small image) is hidden while it
// would; it shows again once the view or the interface has moved off it. Labels that game
// code switched off itself are left alone.
#pragma once

#include <array>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Rect.h"

namespace engine {
class Camera;
class Canvas;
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
    // The screen-space element areas a world label must keep out of, this frame.
    static void InterfaceRects(const engine::World& world, std::vector<engine::Rect>& out);

    bool IsHiding(const engine::Label* label) const;

    // Looks at the frame's end (the world's Render phase: after every Update, LateUpdate and
    // tween), so the texts, the interface and the view are those that will be drawn.
    void OnEnable() override;
    // Gives back every label it hid.
    void OnDisable() override;

    // What a screen element is to the guard: only texts and images keep labels away.
    enum class ElementKind { Label, Image, Other };

    // The canvases are walked, and the interface's places taken, every this many frames; a
    // label or an element that comes up or moves in between is seen at the next walk. The
    // labels' own places are looked at every frame, as the view moves.
    static constexpr int kRefreshPasses = 8;

private:
    // A text or an image of a screen canvas, as the last walk found it.
    struct Element {
        engine::Ref<engine::Graphic> graphic;
        ElementKind kind;
        float pixelsPerUnit = 1.f;  // its canvas's
    };
    // A world label's letters, as the last walk found them: the corners of their box in its
    // canvas's space (the canvas's own lower-left corner moved to its pivot).
    struct WorldText {
        engine::Ref<engine::Label> label;
        engine::Ref<engine::Canvas> canvas;  // its root canvas
        std::array<glm::vec2, 4> corners{};
        bool placed = false;  // the corners are those of this walk (taken once it is near)
        bool empty = true;    // nothing to say, nothing to keep clear
        // The last frame's answer in this walk, and what it was worked out from: while the
        // view, the label's place and its canvas's have not moved, it is the answer again.
        bool known = false;
        bool covered = false;
        int view = 0;  // viewId_ then
        glm::vec3 position{0.f};
        glm::mat4 canvasToWorld{1.f};
    };
    // What the camera's projection of a point is made of.
    struct View {
        const engine::Camera* camera = nullptr;
        glm::vec3 position{0.f};
        glm::quat rotation{1.f, 0.f, 0.f, 0.f};
        float fieldOfView = 0.f;
        float orthographicSize = 0.f;
        bool orthographic = false;
        int width = 0;  // the camera's pixels
        int height = 0;
        int screenWidth = 0;  // the screen's, which tell a label near it
        int screenHeight = 0;
        bool operator==(const View&) const = default;
    };
    // Takes the corners of the letters' box (a rectangle walk: done once per walk, and only
    // for a label near the screen).
    static bool Place(WorldText& text);
    static bool Project(const WorldText& text, const engine::Camera& camera, engine::Rect& out);
    static void CollectElements(const engine::World& world, std::vector<Element>& out,
                                std::vector<engine::Graphic*>& scratch);
    static bool ElementRect(const Element& e, float screenArea, engine::Rect& out);
    void Guard();
    // Whether the label's letters, seen from `camera` with the label at `position`, fall under
    // the interface (its places taken at the first label of a walk that needs them).
    bool Covered(WorldText& text, const engine::Camera& camera, const glm::vec3& position,
                 float width, float height);

    int hookId_ = -1;
    int pass_ = 0;
    std::vector<engine::Ref<engine::Label>> hidden_;
    // Kept between frames, so a frame allocates nothing.
    std::vector<Element> elements_;
    std::vector<WorldText> worldLabels_;
    std::vector<engine::Rect> interface_;
    bool interfaceTaken_ = false;  // interface_ holds this walk's places
    View view_;                    // the camera as the last frame saw it
    int viewId_ = 0;               // raised when it changes, and at every walk
    std::vector<engine::Graphic*> graphics_;
    std::vector<engine::Label*> labels_;
};
