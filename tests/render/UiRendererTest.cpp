// The interface drawn off-screen: fills, sprite shapes, fade groups, labels in Turkish and
// Chinese, the inline coin icon, button tints, world-space canvases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <string>

#include "engine/input/Screen.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "render/Renderer.h"
#include "render/SpriteDrawings.h"
#include "render/UiRenderer.h"
#include "render/Window.h"

using namespace engine;

namespace {

constexpr int kW = 540;
constexpr int kH = 960;

// Compares red, green and blue one by one and ignores alpha. The tolerance is inclusive: with 24,
// a wanted value of 255 accepts 231 and up.
bool Near(const uint8_t* px, int r, int g, int b, int tolerance = 24) {
    return std::abs(px[0] - r) <= tolerance && std::abs(px[1] - g) <= tolerance &&
           std::abs(px[2] - b) <= tolerance;
}

// The window, the renderer and the interface renderer are created once for the suite and shared.
// The world and its canvas are new for each test, so a test normally adds elements, calls Draw and
// counts pixels in the picture it gets back.
class UiDraw : public ::testing::Test {
protected:
    // Runs once, before the suite's first test. A failure is not reported here: it leaves `ui_`
    // uninitialised and the reason in `error_`, and SetUp then fails each test with that text.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window_ = new render::Window();
        renderer_ = new render::Renderer();
        ui_ = new render::UiRenderer();
        // The order matters: the window supplies the OpenGL context, and the interface renderer is
        // initialised only if the renderer came up.
        if (!window_->Open({"Lastwall UI tests", 64, 64, true, false, false}, &error_)) return;
        if (renderer_->Init({kW, kH}, &error_)) ui_->Init(&error_);
    }
    // The context stays open to the end of the process (see RendererTest).

    void SetUp() override {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test draws without a
        // context.
        ASSERT_TRUE(ui_->initialised())
            << "no OpenGL 3.3 context for off-screen rendering: " << error_;
        // OpenGL calls go to whichever context is current on the thread, and another window in the
        // same process may have taken that place.
        window_->MakeCurrent();
        Screen::SetResolution(kW, kH);
        // With no ground and a black sky, the picture is black wherever no element is drawn. The
        // pixel counts and the blending checks depend on that.
        renderer_->lighting.drawGround = false;
        renderer_->lighting.skyColor = Color::black();
        GameObject* c = world.CreateGameObject("Canvas");
        canvas = c->AddComponent<Canvas>();
        canvas->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
        c->AddComponent<RectTransform>();
    }
    // The resolution is shared state, so it is put back for the tests that follow.
    void TearDown() override { Screen::Reset(); }

    // An element of `size` pixels centred at `centre` (pixels from the lower-left corner).
    template <class T>
    T* Add(const glm::vec2& centre, const glm::vec2& size, Transform* parent = nullptr) {
        GameObject* go = world.CreateGameObject("Element", parent ? parent : canvas->transform());
        auto* rt = go->AddComponent<RectTransform>();
        // Both anchors sit in the parent's lower-left corner, so the position below is an offset
        // from there. With a parent that fills the screen, the same coordinates still hold.
        rt->SetAnchors({0.f, 0.f}, {0.f, 0.f});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        // The component goes on last, when the object already has its rectangle.
        return go->AddComponent<T>();
    }
    // Steps one frame so that changes made since the last call take effect, then draws the world
    // and the canvases over it. The picture is returned by value, so a test can keep one and
    // compare it with a later one. Only the world-space test passes a camera; the others leave the
    // identity matrix.
    render::Image Draw(const glm::mat4& viewProj = glm::mat4(1.f)) {
        world.StepFrames(1);
        const render::Viewport vp{0, 0, kW, kH};
        renderer_->DrawWorld(world, glm::mat4(1.f), glm::mat4(1.f), vp);
        ui_->DrawCanvases(world, viewProj, vp);
        return renderer_->ReadPixels();
    }
    // Pixels close to (r, g, b) inside a rectangle given in lower-left pixel coordinates.
    static int Count(const render::Image& img, const Rect& r, int red, int green, int blue,
                     int tolerance = 24) {
        int n = 0;
        // The upper bounds are left out, so a box from 170 to 370 covers exactly 200 columns and
        // kBox holds 20000 pixels.
        for (int y = int(r.min.y); y < int(r.max.y); ++y) {
            for (int x = int(r.min.x); x < int(r.max.x); ++x) {
                // Flips the row, because the picture is stored from the top: y = 0 is row 959.
                n += Near(img.At(x, kH - 1 - y), red, green, blue, tolerance) ? 1 : 0;
            }
        }
        return n;
    }

