// Pictures of the real game as a person sees it: the main menu, and a battle a few seconds
// into the first wave. The checks look for what a player would: the interface drawn over the
// 3D view, the wall, and the zombies in their own colours where they stand. The PNGs stay in
// build/<preset>/screenshots/ for a person to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <set>

#include "app/GameHooks.h"
#include "app/ScriptPlayer.h"
#include "bases/AICarrierArea.h"
#include "bases/AITurretArea.h"
#include "bases/AmmoFactory.h"
#include "bases/WallController.h"
#include "characters/CharacterHandler.h"
#include "characters/CharacterPilot.h"
#include "drones/CoinDrone.h"
#include "drones/WarDroneBase.h"
#include "enemies/EnemyController.h"
#include "enemies/NukeBaseController.h"
#include "engine/camera/Camera.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/visual/MeshRenderer.h"
#include "game/session/GameManager.h"
#include "game/session/Level.h"
#include "game/session/LevelManager.h"
#include "render/GameWindow.h"

namespace fs = std::filesystem;

namespace {

// Runs the booted game off-screen to a set game time and compares the rendered pixels with the
// colours and positions that the engine's own objects report. The fixture sets up the data folder
// and preferences before a test body runs, and Session joins the game's boot to a scripted player
// advanced before each frame. A test fills a ScreenshotPlan, whose onShot callback gets the world,
// the finished frame and an image without the interface. Scene checks project an object to the
// screen, scale that point to the picture and sample around it. Each test also checks a flag set
// in onShot, since a callback that never ran would fail nothing by itself.
const fs::path kShots = fs::path(LASTWALL_TEST_BIN_DIR) / "screenshots";
// Half the game's 1080x1920 screen on each side, so the shape is the same and a screen point
// halves on its way to a picture pixel.
constexpr int kW = 540, kH = 960;

// Channels run from 0 to 1, so a pixel compares directly with an engine colour. Alpha is left out.
struct Rgb {
    float r, g, b;
};

// Coordinates outside the picture are clamped, so a sampling square that overlaps an edge reads
// border pixels again instead of running past the buffer.
Rgb PixelAt(const render::Image& img, int x, int y) {  // x, y from the lower-left corner
    x = std::clamp(x, 0, img.width - 1);
    y = std::clamp(y, 0, img.height - 1);
    // In a picture 960 high, y = 0 becomes row 959, the last one stored, and y = 959 becomes row
    // 0.
    const std::size_t row = static_cast<std::size_t>(img.height - 1 - y);  // images are top-down
    // Four bytes per pixel: x = 2 in row 1 of a 540-wide picture starts at byte (540 + 2) * 4 =
    // 2168.
    const std::size_t i = (row * img.width + x) * 4;
    return {img.rgba[i] / 255.f, img.rgba[i + 1] / 255.f, img.rgba[i + 2] / 255.f};
}

// Same hue and saturation as the object's colour, whatever the light does to its brightness.
bool LooksLike(const Rgb& p, const engine::Color& c) {
    // The colours are treated as vectors: length stands for brightness and direction for hue and
    // saturation.
    const float pl = std::sqrt(p.r * p.r + p.g * p.g + p.b * p.b);
    const float cl = std::sqrt(c.r * c.r + c.g * c.g + c.b * c.b);
    // Near black the direction means little, and a zero length would divide by zero below. An
    // object coloured almost black therefore never counts as matched.
    if (pl < 0.03f || cl < 0.03f) return false;
    // Scaling all three channels leaves the cosine alone: (0.4, 0.2, 0.1) against (0.8, 0.4, 0.2)
    // gives 1, with a brightness ratio of 0.5, and is accepted.
    const float cosine = (p.r * c.r + p.g * c.g + p.b * c.b) / (pl * cl);
    // A cosine of 0.985 allows about ten degrees between the two directions. The ratio limits keep
    // a deep shadow or a strong highlight of the same hue from passing.
    return cosine > 0.985f && pl / cl > 0.35f && pl / cl < 1.8f;
}

// Whether the object's colours show within `radius` pixels of where it stands on screen.
bool SeenAt(const render::Image& img, const engine::Camera& cam, const engine::GameObject& go,
            int radius) {
    // A match with one renderer's colour is enough, so an object built of several coloured parts
    // passes when a single part shows.
    std::vector<engine::Color> colours;
    for (auto* m : go.GetComponentsInChildren<engine::MeshRenderer>()) colours.push_back(m->color);
    if (colours.empty()) return false;
    // The search is centred 0.8 units above the object's origin rather than on the origin itself.
    const glm::vec3 s =
        cam.WorldToScreenPoint(go.transform()->position() + glm::vec3(0.f, 0.8f, 0.f));
    // A point at or behind the camera plane has no usable place in the picture, so the object
    // counts as not seen.
    if (s.z <= 0.f) return false;
    // The camera's screen is the game's (1080x1920); the picture is smaller.
    const float sx = s.x * static_cast<float>(img.width) / static_cast<float>(cam.screenWidth());
    // Each axis has its own scale. Screen point (540, 960) of 1080x1920 lands on (270, 480) in a
    // 540x960 picture.
    const float sy = s.y * static_cast<float>(img.height) / static_cast<float>(cam.screenHeight());
    // The square has 2 * radius + 1 pixels a side: radius 6 reads up to 169 pixels and radius 12
    // up to 625. A larger radius forgives more offset but may also pick up a neighbour of similar
    // colour.
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const Rgb p = PixelAt(img, static_cast<int>(sx) + dx, static_cast<int>(sy) + dy);
            for (const engine::Color& c : colours) {
                if (LooksLike(p, c)) return true;
            }
        }
    }
    return false;
}

