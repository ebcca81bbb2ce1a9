#include "services/cloud/SecretStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace Tesk::Cloud {
namespace {

struct Folder {
    std::filesystem::path Path = std::filesystem::temp_directory_path() /
                                 ("yatzy-secret-" + std::to_string(std::random_device{}()));
    Folder() { std::filesystem::create_directories(Path); }
    ~Folder() { std::filesystem::remove_all(Path); }
};

mode_t ModeOf(const std::filesystem::path& file) {
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0);
    return info.st_mode & 0777;
}

TEST(FileSecretStore, KeepsOneAccountsPasswordInAFileOnlyItsUserCanRead) {
    Folder folder;
    const std::filesystem::path file = folder.Path / "cloud-account";
    // A file left readable by others (an older copy, a hand edit) is replaced, not reused.
    std::ofstream(file) << "{}";
    ::chmod(file.c_str(), 0644);
    const mode_t old = ::umask(0);  // the file's mode must not lean on the process's umask
    FileSecretStore store(file);
    ASSERT_TRUE(store.Store("https://dav.example", "ana", "s3cr\"et"));
    ::umask(old);
    EXPECT_EQ(ModeOf(file), 0600u);

    const auto kept = store.Lookup("https://dav.example", "ana");
    ASSERT_TRUE(kept) << kept.Error();
    EXPECT_EQ(kept.Value(), "s3cr\"et");
    EXPECT_EQ(store.Lookup("https://dav.example", "bo").Value(), std::nullopt)
        << "another user's password is not this one";
    EXPECT_EQ(store.Lookup("https://other.example", "ana").Value(), std::nullopt);

    store.Clear("https://dav.example", "ana");
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(store.Lookup("https://dav.example", "ana").Value(), std::nullopt);
}

TEST(FileSecretStore, ADamagedOrLinkedFileIsAnErrorNotAPassword) {
    Folder folder;
    const std::filesystem::path file = folder.Path / "cloud-account";
    FileSecretStore store(file);
    std::ofstream(file) << "{\"Server\": ";
    EXPECT_FALSE(store.Lookup("s", "u"));
    std::filesystem::remove(file);
    std::ofstream(folder.Path / "elsewhere") << R"({"Server":"s","UserName":"u","Password":"p"})";
    std::filesystem::create_symlink(folder.Path / "elsewhere", file);
    EXPECT_FALSE(store.Lookup("s", "u")) << "a planted link is never followed";
}

TEST(SecretStore, WithoutASessionBusThePasswordGoesToTheFile) {
    const char* saved = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const std::string address = saved != nullptr ? saved : "";
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
    EXPECT_FALSE(SecretServiceAnswers());
    const std::unique_ptr<ISecretStore> store = OpenSecretStore("/nonexistent/cloud-account");
    EXPECT_NE(dynamic_cast<FileSecretStore*>(store.get()), nullptr);
    if (saved != nullptr) {
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
}

}  // namespace
}  // namespace Tesk::Cloud