    // GoogleTest builds a new fixture object for each test, so each one starts with an empty
    // world.
    World world;
    Canvas* canvas = nullptr;
    static render::Window* window_;
    static render::Renderer* renderer_;
    static render::UiRenderer* ui_;
    static std::string error_;
};

render::Window* UiDraw::window_ = nullptr;
render::Renderer* UiDraw::renderer_ = nullptr;
render::UiRenderer* UiDraw::ui_ = nullptr;
std::string UiDraw::error_;

const Rect kBox{{170.f, 430.f}, {370.f, 530.f}};  // 200 x 100 around (270, 480)

}  // namespace

// Only looks names up, so it needs neither the fixture nor an OpenGL context.
TEST(SpriteShapes, NamesMapToTheirDrawings) {
    struct Case {
        const char* name;
        render::SpriteShape shape;
    } cases[] = {
        {"", render::SpriteShape::Rect},
        {"coin", render::SpriteShape::Coin},
        {"Coin", render::SpriteShape::Coin},  // case does not matter
        {"disc", render::SpriteShape::Circle},
        {"panel", render::SpriteShape::RoundedRect},
        {"JoystickBase", render::SpriteShape::JoystickBase},
        {"joystickhead", render::SpriteShape::JoystickHead},
        {"settings_sound_off", render::SpriteShape::Icon},
    };
    for (const Case& c : cases) {
        const render::SpriteDrawing* d = render::FindSpriteDrawing(c.name);
        // Fatal, because the next line dereferences the pointer.
        ASSERT_NE(d, nullptr) << c.name;
        EXPECT_EQ(d->shape, c.shape) << c.name;
    }
    EXPECT_EQ(render::FindSpriteDrawing("no_such_sprite"), nullptr);
    // A name with no drawing still draws (a rounded rectangle), it just has no look of its own.
    EXPECT_EQ(render::DrawingForSprite("no_such_sprite").shape, render::SpriteShape::RoundedRect);
    const render::SpriteDrawing* on = render::FindSpriteDrawing("settings_music_on");
    const render::SpriteDrawing* off = render::FindSpriteDrawing("settings_music_off");
    ASSERT_TRUE(on && off);
    // The two states share one icon and differ only in the `off` flag.
    EXPECT_EQ(on->icon, off->icon);
    EXPECT_FALSE(on->off);
    EXPECT_TRUE(off->off);
}

TEST_F(UiDraw, PlainImageFillsItsRectInItsColour) {
    Add<Image>(kBox.center(), kBox.size())->SetColor({1.f, 0.f, 0.f, 1.f});
    const render::Image img = Draw();
    // The count can be exact because the edges of the box lie on whole pixels, so no edge pixel is
    // partly covered.
    EXPECT_EQ(Count(img, kBox, 255, 0, 0), 200 * 100);
    EXPECT_EQ(Count(img, {{0.f, 0.f}, {float(kW), 400.f}}, 255, 0, 0), 0);
}

