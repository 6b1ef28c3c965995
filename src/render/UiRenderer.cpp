/*
 * Draws the interface's canvases and a plain overlay text line with OpenGL, as coloured quads
 * whose shapes, fills and icons are computed in one fragment shader. Init must succeed before
 * anything is drawn. DrawCanvases collects the root canvases, sorts them, and turns every visible
 * image and label into quads in a shared vertex list; Flush then uploads the glyph atlas if it
 * changed and draws that list in one call. Text goes through Items, which makes measured pieces,
 * then BreakLines, then placement. The item, line and vertex lists are scratch buffers reused from
 * call to call.
 */
#include "render/UiRenderer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "render/GlShader.h"
#include "render/SpriteDrawings.h"

namespace render {
namespace {

// The attribute locations here must agree with the offsets and counts tables in Init. Everything
// but the position is passed on untouched; size and params are equal at all corners of a quad, so
// interpolation leaves them constant across it.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec2 aSize;
layout(location = 4) in vec4 aColor;
layout(location = 5) in vec4 aParams;
uniform mat4 uMatrix;
out vec2 vUv;
out vec2 vLocal;
out vec2 vSize;
out vec4 vColor;
out vec4 vParams;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vSize = aSize;
    vColor = aColor;
    vParams = aParams;
    gl_Position = uMatrix * vec4(aPosition, 0.0, 1.0);
}
)";

// params: x shape (0 rect, 1 glyph, 2 circle, 3 rounded rect, 4 coin), y fill method
// (0 none, 1 horizontal, 2 vertical, 3 radial 90, 4 radial 180, 5 radial 360), z fill amount,
// w fill origin (0..3) + 4 when clockwise. vLocal runs 0..1 across the image's rectangle.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
in vec2 vSize;
in vec4 vColor;
in vec4 vParams;
uniform sampler2D uAtlas;
out vec4 outColor;
const float PI = 3.14159265;

float Angle(vec2 v) { return atan(v.y, v.x); }

