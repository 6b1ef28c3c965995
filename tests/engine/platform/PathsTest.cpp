/*
 * Tests how engine::Paths picks the default data folder, switches to another one, and turns a file
 * name into a path inside it. The default is checked by changing environment variables, which
 * ScopedEnv restores at the end of each scope. The other tests run on the TempDataDir fixture, and
 * they check a refusal both by the returned value and by the errors a LogCapture counts.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "support/TempDataDir.h"

using engine::Paths;

namespace {

// Sets or clears an environment variable for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // Copied before the change, because the pointer from getenv may no longer give the old
        // value after setenv. old_ stays empty if the variable was unset, so the destructor can
        // tell unset from set to an empty string.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive this object, as a string literal does.
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(PathsDefault, FollowsXdgDataHomeThenHome) {
    ScopedEnv home("HOME", "/home/player");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/data/xdg");
        EXPECT_EQ(Paths::DefaultDataDir(), std::filesystem::path("/data/xdg/lastwall"));
    }
    {
        // A relative XDG_DATA_HOME is to be ignored.
        ScopedEnv xdg("XDG_DATA_HOME", "relative/dir");
        EXPECT_EQ(Paths::DefaultDataDir(),
                  std::filesystem::path("/home/player/.local/share/lastwall"));
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Paths::DefaultDataDir(),
                  std::filesystem::path("/home/player/.local/share/lastwall"));
    }
}

using PathsTest = TempDataDir;

TEST_F(PathsTest, SetDataDirCreatesNestedFolderAndRefusesBadOnes) {
    std::filesystem::path nested = Dir() / "a" / "b";
    ASSERT_TRUE(Paths::SetDataDir(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    EXPECT_EQ(Paths::DataDir(), nested);

    // Starts after the accepted call, so the two errors counted below come from the empty path and
    // the plain file.
    engine::LogCapture log;
    EXPECT_FALSE(Paths::SetDataDir(""));
    // A plain file where the folder should be.
    TempDataDir::WriteBytes(Dir() / "file", {1, 2, 3});
    EXPECT_FALSE(Paths::SetDataDir(Dir() / "file"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    EXPECT_EQ(Paths::DataDir(), nested) << "a refused folder leaves the data folder unchanged";
}

TEST_F(PathsTest, ResolveKeepsNamesInsideTheDataFolder) {
    struct Case {
        // A std::string, so the row with a NUL byte keeps all 9 bytes (4 + 1 + 4) instead of
        // ending at "evil".
        std::string name;
        bool accepted;
    };
    const Case cases[] = {
        {"prefs.sqlite3", true}, {"saves/slot1.kvl", true},
        {"..hidden", true},  // a name that starts with dots is still a plain name
        {"a..b", true},          {"", false},
        {"/etc/passwd", false},  {"..", false},
        {"../outside", false},   {"saves/../../outside", false},
        {"saves/..", false},     {".", false},
        {"./file", false},       {"a//b", false},
        {"dir/", false},         {std::string("evil\0name", 9), false},
    };
    for (const Case& c : cases) {
        engine::LogCapture log;
        std::optional<std::filesystem::path> path = Paths::Resolve(c.name);
        EXPECT_EQ(path.has_value(), c.accepted) << "name: " << c.name;
        EXPECT_EQ(Paths::IsSafeName(c.name), c.accepted) << "name: " << c.name;
        if (c.accepted) {
            ASSERT_TRUE(path);
            // rfind from position 0 can match only at the start, so 0 means the parent path begins
            // with Dir().
            EXPECT_EQ(path->parent_path().string().rfind(Dir().string(), 0), 0u) << *path;
            EXPECT_EQ(*path, Dir() / c.name);
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
        } else {
            // Resolve and IsSafeName both saw the name, yet one message is expected, so only one
            // of them may log the refusal.
            EXPECT_EQ(log.Count(engine::LogLevel::Error, "refused the data file name"), 1)
                << "name: " << c.name;
        }
    }
}
