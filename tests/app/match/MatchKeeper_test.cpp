#include "app/match/MatchKeeper.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/support/TestContext.h"
#include "core/match/SavedMatch.h"
#include "core/math/Random.h"
#include "core/prefs/Preferences.h"
#include "core/save/FileManager.h"
#include "core/save/SaveGame.h"
#include "core/util/AtomicFile.h"
#include "engine/harness/Harness.h"
#include "support/RecordingAnalytics.h"
#include "support/TempDir.h"

namespace Tesk::App {
namespace {

namespace fs = std::filesystem;

struct OneSkin : Save::IDiceCatalogue {
    std::vector<Save::DiceCatalogueEntry> SortById() override { return {{0, false}}; }
};

/// A data folder with a player who staked 250 on the match the last run left.
class MatchKeeperTest : public ::testing::Test {
protected:
    Testing::TempDir dir;
    MemoryPreferences prefs;
    OneSkin catalogue;
    std::optional<Save::SaveGame> store;
    Engine::Harness h;
    Testing::RecordingAnalytics analytics;
    std::optional<Testing::TestContext> ctx;

    MatchKeeperTest() {
        Save::FileManager::SetPersistentDataPath(dir.Path);
        Restart();
        store->PlayerData().Level = 3;
        store->PlayerData().Experience = 40;
        store->GameData().Bet = InfNumber(250);
        store->PlayerData().Gold = InfNumber(1000);
        store->PlayerData().Dirty = store->GameData().Dirty = true;
        store->Save();
    }

    /// The next start: the store read again from the folder.
    void Restart() {
        ctx.reset();
        store.reset();
        store.emplace(prefs, catalogue);
        store->Load();
        store->UseWriterThread();  // as the game's
        ctx.emplace(h.GetWorld(), &*store);
        ctx->ReportTo(analytics, &*store);
    }

    fs::path MatchFile() const { return Save::FileManager::DataPath() / SavedMatch::kFileName; }
    void WriteMatchFile(const std::string& text) {
        fs::create_directories(Save::FileManager::DataPath());
        std::ofstream(MatchFile(), std::ios::binary) << text;
    }
    SavedMatch Match() const {
        SavedMatch m;
        m.Bet = 250;
        m.Level = 3;
        m.Experience = 40;
        return m;
    }
    int32_t Gold() { return InfNumber::ToInt(store->PlayerData().Gold); }
    std::vector<fs::path> SetAside() const {
        std::vector<fs::path> found;
        for (const auto& entry : fs::directory_iterator(Save::FileManager::DataPath())) {
            if (entry.path().filename().string().starts_with("match.json.damaged")) {
                found.push_back(entry.path());
            }
        }
        return found;
    }
};

TEST_F(MatchKeeperTest, TheRecordersStateIsOfferedAtTheNextStartAndGoesWhenTheMatchEnds) {
    StoreMatchRecorder recorder(*store);
    recorder.Record(Match());
    store->FinishWrites();
    Restart();
    TakeUnfinishedMatch(ctx->Context);
    ASSERT_NE(ctx->Context.UnfinishedMatch, nullptr);
    EXPECT_EQ(ctx->Context.UnfinishedMatch->Bet, 250);
    EXPECT_FALSE(ctx->Context.UnfinishedMatchLost);

    StoreMatchRecorder(*store).Ended();
    store->FinishWrites();
    EXPECT_FALSE(fs::exists(MatchFile()));
    Restart();
    TakeUnfinishedMatch(ctx->Context);
    EXPECT_EQ(ctx->Context.UnfinishedMatch, nullptr);
}

TEST_F(MatchKeeperTest, ResumingPutsTheMatchsSetUpBackForTheGameScene) {
    WriteMatchFile(ToJson(Match()));
    store->GameData().Bet = InfNumber(10);
    TakeUnfinishedMatch(ctx->Context);
    ResumeUnfinishedMatch(ctx->Context);
    EXPECT_EQ(ctx->Context.UnfinishedMatch, nullptr);
    ASSERT_NE(ctx->Context.ResumeMatch, nullptr);
    EXPECT_EQ(InfNumber::ToInt(store->GameData().Bet), 250);
    EXPECT_TRUE(fs::exists(MatchFile())) << "the match goes on: its state stays";
}

TEST_F(MatchKeeperTest, AStakedMatchIsWhatTheSceneBeginsAndTheLessonsIsPickedUpUnasked) {
    Random seeds(5);
    KeepStakedMatch(ctx->Context, seeds);
    ASSERT_NE(ctx->Context.ResumeMatch, nullptr);
    EXPECT_FALSE(ctx->Context.ResumeMatch->Begun);
    EXPECT_EQ(ctx->Context.ResumeMatch->Played, 0);
    store->FinishWrites();
    auto kept = AtomicFile::ReadIfExists(MatchFile(), AtomicFile::kDefaultMaxBytes,
                                         AtomicFile::Links::Refuse);
    ASSERT_TRUE(kept && kept.Value());
    const std::vector<uint8_t>& bytes = *kept.Value();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), ToJson(*ctx->Context.ResumeMatch))
        << "the sources the scene rolls on are those kept";