bool Filled(vec2 p, int method, float amount, int origin, bool cw) {
    if (amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    if (method == 1) return origin == 0 ? p.x <= amount : p.x >= 1.0 - amount;
    if (method == 2) return origin == 0 ? p.y <= amount : p.y >= 1.0 - amount;
    vec2 pivot;
    float start;
    float range;
    if (method == 3) {
        // Corners: bottom-left, top-left, top-right, bottom-right; the quarter spans the
        // diagonal +- 45 degrees.
        vec2 corners[4] = vec2[4](vec2(0, 0), vec2(0, 1), vec2(1, 1), vec2(1, 0));
        float diagonal[4] = float[4](0.25 * PI, -0.25 * PI, -0.75 * PI, 0.75 * PI);
        pivot = corners[origin];
        start = diagonal[origin] + (cw ? 0.25 : -0.25) * PI;
        range = 0.5 * PI;
    } else if (method == 4) {
        // Edges: bottom, right, top, left; the half disc faces into the rectangle.
        vec2 edges[4] = vec2[4](vec2(0.5, 0), vec2(1, 0.5), vec2(0.5, 1), vec2(0, 0.5));
        float inward[4] = float[4](0.5 * PI, PI, -0.5 * PI, 0.0);
        pivot = edges[origin];
        start = inward[origin] + (cw ? 0.5 : -0.5) * PI;
        range = PI;
    } else {
        float towards[4] = float[4](-0.5 * PI, 0.0, 0.5 * PI, PI);
        pivot = vec2(0.5);
        start = towards[origin];
        range = 2.0 * PI;
    }
    vec2 d = p - pivot;
    if (dot(d, d) < 1e-10) return true;
    float rel = cw ? start - Angle(d) : Angle(d) - start;
    rel = mod(rel, 2.0 * PI);
    return rel <= amount * range;
}

float Edge(float dist) {
    float aa = max(fwidth(dist), 1e-5);
    return clamp(0.5 - dist / aa, 0.0, 1.0);
}

float Box(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}

float Segment(vec2 p, vec2 a, vec2 b, float r) {
    vec2 pa = p - a, ba = b - a;
    float h = clamp(dot(pa, ba) / dot(ba, ba), 0.0, 1.0);
    return length(pa - ba * h) - r;
}

// An arc of radius r about the origin, opening to +x within +-spread radians, thickness t.
float Arc(vec2 p, float r, float spread, float t) {
    float ang = atan(p.y, p.x);
    if (abs(ang) > spread) {
        vec2 tip = r * vec2(cos(spread), sign(p.y) * sin(spread));
        return length(p - tip) - t;
    }
    return abs(length(p) - r) - t;
}

// The icons of the round badges, in badge units (-1..1, y up); negative inside.
float IconShape(int icon, vec2 p) {
    if (icon == 1) {  // haptics: a phone with a buzz on each side
        float phone = Box(p, vec2(0.27, 0.46), 0.09);
        float screen = Box(p - vec2(0.0, 0.04), vec2(0.18, 0.3), 0.03);
        float d = max(phone, -screen);
        for (int side = -1; side <= 1; side += 2) {
            float sx = float(side);
            d = min(d, Segment(p, vec2(0.43 * sx, -0.17), vec2(0.43 * sx, 0.17), 0.045));
            d = min(d, Segment(p, vec2(0.58 * sx, -0.26), vec2(0.58 * sx, 0.26), 0.045));
        }
        return d;
    }
    if (icon == 2) {  // sound: a loudspeaker and two waves
        float body = Box(p - vec2(-0.38, 0.0), vec2(0.12, 0.15), 0.02);
        vec2 q = p - vec2(-0.26, 0.0);
        float cone = max(max(-q.x, q.x - 0.26), abs(q.y) - (0.15 + q.x * 1.0));
        float d = min(body, cone);
        d = min(d, Arc(p - vec2(0.02, 0.0), 0.26, 0.8, 0.05));
        d = min(d, Arc(p - vec2(0.02, 0.0), 0.46, 0.8, 0.05));
        return d;
    }
    if (icon == 3) {  // music: two beamed notes
        float d = length((p - vec2(-0.3, -0.36)) * vec2(1.0, 1.35)) - 0.17;
        d = min(d, length((p - vec2(0.3, -0.26)) * vec2(1.0, 1.35)) - 0.17);
        d = min(d, Segment(p, vec2(-0.15, -0.36), vec2(-0.15, 0.42), 0.045));
        d = min(d, Segment(p, vec2(0.45, -0.26), vec2(0.45, 0.52), 0.045));
        d = min(d, Segment(p, vec2(-0.15, 0.4), vec2(0.45, 0.5), 0.09));
        return d;
    }
    if (icon == 4) {  // repair: a plus
        return min(Box(p, vec2(0.5, 0.14), 0.04), Box(p, vec2(0.14, 0.5), 0.04));
    }
    if (icon == 5) {  // drone: a body on two crossed arms, a rotor at each end
        float d = Box(p, vec2(0.16, 0.16), 0.05);
        d = min(d, Segment(p, vec2(-0.42, -0.42), vec2(0.42, 0.42), 0.05));
        d = min(d, Segment(p, vec2(-0.42, 0.42), vec2(0.42, -0.42), 0.05));
        for (int i = 0; i < 4; ++i) {
            vec2 c = vec2(i < 2 ? -0.45 : 0.45, (i & 1) == 0 ? -0.45 : 0.45);
            d = min(d, abs(length(p - c) - 0.17) - 0.04);
        }
        return d;
    }
    return 1.0;
}

void main() {
    int shape = int(vParams.x + 0.5);
    int method = int(vParams.y + 0.5);
    int bits = int(vParams.w + 0.5);
    if (method > 0 && !Filled(clamp(vLocal, 0.0, 1.0), method, vParams.z, bits & 3, (bits & 4) != 0)) discard;
    vec3 rgb = vColor.rgb;
    float a = 1.0;
    vec2 d = (vLocal - 0.5) * vSize;
    float r = 0.5 * min(vSize.x, vSize.y);
    if (shape == 1) {
        a = texture(uAtlas, vUv).r;
    } else if (shape == 2) {
        a = Edge(length(d) - r);
    } else if (shape == 3) {
        float cr = 0.25 * min(vSize.x, vSize.y);
        vec2 q = abs(d) - (0.5 * vSize - vec2(cr));
        a = Edge(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - cr);
    } else if (shape == 4) {
        float k = length(d) / max(r, 1e-5);
        vec3 gold = vec3(1.0, 0.78, 0.16);
        vec3 shade = vec3(0.78, 0.5, 0.05);
        vec3 c = k > 0.8 ? shade : gold;
        if (k > 0.5 && k < 0.6) c = mix(gold, shade, 0.7);
        c += vec3(0.18) * clamp(1.0 - length(d / max(r, 1e-5) - vec2(-0.3, 0.35)) * 2.5, 0.0, 1.0);
        rgb *= c;
        a = Edge(length(d) - r);
    }
    if (shape == 5) {  // capsule
        vec2 q = abs(d) - (0.5 * vSize - vec2(r));
        a = Edge(length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r);
    } else if (shape == 6) {  // joystick base: see-through disc, bright rim
        float dist = length(d) - r;
        float rim = abs(length(d) - r * 0.94) - r * 0.05;
        a = max(Edge(dist) * 0.28, Edge(rim) * 0.9);
    } else if (shape == 7) {  // joystick knob: shaded, with a highlight
        float k = length(d) / max(r, 1e-5);
        vec2 n = d / max(r, 1e-5);
        float light = clamp(0.75 + 0.35 * dot(n, vec2(-0.5, 0.6)), 0.0, 1.2);
        rgb *= mix(vec3(light), vec3(0.62), smoothstep(0.82, 0.95, k));
        a = Edge(length(d) - r) * 0.92;
    } else if (shape >= 20) {  // a round badge with an icon; +8: switched off
        int icon = (shape - 20) & 7;
        bool off = shape >= 28;
        vec2 p = d / max(r, 1e-5);
        vec3 badge = off ? vec3(0.36, 0.38, 0.42) : vec3(0.16, 0.52, 0.95);
        float pxUnit = 1.0 / max(r, 1e-5);
        float inBadge = Edge(length(d) - r);
        float ring = Edge(abs(length(p) - 0.9) * r - max(r * 0.04, 1.0));
        float glyph = Edge(IconShape(icon, p) * r);
        vec3 ink = off ? vec3(0.72) : vec3(1.0);
        vec3 c = mix(badge, vec3(1.0), ring * (off ? 0.25 : 0.6));
        c = mix(c, ink, glyph);
        if (off) {  // struck through
            float slash = Edge(Segment(p, vec2(-0.62, 0.62), vec2(0.62, -0.62), 0.08) * r);
            float edge = Edge(Segment(p, vec2(-0.62, 0.62), vec2(0.62, -0.62), 0.15) * r);
            c = mix(c, badge, edge);
            c = mix(c, vec3(0.95, 0.3, 0.25), slash);
        }
        rgb *= c;
        a = inBadge;
    }
    a *= vColor.a;
    if (a < 0.002) discard;
    outColor = vec4(rgb, a);
}
)";

// One corner of a quad, uploaded byte for byte. The order and the float counts of the fields
// mirror attribute locations 0 to 5 of the vertex shader, so a new field needs a change there and
// in Init too.
struct UiVertex {
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec2 local;
    glm::vec2 size;
    glm::vec4 color;
    glm::vec4 params;
};

// These numbers are compared literally in the fragment shader, so both sides must change together.
// For icons the shader undoes the sum: icon 3 switched off is 20 + 3 + 8 = 31, from which (31 -
// 20) & 7 gives 3 again and 31 >= 28 means off. An icon number therefore has to stay within 0 to
// 7.
enum ShapeCode {
    kRect = 0,
    kGlyph = 1,
    kCircle = 2,
    kRounded = 3,
    kCoin = 4,
    kCapsule = 5,
    kJoystickBase = 6,
    kJoystickHead = 7,
    kIcon = 20,  // + the icon, + 8 when off
};

