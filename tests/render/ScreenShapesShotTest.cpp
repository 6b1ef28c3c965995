// The screen as a player sees it, at four screen shapes: a 1080x1920 phone, a tall phone
// with a notch (9:19.5), a tablet (3:4) and a desktop window (16:9). One run per shape plays
// the real game through the menu's settings switches into a battle on the arrow turret and
// takes its pictures on the way; each picture is checked for what a player would notice:
//   - the settings switches look different on and off;
//   - a battle started with the settings menu open shows none of its buttons;
//   - a tutorial prompt that hid leaves no letter behind;
//   - the mounted turret looks over the wall at the wave (zombie colours fill a good share of
//     the upper half) and nothing of the interface lies on the strip in front of the wall;
//   - the wave button comes back whole after the first wave;
//   - every button and read-out is whole, inside the safe area, and none covers another.
// The PNGs stay in build/<preset>/screenshots/shape_<W>x<H>_*.png.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/GameHooks.h"
#include "app/ScriptPlayer.h"
#include "bases/AmmoFactory.h"
#include "bases/BaseController.h"
#include "bases/WallController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "enemies/EnemyController.h"
#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/MeshRenderer.h"
#include "game/session/GameManager.h"
#include "game/session/Level.h"
#include "game/session/LevelManager.h"
#include "game/ui/IPhoneXUIHandler.h"
#include "render/GameWindow.h"
#include "turrets/ArrowTurretController.h"
#include "turrets/BaseTurret.h"
#include "tutorial/TutorialUI.h"

namespace fs = std::filesystem;

namespace {

const fs::path kShots = fs::path(LASTWALL_TEST_BIN_DIR) / "screenshots";

struct Rgb {
    float r, g, b;
};

Rgb Pixel(const render::Image& img, int x, int y) {  // from the lower-left corner
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    const std::size_t i = (static_cast<std::size_t>(img.height - 1 - y) * img.width + x) * 4;
    return {img.rgba[i] / 255.f, img.rgba[i + 1] / 255.f, img.rgba[i + 2] / 255.f};
}

bool Same(const render::Image& a, const render::Image& b, int x, int y) {
    const Rgb p = Pixel(a, x, y), q = Pixel(b, x, y);
    return std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) < 0.06f;
}

// Same hue and saturation as the colour, whatever the light does to its brightness.
bool LooksLike(const Rgb& p, const engine::Color& c, float cosineMin = 0.985f) {
    const float pl = std::sqrt(p.r * p.r + p.g * p.g + p.b * p.b);
    const float cl = std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b);
    if (pl < 0.03f || cl < 0.03f) return false;
    const float cosine = (p.r * c.r + p.g * c.g + p.b * c.b) / (pl * cl);
    return cosine > cosineMin && pl / cl > 0.35f && pl / cl < 1.8f;
}

// A screen rectangle (engine::Screen pixels) in picture pixels.
struct Box {
    int x0, y0, x1, y1;
};
Box InPicture(const engine::Rect& r, const render::Image& img) {
    const float fx = static_cast<float>(img.width) / static_cast<float>(engine::Screen::width());
    const float fy = static_cast<float>(img.height) / static_cast<float>(engine::Screen::height());
    return {std::max(0, static_cast<int>(r.min.x * fx)),
            std::max(0, static_cast<int>(r.min.y * fy)),
            std::min(img.width, static_cast<int>(r.max.x * fx)),
            std::min(img.height, static_cast<int>(r.max.y * fy))};
}

// The named interface object, shown or not.
engine::GameObject* FindAny(engine::World& world, const char* name) {
    for (engine::RectTransform* rt : world.FindObjectsOfType<engine::RectTransform>(true)) {
        if (rt->gameObject()->name() == name) return rt->gameObject();
    }
    return nullptr;
}

engine::Rect ScreenRectOf(engine::World& world, const char* name) {
    engine::GameObject* go = world.Find(name);
    auto* rt = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    return rt ? rt->ScreenRect() : engine::Rect{};
}