// Tests a single point, with a margin of 5% of the view on each side, so that objects cut by the
// edge are not expected to show. It does not tell whether something else stands in front of the
// point.
bool OnScreen(const engine::Camera& cam, const glm::vec3& p) {
    const glm::vec3 v = cam.WorldToViewportPoint(p);
    return v.z > 0.f && v.x > 0.05f && v.x < 0.95f && v.y > 0.05f && v.y < 0.95f;
}

// A visible element of the interface is drawn in its own colour at the middle of its rect.
bool InterfaceDrawn(engine::World& world, const render::Image& frame, const char* objectName) {
    // A missing object, graphic or rect returns false without details; the caller's own
    // expectation reports it.
    engine::GameObject* go = world.Find(objectName);
    if (!go) return false;
    auto* g = go->GetComponent<engine::Graphic>();
    auto* rt = go->GetComponent<engine::RectTransform>();
    if (!g || !rt) return false;
    const engine::Rect r = rt->ScreenRect();
    const float fx = static_cast<float>(frame.width) / static_cast<float>(engine::Screen::width());
    const float fy =
        static_cast<float>(frame.height) / static_cast<float>(engine::Screen::height());
    // The sample lies a quarter of the way in from the rect's lower-left corner. A rect from x =
    // 400 to 680 on a 1080-wide screen gives 470, which is pixel 235 in a 540-wide picture.
    const Rgb p = PixelAt(frame, static_cast<int>((r.min.x + r.width() * 0.25f) * fx),
                          static_cast<int>((r.min.y + r.height() * 0.25f) * fy));
    const bool ok = LooksLike(p, g->drawColor());
    if (!ok) {
        // Recorded here because the caller sees just a bool. ADD_FAILURE does not leave the
        // function, so false is still returned and the caller's message follows.
        ADD_FAILURE() << objectName << " at (" << r.min.x << "," << r.min.y << ")-(" << r.max.x
                      << "," << r.max.y << ") screen " << engine::Screen::width() << "x"
                      << engine::Screen::height() << ": pixel " << p.r << "," << p.g << "," << p.b
                      << " colour " << g->drawColor().r << "," << g->drawColor().g << ","
                      << g->drawColor().b;
    }
    return ok;
}

