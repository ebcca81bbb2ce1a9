#include "core/save/RecordRules.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "core/save/CloudData.h"
#include "core/save/DiceData.h"
#include "core/save/GameData.h"
#include "core/save/MinigameData.h"
#include "core/save/PlayerData.h"
#include "core/save/RecordFields.h"
#include "core/save/SettingsData.h"
#include "core/save/StatsData.h"

namespace Tesk::Save {
namespace {

// The shortest text that reads back as the same value.
template <typename T>
std::string Number(T value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string Describe(const InfNumber& value) {
    return "mantissa " + Number(value.RawPrecision()) + " at exponent " +
           Number(value.RawExponent());
}

// What the game's arithmetic leaves in an amount of gold: normalised after every operation (a
// mantissa below 10, no negative exponent) and never below zero, as spending beyond the balance
// is refused. Anything else was not written by the game, and shows as "-50K" or "InfinityK".
bool IsGoldAmount(const InfNumber& gold) {
    return gold.RawPrecision() >= 0 && gold.RawPrecision() <= 10 && gold.RawExponent() >= 0;
}

// Collects one record's corrections and its first damage, naming members as the codec does.
class Check {
public:
    Check(std::string_view className, std::vector<std::string>& notes, std::string& error)
        : _className(className), _notes(notes), _error(error) {}

    void Damage(std::string_view member, const std::string& why) {
        if (_error.empty()) {
            _error = std::string(_className) + "." + std::string(member) + " " + why;
        }
    }

    template <typename T>
    void AtLeastZero(std::string_view member, T& value) {
        if (value < 0) {
            Correct(member, Number(value), value, T{0}, "0");
        }
    }

    void GoldAtLeastZero(std::string_view member, InfNumber& value) {
        if (!IsGoldAmount(value)) {
            Correct(member, Describe(value), value, InfNumber(), "0");
        }
    }

    template <typename T>
    void Correct(std::string_view member, const std::string& was, T& value, T sane,
                 const std::string& saneText) {
        _notes.push_back(std::string(_className) + "." + std::string(member) + " held " + was +
                         ", which the game never writes; read as " + saneText);
        value = sane;
    }

    bool Ok() const { return _error.empty(); }

private:
    std::string_view _className;
    std::vector<std::string>& _notes;
    std::string& _error;
};

template <typename T>
Check For(std::vector<std::string>& notes, std::string& error) {
    return Check(RecordFields<T>::ClassName, notes, error);
}

void StatsBlock(Check& check, std::string_view block, StatsData::StatsHelper& stats) {
    const std::string at = std::string(block) + ".";
    check.AtLeastZero(at + "GamesPlayed", stats.GamesPlayed);
    check.AtLeastZero(at + "GameWin", stats.GameWin);
    check.AtLeastZero(at + "MaxScore", stats.MaxScore);
    check.GoldAtLeastZero(at + "GoldEarned", stats.GoldEarned);
    check.GoldAtLeastZero(at + "MaxGold", stats.MaxGold);
}

bool Rules(SettingsData&, std::vector<std::string>&, std::string&) {
    return true;  // switches only: every value is one the game writes
}

// Gold and level are the progress itself: a made-up balance or level would hide the damage and
// replace the player's file, so they fail the record (its file is kept aside). The rest follow
// from the game's rules on them and are corrected.
bool Rules(PlayerData& record, std::vector<std::string>& notes, std::string& error) {
    Check check = For<PlayerData>(notes, error);
    if (!IsGoldAmount(record.Gold)) {
        check.Damage("Gold", "holds " + Describe(record.Gold) + ", which is no balance");
    }
    if (record.Level < 1) {
        check.Damage("Level", "holds " + std::to_string(record.Level) + ", below 1");
    }
    if (!check.Ok()) {
        return false;
    }
    check.AtLeastZero("Experience", record.Experience);
    const int64_t needed = PlayerData::MaxExperienceFor(record.Level);
    if (record.MaxExperience != needed) {
        check.Correct(
            "MaxExperience", Number(record.MaxExperience), record.MaxExperience, needed,
            std::to_string(needed) + ", level " + std::to_string(record.Level) + "'s requirement");
    }
    check.AtLeastZero("DiceAdsWatched", record.DiceAdsWatched);
    return true;
}

// The bet is money at stake, only ever a room's whole bet: one beyond the 32-bit range or below
// zero is not the game's, and no stand-in stake is honest, so the record (the next match's
// set-up, cheap to start anew) fails. Its other numbers have plain floors.
bool Rules(GameData& record, std::vector<std::string>& notes, std::string& error) {
    Check check = For<GameData>(notes, error);
    bool inRange = IsGoldAmount(record.Bet);
    try {
        (void)InfNumber::ToInt(record.Bet);
    } catch (const InfNumberError&) {
        inRange = false;
    }
    if (!inRange) {
        check.Damage(
            "Bet", "holds " + Describe(record.Bet) + ", which is not a stake from 0 to 2147483647");
        return false;
    }
    check.AtLeastZero("Score", record.Score);
    check.AtLeastZero("Reward", record.Reward);
    if (record.StartingPlayer != 0 && record.StartingPlayer != 1) {
        check.Correct("StartingPlayer", Number(record.StartingPlayer), record.StartingPlayer,
                      int32_t{0}, "0, the player");
    }
    return true;
}

bool Rules(MinigameData& record, std::vector<std::string>& notes, std::string& error) {
    Check check = For<MinigameData>(notes, error);
    check.AtLeastZero("Spin", record.Spin);
    check.AtLeastZero("Scratch", record.Scratch);
    check.AtLeastZero("SevenUp", record.SevenUp);
    return true;
}

bool Rules(DiceData&, std::vector<std::string>&, std::string&) {
    return true;  // ids meet the catalogue where they are used: one it lacks gets the default skin
}

bool Rules(StatsData& record, std::vector<std::string>& notes, std::string& error) {
    Check check = For<StatsData>(notes, error);
    StatsBlock(check, "SoloGameStats", record.SoloGameStats);
    StatsBlock(check, "MultiplayerGameStats", record.MultiplayerGameStats);
    return true;
}

}  // namespace

bool RecordRules::ApplyAny(AnyRecord record, std::vector<std::string>& notes, std::string& error) {
    return std::visit([&](auto* r) { return Rules(*r, notes, error); }, record);
}

bool RecordRules::Apply(CloudData& record, std::vector<std::string>& notes, std::string& error) {
    return Apply(record.PlayerData, notes, error) && Apply(record.MinigameData, notes, error) &&
           Apply(record.DiceData, notes, error) && Apply(record.StatsData, notes, error);
}

}  // namespace Tesk::Save
