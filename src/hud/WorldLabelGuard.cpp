#include "hud/WorldLabelGuard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TypeSieve.h"
#include "engine/ui/UiEventSystem.h"

namespace {

// Below this alpha an element is not seen, and a world label behind it may show.
constexpr float kSeenAlpha = 0.05f;
// An image this large a share of the screen is a backdrop (a dimmed panel, a fade), not an
// element: the world's labels show through it as the rest of the world does.
constexpr float kBackdropShare = 0.25f;

bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

// The reckoned width of one line's letters, in ems, and the number of lines.
struct TextExtent {
    float widestLine = 0.f;
    int lines = 0;
};

TextExtent Extent(const std::string& text, bool markup) {
    TextExtent e;
    float line = 0.f;
    bool any = false;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (markup && c == '<') {
            const std::size_t close = text.find('>', i);
            if (close != std::string::npos) {
                if (text.compare(i + 1, 6, "sprite") == 0) line += 1.f;  // an icon is an em
                any = true;
                i = close + 1;
                continue;
            }
        }
        if (c == '\n') {
            e.widestLine = std::max(e.widestLine, line);
            line = 0.f;
            ++e.lines;
            ++i;
            continue;
        }
        any = true;
        if (c < 0x80) {
            line += c == ' ' ? 0.3f : 0.6f;
            ++i;
        } else {
            // A letter of two bytes (Latin, Turkish, Cyrillic) is narrow; one of three or four
            // (Chinese, symbols) takes the whole em.
            const std::size_t bytes = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            line += bytes >= 3 ? 1.f : 0.6f;
            i += bytes;
        }
    }
    if (!any) return {};
    e.widestLine = std::max(e.widestLine, line);
    ++e.lines;
    return e;
}

using ElementKind = WorldLabelGuard::ElementKind;

ElementKind KindOf(engine::Graphic& g) {
    // By the element's class, each class tested once.
    static const engine::TypeSieve<engine::Label> labels;
    static const engine::TypeSieve<engine::Image> images;
    if (labels.Cast(&g)) return ElementKind::Label;
    if (images.Cast(&g)) return ElementKind::Image;
    return ElementKind::Other;
}

// The box a text of this extent takes in `rect` (WorldLabelGuard::InkRect).
engine::Rect InkBox(const engine::Label& label, const TextExtent& e, const engine::Rect& rect,
                    float unitsPerFontUnit) {
    const float em = label.fontSize() * unitsPerFontUnit;
    float w = e.widestLine * em;
    int lines = e.lines;
    // A line wider than the rectangle wraps.
    if (rect.width() > 0.f && w > rect.width()) {
        lines += static_cast<int>(std::ceil(w / rect.width())) - 1;
        w = rect.width();
    }
    const float h = std::min(static_cast<float>(lines) * 1.2f * em, rect.height());
    using A = engine::TextAlignment;
    const A a = label.alignment();
    engine::Rect out;
    if (a == A::TopLeft || a == A::Left || a == A::BottomLeft) {
        out.min.x = rect.min.x;
    } else if (a == A::TopRight || a == A::Right || a == A::BottomRight) {
        out.min.x = rect.max.x - w;
    } else {
        out.min.x = rect.center().x - w * 0.5f;
    }
    if (a == A::TopLeft || a == A::Top || a == A::TopRight) {
        out.min.y = rect.max.y - h;
    } else if (a == A::BottomLeft || a == A::Bottom || a == A::BottomRight) {
        out.min.y = rect.min.y;
    } else {
        out.min.y = rect.center().y - h * 0.5f;
    }
    out.max = out.min + glm::vec2(w, h);
    return out;
}

}  // namespace

// Where a screen element is seen this frame, in screen pixels; false when it is not seen.
bool WorldLabelGuard::ElementRect(const Element& e, float screenArea, engine::Rect& out) {
    const engine::Graphic* g = e.graphic.get();
    if (!g || e.kind == ElementKind::Other || !g->isActiveAndEnabled() || !g->rectTransform()) {
        return false;
    }
    const auto* label =
        e.kind == ElementKind::Label ? static_cast<const engine::Label*>(g) : nullptr;
    TextExtent extent;
    if (label) {
        extent = Extent(label->text(), label->richText());
        if (extent.lines == 0) return false;
    }
    // The colour before the place: the cheaper test first (both must pass).
    if (g->drawColor().a < kSeenAlpha) return false;
    const engine::Rect r = g->rectTransform()->ScreenRect();
    if (label) {
        out = InkBox(*label, extent, r, e.pixelsPerUnit);
        return true;
    }
    if (r.width() * r.height() >= kBackdropShare * screenArea) return false;
    out = r;
    return true;
}

namespace {

float ScreenArea() {
    return static_cast<float>(engine::Screen::width()) *
           static_cast<float>(engine::Screen::height());
}

const std::vector<engine::Canvas*>* Canvases(const engine::World& world) {
    const auto* registry = world.FindService<engine::UiCanvasRegistry>();
    return registry ? &registry->canvases() : nullptr;
}

}  // namespace