// SetUp runs before each test body, so a test can set preferences straight away; they have to be
// in place before RunOffscreen boots the game.
struct BattleShot : ::testing::Test {
    fs::path data;
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it is set before a window or
        // context exists. The final 1 replaces a value already in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The test's name is part of the folder, so different tests of this fixture do not share
        // game data.
        data = fs::temp_directory_path() /
               (std::string("lastwall-shot-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted earlier run may have left, since TearDown would not have run
        // then.
        fs::remove_all(data);
        engine::Paths::SetDataDir(data);
        // Chosen before the test body writes IsTutorialFinished, so that the value goes to memory
        // and not into stored preferences.
        engine::Prefs::UseMemoryBackend();
        fs::create_directories(kShots);
    }
    // Removes the game data alone; the pictures in kShots stay.
    void TearDown() override { fs::remove_all(data); }

    // The real game, with taps at the given times.
    render::GameSession Session(std::vector<app::ScriptStep> steps) {
        render::GameSession session;
        // The script player needs the world, which first becomes available in boot, while
        // beforeFrame needs the same player later. Both callbacks hold this shared slot by value
        // because the session outlives this function; a reference to a local would dangle.
        auto player = std::make_shared<std::unique_ptr<app::ScriptPlayer>>();
        session.boot = [player, steps](engine::World& world) {
            // The game is booted first, and then the script's input is tied to the same world.
            app::GameHooks().boot(world);
            *player = std::make_unique<app::ScriptPlayer>(steps, app::EngineScriptInput(world));
        };
        session.beforeFrame = [player](engine::World&, double t) {
            // The slot is empty until boot has filled it.
            if (*player) (*player)->Advance(t);
        };
        return session;
    }
};

// The time is in seconds on the clock that beforeFrame passes to Advance, and the target is an
// object's name, such as StartButton.
app::ScriptStep Tap(double at, const char* name) {
    app::ScriptStep s;
    s.at = at;
    s.action = app::ScriptAction::Tap;
    s.target = name;
    return s;
}

}  // namespace

TEST_F(BattleShot, MainMenuShowsItsStartControlOverTheYard) {
    render::ScreenshotPlan plan;
    plan.width = kW;
    plan.height = kH;
    plan.seconds = 6.0;
    // Times and paths are given in pairs, one file for each shot. The shot falls at the very end
    // of the run.
    plan.shotTimes = {6.0};
    plan.paths = {(kShots / "main_menu.png").string()};
    bool checked = false;
    plan.onShot = [&](engine::World& world, const render::Image& frame,
                      const render::Image& worldOnly) {
        checked = true;
        // The two images come from the same moment, so equal bytes would mean that the interface
        // pass changed nothing.
        EXPECT_NE(frame.rgba, worldOnly.rgba) << "no interface drawn over the 3D view";
        EXPECT_TRUE(InterfaceDrawn(world, frame, "StartButton"))
            << "the start control is not visible";
    };
    std::string error;
    // With an empty script nothing is tapped, so the game is left at its menu until the shot.
    ASSERT_TRUE(render::RunOffscreen(Session({}), plan, &error)) << error;
    EXPECT_TRUE(checked);
}

TEST_F(BattleShot, ABattleShowsTheHudTheWallAndTheZombies) {
    render::ScreenshotPlan plan;
    plan.width = kW;
    plan.height = kH;
    // The wave is started at 5.5 s, which leaves 8.5 s for zombies to spawn and walk into view.
    plan.seconds = 14.0;
    plan.shotTimes = {14.0};
    plan.paths = {(kShots / "battle.png").string()};
    bool checked = false;
    plan.onShot = [&](engine::World& world, const render::Image& frame,
                      const render::Image& worldOnly) {
        checked = true;
        EXPECT_NE(frame.rgba, worldOnly.rgba) << "no HUD drawn over the battle";
        EXPECT_TRUE(InterfaceDrawn(world, frame, "PauseButton"))
            << "the pause control is not visible";
        engine::Camera* cam = engine::Camera::main();
        // A failed ASSERT leaves just this callback, not the test; the run goes on and the failure
        // stays recorded.
        ASSERT_NE(cam, nullptr);
        int walls = 0, wallsSeen = 0;
        for (WallController* w : world.FindObjectsOfType<WallController>()) {
            // Walls out of view are skipped, so they count neither for nor against the result.
            if (!OnScreen(*cam, w->transform()->position())) continue;
            ++walls;
            wallsSeen += SeenAt(worldOnly, *cam, *w->gameObject(), 12) ? 1 : 0;
        }
        EXPECT_GE(walls, 1) << "no wall in view";
        EXPECT_GE(wallsSeen, 1) << "the wall's colour is not where the wall stands";
        int zombies = 0, zombiesSeen = 0;
        for (EnemyController* z : world.FindObjectsOfType<EnemyController>()) {
            if (!OnScreen(*cam, z->transform()->position())) continue;
            ++zombies;
            zombiesSeen += SeenAt(worldOnly, *cam, *z->gameObject(), 6) ? 1 : 0;
        }
        EXPECT_GE(zombies, 3) << "too few zombies in view";
        // At least half must show, as zombies may hide one another. With 5 in view, 2 seen gives 4
        // and fails, while 3 gives 6 and passes.
        EXPECT_GE(zombiesSeen * 2, zombies)
            << zombiesSeen << " of " << zombies << " zombies show their colours where they stand";
    };
    // Past the tutorial, which greys the wave button until the player has fed the turret.
    engine::Prefs::SetInt("IsTutorialFinished", 1);
    std::string error;
    // The order matters: the wave control is tapped a second after the start control has had its
    // chance to leave the menu.
    ASSERT_TRUE(render::RunOffscreen(Session({Tap(4.5, "StartButton"), Tap(5.5, "WaveButton")}),
                                     plan, &error))
        << error;
    EXPECT_TRUE(checked);
}