// The code travels as a float vertex attribute; the shader adds 0.5 and truncates to get the
// integer back.
float ShapeCodeFor(const SpriteDrawing& d) {
    switch (d.shape) {
        case SpriteShape::Rect:
            return kRect;
        case SpriteShape::RoundedRect:
            return kRounded;
        case SpriteShape::Circle:
            return kCircle;
        case SpriteShape::Coin:
            return kCoin;
        case SpriteShape::Capsule:
            return kCapsule;
        case SpriteShape::JoystickBase:
            return kJoystickBase;
        case SpriteShape::JoystickHead:
            return kJoystickHead;
        case SpriteShape::Icon:
            return static_cast<float>(kIcon + static_cast<int>(d.icon) + (d.off ? 8 : 0));
    }
    // Reached only for a value outside the cases above; it then draws as a plain rectangle.
    return kRect;
}

// One piece of laid-out text: a glyph or an inline sprite, in pixels.
struct TextItem {
    // Unused for sprites. A newline is kept as an item of its own, with no advance, so that
    // BreakLines can find it.
    char32_t ch = 0;
    bool sprite = false;
    GlyphStyle style;
    glm::vec4 color{1.f};
    // In raster pixels at the size given to Items, not in canvas units; Text converts it when
    // placing.
    int advance = 0;
};

// Decides where a line may break without a space: BreakLines allows a break after any character in
// these ranges, which cover the CJK and kana blocks, Hangul syllables, compatibility ideographs
// and full-width forms.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}

// Below this the label is a speck: not drawn.
constexpr float kMinLabelScale = 0.02f;
// How far text that does not fit its rectangle is shrunk before the rest is clipped.
constexpr float kMinFitScale = 0.35f;

// Raster sizes for text drawn at other than its own size (scaled, shrunk to fit): a few
// steps, so a label growing in over a second does not fill the atlas with every size.
int SnappedPixels(float pixels) {
    static constexpr int kSteps[] = {4,  6,  8,  10, 12, 14, 16,  18,  20,  24,  28,  32,  36, 40,
                                     48, 56, 64, 72, 80, 96, 112, 128, 144, 160, 192, 224, 256};
    // The nearest step wins, and the strict comparison leaves a tie with the smaller one: 22 is as
    // far from 20 as from 24 and gives 20. Anything under 4 ends at 4, anything over 256 at 256.
    int best = kSteps[0];
    for (int step : kSteps) {
        if (std::abs(static_cast<float>(step) - pixels) <
            std::abs(static_cast<float>(best) - pixels))
            best = step;
    }
    return best;
}

// The rectangle's drawn size over its laid-out size (the scale of the element and its
// parents); 0 when it has no size.
float LabelScale(const engine::RectTransform& rt, float pixelsPerUnit) {
    // The laid-out size is in canvas units and ScreenRect in drawn units, so pixelsPerUnit brings
    // the two together. The caller passes 1 for world canvases.
    const glm::vec2 own = rt.rect().size();
    // Written as negated comparisons so that a NaN size is turned away as well as zero and
    // negative ones.
    if (!(own.x > 0.f) || !(own.y > 0.f) || !(pixelsPerUnit > 0.f)) return 0.f;
    const engine::Rect drawn = rt.ScreenRect();
    const float sx = drawn.width() / (own.x * pixelsPerUnit);
    const float sy = drawn.height() / (own.y * pixelsPerUnit);
    // With uneven scaling the smaller axis decides, so the letters keep their proportions and
    // still fit: a width scale of 0.5 and a height scale of 0.8 give 0.5.
    const float s = std::min(sx, sy);
    return std::isfinite(s) ? s : 0.f;
}

}  // namespace

// Always yields a usable drawing: unknown names get a rounded rectangle. The fallback is static,
// so the returned reference outlives the call.
const SpriteDrawing& DrawingForSprite(std::string_view name) {
    if (const SpriteDrawing* d = FindSpriteDrawing(name)) return *d;
    // A name with no drawing of its own (the content check catches these).
    static const SpriteDrawing fallback{"", SpriteShape::RoundedRect};
    return fallback;
}

struct UiRenderer::Impl {
    GLuint program = 0, vao = 0, vbo = 0, texture = 0;
    GLint matrixLoc = -1, atlasLoc = -1;
    TextAtlas atlas;
    bool fontsOpen = false;
    // Starts at a value the atlas's revision, which begins at 0, does not have. The first Flush
    // therefore always uploads, which matters because Init creates the texture without contents.
    uint64_t uploadedRevision = ~uint64_t{0};
    // Quads waiting to be drawn, in painting order. Flush empties it after drawing, so each canvas
    // starts with an empty list.
    std::vector<UiVertex> vertices;
    std::vector<TextItem> items;
    std::vector<engine::Graphic*> graphics;

    void Quad(const engine::Rect& r, const glm::vec4& color, float shape,
              const glm::vec4& fill = {}, const engine::Rect& uv = {}) {
        // The fill vector holds method, amount and origin bits in x, y and z; with the shape in
        // front they become the shader's params. The default of zeros means no fill test.
        const glm::vec2 size = r.size();
        const glm::vec4 params(shape, fill.x, fill.y, fill.z);
        // Builds the corner at a fraction (lx, ly) of the rectangle, with y up. The texture's v
        // runs the other way because atlas rows grow downwards: the bottom corner, ly = 0, takes
        // uv.max.y and the top corner uv.min.y.
        auto v = [&](float lx, float ly) {
            return UiVertex{
                {r.min.x + lx * size.x, r.min.y + ly * size.y},
                {uv.min.x + lx * (uv.max.x - uv.min.x), uv.max.y + ly * (uv.min.y - uv.max.y)},
                {lx, ly},
                size,
                color,
                params};
        };
        const UiVertex a = v(0, 0), b = v(1, 0), c = v(1, 1), d = v(0, 1);
        // Two triangles sharing the diagonal from a to c, six vertices in all; Flush divides by
        // six to count quads.
        vertices.insert(vertices.end(), {a, b, c, a, c, d});
    }

