#include "core/util/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "support/TempDir.h"

namespace Tesk {
namespace {

namespace fs = std::filesystem;

// What another process finds when it tries the folder: the state as its exit status.
FolderLock::State StateInAnotherProcess(const fs::path& folder) {
    const pid_t child = ::fork();
    if (child == 0) {
        _exit(static_cast<int>(FolderLock::Take(folder).GetState()));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    return static_cast<FolderLock::State>(WEXITSTATUS(status));
}

TEST(FolderLock, AFolderIsHeldByOneProcessUntilItLetsGo) {
    Testing::TempDir dir;
    {
        FolderLock lock = FolderLock::Take(dir.Path);
        ASSERT_TRUE(lock.Held()) << lock.Error();
        EXPECT_EQ(StateInAnotherProcess(dir.Path), FolderLock::State::Busy);
        // A second claim from this process fails too: one claim per run.
        const FolderLock again = FolderLock::Take(dir.Path);
        EXPECT_EQ(again.GetState(), FolderLock::State::Busy);
        EXPECT_NE(again.Error().find("in use by another process"), std::string::npos);

        FolderLock moved = std::move(lock);
        EXPECT_EQ(StateInAnotherProcess(dir.Path), FolderLock::State::Busy);
    }
    EXPECT_EQ(StateInAnotherProcess(dir.Path), FolderLock::State::Held);
}

TEST(FolderLock, AKilledHolderLeavesTheFolderFree) {
    Testing::TempDir dir;
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
        const FolderLock lock = FolderLock::Take(dir.Path);
        const char held = lock.Held() ? 'y' : 'n';
        (void)!::write(ready[1], &held, 1);
        for (;;) {
            ::pause();
        }
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(held, 'y');
    EXPECT_EQ(FolderLock::Take(dir.Path).GetState(), FolderLock::State::Busy);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    EXPECT_TRUE(FolderLock::Take(dir.Path).Held());
    EXPECT_TRUE(fs::is_regular_file(dir.Path / FolderLock::kFileName));
}

TEST(FolderLock, AFolderThatTakesNoLockFileIsUnavailableNotBusy) {
    Testing::TempDir dir;
    std::ofstream(dir.Path / "file") << "not a folder";
    fs::create_directories(dir.Path / "linked-lock");
    fs::create_symlink(dir.Path / "elsewhere", dir.Path / "linked-lock" / FolderLock::kFileName);
    for (const fs::path& folder :
         {dir.Path / "file", dir.Path / "missing", dir.Path / "linked-lock"}) {
        const FolderLock lock = FolderLock::Take(folder);
        EXPECT_EQ(lock.GetState(), FolderLock::State::Unavailable) << folder;
        EXPECT_NE(lock.Error().find(folder.string()), std::string::npos) << lock.Error();
    }
    EXPECT_FALSE(fs::exists(dir.Path / "elsewhere"));  // a planted link is never followed
}

}  // namespace
}  // namespace Tesk