namespace {

// The objects of one kind that stand in the camera's view, and how many of them show their own
// colours where they stand.
template <typename T>
std::pair<int, int> SeenInView(engine::World& world, const render::Image& img,
                               const engine::Camera& cam) {
    // The pair is (in view, seen), and seen cannot exceed in view because an object is sampled
    // after it has passed the view test.
    int inView = 0, seen = 0;
    for (T* item : world.FindObjectsOfType<T>()) {
        // Inactive objects are left out, since they are not drawn and would count as unseen.
        if (!item->gameObject()->activeInHierarchy() ||
            !OnScreen(cam, item->transform()->position()))
            continue;
        ++inView;
        seen += SeenAt(img, cam, *item->gameObject(), 14) ? 1 : 0;
    }
    return {inView, seen};
}

}  // namespace

// What the player buys in the yard: the helper areas, the drone pads with their drones, the
// nuke launcher, each drawn in its own colours where it stands.
TEST_F(BattleShot, TheYardShowsWhatThePlayerCanBuy) {
    render::ScreenshotPlan plan;
    plan.width = kW;
    plan.height = kH;
    // Two seconds after the start tap, and with no wave tap in the script, so the yard is pictured
    // before this script starts a battle.
    plan.seconds = 6.5;
    plan.shotTimes = {6.5};
    plan.paths = {(kShots / "yard.png").string()};
    bool checked = false;
    plan.onShot = [&](engine::World& world, const render::Image&, const render::Image& worldOnly) {
        checked = true;
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        struct Row {
            const char* what;
            std::pair<int, int> counts;
        } rows[] = {
            {"carrier area", SeenInView<AICarrierArea>(world, worldOnly, *cam)},
            {"helper-turret area", SeenInView<AITurretArea>(world, worldOnly, *cam)},
            {"coin drone", SeenInView<CoinDrone>(world, worldOnly, *cam)},
            {"war-drone pad", SeenInView<WarDroneBase>(world, worldOnly, *cam)},
            {"nuke launcher", SeenInView<NukeBaseController>(world, worldOnly, *cam)},
        };
        int kindsInView = 0;
        for (const Row& row : rows) {
            // A kind with nothing in view is not a failure by itself; the count after the loop
            // sets how many kinds may be absent. With five rows and a minimum of three, two may
            // be.
            if (row.counts.first == 0) continue;
            ++kindsInView;
            EXPECT_GE(row.counts.second, 1) << row.what << ": in view but not drawn in its colours";
        }
        EXPECT_GE(kindsInView, 3) << "the yard's shop is out of the camera's view";
    };
    engine::Prefs::SetInt("IsTutorialFinished", 1);
    std::string error;
    ASSERT_TRUE(render::RunOffscreen(Session({Tap(4.5, "StartButton")}), plan, &error)) << error;
    EXPECT_TRUE(checked);
}