    // Draws everything queued so far with one matrix and then empties the queue. It relies on the
    // caller having set blending, the depth state and texture unit 0 as the active unit.
    void Flush(const glm::mat4& matrix, UiStats& stats) {
        if (vertices.empty()) return;
        glBindTexture(GL_TEXTURE_2D, texture);
        // The whole atlas is sent again whenever its revision moved, and this happens before the
        // draw so that glyphs rasterised while laying out this batch are already in the texture.
        if (atlas.revision() != uploadedRevision) {
            // Coverage rows are one byte per texel with no padding, while GL by default expects
            // rows aligned to four bytes; without this an atlas width not divisible by four would
            // be read askew.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.size(), atlas.size(), GL_RED,
                            GL_UNSIGNED_BYTE, atlas.pixels().data());
            uploadedRevision = atlas.revision();
        }
        glUseProgram(program);
        glUniformMatrix4fv(matrixLoc, 1, GL_FALSE, glm::value_ptr(matrix));
        glUniform1i(atlasLoc, 0);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Allocates new storage on each draw instead of writing into the old, so the driver need
        // not wait for an earlier draw that still reads the previous vertices.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)),
                     vertices.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
        stats.quads += static_cast<int>(vertices.size() / 6);
        ++stats.drawCalls;
        vertices.clear();
    }

    // Lines: [begin, end) into items, with their widths in pixels.
    struct Line {
        // The newline or the space a line was broken at lies outside the range, so neither is
        // drawn nor counted in the width.
        std::size_t begin, end;
        int width;
    };
    std::vector<Line> lines;

    // The glyphs and inline sprites of the runs at `px`, into `items`.
    void Items(const std::vector<engine::TextRun>& runs, int px, const glm::vec4& baseColor);
    // Breaks `items` into `lines` no wider than `maxWidth` pixels when `wrap`. False when a
    // word had to be split (or one character is wider than the box).
    bool BreakLines(float maxWidth, bool wrap);
    // Lays text out in `box` (canvas units, y up). `unitsPerPixel` turns the raster size
    // into canvas units. Wraps at spaces (anywhere between CJK characters) when `wrap`.
    void Text(const std::vector<engine::TextRun>& runs, const engine::Rect& box, int px,
              float unitsPerPixel, engine::TextAlignment align, const glm::vec4& baseColor,
              bool wrap, UiStats& stats);

    void DrawImage(const engine::Image& image, const glm::vec4& color);
};

void UiRenderer::Impl::DrawImage(const engine::Image& image, const glm::vec4& color) {
    const engine::Rect r = image.rectTransform()->ScreenRect();
    // An image scaled or sized to nothing queues no quad.
    if (r.width() <= 0.f || r.height() <= 0.f) return;
    glm::vec4 fill(0.f);
    if (image.type() == engine::Image::Type::Filled) {
        // Shifted up by one because the shader keeps 0 for images without a fill: an enum value of
        // 0 arrives there as 1, the horizontal fill.
        fill.x = static_cast<float>(static_cast<int>(image.fillMethod()) + 1);
        fill.y = image.fillAmount();
        // The origin is held to two bits since the shader indexes four-element arrays with it, and
        // the direction sits in the next bit. Origin 2 clockwise is sent as 6; the shader reads 6
        // & 3 = 2 and finds bit 4 set.
        fill.z = static_cast<float>(std::clamp(image.fillOrigin(), 0, 3) +
                                    (image.fillClockwise() ? 4 : 0));
        if (fill.y <= 0.f) return;
    }
    engine::Rect drawn = r;
    const SpriteDrawing& drawing = DrawingForSprite(image.sprite());
    const SpriteShape shape = drawing.shape;
    // Badges and the joystick are round whatever their rectangle.
    const bool round = shape == SpriteShape::Icon || shape == SpriteShape::JoystickBase ||
                       shape == SpriteShape::JoystickHead;
    // A plain rectangle fills its area even when the aspect is to be preserved, as it has no
    // proportions of its own to keep.
    if ((image.preserveAspect() || round) && shape != SpriteShape::Rect) {
        // Procedural sprites are square: centre the largest square.
        const float side = std::min(r.width(), r.height());
        // A rectangle 200 wide and 80 high gives a square of side 80, spanning 60 to 140 across
        // and the full height.
        const glm::vec2 c = r.center();
        drawn = {c - glm::vec2(side * 0.5f), c + glm::vec2(side * 0.5f)};
    }
    Quad(drawn, color, ShapeCodeFor(drawing), fill);
}

void UiRenderer::Impl::Items(const std::vector<engine::TextRun>& runs, int px,
                             const glm::vec4& baseColor) {
    // Measures the runs at one raster size. The advances hold only for this px, so Text calls this
    // again after every change of size.
    const LineMetrics m = atlas.Metrics(px);
    items.clear();
    for (const engine::TextRun& run : runs) {
        glm::vec4 color = baseColor;
        // A run's own colour replaces the label's, but the alphas multiply, so a fading label also
        // fades its coloured runs.
        if (run.color)
            color = {run.color->r, run.color->g, run.color->b, run.color->a * baseColor.w};
        const GlyphStyle style{run.bold, run.italic};
        if (run.kind == engine::TextRun::Kind::Sprite) {
            TextItem it;
            it.sprite = true;
            // The shader multiplies the coin's own gold by this colour, so it stays white and
            // takes over only the opacity.
            it.color = {1.f, 1.f, 1.f, color.w};
            // As wide as the glyphs are high plus a tenth of the size as spacing, in whole pixels:
            // ascent 30, descent 8 and px 32 give 30 + 8 + 3 = 41.
            it.advance = m.ascent + m.descent + px / 10;
            items.push_back(it);
            continue;
        }
        for (char32_t ch : DecodeUtf8(run.text)) {
            TextItem it;
            it.ch = ch;
            it.style = style;
            it.color = color;
            // Asking for the advance also rasterises the glyph into the atlas, so by the time Text
            // places it the glyph has been packed. A newline has nothing to draw and is never
            // requested.
            it.advance = ch == U'\n' ? 0 : atlas.Glyph(ch, px, style).advance;
            items.push_back(it);
        }
    }
}