engine::Rect WorldLabelGuard::InkRect(const engine::Label& label, const engine::Rect& rect,
                                      float unitsPerFontUnit) {
    return InkBox(label, Extent(label.text(), label.richText()), rect, unitsPerFontUnit);
}

bool WorldLabelGuard::Place(WorldText& text) {
    const engine::Label* label = text.label.get();
    const engine::Canvas* canvas = text.canvas.get();
    const engine::RectTransform* rt = label ? label->rectTransform() : nullptr;
    if (!rt || !canvas) return false;
    // The renderer's placement: canvas units from the canvas's lower-left corner, through the
    // canvas's Transform.
    glm::vec2 pivot(0.5f);
    if (const auto* crt = canvas->GetComponent<engine::RectTransform>()) pivot = crt->pivot();
    const glm::vec2 origin = canvas->canvasSize() * pivot;
    const engine::Rect r = InkRect(*label, rt->ScreenRect(), 1.f);
    text.corners = {r.min - origin, glm::vec2(r.max.x, r.min.y) - origin, r.max - origin,
                    glm::vec2(r.min.x, r.max.y) - origin};
    text.empty = Extent(label->text(), label->richText()).lines == 0;
    text.placed = true;
    return true;
}

bool WorldLabelGuard::Project(const WorldText& text, const engine::Camera& camera,
                              engine::Rect& out) {
    const engine::Canvas* canvas = text.canvas.get();
    if (!canvas) return false;
    const glm::mat4& toWorld = canvas->transform()->localToWorldMatrix();
    bool first = true;
    for (const glm::vec2& c : text.corners) {
        const glm::vec3 world(toWorld * glm::vec4(c, 0.f, 1.f));
        const glm::vec3 screen = camera.WorldToScreenPoint(world);
        if (!(screen.z > 0.f)) return false;
        const glm::vec2 p(screen.x, screen.y);
        out.min = first ? p : glm::min(out.min, p);
        out.max = first ? p : glm::max(out.max, p);
        first = false;
    }
    return true;
}

bool WorldLabelGuard::ScreenRectOf(const engine::Label& label, const engine::Camera& camera,
                                   engine::Rect& out) {
    WorldText text;
    text.label = const_cast<engine::Label*>(&label);
    text.canvas = label.rectTransform() ? label.rectTransform()->rootCanvas() : nullptr;
    return Place(text) && Project(text, camera, out);
}

void WorldLabelGuard::CollectElements(const engine::World& world, std::vector<Element>& out,
                                      std::vector<engine::Graphic*>& scratch) {
    out.clear();
    const std::vector<engine::Canvas*>* canvases = Canvases(world);
    if (!canvases) return;
    static const engine::TypeSieve<engine::Graphic> graphicSieve;
    for (const engine::Canvas* canvas : *canvases) {
        // The cheap tests first: a world holds a canvas over every zombie.
        if (canvas->renderMode() != engine::RenderMode::ScreenSpaceOverlay ||
            !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
            continue;
        }
        scratch.clear();  // the look-up appends
        // A graphic destroyed this frame may be listed: it is not seen (ElementRect).
        graphicSieve.CollectInChildren(*canvas->gameObject(), scratch);
        const float pixelsPerUnit = canvas->scaleFactor();
        for (engine::Graphic* g : scratch) {
            const ElementKind kind = KindOf(*g);
            if (kind != ElementKind::Other)
                out.push_back({engine::Ref<engine::Graphic>(g), kind, pixelsPerUnit});
        }
    }
}

void WorldLabelGuard::InterfaceRects(const engine::World& world, std::vector<engine::Rect>& out) {
    std::vector<Element> elements;
    std::vector<engine::Graphic*> scratch;
    CollectElements(world, elements, scratch);
    out.clear();
    const float screenArea = ScreenArea();
    engine::Rect r;
    for (const Element& e : elements) {
        if (ElementRect(e, screenArea, r)) out.push_back(r);
    }
}

bool WorldLabelGuard::IsHiding(const engine::Label* label) const {
    return label && std::any_of(hidden_.begin(), hidden_.end(),
                                [label](const auto& ref) { return ref.get() == label; });
}

void WorldLabelGuard::OnEnable() {
    if (engine::World* w = gameObject()->world(); w && hookId_ < 0) {
        hookId_ = w->AddPhaseHook(engine::FramePhase::Render, [this] { Guard(); });
    }
}

