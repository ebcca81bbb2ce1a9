#include "app/match/MatchKeeper.h"

#include <filesystem>
#include <string>

#include "app/AppContext.h"
#include "core/analytics/Analytics.h"
#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/match/SavedMatch.h"
#include "core/save/FileManager.h"
#include "core/save/SaveGame.h"
#include "core/util/AtomicFile.h"

namespace Tesk::App {

void StoreMatchRecorder::Record(const SavedMatch& match) {
    _store.SaveMatch(SavedMatch::kFileName, ToJson(match));
}

void StoreMatchRecorder::Ended() {
    _store.EndMatch(SavedMatch::kFileName);
}

void KeepStakedMatch(AppContext& context, Random& seeds) {
    Save::SaveGame* store = context.Store;
    if (store == nullptr) {
        return;
    }
    SavedMatch match = StakedMatch(store->GameData(), store->PlayerData(), seeds);
    const Save::StatsData& stats = store->StatsData();
    match.Played = stats.SoloGameStats.GamesPlayed + stats.MultiplayerGameStats.GamesPlayed;
    auto staked = std::make_shared<const SavedMatch>(std::move(match));
    store->SaveMatch(SavedMatch::kFileName, ToJson(*staked));
    context.ResumeMatch = std::move(staked);
}

void TakeUnfinishedMatch(AppContext& context) {
    Save::SaveGame* store = context.Store;
    if (store == nullptr) {
        return;
    }
    const std::filesystem::path path = Save::FileManager::DataPath() / SavedMatch::kFileName;
    // Only a file that is there can be damaged: a folder that cannot be looked into holds no
    // match to offer or to pay back.
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
        return;
    }
    auto bytes =
        AtomicFile::ReadIfExists(path, AtomicFile::kDefaultMaxBytes, AtomicFile::Links::Refuse);
    Expected<SavedMatch> match = Expected<SavedMatch>::Fail("");
    if (bytes && !bytes.Value()) {
        return;
    }
    if (bytes) {
        const std::vector<uint8_t>& data = *bytes.Value();
        match = ReadSavedMatch(
            std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    } else {
        match = Expected<SavedMatch>::Fail(bytes.Error());
    }
    if (!match) {
        Log::Error(path.filename().string() + ": " + match.Error());
        if (auto aside = AtomicFile::SetAside(path); aside && !aside.Value().empty()) {
            Log::Warning("The damaged " + path.string() + " was kept as " + aside.Value().string());
        }
        // The player cannot see or mend the file: the stake it was played for comes back.
        store->PlayerData().ChangeGold(store->GameData().Bet, Analytics::ItemTypes::EnterMatch);
        store->SaveOutcome();
        context.UnfinishedMatchLost = true;
        return;
    }
    if (AlreadySettled(match.Value(), store->PlayerData())) {
        Log::Warning(path.filename().string() + ": the match was settled already");
        store->EndMatch(SavedMatch::kFileName);
        return;
    }
    if (StakeMissing(match.Value(), store->PlayerData())) {
        // Ended between the match's file and the records written after it: the match is there,
        // so its stake is taken now, once.
        Log::Warning(path.filename().string() + ": the records were written before its stake of " +
                     std::to_string(match.Value().Bet) + "; it is taken now");
        store->PlayerData().ChangeGold(-InfNumber(static_cast<double>(match.Value().Bet)),
                                       Analytics::ItemTypes::EnterMatch);
        store->SaveOutcome();
    }
    if (match.Value().Tutorial) {
        // The lesson's match has no stake to decide on: the start goes straight back into it.
        ApplySetUp(match.Value(), store->GameData());
        context.ResumeMatch = std::make_shared<const SavedMatch>(std::move(match).Value());
        return;
    }
    context.UnfinishedMatch = std::make_shared<const SavedMatch>(std::move(match).Value());
}

void ForfeitUnfinishedMatch(AppContext& context) {
    if (context.UnfinishedMatch == nullptr) {
        return;
    }
    context.UnfinishedMatch.reset();
    Events::Raise(context.Events, Events::ButtonPressed{Events::Button::LeaveMatch});
    if (Save::SaveGame* store = context.Store) {
        store->PlayerData().CompleteTutorial();
        store->EndMatch(SavedMatch::kFileName);
    }
}

void ResumeUnfinishedMatch(AppContext& context) {
    if (context.UnfinishedMatch == nullptr) {
        return;
    }
    if (context.Store != nullptr) {
        ApplySetUp(*context.UnfinishedMatch, context.Store->GameData());
    }
    context.ResumeMatch = std::move(context.UnfinishedMatch);
}

}  // namespace Tesk::App