// Greedy breaking: each pass of the outer loop fills one line, remembering the last place where it
// may be cut and the width up to there.
bool UiRenderer::Impl::BreakLines(float maxWidth, bool wrap) {
    lines.clear();
    bool wordSplit = false;
    std::size_t begin = 0;
    // The comparison includes items.size() so that empty text still gives one empty line and a
    // trailing newline gives an empty last one. Text depends on there being at least one line when
    // it computes lines.size() - 1.
    while (begin <= items.size()) {
        int width = 0;
        std::size_t i = begin, lastBreak = std::string::npos;
        int widthAtBreak = 0;
        bool hardBreak = false;
        for (; i < items.size(); ++i) {
            const TextItem& it = items[i];
            if (!it.sprite && it.ch == U'\n') {
                hardBreak = true;
                break;
            }
            // With advances of 10 and a width of 35, "ab cd" overflows at c (30 + 10). The line is
            // cut at the space as items 0 to 2 with width 20, and the next one starts at c.
            // Requiring i > begin gives each line at least one item, so a character wider than the
            // box cannot stall the loop.
            if (wrap && width + it.advance > maxWidth && i > begin) {
                if (lastBreak != std::string::npos) {
                    lines.push_back({begin, lastBreak, widthAtBreak});
                    begin = lastBreak;
                    // Spaces at a wrap are swallowed so the new line starts flush. Spaces after a
                    // real newline are kept.
                    while (begin < items.size() && !items[begin].sprite && items[begin].ch == U' ')
                        ++begin;
                } else {
                    lines.push_back({begin, i, width});
                    begin = i;
                    // No break was possible in this line, so it is cut before the overflowing
                    // item; the caller learns of it and may try a smaller size.
                    wordSplit = true;
                }
                // Marks that this line has already been stored, so the code after the loop starts
                // the next one instead of storing it twice.
                i = std::string::npos;
                break;
            }
            if (!it.sprite && (it.ch == U' ' || IsCjk(it.ch))) {
                // A line cut at a space ends before it, while one cut after a CJK character
                // includes that character; widthAtBreak follows the same distinction.
                lastBreak = it.ch == U' ' ? i : i + 1;
                widthAtBreak = it.ch == U' ' ? width : width + it.advance;
            }
            width += it.advance;
        }
        if (i == std::string::npos) continue;
        lines.push_back({begin, i, width});
        // Leaving the inner loop without a newline means the items have run out, so this was the
        // last line.
        if (!hardBreak) break;
        begin = i + 1;
    }
    // A single character wider than the box gets a line of its own: the box is too narrow.
    for (const Line& line : lines) {
        // A width of 0 is exempt because Text passes it for unwrapped text, where the box sets no
        // limit.
        if (line.width > maxWidth && line.end - line.begin <= 1 && maxWidth > 0.f) wordSplit = true;
    }
    return !wordSplit;
}

