#include "app/menu/Profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/menu/MenuParts.h"
#include "app/menu/References.h"
#include "app/shell/SoundManager.h"
#include "app/support/AppTesting.h"
#include "app/support/TestContext.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "app/ui/ScrollSnap.h"
#include "app/ui/Theme.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "core/save/FileManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/LocalizationHolder.h"
#include "support/RecordingAnalytics.h"
#include "support/TempDir.h"

namespace Tesk::App {
namespace {

using Engine::KeyCode;
using Engine::Vec2;

constexpr const char* kPanel = "Canvas/Screen/ProfileSlot/ProfilePanel";
constexpr const char* kGold = "Canvas/Screen/GoldSlot/Gold";
constexpr const char* kProfile = "Canvas/Popups/ProfilePopup";
constexpr const char* kField = "Canvas/Popups/ProfilePopup/Panel/NameField";
constexpr const char* kSettings = "Canvas/Popups/SettingsPopup";
constexpr const char* kRows = "Canvas/Popups/SettingsPopup/Panel/";

/// A text as a failure shows it: a long one by its start and its length.
std::string Abridged(const std::string& text) {
    return text.size() <= 120 ? text
                              : text.substr(0, 120) + "... (" + std::to_string(text.size()) + ")";
}

struct OneSkin : Save::IDiceCatalogue {
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {{0, false}}; }
};

/// The profile part of the menu on its own (panel, gold, popups), over the shipped tables and
/// texts, with a sound manager and a save store of its own that a second store can reload.
class ProfileTest : public ::testing::Test {
protected:
    ProfileTest() {
        // Records are files under a process-wide folder: each test saves into its own.
        Save::FileManager::SetPersistentDataPath(Dir.Path);
        Ctx.ReportTo(Analytics, &Store);
        auto tables =
            Configuration::LoadConfigs(std::filesystem::path(YATZY_SOURCE_ASSETS_DIR) / "config");
        EXPECT_TRUE(tables) << tables.Error();
        if (tables) {
            Tables = std::make_unique<Configuration::Configs>(std::move(tables).Value());
            Ctx.Context.Tables = Tables.get();
        }
        H.GetWorld().CreateObject("Localization").AddComponent<Localization::LocalizationHolder>();
        H.GetWorld()
            .CreateObject("SoundManager")
            .AddComponent<SoundManager>(SoundManager::ClipCounts{3, 4, 4, 3}, &Store);
        H.GetWorld().RegisterScene("1_Menu", [this](Engine::World& world) {
            App::MenuLayout layout = App::LayOutMenu(world, Ctx);
            App::BuildProfile(world, layout);
        });
    }

