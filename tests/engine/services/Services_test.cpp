/*
 * Checks the engine's small services: the log buffer, the stored preferences and the options that
 * set up an engine. Each test builds what it needs, writes through one interface and reads the
 * result back.
 */
#include <gtest/gtest.h>

#include "core/log/Log.h"
#include "engine/Engine.h"

namespace Tesk::Engine {
namespace {

TEST(EngineServices, LogBufferRecordsWhatTheGameLogs) {
    Engine engine;
    // These calls name no engine, yet they land in the buffer of the one built above.
    Log::Warning("Items of Scroll Rect must have ScrollItem component");
    Log::Info("New scroll index is: 2");
    LogBuffer& log = engine.GetLog();
    EXPECT_EQ(log.Count(), 2u);
    EXPECT_TRUE(log.Contains("ScrollItem", LogLevel::Warning));
    EXPECT_FALSE(log.Contains("ScrollItem", LogLevel::Error));
    EXPECT_TRUE(log.Contains("index is: 2"));
    log.Clear();
    EXPECT_EQ(log.Count(), 0u);
}

TEST(EngineServices, PreferencesAreTypedAndDeletable) {
    MemoryPreferences prefs;
    prefs.SetInt("FirstTime", 1);
    prefs.SetFloat("Volume", 0.5f);
    prefs.SetString("Name", "Ada");
    EXPECT_EQ(prefs.GetInt("FirstTime"), 1);
    EXPECT_FLOAT_EQ(prefs.GetFloat("Volume"), 0.5f);
    EXPECT_EQ(prefs.GetString("Name"), "Ada");
    // A value read as the wrong type reads as absent.
    EXPECT_EQ(prefs.GetInt("Volume", -1), -1);
    // Reading with the wrong type gives the caller's fallback instead of a converted value.
    EXPECT_EQ(prefs.GetString("FirstTime", "none"), "none");
    EXPECT_EQ(prefs.GetInt("FixSaveGame", 7), 7);
    prefs.SetInt("FirstTime", 0);
    // A stored zero counts as present, so the fallback of 5 is not used.
    EXPECT_EQ(prefs.GetInt("FirstTime", 5), 0);
    prefs.DeleteKey("FirstTime");
    EXPECT_FALSE(prefs.HasKey("FirstTime"));
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("Name"));
}

TEST(EngineServices, OptionsInjectServicesAndDeviceFacts) {
    // The preferences are filled before the move, because the options and then the engine take
    // over ownership and leave this pointer null.
    auto prefs = std::make_unique<MemoryPreferences>();
    prefs->SetInt("FirstTime", 1);
    EngineOptions options;
    options.Preferences = std::move(prefs);
    options.System.SystemMemorySize = 2000;
    options.Seed = 42;
    Engine engine(std::move(options));
    EXPECT_EQ(engine.GetPreferences().GetInt("FirstTime"), 1);
    EXPECT_EQ(engine.GetSystem().SystemMemorySize, 2000);
    // A second generator with the same seed must give the same first number. This holds only while
    // building an engine draws nothing from its own generator.
    Random same(42);
    EXPECT_EQ(engine.GetRandom().Range(0, 1000), same.Range(0, 1000));
}

}  // namespace
}  // namespace Tesk::Engine
