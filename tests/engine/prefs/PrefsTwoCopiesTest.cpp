// Two copies of the game on one data folder: the first owns it (a lock beside the store), the
// second shows the saved progress, says so (Status) and writes nothing; several copies started
// together on a new folder make one store without a clash.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "support/TempDataDir.h"

using engine::Prefs;
using engine::SaveStatus;

namespace {

// Blocks until the other end writes a byte or closes.
void WaitFor(int fd) {
    char c;
    (void)!read(fd, &c, 1);
}
void Signal(int fd) {
    (void)!write(fd, "x", 1);
}

}  // namespace

using PrefsTwoCopies = TempDataDir;

TEST_F(PrefsTwoCopies, ASecondCopyShowsTheSaveAndLeavesItAlone) {
    const auto file = Dir() / "prefs.sqlite3";
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    pid_t first = fork();
    ASSERT_GE(first, 0);
    if (first == 0) {
        if (!Prefs::OpenFile(file) || Prefs::Status() != SaveStatus::Saving) _exit(3);
        Prefs::SetInt("CoinAmount", 500);
        Signal(ready[1]);
        WaitFor(done[0]);
        Prefs::SetInt("CoinAmount", 510);  // still the owner: its writes land
        _exit(Prefs::Status() == SaveStatus::Saving ? 0 : 4);
    }
    WaitFor(ready[0]);

    engine::LogCapture log;
    EXPECT_TRUE(Prefs::OpenFile(file));
    EXPECT_EQ(Prefs::Status(), SaveStatus::OpenElsewhere);
    EXPECT_EQ(Prefs::GetInt("CoinAmount"), 500) << "the saved progress is shown";
    Prefs::SetInt("CoinAmount", 9999);
    Prefs::SetInt("Other", 1);
    Prefs::Save();
    EXPECT_EQ(Prefs::Status(), SaveStatus::OpenElsewhere);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "another copy of the game"), 1);

    Signal(done[1]);
    int status = 0;
    ASSERT_EQ(waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The first copy is gone: the folder is free, and it holds the first copy's progress.
    Prefs::UseMemoryBackend();
    ASSERT_TRUE(Prefs::OpenFile(file));
    EXPECT_EQ(Prefs::Status(), SaveStatus::Saving);
    EXPECT_EQ(Prefs::GetInt("CoinAmount"), 510);
    EXPECT_FALSE(Prefs::HasKey("Other"));
}

TEST_F(PrefsTwoCopies, CopiesStartedTogetherOnANewFolderMakeOneStoreAndOneOwner) {
    for (int round = 0; round < 5; ++round) {
        const auto file = Dir() / ("round" + std::to_string(round)) / "prefs.sqlite3";
        std::filesystem::create_directories(file.parent_path());
        constexpr int kCopies = 4;
        int go[2], report[2], release[2];
        ASSERT_EQ(pipe(go), 0);
        ASSERT_EQ(pipe(report), 0);
        ASSERT_EQ(pipe(release), 0);
        std::vector<pid_t> children;
        for (int c = 0; c < kCopies; ++c) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(go[1]);
                close(release[1]);
                engine::LogCapture log;
                WaitFor(go[0]);  // all start at once
                // A copy that is not the owner may find no store made yet: nothing to show.
                const bool opened = Prefs::OpenFile(file);
                char result = 'E';
                if (log.Count(engine::LogLevel::Error) == 0 &&
                    (opened || Prefs::Status() == SaveStatus::OpenElsewhere)) {
                    result = Prefs::Status() == SaveStatus::Saving          ? 'S'
                             : Prefs::Status() == SaveStatus::OpenElsewhere ? 'O'
                                                                            : 'C';
                }
                (void)!write(report[1], &result, 1);
                WaitFor(release[0]);  // hold the folder until all have reported
                _exit(0);
            }
            children.push_back(pid);
        }
        close(go[0]);
        close(go[1]);  // the start signal
        std::string results;
        for (int c = 0; c < kCopies; ++c) {
            char r = '?';
            ASSERT_EQ(read(report[0], &r, 1), 1);
            results += r;
        }
        close(release[1]);
        for (pid_t pid : children) waitpid(pid, nullptr, 0);
        close(report[0]);
        close(report[1]);
        close(release[0]);
        EXPECT_EQ(std::count(results.begin(), results.end(), 'S'), 1) << results;
        EXPECT_EQ(std::count(results.begin(), results.end(), 'O'), kCopies - 1) << results;
    }
}

// Below the lock: stores opened at the same moment on a new file (no copy holds the folder yet)
// all succeed; "table prefs already exists" cannot happen.
TEST_F(PrefsTwoCopies, StoresMadeAtTheSameMomentDoNotClash) {
    for (int round = 0; round < 10; ++round) {
        const auto file = Dir() / ("store" + std::to_string(round) + ".sqlite3");
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        std::vector<pid_t> children;
        for (int c = 0; c < 4; ++c) {
            pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                close(go[1]);
                engine::LogCapture log;
                WaitFor(go[0]);
                std::string reason;
                auto store = engine::SqlitePrefsBackend::Open(file, &reason);
                bool ok = store && store->Write("Key", engine::PrefValue(c)) &&
                          log.Count(engine::LogLevel::Error) == 0;
                if (!ok) {
                    std::fprintf(stderr, "copy %d: %s %s\n", c, reason.c_str(),
                                 store ? store->LastError().c_str() : "");
                    for (const auto& e : log.Entries())
                        std::fprintf(stderr, "  %s\n", e.text.c_str());
                }
                _exit(ok ? 0 : 1);
            }
            children.push_back(pid);
        }
        close(go[0]);
        close(go[1]);
        for (pid_t pid : children) {
            int status = 0;
            waitpid(pid, &status, 0);
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
        }
    }
}