// The table fixes what the origins mean: 0 fills from the left or the bottom, 1 from the right or
// the top. Radial fills are checked by area alone.
TEST_F(UiDraw, HalfFillCoversHalfTheRectOnTheOriginSide) {
    struct Case {
        Image::FillMethod method;
        int origin;
        Rect filledHalf;  // where the fill must be (for the straight fills)
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, {{170.f, 430.f}, {270.f, 530.f}}},
        {Image::FillMethod::Horizontal, 1, {{270.f, 430.f}, {370.f, 530.f}}},
        {Image::FillMethod::Vertical, 0, {{170.f, 430.f}, {370.f, 480.f}}},
        {Image::FillMethod::Vertical, 1, {{170.f, 480.f}, {370.f, 530.f}}},
        {Image::FillMethod::Radial90, 0, {}},
        {Image::FillMethod::Radial180, 0, {}},
        {Image::FillMethod::Radial360, 2, {}},
    };
    for (const Case& c : cases) {
        Image* image = Add<Image>(kBox.center(), kBox.size());
        image->SetColor({0.f, 1.f, 0.f, 1.f});
        image->SetType(Image::Type::Filled);
        image->SetFillMethod(c.method);
        image->SetFillOrigin(c.origin);
        image->SetFillAmount(0.5f);
        const render::Image img = Draw();
        const int filled = Count(img, kBox, 0, 255, 0);
        // Half of the 20000 pixels in the box. The allowance leaves room for pixels along a
        // slanted edge that are only partly covered.
        EXPECT_NEAR(filled, 10000, 250) << "method " << int(c.method) << " origin " << c.origin;
        if (c.filledHalf.width() > 0.f) {
            // The total alone would also be right if the wrong half were filled, so the expected
            // half is counted separately.
            EXPECT_GT(Count(img, c.filledHalf, 0, 255, 0), 9800) << "method " << int(c.method);
        }
        // The cases share one world and one position. An image left active would add its green
        // pixels to the next case.
        image->gameObject()->SetActive(false);
    }
}

TEST_F(UiDraw, FillAmountScalesTheCoveredArea) {
    Image* image = Add<Image>(kBox.center(), kBox.size());
    image->SetColor({0.f, 1.f, 0.f, 1.f});
    image->SetType(Image::Type::Filled);
    image->SetFillMethod(Image::FillMethod::Radial360);
    for (float amount : {0.f, 0.25f, 0.9f, 1.f}) {
        image->SetFillAmount(amount);
        // The expected area follows the amount: 0.25 gives 5000 pixels and 0.9 gives 18000, each
        // within 300.
        EXPECT_NEAR(Count(Draw(), kBox, 0, 255, 0), 20000 * amount, 300) << amount;
    }
}

TEST_F(UiDraw, CircleAndCoinSpritesAreRoundAndCoinIsGold) {
    Image* circle = Add<Image>({135.f, 480.f}, {200.f, 200.f});
    circle->SetSprite("disc");
    circle->SetColor({0.f, 0.f, 1.f, 1.f});
    Image* coin = Add<Image>({405.f, 480.f}, {200.f, 200.f});
    coin->SetSprite("Coin");
    const render::Image img = Draw();
    // A disc of radius 100 covers about 31416 pixels and the full square 40000, so the allowance
    // of 600 tells them apart.
    const int blue = Count(img, {{35.f, 380.f}, {235.f, 580.f}}, 0, 0, 255, 40);
    EXPECT_NEAR(blue, 3.14159 * 100 * 100, 600);  // a disc, not the square
    // This point is 98 pixels from the centre on both axes, a distance of about 139, well outside
    // the radius of 100.
    EXPECT_TRUE(Near(img.At(35 + 2, kH - 1 - 382), 0, 0, 0)) << "the corner stays empty";
    // The coin: warm yellow (red > green > blue) over most of its disc.
    int gold = 0;
    // Scans a square of 160 around the coin's centre, which leaves out the rim except near the
    // corners. Half of its 25600 pixels must be gold, which leaves room for other shades in the
    // drawing.
    for (int y = 400; y < 560; ++y) {
        for (int x = 325; x < 485; ++x) {
            const uint8_t* p = img.At(x, kH - 1 - y);
            gold += (p[0] > 150 && p[1] > 80 && p[0] > p[1] && p[1] > p[2] + 40) ? 1 : 0;
        }
    }
    EXPECT_GT(gold, 160 * 160 / 2);
}

