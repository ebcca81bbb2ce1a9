#include "app/shell/StorageNotice.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "support/TempDir.h"

namespace Tesk::App {
namespace {

namespace fs = std::filesystem;

TEST(AppDataFolder, OnlyAFolderThatTakesFilesCanKeepProgress) {
    Testing::TempDir dir;
    std::ofstream(dir.Path / "file") << "not a folder";
    fs::create_directories(dir.Path / "locked");
    fs::permissions(dir.Path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
    const struct {
        const char* what;
        fs::path folder;
        bool usable;
    } cases[] = {
        {"a fresh folder, made on the way", dir.Path / "new" / "yatzy", true},
        {"a regular file", dir.Path / "file", false},
        {"under /proc", "/proc/yatzy", false},
        // Permissions do not bind the superuser.
        {"a read-only folder", dir.Path / "locked", geteuid() == 0},
    };
    for (const auto& c : cases) {
        const std::string problem = DataFolderProblem(c.folder);
        EXPECT_EQ(problem.empty(), c.usable) << c.what << ": " << problem;
    }
    EXPECT_TRUE(fs::is_empty(dir.Path / "new" / "yatzy" / "Data"));  // the probe is gone
    fs::permissions(dir.Path / "locked", fs::perms::owner_all);
}

}  // namespace
}  // namespace Tesk::App