void UiRenderer::Impl::Text(const std::vector<engine::TextRun>& runs, const engine::Rect& box,
                            int px, float unitsPerPixel, engine::TextAlignment align,
                            const glm::vec4& baseColor, bool wrap, UiStats& stats) {
    // Without fonts, labels are skipped here while images go on drawing.
    if (!fontsOpen || px <= 0 || !(unitsPerPixel > 0.f)) return;
    // Text that does not fit its rectangle (a word wider than the box, more lines than its
    // height holds) is drawn smaller, down to kMinFitScale of its size; what still sticks out
    // then is clipped at the rectangle. It is never broken into a column of single letters.
    const float fontUnits = static_cast<float>(px) * unitsPerPixel;  // the font's size in box units
    const float boxWidth = box.width(), boxHeight = box.height();
    const int px0 = px;
    float fit = 1.f;
    bool clip = false;
    LineMetrics m = atlas.Metrics(px);
    // Each round measures and breaks the text at the current size, then either accepts it or picks
    // a smaller one. There are at most four rounds, the last of which clips if the text still does
    // not fit.
    for (int attempt = 0;; ++attempt) {
        m = atlas.Metrics(px);
        Items(runs, px, baseColor);
        // Unwrapped text is never shrunk or clipped; its lines are made after the loop.
        if (!wrap) break;
        const float maxWidth = boxWidth / unitsPerPixel;
        const bool wordsWhole = BreakLines(maxWidth, true);
        // Line skips between the lines plus one line's own height: three lines with a skip of 40,
        // ascent 30 and descent 8 take 2 * 40 + 38 = 118 pixels.
        const float blockPixels =
            static_cast<float>(m.lineSkip) * static_cast<float>(lines.size() - 1) +
            static_cast<float>(m.ascent + m.descent);
        const float boxPixels = boxHeight / unitsPerPixel;
        // An overhang of up to a tenth of the box height is accepted, which spares labels that
        // only just miss from being shrunk.
        const bool fitsHeight = blockPixels <= boxPixels * 1.1f;
        if (wordsWhole && fitsHeight) break;
        // Each retry shrinks by at least 15 percent, so the few rounds allowed make real progress.
        float shrink = 0.85f;
        if (!fitsHeight && blockPixels > 0.f) shrink = std::min(shrink, boxPixels / blockPixels);
        if (!wordsWhole) {
            // As wide as the text's longest unbroken stretch needs.
            BreakLines(1e9f, false);
            // The lines now hold stretches split only at newlines, spaces included, so the widest
            // of these sets the shrink: 400 pixels in a box of 200 asks for 0.5. This overwrites
            // the wrapped lines, which is why they are broken anew before the loop is left or
            // tried again.
            int longest = 0;
            for (const Line& line : lines) longest = std::max(longest, line.width);
            if (longest > 0) shrink = std::min(shrink, maxWidth / static_cast<float>(longest));
        }
        const float next = std::max(fit * std::max(shrink, 0.f), kMinFitScale);
        // Gives up when the rounds are used up or the size can no longer drop, as when fit already
        // stands at kMinFitScale.
        if (attempt >= 3 || next >= fit - 1e-3f) {
            clip = true;
            // Wrapping is preferred even when lines get clipped. If words would still be split,
            // only the newlines break the text and each line is cut off at the box's edge.
            if (!BreakLines(maxWidth, true)) BreakLines(maxWidth, false);  // cut, never a column
            break;
        }
        fit = next;
        // Counted from the original size, so the rounding to a step does not build up over the
        // rounds.
        px = SnappedPixels(std::max(static_cast<float>(px0) * fit, 4.f));
        // Makes up for the snapping so that the drawn size is exactly the fitted one. A size of 40
        // at one unit per pixel and fit 0.525 wants 21; it is rastered at 20 and each pixel is
        // drawn 21 / 20 = 1.05 units wide.
        unitsPerPixel = fontUnits * fit / static_cast<float>(px);
    }
    if (!wrap) BreakLines(0.f, false);

    // The alignment's number is read as a three by three grid, row by row from the top left, so
    // its enumerators must keep that order: 5 is column 2, row 1, meaning right and middle.
    const int a = static_cast<int>(align);
    const int column = a % 3, row = a / 3;  // 0 left/top, 1 centre, 2 right/bottom
    const float lineHeight = static_cast<float>(m.lineSkip) * unitsPerPixel;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The upper edge of the first line. With y up it goes down by one line height per line, and
    // the block may reach beyond the box when the text is taller.
    float top = row == 0   ? box.max.y
                : row == 1 ? box.center().y + blockHeight * 0.5f
                           : box.min.y + blockHeight;
    const float atlasSize = static_cast<float>(atlas.size());
    for (const Line& line : lines) {
        // Each line is aligned by its own width, so centred lines of different lengths are centred
        // one by one.
        const float w = static_cast<float>(line.width) * unitsPerPixel;
        float pen = column == 0   ? box.min.x
                    : column == 1 ? box.center().x - w * 0.5f
                                  : box.max.x - w;
        const float baseline = top - static_cast<float>(m.ascent) * unitsPerPixel;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const TextItem& it = items[i];
            const float advance = static_cast<float>(it.advance) * unitsPerPixel;
            // Clipping drops whole glyphs instead of cutting through them: an item goes when it
            // sticks out sideways by more than half a unit, or when its baseline lies below the
            // box or too far above it. The pen still moves on, so the remaining items keep their
            // places.
            if (clip && (pen < box.min.x - 0.5f || pen + advance > box.max.x + 0.5f ||
                         baseline > box.max.y + lineHeight * 0.25f || baseline < box.min.y)) {
                pen += advance;
                continue;
            }
            if (it.sprite) {
                // The coin is a little smaller than its advance and the rest is split evenly on
                // both sides. An advance of 41 with ascent and descent adding up to 38 gives a
                // side of 34.2 and 3.4 of space left and right.
                const float side = static_cast<float>(m.ascent + m.descent) * unitsPerPixel * 0.9f;
                const float gap = advance - side;
                // Lowered by most of the descent so that the coin is centred on the text's height
                // and does not stand on the baseline.
                const float y0 = baseline - static_cast<float>(m.descent) * unitsPerPixel * 0.8f;
                Quad({{pen + gap * 0.5f, y0}, {pen + gap * 0.5f + side, y0 + side}}, it.color,
                     kCoin);
            } else {
                // The size must be the px that Items last measured with, otherwise the shapes
                // would not match the advances.
                const AtlasGlyph& g = atlas.Glyph(it.ch, px, it.style);
                // Blanks have no bitmap and only move the pen.
                if (g.width > 0) {
                    const float x0 = pen + static_cast<float>(g.offsetX) * unitsPerPixel;
                    // Glyph offsets count downwards but the box has y up, hence the subtraction:
                    // an offsetY of -20 at one unit per pixel puts the glyph's top edge 20 above
                    // the baseline.
                    const float y1 = baseline - static_cast<float>(g.offsetY) * unitsPerPixel;
                    const engine::Rect quad{{x0, y1 - static_cast<float>(g.height) * unitsPerPixel},
                                            {x0 + static_cast<float>(g.width) * unitsPerPixel, y1}};
                    // Texel corners scaled to 0..1. The min corner is the glyph's top row; Quad
                    // does the flip.
                    const engine::Rect uv{
                        {static_cast<float>(g.x) / atlasSize, static_cast<float>(g.y) / atlasSize},
                        {static_cast<float>(g.x + g.width) / atlasSize,
                         static_cast<float>(g.y + g.height) / atlasSize}};
                    Quad(quad, it.color, kGlyph, {}, uv);
                    ++stats.glyphs;
                }
            }
            pen += advance;
        }
        // Moves on by the full line skip even if every item of this line was clipped.
        top -= lineHeight;
    }
}

// Touches no GL, so the object can be made before a context exists; until Init succeeds the draw
// methods return at once.
UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() {
    Shutdown();
}

