/*
 * Checks that text is loaded from a folder by a relative name without extension, and that unknown
 * names and names leading out of the folder give no value.
 */
#include "engine/services/TextResources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "core/support/TempDir.h"

namespace Tesk::Engine {
namespace {

TEST(EngineTextResources, FolderResourcesStayInsideTheirFolder) {
    Testing::TempDir dir;
    std::filesystem::create_directories(dir.Path / "Localization");
    std::ofstream(dir.Path / "Localization" / "tr-TR.json") << R"({"items":{"play":"Oyna"}})";
    std::ofstream(dir.Path / "notes.txt") << "plain";
    // This file really exists, so the two lookups that lead to it below fail because of where it
    // lies, not because it is absent.
    std::ofstream(dir.Path.parent_path() / "outside.txt") << "secret";

    const FolderTextResources resources(dir.Path);
    EXPECT_EQ(resources.Load("Localization/tr-TR"), R"({"items":{"play":"Oyna"}})");
    EXPECT_EQ(resources.Load("notes"), "plain");
    EXPECT_FALSE(resources.Load("Localization/xx-XX").has_value());
    EXPECT_FALSE(resources.Load("../outside").has_value());
    EXPECT_FALSE(resources.Load((dir.Path.parent_path() / "outside").string()).has_value());
    EXPECT_FALSE(resources.Load("").has_value());
    // It lies beside the temporary folder, not in it, so it is removed by hand.
    std::filesystem::remove(dir.Path.parent_path() / "outside.txt");
}

}  // namespace
}  // namespace Tesk::Engine
