#pragma once

#include "app/match/MatchViews.h"

namespace Tesk {
class Random;
}

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::App {

struct AppContext;

/// Keeps the match's state in its file beside the records, through the store's writer.
class StoreMatchRecorder final : public IMatchRecorder {
public:
    explicit StoreMatchRecorder(Save::SaveGame& store) : _store(store) {}
    void Record(const SavedMatch& match) override;
    void Ended() override;

private:
    Save::SaveGame& _store;
};

/// The stake of the match the game record sets up has just been taken: the match is kept at
/// once, with its stake, so an end of the app before its screen comes up still offers it. It
/// is also the match the next game scene begins (`context.ResumeMatch`), so the match rolls
/// on the sources it was kept with whether or not the app ends before it comes up.
void KeepStakedMatch(AppContext& context, Random& seeds);

/// At start, after the store has loaded: a match the last run left unfinished becomes
/// `context.UnfinishedMatch`. A match file that cannot be read is set aside like a damaged
/// record and its stake (the game record's bet) is returned, with `UnfinishedMatchLost`
/// set so the menu can say so; one already paid out is removed. The lesson's match is not
/// offered: it becomes `context.ResumeMatch` at once and the start leads back into it.
void TakeUnfinishedMatch(AppContext& context);

/// The player gives the unfinished match up, as the leave button would: the stake stays lost,
/// the same events are raised and the match's file goes.
void ForfeitUnfinishedMatch(AppContext& context);

/// The player picks the unfinished match up: its set-up goes back into the game record and
/// the game scene will go on with it.
void ResumeUnfinishedMatch(AppContext& context);

}  // namespace Tesk::App