namespace {

// The player walks to the far side of the arrow factory, where the building stands between
// him and the camera.
struct BehindTheFactory {
    // Also serves as the done mark: while it is null the walk has not been ordered, and once set
    // the later calls return at once.
    CharacterPilot* pilot = nullptr;
    void operator()(engine::World& world, double t) {
        // Called each frame, so a condition not yet met just means another try on the next one.
        // The 5.0 s wait puts the order after the start tap at 4.5 s.
        if (pilot || t < 5.0 || !GameManager::HasInstance()) return;
        CharacterHandler* hero = GameManager::Instance()->Player.get();
        if (!hero || !LevelManager::Instance()->loadedLevel()) return;
        for (AmmoFactory* f : LevelManager::Instance()
                                  ->loadedLevel()
                                  ->gameObject()
                                  ->GetComponentsInChildren<AmmoFactory>()) {
            if (f->StackType() != StackType::Arrow) continue;
            pilot = CharacterPilot::Attach(world, hero);
            // The goal is 2.6 units along +z from the factory's origin, which puts the building
            // between the player and a camera looking towards +z.
            pilot->WalkTo(f->transform()->position() + glm::vec3(0.f, 0.f, 2.6f));
            return;
        }
    }
};

}  // namespace

// Behind a building the player still shows: his silhouette is drawn through it.
TEST_F(BattleShot, ThePlayerShowsThroughABuildingInFrontOfHim) {
    render::ScreenshotPlan plan;
    plan.width = kW;
    plan.height = kH;
    // The walk is ordered at 5.0 s at the earliest, so the player has up to 4.5 s to get there.
    plan.seconds = 9.5;
    plan.shotTimes = {9.5};
    plan.paths = {(kShots / "player_behind_factory.png").string()};
    bool checked = false;
    plan.onShot = [&](engine::World& world, const render::Image&, const render::Image& worldOnly) {
        checked = true;
        engine::Camera* cam = engine::Camera::main();
        CharacterHandler* hero = GameManager::Instance()->Player.get();
        ASSERT_TRUE(cam && hero);
        // Something opaque stands between the camera and his chest.
        const glm::vec3 chest = hero->transform()->position() + glm::vec3(0.f, 1.f, 0.f);
        const glm::vec3 eye = cam->transform()->position();
        int blockers = 0;
        for (AmmoFactory* f : world.FindObjectsOfType<AmmoFactory>()) {
            const glm::vec3 c = f->transform()->position();
            const glm::vec3 d = glm::normalize(chest - eye);
            // Distance from the eye to the point on the sight line closest to the factory. With
            // the eye at the origin, the chest at (0, 0, 10) and a factory at (1, 0, 6), along is
            // 6 and nearest is (0, 0, 6).
            const float along = glm::dot(c - eye, d);
            const glm::vec3 nearest = eye + d * along;
            // The factory must lie between eye and chest and within 2 units of the line, measured
            // on the ground plane; height is ignored. In that example the offset is 1, so it
            // blocks.
            if (along > 0.f && along < glm::length(chest - eye) &&
                glm::length(glm::vec2(nearest.x - c.x, nearest.z - c.z)) < 2.f) {
                ++blockers;
            }
        }
        // Checked before the pixels, so that a walk which ended elsewhere is not mistaken for a
        // missing silhouette.
        ASSERT_GE(blockers, 1) << "the factory is not between the camera and the player";
        const glm::vec3 s = cam->WorldToScreenPoint(chest);
        const float sx =
            s.x * static_cast<float>(worldOnly.width) / static_cast<float>(cam->screenWidth());
        const float sy =
            s.y * static_cast<float>(worldOnly.height) / static_cast<float>(cam->screenHeight());
        int seen = 0;
        // 21 by 13 samples, 273 in all, taller than wide like a standing figure; 20 of them must
        // look like the silhouette.
        for (int dy = -10; dy <= 10; ++dy) {
            for (int dx = -6; dx <= 6; ++dx) {
                const Rgb p =
                    PixelAt(worldOnly, static_cast<int>(sx) + dx, static_cast<int>(sy) + dy);
                // Blended over the building: bluer than it, and light.
                seen += p.b > p.r + 0.05f && p.b > 0.45f ? 1 : 0;
            }
        }
        EXPECT_GE(seen, 20) << "the player behind the factory does not show";
    };
    engine::Prefs::SetInt("IsTutorialFinished", 1);
    std::string error;
    render::GameSession session = Session({Tap(4.5, "StartButton")});
    // The functor remembers its pilot between frames. Held through a shared pointer, that memory
    // survives copies of the callback, which would otherwise each carry their own.
    auto walk = std::make_shared<BehindTheFactory>();
    // Copied before beforeFrame is replaced, because the new callback still has to advance the
    // taps.
    auto script = session.beforeFrame;
    session.beforeFrame = [script, walk](engine::World& world, double t) {
        script(world, t);
        (*walk)(world, t);
    };
    ASSERT_TRUE(render::RunOffscreen(session, plan, &error)) << error;
    EXPECT_TRUE(checked);
}

