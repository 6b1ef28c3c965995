// The real game drawn off-screen, the `lastwall --screenshot` run and the no-display path
// (a child process with no display and an unusable video driver).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/GameHooks.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "render/GameWindow.h"

namespace fs = std::filesystem;

namespace {

// Checks the game's pictures in two ways: inside this process through RunOffscreen, and from
// outside by starting the built program. RunGame sends the child's output to files in a test's own
// folder and hands back the exit code and both texts, so the process tests rely on FreshDir having
// made that folder first. The picture files are then checked by their PNG header, while the
// in-process test also looks at the pixels.
const fs::path kShots = fs::path(LASTWALL_TEST_BIN_DIR) / "screenshots";
const std::string kGame = std::string(LASTWALL_TEST_BIN_DIR) + "/lastwall";

// Binary mode keeps PNG bytes unchanged. A file that cannot be opened gives an empty string, which
// IsPng then rejects by its size.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Checks the signature and the size in the header, not the picture data. 33 bytes are the 8-byte
// signature plus the complete IHDR chunk: 4 for length, 4 for type, 13 for data and 4 for the
// checksum.
bool IsPng(const fs::path& p, int width, int height) {
    const std::string bytes = ReadAll(p);
    if (bytes.size() < 33 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return false;
    // PNG numbers are big-endian: 540 is stored as 00 00 02 1C. Going through uint8_t first keeps
    // bytes above 127 from turning negative and filling the upper bits.
    auto be32 = [&](std::size_t at) {
        return (uint32_t(uint8_t(bytes[at])) << 24) | (uint32_t(uint8_t(bytes[at + 1])) << 16) |
               (uint32_t(uint8_t(bytes[at + 2])) << 8) | uint32_t(uint8_t(bytes[at + 3]));
    };
    return be32(16) == uint32_t(width) && be32(20) == uint32_t(height);
}

// The process id keeps test processes running side by side apart, and old contents are removed
// before use.
fs::path FreshDir(const std::string& name) {
    const fs::path dir =
        fs::temp_directory_path() / ("lastwall-render-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The game, no display: exit code, stdout and stderr.
int RunGame(const std::string& args, const fs::path& dir, std::string& out, std::string& err) {
    // The shell reads this line, so paths stand in single quotes and callers must quote those
    // inside args. Both display variables are removed and the video driver is one SDL does not
    // have, which leaves the child without a display.
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=no-such-driver SDL_AUDIODRIVER=dummy '" +
        kGame + "' " + args + " >'" + (dir / "out.txt").string() + "' 2>'" +
        (dir / "err.txt").string() + "'";
    const int status = std::system(cmd.c_str());
    out = ReadAll(dir / "out.txt");
    err = ReadAll(dir / "err.txt");
    // A child ended by a signal has no exit code and gives -1, which matches none of the codes
    // expected here.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(GameOffscreen, BootedGameAfterOneAndAHalfSecondsIsDrawn) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    render::GameSession session;
    session.boot = app::GameHooks().boot;
    render::ScreenshotPlan plan;
    plan.width = 540;
    plan.height = 960;
    plan.seconds = 1.5;
    plan.shotTimes = {1.5};
    plan.paths = {(kShots / "game_1.5s.png").string()};
    int shots = 0;
    plan.onShot = [&](engine::World& world, const render::Image& frame,
                      const render::Image& worldOnly) {
        ++shots;
        // The size is settled first; a failure leaves the callback before the pixels are read.
        ASSERT_EQ(frame.width, 540);
        ASSERT_EQ(frame.height, 960);
        // Not blank: at the very least the ground's pattern; any scene adds more colours.
        std::set<uint32_t> colours;
        // Red, green and blue are packed into one number, so the set counts distinct colours.
        // Alpha is ignored.
        for (std::size_t i = 0; i < frame.rgba.size(); i += 4) {
            colours.insert(uint32_t(frame.rgba[i]) << 16 | uint32_t(frame.rgba[i + 1]) << 8 |
                           frame.rgba[i + 2]);
        }
        EXPECT_GE(colours.size(), 2u);
        // Whatever interface the game shows at this point is on top of the 3D view.
        bool visibleUi = false;
        for (engine::Graphic* g : world.FindObjectsOfType<engine::Graphic>()) {
            const engine::Rect r =
                g->rectTransform() ? g->rectTransform()->ScreenRect() : engine::Rect{};
            // Elements that are nearly transparent or under two pixels on a side do not count, as
            // they may leave the picture unchanged.
            visibleUi =
                visibleUi || (g->drawColor().a > 0.05f && r.width() >= 2.f && r.height() >= 2.f);
        }
        if (visibleUi) {
            EXPECT_NE(frame.rgba, worldOnly.rgba)
                << "the game has interface elements but none was drawn";
        }
    };
    std::string error;
    ASSERT_TRUE(render::RunOffscreen(session, plan, &error)) << error;
    // One planned time must give exactly one callback; none at all would leave the checks above
    // unrun.
    EXPECT_EQ(shots, 1);
    EXPECT_TRUE(IsPng(plan.paths[0], 540, 960));
}

TEST(GameOffscreen, PlanWithoutFilesIsRefused) {
    render::ScreenshotPlan plan;
    // One shot time but no path to write it to: the run must fail and say why.
    plan.shotTimes = {1.0};
    std::string error;
    EXPECT_FALSE(render::RunOffscreen({}, plan, &error));
    EXPECT_FALSE(error.empty());
}

TEST(GameView, DefaultViewLooksTowardsTheForestAndDown) {
    const render::ViewMatrices m = render::DefaultGameplayView(540.f / 960.f);
    // The inverse view matrix holds the camera's axes and position in world space: column 2 points
    // backwards and column 3 is the position.
    const glm::mat4 toWorld = glm::inverse(m.view);
    const glm::vec3 forward = -glm::vec3(toWorld[2]);  // right-handed view looks down -z
    EXPECT_GT(forward.z, 0.f);
    // The angle below the horizon: a forward.y of -0.766 gives asin(0.766), about 50 degrees.
    EXPECT_NEAR(glm::degrees(std::asin(-forward.y)), 50.f, 0.5f);
    EXPECT_LT(toWorld[3].z, 0.f);   // behind the yard
    EXPECT_GT(toWorld[3].y, 10.f);  // and above it
}

TEST(LastwallProcess, NoDisplayRunsHeadlessAndWritesScreenshots) {
    const fs::path dir = FreshDir("nodisplay");
    std::string out, err;
    ASSERT_EQ(RunGame("--data-dir '" + (dir / "data").string() + "' --seconds 1.5", dir, out, err),
              0)
        << out << err;
    const std::string firstLine = out.substr(0, out.find('\n'));
    EXPECT_NE(firstLine.find("no display"), std::string::npos) << out;
    EXPECT_NE(firstLine.find((dir / "data" / "screenshots").string()), std::string::npos) << out;
    // A set keeps the paths sorted, so the numbered copies below follow the order of the file
    // names.
    std::set<fs::path> pngs;
    for (const auto& e : fs::directory_iterator(dir / "data" / "screenshots"))
        pngs.insert(e.path());
    EXPECT_EQ(pngs.size(), 3u);
    // copy_file does not create folders, so the target must exist before the loop.
    fs::create_directories(kShots);
    int i = 0;
    for (const fs::path& p : pngs) {
        EXPECT_TRUE(IsPng(p, 540, 960)) << p;
        EXPECT_NE(out.find(p.string()), std::string::npos) << "not named: " << p;
        fs::copy_file(p, kShots / ("no_display_" + std::to_string(++i) + ".png"),
                      fs::copy_options::overwrite_existing);
    }
    fs::remove_all(dir);
}

TEST(LastwallProcess, ScreenshotOptionWritesThePng) {
    const fs::path dir = FreshDir("shot");
    const fs::path png = kShots / "lastwall_screenshot_1s.png";
    // An earlier run's picture would otherwise satisfy the check even if this run wrote nothing.
    // Removing a file that is not there is no error.
    fs::remove(png);
    std::string out, err;
    ASSERT_EQ(RunGame("--data-dir '" + (dir / "data").string() +
                          "' --screen 360x640 --seconds 1 --screenshot '" + png.string() + "'",
                      dir, out, err),
              0)
        << out << err;
    EXPECT_TRUE(IsPng(png, 360, 640));
    EXPECT_NE(out.find(png.string()), std::string::npos) << out;
    fs::remove_all(dir);
}

TEST(LastwallProcess, BadInputExitsWithCodeTwoAndAMessage) {
    const fs::path dir = FreshDir("bad");
    // The message is a part of the expected stderr text, so the wording around it may change. The
    // language cases are repeated with other run modes to show that the option is checked there
    // too.
    struct Case {
        std::string args;
        const char* message;
    } cases[] = {
        {"--seconds soon", "--seconds expects"},
        {"--script '" + (dir / "missing.json").string() + "' --screenshot x.png",
         "cannot read the script"},
        {"--pref", "needs a value"},
        {"--lang fr", "--lang expects zh (Chinese) or en (English), got 'fr'"},
        {"--headless --lang de", "--lang expects"},
        {"--lang jp --screenshot x.png", "--lang expects"},
    };
    for (const Case& c : cases) {
        std::string out, err;
        EXPECT_EQ(RunGame(c.args, dir, out, err), 2) << c.args;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.args << ": " << err;
    }
    fs::remove_all(dir);
}