TEST_F(UiDraw, CanvasGroupAlphaBlendsTheSubtree) {
    GameObject* panel = world.CreateGameObject("Panel", canvas->transform());
    auto* panelRect = panel->AddComponent<RectTransform>();
    panelRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});  // the whole screen
    panelRect->SetSizeDelta({0.f, 0.f});
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    // The image itself is fully opaque white, so any dimming must come from the group on its
    // parent.
    Add<Image>(kBox.center(), kBox.size(), panel->transform())->SetColor({1.f, 1.f, 1.f, 1.f});
    const render::Image img = Draw();
    const uint8_t* px = img.At(270, kH - 1 - 480);
    EXPECT_NEAR(px[0], 128, 3);  // half of white over black
    EXPECT_NEAR(px[1], 128, 3);
}

TEST_F(UiDraw, ButtonTintShowsPressedAndDisabled) {
    // A red panel behind the button: a disabled button is dimmed but stays opaque over it.
    Add<Image>(kBox.center(), kBox.size())->SetColor({1.f, 0.f, 0.f, 1.f});
    Image* image = Add<Image>(kBox.center(), kBox.size());
    image->SetColor({1.f, 1.f, 1.f, 1.f});
    Button* button = image->gameObject()->AddComponent<Button>();
    // The picture is a temporary that lives until the end of this statement, long enough to copy
    // the number out. The later picture has a name because `px` points into it.
    const int normal = Draw().At(270, kH - 1 - 480)[0];
    button->SetInteractable(false);
    const render::Image dimmed = Draw();
    const uint8_t* px = dimmed.At(270, kH - 1 - 480);
    const int disabled = px[0];
    EXPECT_EQ(normal, 255);
    EXPECT_LT(disabled, 160);
    // An opaque grey has equal red and green. If the button were see-through, the panel would
    // raise red alone: grey 200 at half alpha over red gives about 227 red but only 100 green.
    EXPECT_NEAR(px[1], disabled, 3) << "the red panel shows through the disabled button";
}

TEST_F(UiDraw, TurkishAndChineseLabelsDrawGlyphPixels) {
    struct Case {
        const char* text;
        const char* file;
    } cases[] = {{"Dalga başlıyor! Şimdi İĞÜÇÖ", "label_turkish.png"},
                 {"僵尸波已清除 基地失守", "label_chinese.png"}};
    for (const Case& c : cases) {
        Label* label = Add<Label>(kBox.center(), {500.f, 100.f});
        label->SetText(c.text);
        label->SetFontSize(40.f);
        label->SetColor({1.f, 1.f, 1.f, 1.f});
        const render::Image img = Draw();
        renderer_->SaveScreenshot(std::string(LASTWALL_TEST_BIN_DIR) + "/screenshots/" + c.file);
        // The area is the label's own rectangle, 500 wide around x = 270. The wider tolerance also
        // counts some of the softened edge pixels of the letters.
        const int lit = Count(img, {{20.f, 430.f}, {520.f, 530.f}}, 255, 255, 255, 60);
        EXPECT_GT(lit, 800) << c.text;
        EXPECT_EQ(Count(img, {{0.f, 0.f}, {float(kW), 380.f}}, 255, 255, 255, 60), 0) << c.text;
        // Hides this label so that its letters do not count towards the next case.
        label->gameObject()->SetActive(false);
    }
    EXPECT_FALSE(ui_->atlas().fallbackPath().empty()) << "the Chinese font was not found";
}

TEST_F(UiDraw, LabelAlignmentMovesTheText) {
    Label* label = Add<Label>(kBox.center(), {500.f, 100.f});
    label->SetText("Coins");
    label->SetColor({1.f, 1.f, 1.f, 1.f});
    label->SetAlignment(TextAlignment::Left);
    const render::Image left = Draw();
    label->SetAlignment(TextAlignment::Right);
    const render::Image right = Draw();
    const Rect leftHalf{{20.f, 430.f}, {270.f, 530.f}}, rightHalf{{270.f, 430.f}, {520.f, 530.f}};
    // The word is short enough to stay within one half of the rectangle, so each alignment must
    // leave the opposite half without any ink.
    EXPECT_GT(Count(left, leftHalf, 255, 255, 255, 60), 100);
    EXPECT_EQ(Count(left, rightHalf, 255, 255, 255, 60), 0);
    EXPECT_EQ(Count(right, leftHalf, 255, 255, 255, 60), 0);
    EXPECT_GT(Count(right, rightHalf, 255, 255, 255, 60), 100);
}