// With a full pile of boxes on his back the player's head still shows: the pile is drawn, and
// his head shows through it where it stands in front.
TEST_F(BattleShot, APileOfBoxesDoesNotHideThePlayersHead) {
    render::ScreenshotPlan plan;
    plan.width = kW;
    plan.height = kH;
    plan.seconds = 16.0;
    plan.shotTimes = {16.0};
    plan.paths = {(kShots / "player_with_boxes.png").string()};
    bool checked = false;
    plan.onShot = [&](engine::World&, const render::Image&, const render::Image& worldOnly) {
        checked = true;
        engine::Camera* cam = engine::Camera::main();
        CharacterHandler* hero = GameManager::Instance()->Player.get();
        ASSERT_TRUE(cam && hero);
        // Aims 1.75 units above the player's origin, where the check expects the head.
        const glm::vec3 head = hero->transform()->position() + glm::vec3(0.f, 1.75f, 0.f);
        const glm::vec3 s = cam->WorldToScreenPoint(head);
        const float sx =
            s.x * static_cast<float>(worldOnly.width) / static_cast<float>(cam->screenWidth());
        const float sy =
            s.y * static_cast<float>(worldOnly.height) / static_cast<float>(cam->screenHeight());
        int skinOrSilhouette = 0;
        for (int dy = -6; dy <= 6; ++dy) {
            for (int dx = -6; dx <= 6; ++dx) {
                const Rgb p =
                    PixelAt(worldOnly, static_cast<int>(sx) + dx, static_cast<int>(sy) + dy);
                // Accepts either the lit skin or the bluish silhouette. The two tests exclude each
                // other, one needing more red than blue and the other the reverse: (0.8, 0.6,
                // 0.45) is skin, (0.4, 0.5, 0.7) is silhouette.
                const bool skin = p.r > 0.6f && p.g > 0.45f && p.b > 0.3f && p.r > p.b + 0.12f;
                const bool blue = p.b > p.r + 0.05f && p.b > 0.45f;
                skinOrSilhouette += skin || blue ? 1 : 0;
            }
        }
        // Out of 13 by 13 = 169 samples, so a small visible part of the head is enough.
        EXPECT_GE(skinOrSilhouette, 10) << "the player's head is hidden";
    };
    engine::Prefs::SetInt("IsTutorialFinished", 1);
    std::string error;
    render::GameSession session = Session({Tap(4.5, "StartButton")});
    // A shared slot for a plain pointer: copies of the callback see the same value, and the slot
    // does not own the pilot. Non-null means that the walk has been ordered.
    auto pilot = std::make_shared<CharacterPilot*>(nullptr);
    auto script = session.beforeFrame;
    session.beforeFrame = [script, pilot](engine::World& world, double t) {
        script(world, t);
        if (*pilot || t < 5.0 || !GameManager::HasInstance()) return;
        CharacterHandler* hero = GameManager::Instance()->Player.get();
        if (!hero || !LevelManager::Instance()->loadedLevel()) return;
        for (AmmoFactory* f : LevelManager::Instance()
                                  ->loadedLevel()
                                  ->gameObject()
                                  ->GetComponentsInChildren<AmmoFactory>()) {
            // A factory without a stop point is skipped, since the point is dereferenced for the
            // walk below. Standing there is how the player comes to collect boxes before the shot
            // at 16 s.
            if (f->StackType() != StackType::Arrow || !f->CarrierAIStopPoint) continue;
            *pilot = CharacterPilot::Attach(world, hero);
            (*pilot)->WalkTo(f->CarrierAIStopPoint->position());
            return;
        }
    };
    ASSERT_TRUE(render::RunOffscreen(session, plan, &error)) << error;
    EXPECT_TRUE(checked);
}
