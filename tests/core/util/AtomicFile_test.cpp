/*
 * Runs writes, reads and set-asides against a real directory, since what counts is the state left
 * on disk. The fixture gives each test its own temporary folder, where the test lays out files,
 * links or pipes, calls AtomicFile, and then checks the returned result along with the names and
 * contents that remain. Failures come back as results carrying a text, which the tests search for
 * the system's message or the file's name.
 */
#include "core/util/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "support/TempDir.h"

namespace Tesk {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as an empty string, so absence is checked with fs::exists
// instead.
std::string Text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The span does not own its bytes. Bytes("new") views a temporary string that lives only to the
// end of the full statement: enough for a direct Write call, too short for a stored Entry.
std::span<const uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class AtomicFileTest : public ::testing::Test {
protected:
    Testing::TempDir dir;
    // The injected failures are set by a static call rather than on an object, so they are cleared
    // here before the next test reads.
    void TearDown() override { AtomicFile::FailReadsForTesting("", 0, 0); }
};

// A planted link at the temp file's name once made the save write through it into another
// file and leave the record a link to that file.
TEST_F(AtomicFileTest, NeverWritesThroughALinkOrAnOldFileAtTheTempName) {
    const fs::path target = dir.Path / "jkdyrCs.dat";
    const fs::path elsewhere = dir.Path / "elsewhere";
    std::ofstream(elsewhere) << "not yours";
    fs::create_symlink(elsewhere, AtomicFile::TempFor(target));

    ASSERT_TRUE(AtomicFile::Write(target, Bytes("new")));
    EXPECT_EQ(Text(elsewhere), "not yours");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(Text(target), "new");

    // The leftover is longer than "newer", so writing over it without truncating would leave a
    // tail that the exact comparison catches.
    std::ofstream(AtomicFile::TempFor(target)) << "a leftover from a crash, longer";
    ASSERT_TRUE(AtomicFile::Write(target, Bytes("newer")));
    EXPECT_EQ(Text(target), "newer");
    EXPECT_FALSE(fs::exists(AtomicFile::TempFor(target)));
}

// Each of these once hung the reader (a FIFO waits for a writer) or threw out of it.
TEST_F(AtomicFileTest, ReadsRegularFilesOnlyAndNeverBlocks) {
    const fs::path fifo = dir.Path / "fifo.dat";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    const fs::path loop = dir.Path / "loop.dat";
    // A link to itself can never be resolved, so opening it fails with ELOOP.
    fs::create_symlink(loop, loop);
    fs::create_directory(dir.Path / "folder.dat");
    std::ofstream(dir.Path / "file") << "x";

    struct Case {
        fs::path Path;
        const char* Error;
    };
    const Case cases[] = {
        {fifo, "is not a regular file"},
        {dir.Path / "folder.dat", "is not a regular file"},
        {loop, "Too many levels of symbolic links"},
        {dir.Path / "file" / "under.dat", "Not a directory"},
    };
    for (const Case& c : cases) {
        auto read = AtomicFile::ReadIfExists(c.Path);
        ASSERT_FALSE(read) << c.Path;
        EXPECT_NE(read.Error().find(c.Error), std::string::npos) << read.Error();
        EXPECT_NE(read.Error().find(c.Path.filename().string()), std::string::npos);
    }
    // Absence is not an error: the result succeeds and holds an empty optional, unlike the cases
    // above.
    auto missing = AtomicFile::ReadIfExists(dir.Path / "missing.dat");
    ASSERT_TRUE(missing) << missing.Error();
    EXPECT_FALSE(missing.Value().has_value());
}

TEST_F(AtomicFileTest, RetriesAReadThatFailedWithAnIoErrorOnce) {
    const fs::path file = dir.Path / "jkdyrCs.dat";
    std::ofstream(file) << "progress";

    // One failure is used up by the first try, so the second try reads all 8 bytes.
    AtomicFile::FailReadsForTesting("jkdyrCs", 1, EIO);
    auto once = AtomicFile::ReadIfExists(file);
    ASSERT_TRUE(once && once.Value()) << once.Error();
    EXPECT_EQ(once.Value()->size(), 8u);

    // Two failures use up the retry as well, and the error reaches the caller.
    AtomicFile::FailReadsForTesting("jkdyrCs", 2, EIO);
    auto twice = AtomicFile::ReadIfExists(file);
    ASSERT_FALSE(twice);
    EXPECT_NE(twice.Error().find("Input/output error"), std::string::npos) << twice.Error();

    // Other errors are not the medium's hiccups: no retry.
    AtomicFile::FailReadsForTesting("jkdyrCs", 1, EACCES);
    // With a single failure queued, a second try would have succeeded, so a failed result proves
    // there was none.
    EXPECT_FALSE(AtomicFile::ReadIfExists(file));
}

TEST_F(AtomicFileTest, SetsADamagedFileAsideWithoutReplacingEarlierCopies) {
    const fs::path file = dir.Path / "prefs.json";
    // Each pass recreates the file under the same name, so the next copy must find a free suffix:
    // .damaged, then .damaged.2, then .damaged.3.
    for (const char* text : {"first", "second", "third"}) {
        std::ofstream(file) << text;
        ASSERT_TRUE(AtomicFile::SetAside(file));
    }
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(Text(dir.Path / "prefs.json.damaged"), "first");
    EXPECT_EQ(Text(dir.Path / "prefs.json.damaged.2"), "second");
    EXPECT_EQ(Text(dir.Path / "prefs.json.damaged.3"), "third");

    auto nothing = AtomicFile::SetAside(file);
    ASSERT_TRUE(nothing) << nothing.Error();
    EXPECT_TRUE(nothing.Value().empty());

    const fs::path fifo = dir.Path / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_TRUE(AtomicFile::SetAside(fifo));
    EXPECT_FALSE(fs::exists(fifo));
}

TEST_F(AtomicFileTest, AFailedBatchLeavesEveryOldFile) {
    const fs::path a = dir.Path / "a.dat";
    const fs::path b = dir.Path / "sub" / "b.dat";  // a folder that does not exist
    std::ofstream(a) << "old";
    const std::string bytes = "new";
    // The good entry comes first, so the batch fails only at the second; the first must then keep
    // its old text and lose its temp file.
    const AtomicFile::Entry entries[] = {{a, Bytes(bytes)}, {b, Bytes(bytes)}};
    auto written = AtomicFile::WriteAll(entries);
    ASSERT_FALSE(written);
    EXPECT_NE(written.Error().find("b.dat.tmp"), std::string::npos) << written.Error();
    EXPECT_EQ(Text(a), "old");
    EXPECT_FALSE(fs::exists(AtomicFile::TempFor(a)));

    ASSERT_TRUE(AtomicFile::CreateDirectories(b.parent_path()));
    ASSERT_TRUE(AtomicFile::WriteAll(entries));
    EXPECT_EQ(Text(a), "new");
    EXPECT_EQ(Text(b), "new");
}

}  // namespace
}  // namespace Tesk