// The safe area: the whole screen, less the notch and the home bar on tall phones.
engine::Rect SafeArea() {
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    if (!IPhoneXUIHandler::IsIPhoneX()) return {{0.f, 0.f}, {w, h}};
    IPhoneXUIHandler defaults;
    const float unit = w / 1080.f;  // tall phones fit the canvas to the width
    return {{0.f, defaults.bottomOffset * unit}, {w, h - defaults.topOffset * unit}};
}

bool Inside(const engine::Rect& r, const engine::Rect& area) {
    return r.min.x >= area.min.x - 0.5f && r.min.y >= area.min.y - 0.5f &&
           r.max.x <= area.max.x + 0.5f && r.max.y <= area.max.y + 0.5f;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.min.x < b.max.x - 1.f && b.min.x < a.max.x - 1.f && a.min.y < b.max.y - 1.f &&
           b.min.y < a.max.y - 1.f;
}

std::string Str(const engine::Rect& r) {
    return "(" + std::to_string(static_cast<int>(r.min.x)) + "," +
           std::to_string(static_cast<int>(r.min.y)) + ")-(" +
           std::to_string(static_cast<int>(r.max.x)) + "," +
           std::to_string(static_cast<int>(r.max.y)) + ")";
}

// The named elements that are up now: each whole on the screen and inside the safe area, and
// none over another. At least `atLeast` of them must be up.
void ExpectLaidOut(engine::World& world, std::initializer_list<const char*> names,
                   std::size_t atLeast) {
    std::vector<std::pair<std::string, engine::Rect>> shown;
    for (const char* name : names) {
        engine::GameObject* go = world.Find(name);
        if (!go || !go->activeInHierarchy()) continue;
        const engine::Rect r = ScreenRectOf(world, name);
        if (r.width() < 1.f || r.height() < 1.f) continue;  // scaled away
        shown.emplace_back(name, r);
    }
    EXPECT_GE(shown.size(), atLeast);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_TRUE(Inside(shown[i].second, SafeArea()))
            << shown[i].first << " " << Str(shown[i].second);
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            EXPECT_FALSE(Overlap(shown[i].second, shown[j].second))
                << shown[i].first << " " << Str(shown[i].second) << " covers " << shown[j].first
                << " " << Str(shown[j].second);
        }
    }
}

app::ScriptStep Tap(double at, const char* name) {
    app::ScriptStep s;
    s.at = at;
    s.action = app::ScriptAction::Tap;
    s.target = name;
    return s;
}

CharacterHandler* ThePlayer() {
    return GameManager::HasInstance() ? GameManager::Instance()->Player.get() : nullptr;
}

BaseTurret* Base1ArrowTurret() {
    if (!LevelManager::HasInstance() || !LevelManager::Instance()->loadedLevel()) return nullptr;
    Level* level = LevelManager::Instance()->loadedLevel();
    for (BaseController* b : level->gameObject()->GetComponentsInChildren<BaseController>()) {
        if (b->baseType != BaseType::Base1) continue;
        for (BaseTurret* t : b->gameObject()->GetComponentsInChildren<BaseTurret>()) {
            if (t->GetComponent<ArrowTurretController>()) return t;
        }
    }
    return nullptr;
}

// The moments of a run, in game seconds.
enum Shot {
    SettingsOn,
    SettingsOff,
    BattleFromSettings,
    PromptShown,
    PromptHidden,
    TurretWave,
    WaveOver,
    Paused,
    kShots_
};
constexpr double kShotAt[kShots_] = {6.9, 7.7, 10.0, 12.0, 13.6, 29.0, 32.5, 33.6};
constexpr double kPromptShow = 11.5, kPromptHide = 12.6, kToTurret = 16.0, kKillWave = 29.5,
                 kPause = 32.8;
constexpr const char* kShotName[kShots_] = {"settings_on",  "settings_off",  "battle_from_settings",
                                            "prompt_shown", "prompt_hidden", "turret_wave",
                                            "wave_over",    "paused"};

struct Shape {
    int width, height;
    const char* what;
};
void PrintTo(const Shape& shape, std::ostream* os) {
    *os << shape.width << "x" << shape.height << " (" << shape.what << ")";
}