TEST_F(UiDraw, SpriteTagDrawsTheCoinIconInline) {
    Label* label = Add<Label>(kBox.center(), {500.f, 100.f});
    label->SetFontSize(60.f);
    label->SetColor({1.f, 1.f, 1.f, 1.f});
    label->SetText("<sprite=0>");
    const render::Image withIcon = Draw();
    label->SetText("<sprite=0> 1,250 <color=#ff6060>Fiyat</color>");
    // Drawn only for the saved picture, so the returned pixels are not used.
    Draw();
    renderer_->SaveScreenshot(std::string(LASTWALL_TEST_BIN_DIR) +
                              "/screenshots/label_coin_icon.png");
    label->SetText("");
    const render::Image without = Draw();
    // Counts warm pixels over the whole picture, four bytes at a time. White letters do not
    // qualify, because blue must be more than 60 below green.
    auto goldIn = [](const render::Image& img) {
        int n = 0;
        for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
            n += (img.rgba[i] > 150 && img.rgba[i + 1] > 80 &&
                  img.rgba[i + 2] + 60 < img.rgba[i + 1])
                     ? 1
                     : 0;
        }
        return n;
    };
    EXPECT_GT(goldIn(withIcon), 500);
    EXPECT_EQ(goldIn(without), 0);
}

TEST_F(UiDraw, WorldSpaceCanvasIsDrawnThroughTheCamera) {
    // Created without a parent, so it is a separate canvas and not part of the fixture's screen
    // canvas. Its sizes are in world units.
    GameObject* w = world.CreateGameObject("HealthBar");
    Canvas* wc = w->AddComponent<Canvas>();
    wc->SetRenderMode(RenderMode::WorldSpace);
    w->AddComponent<RectTransform>()->SetSizeDelta({2.f, 1.f});
    GameObject* bar = world.CreateGameObject("Bar", w->transform());
    auto* rt = bar->AddComponent<RectTransform>();
    rt->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    rt->SetSizeDelta({0.f, 0.f});
    bar->AddComponent<Image>()->SetColor({1.f, 0.f, 0.f, 1.f});
    // A camera 5 m in front looking at the panel: the 2 x 1 m panel lands in the middle.
    const glm::mat4 view =
        glm::lookAtRH(glm::vec3(0.f, 0.f, -5.f), glm::vec3(0.f), glm::vec3(0.f, 1.f, 0.f));
    // At a distance of 5 the 60 degree view is about 5.77 high and 3.25 wide. The panel therefore
    // covers roughly 333 by 166 pixels in the middle, which includes the centre and leaves the
    // corner black.
    const glm::mat4 proj = glm::perspectiveRH_NO(glm::radians(60.f), float(kW) / kH, 0.1f, 100.f);
    // The view is applied first and the projection second, so the projection stands on the left.
    const render::Image img = Draw(proj * view);
    EXPECT_TRUE(Near(img.At(kW / 2, kH / 2), 255, 0, 0));
    EXPECT_TRUE(Near(img.At(5, 5), 0, 0, 0));
}

namespace {

// The rows and columns of the picture that have text ink (near white) in them.
struct Ink {
    int pixels = 0;
    // The limits start inverted, so the first ink pixel sets all four. With no ink they stay
    // inverted, and both height() and width() give 0.
    int minX = kW, maxX = -1, minY = kH, maxY = -1;
    // Both ends are included: rows 470 to 499 make a height of 30.
    int height() const { return maxY >= minY ? maxY - minY + 1 : 0; }
    int width() const { return maxX >= minX ? maxX - minX + 1 : 0; }
};

// Takes one bounding box around all near-white pixels on the screen, with y counted upwards like
// the elements' rectangles. Only one white element may be visible, or the boxes merge.
Ink InkOf(const render::Image& img) {
    Ink ink;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (!Near(img.At(x, kH - 1 - y), 255, 255, 255, 60)) continue;
            ++ink.pixels;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
        }
    }
    return ink;
}

}  // namespace

