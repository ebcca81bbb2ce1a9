#include "core/save/StatsData.h"

#include <algorithm>

namespace Tesk::Save {

void StatsData::OnGameStarted(PlayMode mode) {
    BlockFor(mode).GamesPlayed += 1;
    Dirty = true;
}

void StatsData::AddStats(PlayMode mode, int32_t win, int64_t score, const InfNumber& goldEarned) {
    StatsHelper& block = BlockFor(mode);
    block.GameWin += win;
    block.MaxScore = std::max(block.MaxScore, score);
    block.GoldEarned = block.GoldEarned + goldEarned;
    Dirty = true;
}

void StatsData::SetMaxGold(const InfNumber& gold) {
    if (!(gold > SoloGameStats.MaxGold)) {
        return;
    }
    SoloGameStats.MaxGold = gold;
    MultiplayerGameStats.MaxGold = gold;
    Dirty = true;
}

}  // namespace Tesk::Save