class ScreenShapes : public ::testing::TestWithParam<Shape> {
protected:
    fs::path data;
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        data = fs::temp_directory_path() / ("lastwall-shapes-" + std::to_string(GetParam().width) +
                                            "x" + std::to_string(GetParam().height));
        fs::remove_all(data);
        engine::Paths::SetDataDir(data);
        engine::Prefs::UseMemoryBackend();
        fs::create_directories(kShots);
    }
    void TearDown() override { fs::remove_all(data); }
};

TEST_P(ScreenShapes, EveryPictureShowsWhatThePlayerNeeds) {
    const Shape shape = GetParam();
    const std::string tag =
        "shape_" + std::to_string(shape.width) + "x" + std::to_string(shape.height) + "_";
    engine::Prefs::SetInt("IsTutorialFinished", 1);

    std::vector<app::ScriptStep> steps = {
        Tap(6.0, "SettingsButton"),  // the menu pops out
        Tap(7.1, "HapticButton"),   Tap(7.15, "SoundButton"), Tap(7.2, "MusicButton"),  // all off
        Tap(7.8, "HapticButton"),   Tap(7.85, "SoundButton"), Tap(7.9, "MusicButton"),  // all on
        Tap(8.0, "StartButton"),  // menu still open
    };
    auto player = std::make_shared<std::unique_ptr<app::ScriptPlayer>>();
    CharacterPilot* pilot = nullptr;
    bool waveTapped = false, promptShown = false, promptHidden = false, killed = false,
         paused = false;
    bool toTurret = false;
    double mountedAt = -1;
    render::GameSession session;
    session.boot = [&](engine::World& world) {
        app::GameHooks().boot(world);
        *player = std::make_unique<app::ScriptPlayer>(steps, app::EngineScriptInput(world));
    };
    session.beforeFrame = [&](engine::World& world, double t) {
        if (*player) (*player)->Advance(t);
        if (!GameManager::HasInstance() || GameManager::CurrentState() != GameStates::Gameplay)
            return;
        CharacterHandler* hero = ThePlayer();
        BaseTurret* turret = Base1ArrowTurret();
        if (!hero || !turret) return;
        if (!pilot && t > 9.0) {
            pilot = CharacterPilot::Attach(world, hero);
            // The thumb on the right half, clear of the tutorial prompt's place.
            pilot->touchCentre = {static_cast<float>(engine::Screen::width()) * 0.75f,
                                  static_cast<float>(engine::Screen::height()) * 0.3f};
            // Arrows first, from the factory's pad, then onto the turret.
            AmmoFactory* factory = nullptr;
            for (AmmoFactory* f : world.FindObjectsOfType<AmmoFactory>()) {
                if (f->StackType() == StackType::Arrow && f->CarrierAIStopPoint &&
                    (!factory ||
                     glm::length(f->transform()->position() - turret->transform()->position()) <
                         glm::length(factory->transform()->position() -
                                     turret->transform()->position()))) {
                    factory = f;
                }
            }
            pilot->WalkTo(factory ? factory->CarrierAIStopPoint->position()
                                  : turret->transform()->position());
        }
        if (pilot && !toTurret && t >= kToTurret) {
            toTurret = true;
            pilot->WalkTo(turret->transform()->position());
        }
        if (!promptShown && t >= kPromptShow) promptShown = (TutorialUI::ShowText("去炮塔"), true);
        if (!promptHidden && t >= kPromptHide) promptHidden = (TutorialUI::HideText(), true);
        if (mountedAt < 0 && toTurret && hero->controlledTurret && !hero->IsCharacterMounting()) {
            mountedAt = t;
            if (pilot) pilot->Stop();
        }
        if (!waveTapped && mountedAt >= 0 && t > mountedAt + 0.5) {
            waveTapped = app::EngineScriptInput(world).tap("WaveButton");
        }
        if (!paused && t >= kPause) paused = app::EngineScriptInput(world).tap("PauseButton");
        if (!killed && t >= kKillWave) {
            killed = true;  // the wave ends at once: the test is about the button coming back
            for (EnemyController* z : world.FindObjectsOfType<EnemyController>()) z->Die(false);
        }
    };

    render::ScreenshotPlan plan;
    plan.width = shape.width;
    plan.height = shape.height;
    plan.seconds = kShotAt[kShots_ - 1];
    for (int i = 0; i < kShots_; ++i) {
        plan.shotTimes.push_back(kShotAt[i]);
        plan.paths.push_back((kShots / (tag + kShotName[i] + ".png")).string());
    }
    int shot = 0;
    render::Image settingsOn;
    std::vector<engine::Rect> switchRects;
    int promptGlyphsShown = 0;
    plan.onShot = [&](engine::World& world, const render::Image& frame,
                      const render::Image& worldOnly) {
        const Shot which = static_cast<Shot>(shot++);
        SCOPED_TRACE(std::string(shape.what) + ", " + kShotName[which]);
        switch (which) {
            case SettingsOn: {
                settingsOn = frame;
                ExpectLaidOut(
                    world,
                    {"MenuCoinCounter", "SettingsButton", "Title", "Subtitle", "HapticButton",
                     "SoundButton", "MusicButton", "UpgradeButtonPlayerSpeed",
                     "UpgradeButtonPlayerCapacity", "UpgradeButtonPlayerIncome", "StartButton"},
                    11);
                for (const char* name : {"HapticButton", "SoundButton", "MusicButton"}) {
                    switchRects.push_back(ScreenRectOf(world, name));
                    EXPECT_GT(switchRects.back().width(), 10.f) << name << " is not open";
                    EXPECT_TRUE(Inside(switchRects.back(), SafeArea()))
                        << name << " " << Str(switchRects.back());
                }
                break;
            }
            case SettingsOff: {
                ASSERT_EQ(switchRects.size(), 3u);
                for (const engine::Rect& r : switchRects) {
                    const Box b = InPicture(r, frame);
                    int differ = 0, all = 0;
                    for (int y = b.y0; y < b.y1; ++y) {
                        for (int x = b.x0; x < b.x1; ++x, ++all)
                            differ += Same(frame, settingsOn, x, y) ? 0 : 1;
                    }
                    EXPECT_GT(differ * 5, all)
                        << "a switch looks the same on and off at " << Str(r);
                }
                break;
            }
            case BattleFromSettings: {
                EXPECT_EQ(GameManager::CurrentState(), GameStates::Gameplay);
                // The switches' badge blue must not be anywhere they stood.
                const engine::Color badge{0.16f, 0.52f, 0.95f, 1.f};
                for (const engine::Rect& r : switchRects) {
                    const Box b = InPicture(r, frame);
                    int blue = 0;
                    for (int y = b.y0; y < b.y1; ++y) {
                        for (int x = b.x0; x < b.x1; ++x)
                            blue += LooksLike(Pixel(frame, x, y), badge, 0.995f) ? 1 : 0;
                    }
                    EXPECT_LT(blue, 20)
                        << "a settings switch is still drawn over the battle at " << Str(r);
                }
                break;
            }
            case PromptShown:
            case PromptHidden: {
                // Glyphs of the prompt's colour that the 3D view does not have, where it stands
                // when shown.
                engine::GameObject* text = world.Find("TutorialText");
                ASSERT_NE(text, nullptr);
                auto* rt = text->GetComponent<engine::RectTransform>();
                const glm::vec3 scale = text->transform()->localScale();
                text->transform()->SetLocalScale(glm::vec3(1.f));
                const engine::Rect r = rt->ScreenRect();
                text->transform()->SetLocalScale(scale);
                const engine::Color ink{1.f, 0.88f, 0.35f, 1.f};
                const Box b = InPicture(r, frame);
                int glyphs = 0;
                for (int y = b.y0; y < b.y1; ++y) {
                    for (int x = b.x0; x < b.x1; ++x) {
                        glyphs += !Same(frame, worldOnly, x, y) &&
                                          LooksLike(Pixel(frame, x, y), ink, 0.99f)
                                      ? 1
                                      : 0;
                    }
                }
                if (which == PromptShown) {
                    // Where the prompt stands, nothing else of the battle's read-outs does
                    // (the reload prompt and the wave number come up with it).
                    for (const char* other : {"ReloadVisual", "WaveIndex", "WallHealthBar",
                                              "CoinCounter", "TurretBulletArea", "PauseButton"}) {
                        engine::GameObject* go = FindAny(world, other);
                        if (!go) {
                            ADD_FAILURE() << other << " is missing";
                            continue;
                        }
                        const glm::vec3 was = go->transform()->localScale();
                        go->transform()->SetLocalScale(glm::vec3(1.f));
                        const engine::Rect o =
                            go->GetComponent<engine::RectTransform>()->ScreenRect();
                        go->transform()->SetLocalScale(was);
                        EXPECT_FALSE(Overlap(r, o))
                            << "the prompt " << Str(r) << " covers " << other << " " << Str(o);
                    }
                    promptGlyphsShown = glyphs;
                    EXPECT_GT(glyphs, 100) << "the prompt is not drawn while shown";
                    EXPECT_TRUE(Inside(r, SafeArea())) << "prompt " << Str(r);
                } else {
                    // A few pixels of the same yellow may belong to the coin counter's edge or to
                    // the coin icon of a price label in the yard under the prompt's place (up to
                    // a tenth of the ink of the short Chinese prompts); a prompt drawn on after
                    // hiding, whole or as a column of letters, leaves as much ink as it had.
                    EXPECT_LT(glyphs * 5, promptGlyphsShown)
                        << "a hidden prompt left " << glyphs
                        << " glyph pixels (shown: " << promptGlyphsShown << ")";
                }
                break;
            }
            case TurretWave: {
                ASSERT_GE(mountedAt, 0.0) << "the player never got onto the turret";
                ExpectLaidOut(
                    world,
                    {"PauseButton", "WallHealthBar", "WaveIndex", "CoinCounter", "CoinDroneIcon",
                     "CoinDroneCountdown", "ReloadVisual", "TurretBulletArea", "TurretShootBar"},
                    6);
                EXPECT_TRUE(waveTapped);
                engine::Camera* cam = engine::Camera::main();
                ASSERT_NE(cam, nullptr);
                // The wave in view: the zombies stand where the picture shows their own
                // colours, most of them in the upper half, and the field from the nest to the
                // wall spans most of the screen's height.
                int alive = 0, seen = 0, upper = 0;
                for (EnemyController* z : world.FindObjectsOfType<EnemyController>()) {
                    ++alive;
                    const glm::vec3 v = cam->WorldToViewportPoint(z->transform()->position());
                    if (v.z <= 0.f || v.x < 0.f || v.x > 1.f || v.y < 0.f || v.y > 1.f) continue;
                    std::vector<engine::Color> colours;
                    for (auto* m :
                         z->gameObject()->GetComponentsInChildren<engine::MeshRenderer>()) {
                        colours.push_back(m->color);
                    }
                    const int px = static_cast<int>(v.x * static_cast<float>(worldOnly.width));
                    const int py =
                        static_cast<int>((v.y + 0.02f) * static_cast<float>(worldOnly.height));
                    bool found = false;
                    for (int dy = -8; dy <= 8 && !found; ++dy) {
                        for (int dx = -8; dx <= 8 && !found; ++dx) {
                            for (const engine::Color& c : colours)
                                found = found || LooksLike(Pixel(worldOnly, px + dx, py + dy), c);
                        }
                    }
                    seen += found ? 1 : 0;
                    upper += found && v.y > 0.45f ? 1 : 0;
                }
                std::printf("[ shape ] %s: %d zombies alive, %d seen, %d in the upper half\n",
                            shape.what, alive, seen, upper);
                EXPECT_GE(alive, 3) << "no wave in the field";
                EXPECT_GE(seen * 4, alive * 3) << "the turret's view misses most of the wave";
                EXPECT_GE(upper * 2, seen) << "the wave is not in the upper half";
                Level* level = LevelManager::Instance()->loadedLevel();
                float nestZ = 60.f;
                for (engine::Transform* child : level->transform()->children()) {
                    if (child->gameObject()->name().find("Forest") != std::string::npos)
                        nestZ = child->position().z;
                }
                const glm::vec3 gun = Base1ArrowTurret()->transform()->position();
                const float nestY = cam->WorldToViewportPoint({gun.x, 0.f, nestZ}).y;
                std::printf("[ shape ] %s: nest at %.0f %% of the height\n", shape.what,
                            nestY * 100.f);
                EXPECT_GT(nestY, 0.75f) << "the far field is below the top of the screen";
                // The strip in front of the wall: from the wall's top to 8 m beyond it.
                WallController* wall = nullptr;
                for (WallController* w : world.FindObjectsOfType<WallController>()) {
                    if (!wall ||
                        glm::length(w->transform()->position() - cam->transform()->position()) <
                            glm::length(wall->transform()->position() -
                                        cam->transform()->position())) {
                        wall = w;
                    }
                }
                ASSERT_NE(wall, nullptr);
                const glm::vec3 wp = wall->transform()->position();
                const glm::vec3 aim = Base1ArrowTurret()->transform()->position();
                const float near = cam->WorldToScreenPoint({aim.x, 0.f, wp.z + 1.f}).y;
                const float far = cam->WorldToScreenPoint({aim.x, 0.f, wp.z + 9.f}).y;
                const float fy =
                    static_cast<float>(frame.height) / static_cast<float>(engine::Screen::height());
                const int y0 =
                    std::clamp(static_cast<int>(std::min(near, far) * fy), 0, frame.height);
                const int y1 =
                    std::clamp(static_cast<int>(std::max(near, far) * fy), 0, frame.height);
                EXPECT_GT(y1 - y0, frame.height / 20)
                    << "the strip in front of the wall is hardly on screen";
                EXPECT_GT(y0, 0) << "the strip in front of the wall is below the screen";
                int covered = 0, strip = 0;
                for (int y = y0; y < y1; ++y) {
                    for (int x = 0; x < frame.width; ++x, ++strip)
                        covered += Same(frame, worldOnly, x, y) ? 0 : 1;
                }
                // World-space bars over zombies' heads count too; they are small.
                EXPECT_LT(covered, strip / 50)
                    << covered << " of " << strip
                    << " pixels of the strip before the wall are interface";
                break;
            }
            case WaveOver: {
                const engine::Rect r = ScreenRectOf(world, "WaveButton");
                EXPECT_GT(r.width(), 10.f);
                EXPECT_TRUE(Inside(r, SafeArea())) << "the wave button is not whole: " << Str(r);
                // Everything the player can tap or read now: whole, inside the safe area, apart.
                ExpectLaidOut(world,
                              {"PauseButton", "WaveButton", "WallHealthBar", "CoinCounter",
                               "CoinDroneIcon", "CoinDroneCountdown", "TurretBulletArea"},
                              5);
                break;
            }
            case Paused: {
                // The pause panel says how to go on, and the pause button still shows over it.
                EXPECT_TRUE(paused);
                for (const char* name : {"PausedLabel", "PausedHint"}) {
                    const engine::Rect r = ScreenRectOf(world, name);
                    EXPECT_TRUE(Inside(r, SafeArea())) << name << " " << Str(r);
                    const Box b = InPicture(r, frame);
                    int white = 0;
                    for (int y = b.y0; y < b.y1; ++y) {
                        for (int x = b.x0; x < b.x1; ++x) {
                            const Rgb p = Pixel(frame, x, y);
                            white += p.r > 0.85f && p.g > 0.85f && p.b > 0.85f ? 1 : 0;
                        }
                    }
                    EXPECT_GT(white, 30) << name << " is not drawn";
                }
                const engine::Rect button = ScreenRectOf(world, "PauseButton");
                EXPECT_FALSE(Overlap(button, ScreenRectOf(world, "PausedHint")));
                const Box b = InPicture(button, frame);
                const Rgb p =
                    Pixel(frame, (b.x0 + b.x1) / 2 - (b.x1 - b.x0) / 4, (b.y0 + b.y1) / 2);
                EXPECT_TRUE(LooksLike(p, {0.2f, 0.24f, 0.3f, 1.f}, 0.98f))
                    << "the pause button is covered";
                break;
            }
            case kShots_:
                break;
        }
    };
    std::string error;
    ASSERT_TRUE(render::RunOffscreen(session, plan, &error)) << error;
    EXPECT_EQ(shot, kShots_);
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes,
                         ::testing::Values(Shape{540, 960, "phone 9:16 (the 1080x1920 layout)"},
                                           Shape{540, 1170, "notched phone 9:19.5"},
                                           Shape{768, 1024, "tablet 3:4"},
                                           Shape{1280, 720, "desktop 16:9"}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