// A label that shrinks with its element (a prompt scaling away) shrinks its letters on the
// same lines; scaled to nothing it draws nothing. It never re-wraps into a column.
TEST_F(UiDraw, AScaledLabelShrinksItsLettersAndAtZeroDrawsNothing) {
    struct Case {
        const char* text;
    } cases[] = {{"Go to the turret"}, {"激活无人机收集硬币"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Label* label = Add<Label>({270.f, 480.f}, {460.f, 90.f});
        label->SetText(c.text);
        label->SetFontSize(40.f);
        label->SetColor(Color::white());
        const Ink full = InkOf(Draw());
        // Fatal, because the later comparisons mean nothing without ink at full size.
        ASSERT_GT(full.pixels, 200);
        EXPECT_LT(full.height(), 60) << "one line at full size";

        label->transform()->SetLocalScale(glm::vec3(0.5f));
        const Ink half = InkOf(Draw());
        EXPECT_GT(half.pixels, 20);
        EXPECT_LT(half.height(), full.height()) << "half size is still one line, and lower";
        EXPECT_NEAR(half.width(), full.width() / 2, full.width() / 6);

        label->transform()->SetLocalScale(glm::vec3(0.01f));
        EXPECT_EQ(InkOf(Draw()).pixels, 0) << "a label scaled to nothing draws nothing";
        // Only the height is zero here. A label flattened on one axis must vanish as well,
        // although its width is unchanged.
        label->transform()->SetLocalScale(glm::vec3(1.f, 0.f, 1.f));
        EXPECT_EQ(InkOf(Draw()).pixels, 0);
        world.Destroy(label->gameObject());
        // Gives the world a frame to drop the destroyed label, whose ink would otherwise be
        // measured with the next case's.
        world.StepFrames(1);
    }
}

// A label in a rectangle too small for it stays inside it, smaller or cut, never a column of
// single letters.
TEST_F(UiDraw, TextTooBigForItsRectShrinksOrClipsInsideIt) {
    struct Case {
        const char* text;
        glm::vec2 size;
    } cases[] = {
        {"LASTWALL", {60.f, 200.f}},                    // a word far wider than its box
        {"住并拖动瞄准", {40.f, 300.f}},                // CJK in a box narrower than one character
        {"Tap or press Esc to resume", {200.f, 40.f}},  // more lines than the height holds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const glm::vec2 centre{270.f, 480.f};
        Label* label = Add<Label>(centre, c.size);
        label->SetText(c.text);
        label->SetFontSize(48.f);
        label->SetColor(Color::white());
        const Ink ink = InkOf(Draw());
        EXPECT_GT(ink.pixels, 0) << "drawn, smaller or cut";
        // The 8 pixels are slack for ink past the edge. The first word as a column of eight
        // letters at size 48 would be about 384 high, far over its limit of 208.
        EXPECT_LE(ink.height(), static_cast<int>(c.size.y) + 8)
            << "taller than its box: a column of letters";
        // Height alone would not notice text that is shifted out of its box, so all four sides are
        // checked. For the first case the ink must lie within x 236 to 304 and y 376 to 584.
        EXPECT_GE(ink.minY, static_cast<int>(centre.y - c.size.y * 0.5f) - 4);
        EXPECT_LE(ink.maxY, static_cast<int>(centre.y + c.size.y * 0.5f) + 4);
        EXPECT_GE(ink.minX, static_cast<int>(centre.x - c.size.x * 0.5f) - 4);
        EXPECT_LE(ink.maxX, static_cast<int>(centre.x + c.size.x * 0.5f) + 4);
        world.Destroy(label->gameObject());
        world.StepFrames(1);
    }
}