void WorldLabelGuard::Guard() {
    const engine::World* w = gameObject()->world();
    const engine::Camera* camera = engine::Camera::main();
    const std::vector<engine::Canvas*>* canvases = w ? Canvases(*w) : nullptr;
    if (!camera || !canvases) return;
    // The walks of the canvases are the costly part: they are redone every few frames; the
    // places on the screen are looked at every frame.
    if (pass_++ % kRefreshPasses == 0) {
        CollectElements(*w, elements_, graphics_);
        worldLabels_.clear();
        for (const engine::Canvas* canvas : *canvases) {
            if (canvas->renderMode() != engine::RenderMode::WorldSpace ||
                !canvas->isActiveAndEnabled() || !canvas->isRootCanvas()) {
                continue;
            }
            labels_.clear();  // the look-up appends
            static const engine::TypeSieve<engine::Label> labelSieve;
            labelSieve.AllInChildren(*canvas->gameObject(), labels_);
            for (engine::Label* label : labels_) {
                WorldText text;
                text.label = label;
                text.canvas = const_cast<engine::Canvas*>(canvas);
                worldLabels_.push_back(text);
            }
        }
        // A hidden label that has left the lists (its object gone or switched off) is given
        // back to its owner as it was.
        for (const auto& ref : hidden_) {
            engine::Label* label = ref.get();
            if (label && std::none_of(worldLabels_.begin(), worldLabels_.end(),
                                      [label](const auto& t) { return t.label.get() == label; })) {
                label->SetEnabled(true);
            }
        }
        hidden_.erase(std::remove_if(hidden_.begin(), hidden_.end(),
                                     [this](const auto& r) {
                                         return !r || std::none_of(
                                                          worldLabels_.begin(), worldLabels_.end(),
                                                          [&](const auto& t) {
                                                              return t.label.get() == r.get();
                                                          });
                                     }),
                      hidden_.end());
        interfaceTaken_ = false;
        ++viewId_;  // a new walk: every label is looked at afresh
    }
    const View view{camera,
                    camera->transform()->position(),
                    camera->transform()->rotation(),
                    camera->fieldOfView,
                    camera->orthographicSize,
                    camera->orthographic,
                    camera->pixelWidth(),
                    camera->pixelHeight(),
                    engine::Screen::width(),
                    engine::Screen::height()};
    if (!(view == view_)) {
        view_ = view;
        ++viewId_;
    }

    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    for (WorldText& text : worldLabels_) {
        engine::Label* label = text.label.get();
        if (!label) continue;
        const bool ours = IsHiding(label);
        // A label its owner switched off stays off; one with nothing to say needs no room.
        if ((!label->enabled() && !ours) || !label->gameObject()->activeInHierarchy()) continue;
        // The answer depends only on the view, the label's place and its canvas's (its
        // letters' box and the interface's places stay as they are for the whole walk).
        const glm::vec3 position = label->transform()->position();
        const engine::Canvas* canvas = text.canvas.get();
        const glm::mat4 canvasToWorld =
            canvas ? canvas->transform()->localToWorldMatrix() : glm::mat4(1.f);
        bool covered = false;
        if (text.known && text.view == viewId_ && text.position == position &&
            text.canvasToWorld == canvasToWorld) {
            covered = text.covered;
        } else {
            covered = Covered(text, *camera, position, width, height);
            text.known = true;
            text.covered = covered;
            text.view = viewId_;
            text.position = position;
            text.canvasToWorld = canvasToWorld;
        }
        if (covered && !ours) {
            label->SetEnabled(false);
            hidden_.emplace_back(label);
        } else if (!covered && ours) {
            label->SetEnabled(true);
            hidden_.erase(std::remove_if(hidden_.begin(), hidden_.end(),
                                         [label](const auto& h) { return h.get() == label; }),
                          hidden_.end());
        }
    }
}

bool WorldLabelGuard::Covered(WorldText& text, const engine::Camera& camera,
                              const glm::vec3& position, float width, float height) {
    // Most labels are far off the screen (the pads of the other bases): one point tells.
    const glm::vec3 at = camera.WorldToScreenPoint(position);
    const bool near = at.z > 0.f && at.x > -0.5f * width && at.x < 1.5f * width &&
                      at.y > -0.5f * height && at.y < 1.5f * height;
    if (near && !text.placed) Place(text);
    engine::Rect onScreen;
    if (!near || text.empty || !Project(text, camera, onScreen)) return false;
    // The interface's places, once per walk and only when a label is near: they change
    // seldom, and a moment late is no harm.
    if (!interfaceTaken_) {
        interfaceTaken_ = true;
        interface_.clear();
        const float screenArea = ScreenArea();
        engine::Rect r;
        for (const Element& e : elements_) {
            if (ElementRect(e, screenArea, r)) interface_.push_back(r);
        }
    }
    return std::any_of(interface_.begin(), interface_.end(),
                       [&](const engine::Rect& i) { return Overlaps(i, onScreen); });
}

void WorldLabelGuard::OnDisable() {
    if (engine::World* w = gameObject()->world(); w && hookId_ >= 0) w->RemovePhaseHook(hookId_);
    hookId_ = -1;
    for (const auto& ref : hidden_) {
        if (engine::Label* label = ref.get()) label->SetEnabled(true);
    }
    hidden_.clear();
}
