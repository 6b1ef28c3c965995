// The game's texts as the fonts draw them, in Chinese and English: every character of the text
// table has a glyph (no boxes), every label's text fits its rectangle, and the menu drawn in
// each language shows its own captions. The pictures stay in build/<preset>/screenshots/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameHooks.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptPlayer.h"
#include "engine/core/Time.h"
#include "engine/input/Screen.h"
#include "engine/platform/Paths.h"
#include "engine/prefs/Prefs.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "game/session/GameManager.h"
#include "game/text/GameTexts.h"
#include "render/GameWindow.h"
#include "render/TextAtlas.h"

namespace fs = std::filesystem;

namespace {

// Lies outside the fixture's data directory, so TearDown leaves the pictures in place.
const fs::path kShots = fs::path(LASTWALL_TEST_BIN_DIR) / "screenshots";

// A failed load is recorded as a test failure but does not stop the caller, which then goes on
// with the table as it stands. The error is dereferenced only when it is set, because the message
// is built only on failure.
TextTable Shipped() {
    TextTable table;
    auto error = GameTexts::Load(std::string(LASTWALL_DATA_DIR) + "/texts.json", table);
    EXPECT_FALSE(error) << *error;
    return table;
}

// How much room a text takes at the label's size, as the interface renderer lays it out: the
// glyphs' advances, a coin's width for each inline sprite.
struct Extent {
    float width = 0.f;       // on one line
    float lineHeight = 0.f;  // one line
};

// The atlas works in whole pixel sizes, so the text is measured at the rounded size and scaled
// back by `unit`. A size of 30.4 is measured at 30 and multiplied by about 1.013. A size of 300 is
// measured at the limit of 256 and multiplied by about 1.17.
Extent Measure(render::TextAtlas& atlas, const std::string& text, float fontSize) {
    const int px = static_cast<int>(std::lround(std::clamp(fontSize, 4.f, 256.f)));
    const float unit = fontSize / static_cast<float>(px);
    const render::LineMetrics m = atlas.Metrics(px);
    float width = 0.f;
    for (const engine::TextRun& run : engine::ParseRichText(text)) {
        if (run.kind == engine::TextRun::Kind::Sprite) {
            // An inline sprite counts as one line's ascent plus descent and a small gap. The gap
            // is an integer division, so at 34 pixels it is 3.
            width += static_cast<float>(m.ascent + m.descent + px / 10);
            continue;
        }
        const std::vector<char32_t> chars = render::DecodeUtf8(run.text);
        // Each run is measured in its own style, since bold text can be wider than regular text.
        width += static_cast<float>(atlas.MeasureWidth(std::u32string(chars.begin(), chars.end()),
                                                       px, {run.bold, run.italic}));
    }
    return {width * unit, static_cast<float>(m.lineSkip) * unit};
}

// Fits on one line, or wrapped into lines the rectangle is tall enough for (counted with
// room to spare for breaks between words).
std::string Misfit(render::TextAtlas& atlas, const engine::Label& label, const std::string& text) {
    const engine::RectTransform* rt = label.rectTransform();
    // Blank text needs no room, and a label without a rectangle has nothing to be compared with.
    // The empty string returned here means "fits" to the callers.
    if (!rt || text.find_first_not_of(' ') == std::string::npos) return {};
    const engine::Rect r = rt->rect();
    if (r.width() <= 0.f || r.height() <= 0.f) return {};  // laid out at run time
    const Extent e = Measure(atlas, text, label.fontSize());
    // One line may stand up to 20% taller than the rectangle before it counts as too high.
    if (e.width <= r.width() && e.lineHeight <= r.height() * 1.2f) return {};
    const float lines = std::ceil(e.width / (r.width() * 0.85f));
    if (lines * e.lineHeight <= r.height() * 1.05f) return {};
    std::ostringstream s;
    s << label.gameObject()->name() << ": \"" << text << "\" needs " << e.width << " x "
      << e.lineHeight << " at size " << label.fontSize() << " in a rect of " << r.width() << " x "
      << r.height();
    return s.str();
}

// Looks through inactive labels too and returns the first match, so a second label of the same
// name is not reached. Returns null when none matches, which callers must check.
engine::Label* LabelNamed(engine::World& world, const std::string& name) {
    for (engine::Label* label : world.FindObjectsOfType<engine::Label>(true)) {
        if (label->gameObject()->name() == name) return label;
    }
    return nullptr;
}

// Gives each test an empty data directory and in-memory preferences, and undoes the language
// change afterwards.
struct TextsOnScreen : ::testing::Test {
    fs::path data;
    void SetUp() override {
        // The test's name is part of the path, so the tests of this fixture do not share a
        // directory. Clearing it first also drops what an interrupted run left behind.
        data = fs::temp_directory_path() /
               (std::string("lastwall-texts-") +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(data);
        fs::create_directories(data);
        engine::Prefs::UseMemoryBackend();
        fs::create_directories(kShots);
    }
    void TearDown() override {
        // The language is shared by the whole process. Without this reset a test that ends in
        // English would pass that on to the next one.
        GameTexts::SetLanguage(GameTexts::DefaultLanguage);
        engine::Prefs::UseMemoryBackend();
        fs::remove_all(data);
    }
};

}  // namespace

TEST_F(TextsOnScreen, EveryCharacterOfBothLanguagesHasAGlyphInTheFonts) {
    // The fonts the game ships, which the build cuts down to the game's characters: a text
    // with a character they lack would show a box.
    render::TextAtlas atlas;
    ASSERT_TRUE(atlas.Open());
    ASSERT_FALSE(atlas.fallbackPath().empty()) << "no font for Chinese (fonts-wqy-microhei)";
    // `rfind` with position 0 can match only at the very start, so this checks that the path
    // begins with the shipped directory.
    for (const std::string& path : {atlas.primaryPath(), atlas.fallbackPath()})
        ASSERT_EQ(path.rfind(render::ShippedFontDir(), 0), 0u) << path << " is not shipped";
    const TextTable table = Shipped();
    for (const Language lang : {Language::zh, Language::en}) {
        for (const auto& [key, text] : table.Set(lang)) {
            // The markup is stripped first, because the characters of a tag are not drawn and need
            // no glyph.
            for (char32_t ch : render::DecodeUtf8(engine::StripRichTextTags(text))) {
                EXPECT_TRUE(atlas.Glyph(ch, 48).found)
                    << ToString(lang) << " " << key << ": U+" << std::hex
                    << static_cast<uint32_t>(ch) << " has no glyph";
            }
        }
    }
}

// The whole interface of a first battle, in both languages: the captions as built, and the
// read-outs and prompts with each of the texts they can show.
TEST_F(TextsOnScreen, EveryLabelsTextFitsItsRectangleInBothLanguages) {
    render::TextAtlas atlas;
    ASSERT_TRUE(atlas.Open());
    struct Shows {
        const char* label;
        std::vector<std::string> keys;
    };
    // These labels change during play, so the sampled frame shows just one of their texts. Each
    // listed key is therefore measured against the label's rectangle as well.
    const std::vector<Shows> readouts = {
        {"TutorialTextLabel",
         {"tutorial.repair_wall", "tutorial.gather_ammo", "tutorial.go_to_turret",
          "tutorial.start_battle", "tutorial.aim", "tutorial.dismount", "tutorial.coin_drone",
          "tutorial.helper_ammo", "tutorial.base_upgrade", "tutorial.player_upgrade",
          "tutorial.helper_turret", "tutorial.nuke"}},
        {"WallHealthText", {"hud.wall_1", "hud.wall_2", "hud.wall_3"}},
        {"CoinDroneCountdown", {"hud.drone_asleep"}},
        {"WaveIndex", {"hud.wave"}},
        {"TurretBulletText", {"hud.bullets"}},
        {"IncomePriceText", {"desk.max"}},
        {"IncomeLevelText", {"desk.level"}},
    };
    std::vector<std::string> misfits;
    int checked = 0;
    bool sampled = false;
    app::RunnerHooks hooks = app::GameHooks();
    hooks.afterFrame = [&](engine::World& world) {
        // Waits for play to begin and for frame 420, then does its work once. `sampled` keeps
        // later calls from measuring again.
        if (sampled || GameManager::CurrentState() != GameStates::Gameplay ||
            engine::Time::frameCount() < 420) {
            return true;
        }
        sampled = true;
        for (const Language lang : {Language::zh, Language::en}) {
            GameTexts::SetLanguage(lang);
            for (engine::Label* label : world.FindObjectsOfType<engine::Label>(true)) {
                if (std::string m = Misfit(atlas, *label, label->text()); !m.empty()) {
                    misfits.push_back(std::string(ToString(lang)) + " " + m);
                }
                ++checked;
            }
            for (const Shows& s : readouts) {
                engine::Label* label = LabelNamed(world, s.label);
                if (!label) {
                    // A label that is not found is reported like a misfit. Skipping it quietly
                    // would let a renamed object drop out of the check.
                    misfits.push_back(std::string("no label ") + s.label);
                    continue;
                }
                for (const std::string& key : s.keys) {
                    // Formats with a three-digit number, so texts that take a value are measured
                    // with a fairly long one.
                    const std::string text = GameTexts::Format(key, 888);
                    if (std::string m = Misfit(atlas, *label, text); !m.empty()) {
                        misfits.push_back(std::string(ToString(lang)) + " " + key + " in " + m);
                    }
                    ++checked;
                }
            }
        }
        return false;
    };
    app::RunOptions o;
    o.headless = true;
    o.seconds = 9.0;
    o.dataDir = data.string();
    std::ostringstream out, err;
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the runner starts.
    std::ofstream(data / "script.json") << R"([{"at": 4.5, "tap": "StartButton"}])";
    o.scriptPath = (data / "script.json").string();
    ASSERT_EQ(app::RunHeadless(o, hooks, out, err), 0) << err.str();
    // If the sample never happened, `misfits` would be empty and the loop below would pass. This
    // check and the count after it rule that out.
    ASSERT_TRUE(sampled) << "play never started";
    EXPECT_GT(checked, 40);
    // Misfits are gathered first and reported together, so one run lists them for both languages
    // instead of stopping at the first.
    for (const std::string& m : misfits) ADD_FAILURE() << m;
}

// The menu with the settings open, drawn in each language: the captions are drawn (glyph
// pixels inside the play button's rectangle) and differ from one language to the other.
TEST_F(TextsOnScreen, TheMenuIsDrawnInEachLanguageWithItsOwnCaptions) {
    // Must be set before the window opens, since SDL picks its video driver when video starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    constexpr int kW = 540, kH = 960;
    std::vector<std::vector<uint8_t>> captions;
    for (const Language lang : {Language::zh, Language::en}) {
        engine::Paths::SetDataDir(data);
        engine::Prefs::UseMemoryBackend();
        GameTexts::SetLanguage(lang);
        render::GameSession session;
        // The script player needs the world, which exists only once `boot` is called. Both
        // callbacks hold the same shared slot: `boot` fills it, and `beforeFrame` advances the
        // player if the slot is filled.
        auto player = std::make_shared<std::unique_ptr<app::ScriptPlayer>>();
        session.boot = [player](engine::World& world) {
            app::GameHooks().boot(world);
            app::ScriptStep open;
            // The tap comes one second before the picture at 6.0, which leaves the settings time
            // to open.
            open.at = 5.0;
            open.action = app::ScriptAction::Tap;
            open.target = "SettingsButton";
            *player = std::make_unique<app::ScriptPlayer>(std::vector<app::ScriptStep>{open},
                                                          app::EngineScriptInput(world));
        };
        session.beforeFrame = [player](engine::World&, double t) {
            if (*player) (*player)->Advance(t);
        };
        render::ScreenshotPlan plan;
        plan.width = kW;
        plan.height = kH;
        plan.seconds = 6.0;
        plan.shotTimes = {6.0};
        plan.paths = {(kShots / (std::string("settings_") + ToString(lang) + ".png")).string()};
        // Runs while the world is still alive, so the caption's rectangle can be read along with
        // the frame. It keeps a mask of lit pixels for the comparison after both languages are
        // drawn.
        plan.onShot = [&](engine::World& world, const render::Image& frame, const render::Image&) {
            engine::Label* caption = LabelNamed(world, "StartButtonLabel");
            // A fatal assertion here leaves only this callback, not the test. No mask is stored
            // then, and the size check after the loop fails too.
            ASSERT_NE(caption, nullptr);
            const engine::Rect r = caption->rectTransform()->ScreenRect();
            // Turns screen units into picture pixels. Both factors are 1 when the picture and the
            // screen have the same size.
            const float fx =
                static_cast<float>(frame.width) / static_cast<float>(engine::Screen::width());
            const float fy =
                static_cast<float>(frame.height) / static_cast<float>(engine::Screen::height());
            std::vector<uint8_t> pixels;
            int white = 0;
            for (int y = static_cast<int>(r.min.y * fy); y < static_cast<int>(r.max.y * fy); ++y) {
                for (int x = static_cast<int>(r.min.x * fx); x < static_cast<int>(r.max.x * fx);
                     ++x) {
                    // The picture's rows run from the top while the rectangle's y runs upwards, so
                    // the row is flipped: in a picture 960 high, y = 0 is row 959. Each pixel
                    // takes four bytes.
                    const std::size_t i =
                        (static_cast<std::size_t>(frame.height - 1 - y) * frame.width + x) * 4;
                    const bool lit =
                        frame.rgba[i] > 230 && frame.rgba[i + 1] > 230 && frame.rgba[i + 2] > 230;
                    // Stores only lit or unlit, so slight differences in shade do not count when
                    // the two captions are compared.
                    pixels.push_back(lit ? 1 : 0);
                    white += lit ? 1 : 0;
                }
            }
            EXPECT_GT(white, 200) << ToString(lang) << ": no caption drawn on the play button";
            captions.push_back(std::move(pixels));
        };
        std::string error;
        ASSERT_TRUE(render::RunOffscreen(session, plan, &error)) << error;
    }
    ASSERT_EQ(captions.size(), 2u);
    EXPECT_NE(captions[0], captions[1]) << "the play button reads the same in both languages";
}