    SavedMatch lesson = Match();
    lesson.Bet = 0;
    lesson.Tutorial = 4;
    WriteMatchFile(ToJson(lesson));
    Restart();
    TakeUnfinishedMatch(ctx->Context);
    EXPECT_EQ(ctx->Context.UnfinishedMatch, nullptr) << "nothing to ask";
    ASSERT_NE(ctx->Context.ResumeMatch, nullptr);
    EXPECT_EQ(ctx->Context.ResumeMatch->Tutorial, 4);
}

TEST_F(MatchKeeperTest, ForfeitingLosesTheStakeAsLeavingWouldAndRemovesTheMatch) {
    WriteMatchFile(ToJson(Match()));
    TakeUnfinishedMatch(ctx->Context);
    ForfeitUnfinishedMatch(ctx->Context);
    store->FinishWrites();
    EXPECT_EQ(ctx->Context.UnfinishedMatch, nullptr);
    EXPECT_EQ(Gold(), 1000);
    EXPECT_EQ(analytics.Lines,
              (std::vector<std::string>{"custom game_leave", "design GameLeave -1"}));
    EXPECT_FALSE(fs::exists(MatchFile()));
}

TEST_F(MatchKeeperTest, AMatchAlreadyPaidOutIsRemovedNotOffered) {
    SavedMatch paid = Match();
    paid.Experience = 30;  // the settlement's experience is in the records already
    WriteMatchFile(ToJson(paid));
    TakeUnfinishedMatch(ctx->Context);
    store->FinishWrites();
    EXPECT_EQ(ctx->Context.UnfinishedMatch, nullptr);
    EXPECT_FALSE(ctx->Context.UnfinishedMatchLost);
    EXPECT_EQ(Gold(), 1000);
    EXPECT_FALSE(fs::exists(MatchFile()));
}

TEST_F(MatchKeeperTest, AStakeTheRecordsMissIsTakenOnceAndOnlyThen) {
    // The file says what the gold was with the stake taken; the records hold 1000.
    const struct {
        double FileGold;
        int32_t After;
    } cases[] = {
        {750.0, 750},    // written before the stake reached them: taken now
        {1000.0, 1000},  // the stake is in the records already
        {5000.0, 1000},  // no gold of this match: nothing moves
    };
    for (const auto& c : cases) {
        store->PlayerData().Gold = InfNumber(1000);
        store->PlayerData().Dirty = true;
        store->Save();
        store->FinishWrites();
        SavedMatch staked = Match();
        staked.Gold = InfNumber(c.FileGold);
        WriteMatchFile(ToJson(staked));
        for (int start = 0; start < 2; ++start) {  // and never twice
            Restart();
            TakeUnfinishedMatch(ctx->Context);
            store->FinishWrites();
            EXPECT_NE(ctx->Context.UnfinishedMatch, nullptr) << c.FileGold;
            EXPECT_EQ(Gold(), c.After) << c.FileGold << " start " << start;
        }
    }
}

TEST_F(MatchKeeperTest, AnUnreadableMatchIsSetAsideAndItsStakeReturned) {
    const std::string damaged[] = {
        "{\"Version\": 1, \"Mode\": 9}",
        "not json at all",
        std::string(ToJson(Match())).substr(0, 40),
    };
    for (const std::string& text : damaged) {
        WriteMatchFile(text);
        store->PlayerData().Gold = InfNumber(1000);
        TakeUnfinishedMatch(ctx->Context);
        store->FinishWrites();
        EXPECT_EQ(ctx->Context.UnfinishedMatch, nullptr) << text;
        EXPECT_TRUE(std::exchange(ctx->Context.UnfinishedMatchLost, false)) << text;
        EXPECT_EQ(Gold(), 1250) << text;
        EXPECT_FALSE(fs::exists(MatchFile())) << text;
    }
    const std::vector<fs::path> aside = SetAside();
    ASSERT_EQ(aside.size(), 3u) << "every damaged copy is kept";
    // The refund is on disk: the next start sees it.
    Restart();
    EXPECT_EQ(Gold(), 1250);
}

TEST_F(MatchKeeperTest, AMatchFileThatIsALinkIsDamageNeverFollowed) {
    const fs::path target = dir.Path / "elsewhere.json";
    std::ofstream(target) << ToJson(Match());
    fs::create_directories(Save::FileManager::DataPath());
    fs::create_symlink(target, MatchFile());
    TakeUnfinishedMatch(ctx->Context);
    EXPECT_EQ(ctx->Context.UnfinishedMatch, nullptr);
    EXPECT_TRUE(ctx->Context.UnfinishedMatchLost);
    EXPECT_TRUE(fs::exists(target));
}

}  // namespace
}  // namespace Tesk::App