// Builds everything in a local Impl and stores it only at the end, so after a failure the renderer
// counts as uninitialised. Calling it again first releases what an earlier call made.
bool UiRenderer::Init(std::string* error) {
    Shutdown();
    if (const std::string problem = GlContextProblem(); !problem.empty()) {
        if (error) *error = problem + " (the interface)";
        return false;
    }
    auto impl = std::make_unique<Impl>();
    std::string log;
    GLuint v = CompileShader(GL_VERTEX_SHADER, kUiVertex, log);
    // Compiled even when the vertex shader failed, so the log can carry the messages of both.
    GLuint f = CompileShader(GL_FRAGMENT_SHADER, kUiFragment, log);
    if (v && f) {
        impl->program = glCreateProgram();
        glAttachShader(impl->program, v);
        glAttachShader(impl->program, f);
        glLinkProgram(impl->program);
        GLint ok = 0;
        glGetProgramiv(impl->program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048];
            glGetProgramInfoLog(impl->program, sizeof buf, nullptr, buf);
            log += buf;
            glDeleteProgram(impl->program);
            impl->program = 0;
        }
    }
    // The linked program no longer needs the shader objects; GL frees them once nothing has them
    // attached.
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    // Covers failed compiling and failed linking alike. It comes before the buffers and the
    // texture are made, so leaving here has no other GL objects to release.
    if (!impl->program) {
        if (error) *error = "the interface shader does not build: " + log;
        return false;
    }
    impl->matrixLoc = glGetUniformLocation(impl->program, "uMatrix");
    impl->atlasLoc = glGetUniformLocation(impl->program, "uAtlas");

    glGenVertexArrays(1, &impl->vao);
    glGenBuffers(1, &impl->vbo);
    glBindVertexArray(impl->vao);
    glBindBuffer(GL_ARRAY_BUFFER, impl->vbo);
    // Index i in both tables is the attribute location i in the vertex shader.
    const std::size_t offsets[] = {offsetof(UiVertex, position), offsetof(UiVertex, uv),
                                   offsetof(UiVertex, local),    offsetof(UiVertex, size),
                                   offsetof(UiVertex, color),    offsetof(UiVertex, params)};
    const int counts[] = {2, 2, 2, 2, 4, 4};
    // The vertex array records these pointers together with the buffer bound above, so Flush only
    // has to bind it and refill the buffer.
    for (GLuint i = 0; i < 6; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, counts[i], GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<const void*>(offsets[i]));
    }
    glBindVertexArray(0);

    glGenTextures(1, &impl->texture);
    glBindTexture(GL_TEXTURE_2D, impl->texture);
    // Only reserves one-channel storage of the atlas's size, which the shader reads from the red
    // component. Flush fills it using the same dimensions.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, impl->atlas.size(), impl->atlas.size(), 0, GL_RED,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // Missing fonts do not fail Init, since images can be drawn without them.
    impl->fontsOpen = impl->atlas.Open();
    if (!impl->fontsOpen) engine::LogError("Text: no font could be opened; labels are not drawn");
    impl_ = std::move(impl);
    return true;
}

// May be called repeatedly. The GL objects are deleted only while GlContextProblem reports
// nothing; otherwise their names are just dropped along with the Impl, as GL calls need a usable
// context.
void UiRenderer::Shutdown() {
    if (!impl_) return;
    if (GlContextProblem().empty()) {
        glDeleteProgram(impl_->program);
        glDeleteVertexArrays(1, &impl_->vao);
        glDeleteBuffers(1, &impl_->vbo);
        glDeleteTextures(1, &impl_->texture);
    }
    impl_.reset();
}

bool UiRenderer::initialised() const {
    return impl_ != nullptr;
}
// Only valid after a successful Init, because impl_ is dereferenced without a test.
TextAtlas& UiRenderer::atlas() {
    return impl_->atlas;
}

