// A game killed outright right after writing keeps every key it wrote.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <string>

#include "engine/prefs/Prefs.h"
#include "support/TempDataDir.h"

using engine::Prefs;

namespace {

std::string KeyOf(int i) {
    return "Key + " + std::to_string(i);
}
float FloatOf(int i) {
    return static_cast<float>(i) * 0.25f + 0.1f;
}
std::string TextOf(int i) {
    return "value " + std::to_string(i * 7);
}

// The child writes keys without end, three types in turn, and after each Set returns it
// reports the index; it never closes the store.
[[noreturn]] void WriteUntilKilled(const std::filesystem::path& file, int reportFd) {
    if (!Prefs::OpenFile(file)) _exit(3);
    for (int i = 0;; ++i) {
        switch (i % 3) {
            case 0:
                Prefs::SetInt(KeyOf(i), i);
                break;
            case 1:
                Prefs::SetFloat(KeyOf(i), FloatOf(i));
                break;
            default:
                Prefs::SetString(KeyOf(i), TextOf(i));
                break;
        }
        if (write(reportFd, &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(4);
    }
}

}  // namespace

using PrefsKill = TempDataDir;

TEST_F(PrefsKill, EveryReportedWriteSurvivesSigkill) {
    const std::filesystem::path file = Dir() / "prefs.sqlite3";
    constexpr int kWanted = 600;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(fds[0]);
        WriteUntilKilled(file, fds[1]);
    }
    close(fds[1]);
    int last = -1;
    while (last + 1 < kWanted) {
        int index = 0;
        ssize_t n = read(fds[0], &index, sizeof index);
        if (n != static_cast<ssize_t>(sizeof index)) break;
        ASSERT_EQ(index, last + 1);
        last = index;
    }
    // Killed while it is most likely in the middle of the next write.
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself, status " << status;
    ASSERT_EQ(last + 1, kWanted) << "the child stopped reporting early";

    ASSERT_TRUE(Prefs::OpenFile(file));
    for (int i = 0; i <= last; ++i) {
        SCOPED_TRACE(KeyOf(i));
        ASSERT_TRUE(Prefs::HasKey(KeyOf(i)));
        switch (i % 3) {
            case 0:
                EXPECT_EQ(Prefs::GetInt(KeyOf(i), -1), i);
                break;
            case 1:
                EXPECT_EQ(Prefs::GetFloat(KeyOf(i), -1.0f), FloatOf(i));
                break;
            default:
                EXPECT_EQ(Prefs::GetString(KeyOf(i)), TextOf(i));
                break;
        }
    }
}