    void Open() {
        H.LoadScene("1_Menu");
        H.Step();
    }
    Engine::GameObject& Get(const std::string& path) {
        Engine::GameObject* o = H.Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    /// The text with its tags, as drawn.
    std::string RawText(const std::string& path) {
        return Get(path).GetComponent<UI::Text>()->String;
    }
    UI::Image& ImageAt(const std::string& path) { return *Get(path).GetComponent<UI::Image>(); }
    Vec2 CentreOf(const std::string& path) {
        return Get(path).GetComponent<UI::RectTransform>()->CanvasRect().Center();
    }
    void OpenProfile() {
        ASSERT_TRUE(H.Tap(kPanel));
        H.Advance(0.5f);
        ASSERT_TRUE(H.IsVisible(kProfile));
    }
    App::References& Refs() { return *H.Find("References")->GetComponent<App::References>(); }
    void OpenSettings() {
        Refs()._settings->OpenSettings();
        H.Advance(0.5f);
    }
    void Type(const std::string& utf8) {
        H.GetEngine().GetInput().FeedText(utf8);
        H.Step();
    }
    UI::InputField& Field() { return *Get(kField).GetComponent<UI::InputField>(); }
    Save::PlayerData& Player() { return Store.PlayerData(); }
    Save::SettingsData& Settings() { return Store.SettingsData(); }
    Engine::NullAudio& Audio() { return Testing::AudioOf(H); }
    size_t Played(std::string_view clip) {
        return static_cast<size_t>(
            std::count_if(Audio().Effects.begin(), Audio().Effects.end(),
                          [clip](const std::string& e) { return e.starts_with(clip); }));
    }
    /// Saves and reads the records back in a second store, as the next start would.
    std::unique_ptr<Save::SaveGame> SaveAndReload() {
        Store.Save();
        auto next = std::make_unique<Save::SaveGame>(Prefs, Catalogue);
        next->Load();
        return next;
    }

    Testing::TempDir Dir;
    MemoryPreferences Prefs;
    OneSkin Catalogue;
    Save::SaveGame Store{Prefs, Catalogue};
    Testing::RecordingAnalytics Analytics;
    std::unique_ptr<Configuration::Configs> Tables;
    Engine::Harness H{Testing::PhoneWith(4096)};
    Testing::TestContext Ctx{H.GetWorld(), &Store};
};

TEST_F(ProfileTest, PanelDrawsTheRecordsWithTheLevelBarHalfFullAt18Of36) {
    Player().ChangeExp(20);  // level 2, 0 of 36
    Player().ChangeExp(18);
    Player().AvatarIndex = 3;
    Player().PlayerName = "Ayşe";
    Open();
    EXPECT_EQ(Player().Level, 2);
    EXPECT_FLOAT_EQ(ImageAt(std::string(kPanel) + "/LevelBar/Fill").FillAmount, 0.5f);
    EXPECT_EQ(H.TextOf(std::string(kPanel) + "/LevelBadge/Level"), "2");
    EXPECT_EQ(H.TextOf(std::string(kPanel) + "/Name"), "Ayşe");
    EXPECT_EQ(ImageAt(std::string(kPanel) + "/Avatar").Sprite, "avatars/player_04");
    EXPECT_EQ(RawText(kGold), "5K <sprite=0>");

    // Level 1 at 0 of 20 is an empty bar; a damaged requirement of 0 does not divide by zero.
    Player().MaxExperience = 0;
    Player().InvokeAll();
    EXPECT_FLOAT_EQ(ImageAt(std::string(kPanel) + "/LevelBar/Fill").FillAmount, 0.0f);
}

TEST_F(ProfileTest, ALongNameShrinksToTheCaptionSizeAndThenLosesItsEnd) {
    Player().PlayerName = "WWWWWWWWWWWWWWWWWWWWWWWW";
    Open();
    UI::Text& name = *Get(std::string(kPanel) + "/Name").GetComponent<UI::Text>();
    EXPECT_EQ(name.FontSize, App::Theme::TextSize::Caption);
    EXPECT_TRUE(name.String.starts_with("WWW") && name.String.ends_with("\u2026")) << name.String;
    EXPECT_LE(name.PreferredSize().x, 450.0f);
    EXPECT_EQ(Player().PlayerName, "WWWWWWWWWWWWWWWWWWWWWWWW");
    App::ProfilePopup::NameChanged().Emit("Ada");
    EXPECT_EQ(name.FontSize, App::Theme::TextSize::Body);
}

TEST_F(ProfileTest, AStoredNameOfAnyLengthIsShownByItsFirstTwentyFourCharacters) {
    // Names the field never takes but an old or edited record may hold. Each is shown by its
    // first 24 characters, which the panel then shrinks and shortens as any long name.
    struct Case {
        std::string letter;
        size_t length;
    };
    const Case cases[] = {{"x", 2000}, {"x", 100000}, {"ğ", 100000}, {"\U0001F3B2", 100000}};
    for (const Case& c : cases) {
        std::string stored;
        for (size_t i = 0; i < c.length; ++i) {
            stored += c.letter;
        }
        std::string first;
        for (int i = 0; i < App::kNameLimit; ++i) {
            first += c.letter;
        }
        Player().PlayerName = stored;
        Open();
        OpenProfile();
        ASSERT_EQ(Abridged(H.TextOf(std::string(kField) + "/Placeholder")), first) << c.length;

        UI::Text& name = *Get(std::string(kPanel) + "/Name").GetComponent<UI::Text>();
        EXPECT_EQ(name.FontSize, App::Theme::TextSize::Caption);
        ASSERT_TRUE(name.String.ends_with("\u2026")) << Abridged(name.String);
        const std::string kept = name.String.substr(0, name.String.size() - 3);
        EXPECT_TRUE(!kept.empty() && first.starts_with(kept)) << name.String;
        EXPECT_LE(name.PreferredSize().x, 450.0f);
        name.String = first.substr(0, kept.size() + c.letter.size()) + "\u2026";
        EXPECT_GT(name.PreferredSize().x, 450.0f) << "one letter more would not fit";
        EXPECT_TRUE(Player().PlayerName == stored) << "the record keeps the whole name";
    }
}

TEST_F(ProfileTest, AnAvatarIndexBeyondTheListLeavesThePicture) {
    Player().AvatarIndex = 15;
    Open();
    UI::Image& avatar = ImageAt(std::string(kPanel) + "/Avatar");
    EXPECT_EQ(avatar.Sprite, "avatars/player_16");
    for (const int32_t index : {16, 99, -1}) {
        Player().ChangeAvatar(index);
        EXPECT_EQ(avatar.Sprite, "avatars/player_16") << index;
    }
    Player().ChangeAvatar(0);
    EXPECT_EQ(avatar.Sprite, "avatars/player_01");
}

TEST_F(ProfileTest, GoldFollowsTheRecordAndItsMaximumIsKeptOnlyWhileShown) {
    Open();
    Player().ChangeGold(InfNumber(7000), Analytics::ItemTypes::HourlyGift);
    EXPECT_EQ(RawText(kGold), "12K <sprite=0>");
    EXPECT_EQ(Store.StatsData().SoloGameStats.MaxGold.ToString(), "12K");
    EXPECT_EQ(Store.StatsData().MultiplayerGameStats.MaxGold.ToString(), "12K");

    Get("Canvas/Screen").SetActive(false);
    Player().ChangeGold(InfNumber(8000), Analytics::ItemTypes::HourlyGift);
    EXPECT_EQ(Store.StatsData().SoloGameStats.MaxGold.ToString(), "12K");
    Get("Canvas/Screen").SetActive(true);
    EXPECT_EQ(RawText(kGold), "20K <sprite=0>");  // redrawn when shown again
    EXPECT_EQ(Store.StatsData().SoloGameStats.MaxGold.ToString(), "12K");
}

TEST_F(ProfileTest, StatisticsShowBothBlocksAndFollowTheMaximumGold) {
    auto& solo = Store.StatsData().SoloGameStats;
    auto& multi = Store.StatsData().MultiplayerGameStats;
    solo = {12, 7, 301, InfNumber(2500), InfNumber(9000)};
    multi = {40, 21, 287, InfNumber(1.5e6), InfNumber(9000)};
    Open();
    OpenProfile();
    const std::string stats = std::string(kProfile) + "/Panel/Stats/";
    const std::pair<const char*, const char*> expected[] = {
        {"GamesPlayed/Solo", "12"},
        {"GamesPlayed/Versus", "40"},
        {"GamesWon/Solo", "7"},
        {"GamesWon/Versus", "21"},
        {"BestScore/Solo", "301"},
        {"BestScore/Versus", "287"},
        {"GoldEarned/Solo", "<sprite=0> 2.5K"},
        {"GoldEarned/Versus", "<sprite=0> 1.5M"},
        {"MaxGold/Value", "<sprite=0> 9K"},
    };
    for (const auto& [path, text] : expected) {
        EXPECT_EQ(RawText(stats + path), text) << path;
    }
    EXPECT_EQ(Refs()._stats,
              Get(stats.substr(0, stats.size() - 1)).GetComponent<App::StatsController>());

    Player().ChangeGold(InfNumber(10000), Analytics::ItemTypes::EndGame);
    EXPECT_EQ(RawText(stats + "MaxGold/Value"), "<sprite=0> 15K");
    EXPECT_EQ(H.Find(stats + "MaxGold/Solo"), nullptr) << "one figure, not one per mode";
}

TEST_F(ProfileTest, TheCarouselStartsAtTheAvatarInUseAndADragPicksAnother) {
    Player().AvatarIndex = 2;
    Open();
    OpenProfile();
    auto* snap = Get(std::string(kProfile) + "/Panel/Avatars").GetComponent<App::ScrollSnap>();
    EXPECT_EQ(snap->ItemCount(), 16);
    EXPECT_EQ(snap->CurrentIndex(), 2);
    EXPECT_EQ(Player().AvatarIndex, 2) << "opening is not a choice";
    EXPECT_EQ(Played("_avatarSelect"), 0u);

    const Vec2 centre = CentreOf(std::string(kProfile) + "/Panel/Avatars");
    H.Drag(centre, centre - Vec2(200, 0), 10);  // a short swipe: one avatar on
    H.Advance(1.0f);
    EXPECT_EQ(Player().AvatarIndex, 3);
    EXPECT_EQ(Played("_avatarSelect"), 1u);
    EXPECT_EQ(ImageAt(std::string(kPanel) + "/Avatar").Sprite, "avatars/player_04");

    ASSERT_TRUE(H.Press(std::string(kProfile) + "/Panel/PreviousButton"));
    H.Advance(1.0f);
    EXPECT_EQ(Player().AvatarIndex, 2);

    // Hidden, the popup no longer listens.
    ASSERT_TRUE(H.Press(std::string(kProfile) + "/Panel/CloseButton"));
    H.Advance(0.5f);
    EXPECT_FALSE(H.IsVisible(kProfile));
    snap->ScrollIndexChanged.Emit(9);
    EXPECT_EQ(Player().AvatarIndex, 2);
}

TEST_F(ProfileTest, ATypedNameInAnyScriptIsStoredAndSurvivesASave) {
    Open();
    OpenProfile();
    EXPECT_EQ(H.TextOf(std::string(kField) + "/Placeholder"), "Name");
    std::vector<std::string> names;
    Connection changed =
        App::ProfilePopup::NameChanged().Connect([&](const std::string& n) { names.push_back(n); });
    ASSERT_TRUE(H.Tap(kField));
    const std::string typed = "Işıl Ağça Şeé";
    for (const char* piece : {"I", "ş", "ı", "l", " ", "A", "ğ", "ç", "a", " ", "Ş", "e", "é"}) {
        Type(piece);
    }
    EXPECT_EQ(Played("_typingClips"), 13u);
    EXPECT_EQ(Player().PlayerName, "Name") << "taken when the edit ends";
    H.PressKey(KeyCode::Return);
    EXPECT_EQ(Player().PlayerName, typed);
    EXPECT_TRUE(Player().Dirty);
    EXPECT_EQ(names, std::vector<std::string>{typed});
    EXPECT_EQ(H.TextOf(std::string(kPanel) + "/Name"), typed);
    EXPECT_EQ(SaveAndReload()->PlayerData().PlayerName, typed);
}

TEST_F(ProfileTest, TheFocusedNameFieldShowsItsRingAndACaretAfterTheText) {
    Open();
    OpenProfile();
    const std::string ring = std::string(kField) + "/Focus";
    const std::string caret = std::string(kField) + "/Caret";
    auto caretX = [&] {
        return H.Find(caret)->GetComponent<UI::RectTransform>()->AnchoredPosition.x;
    };
    EXPECT_FALSE(H.IsVisible(ring));
    EXPECT_FALSE(H.IsVisible(caret));
    ASSERT_TRUE(H.Tap(kField));
    H.Step();
    EXPECT_TRUE(H.IsVisible(ring));
    ASSERT_TRUE(H.IsVisible(caret));
    const float empty = caretX();
    Type("Mo");
    H.Step();
    EXPECT_GT(caretX(), empty + 40.0f) << "after the typed letters";
    // It blinks: off for the next half second.
    H.Advance(0.5f, 0.125f);
    EXPECT_FALSE(H.IsVisible(caret));
    H.PressKey(KeyCode::Return);
    H.Step();
    EXPECT_FALSE(H.IsVisible(ring));
    EXPECT_FALSE(H.IsVisible(caret));
}

TEST_F(ProfileTest, AnEmptiedNameIsStoredEmptyButAFocusWithoutTypingKeepsTheName) {
    Open();
    OpenProfile();
    ASSERT_TRUE(H.Tap(kField));
    H.PressKey(KeyCode::Return);
    EXPECT_EQ(Player().PlayerName, "Name");
    EXPECT_FALSE(Player().Dirty);

    ASSERT_TRUE(H.Tap(kField));
    Type("x");
    H.PressKey(KeyCode::Backspace);
    H.PressKey(KeyCode::Return);
    EXPECT_EQ(Player().PlayerName, "");
    EXPECT_TRUE(Player().Dirty);
    EXPECT_EQ(H.TextOf(std::string(kPanel) + "/Name"), "");
    EXPECT_EQ(SaveAndReload()->PlayerData().PlayerName, "");
}

TEST_F(ProfileTest, ANameKeepsTwentyFourCharactersAndNoControls) {
    Open();
    OpenProfile();
    ASSERT_TRUE(H.Tap(kField));
    struct Case {
        const char* typed;
        const char* kept;
    };
    const Case cases[] = {
        {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstuvwx"},
        {"ığüşöçİĞÜŞÖÇıİğĞüÜşŞöÖçÇéÉ", "ığüşöçİĞÜŞÖÇıİğĞüÜşŞöÖçÇ"},
        {"a\tb\nc\rd\x7F"
         "e\x1B"
         "f",
         "abcdef"},
        {"g\xC2\x85h\xC2\x9Fi\xC2\xA0j", "ghi\xC2\xA0j"},  // C1 controls go, a no-break space stays
    };
    for (const Case& c : cases) {
        Field().SetTextWithoutNotify("");
        Type(c.typed);
        EXPECT_EQ(Field().GetText(), c.kept) << c.typed;
        EXPECT_EQ(UI::InputField::CharacterCount(Field().GetText()),
                  UI::InputField::CharacterCount(c.kept));
    }
    H.PressKey(KeyCode::Return);
    EXPECT_EQ(Player().PlayerName, "ghi\xC2\xA0j");
}

TEST_F(ProfileTest, FirstOpeningSendsFiveToggleEventsAndEachRedrawOneMore) {
    Settings().IsMusicOn = false;
    Player().HintsEnabled = false;
    Open();
    OpenSettings();
    EXPECT_EQ(Analytics.Lines, (std::vector<std::string>{
                                   "custom toggle_Sound_True", "custom toggle_Music_False",
                                   "custom toggle_Notification_True", "custom toggle_Hints_False",
                                   "custom toggle_ShareUsage_True", "custom settings_opened",
                                   "design Settings_Opened -1"}));
    EXPECT_EQ(ImageAt(std::string(kRows) + "Sound/Switch").Sprite, "menu/switch_on");
    EXPECT_EQ(ImageAt(std::string(kRows) + "Music/Switch").Sprite, "menu/switch_off");
    EXPECT_EQ(H.TextOf(std::string(kRows) + "Music/State"), "Off");

    ASSERT_TRUE(H.Press(std::string(kSettings) + "/Panel/CloseButton"));
    H.Advance(0.5f);
    Analytics.Lines.clear();
    OpenSettings();
    EXPECT_EQ(Analytics.Lines,
              (std::vector<std::string>{"custom settings_opened", "design Settings_Opened -1"}));
    Analytics.Lines.clear();
    ASSERT_TRUE(H.Tap(std::string(kRows) + "Notification"));
    EXPECT_FALSE(Settings().IsNotificationsOn);
    EXPECT_EQ(Analytics.Lines, std::vector<std::string>{"custom toggle_Notification_False"});
}

TEST_F(ProfileTest, MusicOffStopsTheMusicAtOnceAndIsWrittenAtTheNextSave) {
    Open();
    ASSERT_TRUE(Audio().MusicPlaying);
    OpenSettings();
    Store.Save();  // nothing dirty is left from before
    ASSERT_TRUE(H.Press(std::string(kRows) + "Music"));
    EXPECT_FALSE(Audio().MusicPlaying);
    EXPECT_TRUE(Settings().Dirty);
    EXPECT_FALSE(SaveAndReload()->SettingsData().IsMusicOn);

    ASSERT_TRUE(H.Press(std::string(kRows) + "Music"));
    EXPECT_TRUE(Audio().MusicPlaying);
    EXPECT_TRUE(SaveAndReload()->SettingsData().IsMusicOn);
}

TEST_F(ProfileTest, SoundOffMutesEffectsAtOnce) {
    Open();
    OpenSettings();
    ASSERT_TRUE(H.Press(std::string(kRows) + "Sound"));
    EXPECT_FALSE(Settings().IsSoundsOn);
    Audio().Effects.clear();
    SoundManager::PlayAudio(SoundManager::Audio::AvatarSelect);
    EXPECT_TRUE(Audio().Effects.empty());
    EXPECT_TRUE(Audio().MusicPlaying) << "the music has its own switch";
    EXPECT_FALSE(SaveAndReload()->SettingsData().IsSoundsOn);
}

TEST_F(ProfileTest, HintsToggleWritesThePlayerRecordAtTheNextSave) {
    Open();
    OpenSettings();
    Store.Save();
    ASSERT_TRUE(H.Press(std::string(kRows) + "Hints"));
    EXPECT_FALSE(Player().HintsEnabled);
    EXPECT_TRUE(Player().Dirty);
    EXPECT_EQ(ImageAt(std::string(kRows) + "Hints/Switch").Sprite, "menu/switch_off");
    EXPECT_FALSE(SaveAndReload()->PlayerData().HintsEnabled);
}

TEST_F(ProfileTest, ShareUsageDataIsOnUntilTurnedOffAndKeptInThePreferences) {
    Open();
    OpenSettings();
    EXPECT_EQ(H.TextOf(std::string(kRows) + "ShareUsage/State"), "On");
    Analytics.Lines.clear();
    const int32_t saves = Prefs.SaveCount;
    ASSERT_TRUE(H.Press(std::string(kRows) + "ShareUsage"));
    EXPECT_EQ(Prefs.GetInt("ShareUsageData", 1), 0);
    EXPECT_GT(Prefs.SaveCount, saves);
    EXPECT_EQ(H.TextOf(std::string(kRows) + "ShareUsage/State"), "Off");
    EXPECT_EQ(Analytics.Lines, std::vector<std::string>{"custom toggle_ShareUsage_False"});
    ASSERT_TRUE(H.Press(std::string(kRows) + "ShareUsage"));
    EXPECT_EQ(Prefs.GetInt("ShareUsageData", 0), 1);
}

TEST_F(ProfileTest, TheBackButtonClosesTheTopmostPopupFirst) {
    Open();
    OpenProfile();
    ASSERT_TRUE(H.Press(std::string(kProfile) + "/Panel/AboutButton"));
    H.Advance(0.5f);
    ASSERT_TRUE(H.IsVisible("Canvas/Popups/AboutPopup"));
    ASSERT_TRUE(H.Find("Canvas/Popups")->GetComponent<App::OverlayStack>()->Back());
    H.Advance(0.5f);
    EXPECT_FALSE(H.IsVisible("Canvas/Popups/AboutPopup"));
    EXPECT_TRUE(H.IsVisible(kProfile));
    ASSERT_TRUE(H.Find("Canvas/Popups")->GetComponent<App::OverlayStack>()->Back());
    H.Advance(0.5f);
    EXPECT_FALSE(H.IsVisible(kProfile));
    OpenSettings();
    ASSERT_TRUE(H.Find("Canvas/Popups")->GetComponent<App::OverlayStack>()->Back());
    H.Advance(0.5f);
    EXPECT_FALSE(H.IsVisible(kSettings));
    EXPECT_FALSE(H.Find("Canvas/Popups")->GetComponent<App::OverlayStack>()->Back());
}

}  // namespace
}  // namespace Tesk::App