void UiRenderer::DrawCanvases(engine::World& world, const glm::mat4& viewProj,
                              const Viewport& viewport) {
    // Reset before the early return, so the figures describe this call even when nothing is drawn.
    stats_ = {};
    if (!impl_ || viewport.width <= 0 || viewport.height <= 0) return;
    Impl& g = *impl_;

    struct Entry {
        engine::Canvas* canvas;
        bool world;
    };
    std::vector<Entry> canvases;
    std::vector<engine::GameObject*> stack;
    for (const auto& scene : world.scenes()) {
        for (engine::GameObject* root : scene->GetRootGameObjects()) stack.push_back(root);
        // Depth first, keeping hierarchy order.
        std::reverse(stack.begin(), stack.end());
        while (!stack.empty()) {
            engine::GameObject* go = stack.back();
            stack.pop_back();
            // Skipping the object here leaves out its whole subtree.
            if (!go->activeInHierarchy()) continue;
            if (auto* c = go->GetComponent<engine::Canvas>(); c && c->isRootCanvas()) {
                if (c->enabled())
                    canvases.push_back({c, c->renderMode() == engine::RenderMode::WorldSpace});
                // The walk does not go below a root canvas: its graphics are gathered when it is
                // drawn. A disabled canvas thus hides everything beneath it.
                continue;
            }
            const auto& children = go->transform()->children();
            // Pushed last to first so that the first child comes off the stack first.
            for (auto it = children.rbegin(); it != children.rend(); ++it)
                stack.push_back((*it)->gameObject());
        }
    }
    // The stable sort leaves canvases with the same sorting order in hierarchy order, so the later
    // one is painted on top.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Entry& a, const Entry& b) {
        if (a.world != b.world) return a.world;  // world-space first, under the overlay
        return a.canvas->sortingOrder() < b.canvas->sortingOrder();
    });

    glBindVertexArray(0);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha gets its own factors so that drawing over an opaque target leaves it opaque: a
    // half-transparent quad gives 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // The interface tests against the scene's depth but writes none, so its own quads overlap
    // purely in drawing order.
    glDepthMask(GL_FALSE);
    // Flush binds the atlas to whichever unit is active and points the sampler at unit 0.
    glActiveTexture(GL_TEXTURE0);

    // Overlay canvases are laid out in screen pixels from the lower left with y up; the viewport
    // may have another size and the picture is then stretched to it.
    const glm::mat4 screenMatrix =
        glm::ortho(0.f, static_cast<float>(engine::Screen::width()), 0.f,
                   static_cast<float>(engine::Screen::height()), -1.f, 1.f);
    for (const Entry& e : canvases) {
        ++stats_.canvases;
        glm::mat4 matrix = screenMatrix;
        float pixelsPerUnit = e.canvas->scaleFactor();
        if (e.world) {
            // Canvas units from the canvas's lower-left corner, placed by its transform.
            glm::vec2 pivot(0.5f);
            if (auto* rt = e.canvas->GetComponent<engine::RectTransform>()) pivot = rt->pivot();
            const glm::vec2 size = e.canvas->canvasSize();
            // Read from the right: a point counted from the lower-left corner is shifted so that
            // the pivot becomes the origin, then placed in the world and projected. A canvas of
            // 400 by 200 with pivot 0.5 is shifted by (-200, -100).
            matrix = viewProj * e.canvas->transform()->localToWorldMatrix() *
                     glm::translate(glm::mat4(1.f), glm::vec3(-size * pivot, 0.f));
            pixelsPerUnit = 1.f;
            // Scene objects in front of a world canvas hide it; an overlay canvas ignores depth
            // altogether.
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        g.graphics.clear();
        e.canvas->gameObject()->GetComponentsInChildren<engine::Graphic>(g.graphics);
        // Queued in the order found, which is also the painting order, as the whole canvas becomes
        // one batch without depth writes.
        for (engine::Graphic* gr : g.graphics) {
            if (!gr->isActiveAndEnabled() || !gr->rectTransform()) continue;
            engine::Color c = gr->drawColor();
            // Looks for the button on the graphic's own object, so a target graphic placed on
            // another object keeps its plain colour.
            if (auto* b = gr->GetComponent<engine::Button>(); b && b->targetGraphic() == gr) {
                // Colour tint: pressed darkens, not interactable dims (and stays opaque, so
                // the world behind never shows through a button that cannot be pressed).
                if (!b->IsInteractable()) {
                    c = {c.r * 0.55f, c.g * 0.55f, c.b * 0.55f, c.a};
                } else if (b->isPressed()) {
                    c = {c.r * 0.78f, c.g * 0.78f, c.b * 0.78f, c.a};
                }
            }
            // Fully transparent graphics are left out before any layout is done, and do not count
            // in the stats.
            if (c.a <= 0.f) continue;
            const glm::vec4 color(c.r, c.g, c.b, c.a);
            if (auto* image = dynamic_cast<engine::Image*>(gr)) {
                g.DrawImage(*image, color);
                // Counts images handed to DrawImage, including those it then skips for having no
                // size or no fill.
                ++stats_.images;
            } else if (auto* label = dynamic_cast<engine::Label*>(gr)) {
                // A label scales with its rectangle (pop-in tweens scale it from 0), so a
                // shrinking label shrinks its letters instead of re-wrapping them; a label
                // scaled or sized to nothing draws nothing.
                const float scale = LabelScale(*label->rectTransform(), pixelsPerUnit);
                if (scale < kMinLabelScale) continue;
                const float fontUnits = label->fontSize() * scale;
                // The size the letters take up on the target: font size 30, scale 0.5 and two
                // pixels per unit give 30 pixels. For world canvases it equals the size in canvas
                // units.
                const float fontPixels = fontUnits * pixelsPerUnit;
                // World canvases: raster at the canvas-unit size (a text at 36 units is sharp
                // enough at 36 px on a phone-sized view), within the atlas's limits.
                const float clamped = std::clamp(fontPixels, 4.f, 256.f);
                // An unscaled label is rastered at its own rounded size, which keeps it sharp;
                // only labels that are scaled, and so perhaps animating, use the coarse steps.
                const int px = std::abs(scale - 1.f) < 1e-3f
                                   ? static_cast<int>(std::lround(clamped))
                                   : SnappedPixels(clamped);
                // Makes up for clamping, rounding and snapping: an overlay font of 300 pixels is
                // rastered at 256 and drawn with 300 / 256, about 1.17 screen pixels per raster
                // pixel, so it still appears at 300.
                const float unitsPerPixel = e.world ? fontUnits / static_cast<float>(px)
                                                    : fontPixels / static_cast<float>(px);
                g.Text(label->runs(), label->rectTransform()->ScreenRect(), px, unitsPerPixel,
                       label->alignment(), color, true, stats_);
                ++stats_.labels;
            }
        }
        // Flushed once per canvas because the matrix and the depth test differ between canvases
        // and the sorted order has to hold.
        g.Flush(matrix, stats_);
    }
    // Puts depth writes back on and blending off for whatever draws next. Face culling stays off
    // and the viewport stays as set here.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

// The position is the text's top-left corner in viewport pixels, counted from the top left with y
// down; h - y turns it into the y-up space used for the quads.
void UiRenderer::DrawOverlayText(std::string_view text, float x, float y, float pixelSize,
                                 const engine::Color& color, const Viewport& viewport) {
    if (!impl_ || viewport.width <= 0 || viewport.height <= 0) return;
    Impl& g = *impl_;
    const float w = static_cast<float>(viewport.width), h = static_cast<float>(viewport.height);
    engine::TextRun run;
    run.text = std::string(text);
    const int px = static_cast<int>(std::lround(std::clamp(pixelSize, 4.f, 256.f)));
    // Reaches from the given point to the right and bottom edges of the viewport. Only its left
    // and top edges matter, as the text is drawn top left and unwrapped.
    const engine::Rect box{{x, 0.f}, {w, h - y}};
    // A dark backing box keeps it readable over any scene.
    const std::vector<char32_t> chars = DecodeUtf8(text);
    const float tw = static_cast<float>(
        g.atlas.MeasureWidth(std::u32string_view(chars.data(), chars.size()), px));
    const LineMetrics m = g.atlas.Metrics(px);
    glViewport(viewport.x, viewport.y, viewport.width, viewport.height);
    // With the depth test off GL writes no depth either, so the depth mask needs no change.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glActiveTexture(GL_TEXTURE0);
    const float pad = static_cast<float>(px) * 0.3f;
    // Queued before the glyphs so that it lies behind them in the same batch. It is one line skip
    // high plus 0.3 of the font size on every side, which is 6 pixels at size 20.
    g.Quad({{x - pad, h - y - static_cast<float>(m.lineSkip) - pad}, {x + tw + pad, h - y + pad}},
           {0.f, 0.f, 0.f, 0.55f}, kRounded);
    // Keeps this text out of stats_, which goes on describing the last DrawCanvases.
    UiStats scratch;
    // One unit per pixel, as the box is already in viewport pixels.
    g.Text({run}, box, px, 1.f, engine::TextAlignment::TopLeft,
           {color.r, color.g, color.b, color.a}, false, scratch);
    g.Flush(glm::ortho(0.f, w, 0.f, h, -1.f, 1.f), scratch);
    glDisable(GL_BLEND);
}

}  // namespace render
