#include "core/save/RecordCodec.h"

#include <cmath>

#include "core/save/CloudData.h"
#include "core/save/DiceData.h"
#include "core/save/GameData.h"
#include "core/save/MinigameData.h"
#include "core/save/PlayerData.h"
#include "core/save/SettingsData.h"
#include "core/save/StatsData.h"
#include "core/save/nrbf/NrbfReader.h"
#include "core/save/nrbf/NrbfWriter.h"

namespace Tesk::Save {
namespace {

using Nrbf::Object;
using Nrbf::ObjectPtr;

constexpr std::string_view kInfNumber = "InfNumber";
constexpr std::string_view kDiceSave = "Tesk.Save.DiceData+DiceSave";
constexpr std::string_view kStatsHelper = "Tesk.Save.StatsData+StatsHelper";

Object NewObject(std::string_view className) {
    return Object{std::string(className), RecordCodec::LibraryName, {}};
}

ObjectPtr InfNumberObject(const InfNumber& value) {
    Object o = NewObject(kInfNumber);
    o.Add("_exponent", value.RawExponent()).Add("_precision", value.RawPrecision());
    return Nrbf::Share(std::move(o));
}

Nrbf::String Text(const std::optional<std::string>& text) {
    return Nrbf::String{text};
}

template <typename E>
Nrbf::Enum EnumValue(std::string_view typeName, E value) {
    return Nrbf::Enum{{std::string(typeName), RecordCodec::LibraryName},
                      static_cast<int32_t>(value)};
}

// The list's element array grows as the runtime's list grows when filled entry by entry:
// 4 slots, then doubling; its version counts the additions.
int32_t ListCapacity(size_t count) {
    if (count == 0) {
        return 0;
    }
    size_t capacity = 4;
    while (capacity < count) {
        capacity *= 2;
    }
    return static_cast<int32_t>(capacity);
}

// Reads members by name. A member the file lacks keeps the record's default (files of older
// builds load); a member of the wrong type fails the whole record.
class Fields {
public:
    Fields(const Object& object, std::string& error) : _object(object), _error(error) {}

    template <typename T>
    Fields& Get(std::string_view name, T& out) {
        const Nrbf::Value* v = Find(name);
        if (v == nullptr) {
            return *this;
        }
        if (const T* p = std::get_if<T>(v)) {
            if constexpr (std::is_floating_point_v<T>) {
                if (!std::isfinite(*p)) {
                    return Fail(name, "is not a finite number");
                }
            }
            out = *p;
            return *this;
        }
        return Fail(name, "has the wrong type");
    }

    Fields& GetText(std::string_view name, std::optional<std::string>& out) {
        const Nrbf::Value* v = Find(name);
        if (v == nullptr) {
            return *this;
        }
        if (const auto* s = std::get_if<Nrbf::String>(v)) {
            out = s->Text;
        } else if (std::holds_alternative<Nrbf::Null>(*v)) {
            out.reset();
        } else {
            return Fail(name, "is not a string");
        }
        return *this;
    }

    Fields& GetText(std::string_view name, std::string& out) {
        std::optional<std::string> text = out;
        GetText(name, text);
        out = text.value_or(std::string());
        return *this;
    }

    Fields& GetInfNumber(std::string_view name, InfNumber& out) {
        const Nrbf::Value* v = Find(name);
        if (v == nullptr) {
            return *this;
        }
        const auto* p = std::get_if<ObjectPtr>(v);
        if (p == nullptr || *p == nullptr || (*p)->ClassName != kInfNumber) {
            return Fail(name, "is not a gold amount");
        }
        double exponent = 0;
        double precision = 0;
        std::string inner;
        Fields(**p, inner).Get("_exponent", exponent).Get("_precision", precision);
        if (!inner.empty()) {
            return Fail(name, inner);
        }
        out = InfNumber::FromRaw(exponent, precision);
        return *this;
    }

    template <typename E>
    Fields& GetEnum(std::string_view name, E& out, int32_t count) {
        const Nrbf::Value* v = Find(name);
        if (v == nullptr) {
            return *this;
        }
        const auto* e = std::get_if<Nrbf::Enum>(v);
        const int32_t* raw = e != nullptr ? std::get_if<int32_t>(&e->Value) : nullptr;
        if (raw == nullptr) {
            return Fail(name, "is not an enumeration value");
        }
        if (*raw < 0 || *raw >= count) {
            return Fail(name, "holds " + std::to_string(*raw) + ", which is out of range");
        }
        out = static_cast<E>(*raw);
        return *this;
    }

    const ObjectPtr* Nested(std::string_view name, std::string_view className) {
        const Nrbf::Value* v = Find(name);
        if (v == nullptr) {
            return nullptr;
        }
        const auto* p = std::get_if<ObjectPtr>(v);
        if (p == nullptr || *p == nullptr || (*p)->ClassName != className) {
            Fail(name, "is not a " + std::string(className));
            return nullptr;
        }
        return p;
    }

    const Nrbf::Value* Find(std::string_view name) const { return _object.Find(name); }
    bool Ok() const { return _error.empty(); }

    Fields& Fail(std::string_view name, const std::string& why) {
        if (_error.empty()) {
            _error = _object.ClassName + "." + std::string(name) + " " + why;
        }
        return *this;
    }

private:
    const Object& _object;
    std::string& _error;
};

// Fills a record from an object that must be of the expected class.
template <typename F>
bool FromFields(const Object& graph, std::string_view className, std::string& error, F fill) {
    error.clear();
    if (graph.ClassName != className) {
        error = "a " + graph.ClassName + " where a " + std::string(className) + " belongs";
        return false;
    }
    Fields fields(graph, error);
    fill(fields);
    return fields.Ok();
}

template <typename T>
bool EncodeRecord(const T& record, std::vector<uint8_t>& bytes, std::string& error) {
    auto written = Nrbf::Write(*RecordCodec::ToGraph(record));
    if (!written) {
        error = written.Error();
        return false;
    }
    bytes = std::move(written.Value());
    return true;
}

template <typename T>
bool DecodeRecord(std::span<const uint8_t> bytes, std::string_view className, T& out,
                  std::string& error) {
    auto root = Nrbf::ReadRoot(bytes, className);
    if (!root) {
        error = root.Error();
        return false;
    }
    if (!RecordCodec::FromGraph(*root.Value(), out, error)) {
        return false;
    }
    out.Dirty = false;  // a stored flag means nothing
    return true;
}

}  // namespace

Nrbf::ObjectPtr RecordCodec::ToGraph(const SettingsData& r) {
    Object o = NewObject("Tesk.Save.SettingsData");
    o.Add("IsNotificationsOn", r.IsNotificationsOn)
        .Add("IsMusicOn", r.IsMusicOn)
        .Add("IsSoundsOn", r.IsSoundsOn)
        .Add("Dirty", r.Dirty);
    return Nrbf::Share(std::move(o));
}

Nrbf::ObjectPtr RecordCodec::ToGraph(const PlayerData& r) {
    Object o = NewObject("Tesk.Save.PlayerData");
    o.Add("UserID", Text(r.UserID))
        .Add("Gold", InfNumberObject(r.Gold))
        .Add("Experience", r.Experience)
        .Add("MaxExperience", r.MaxExperience)
        .Add("Level", r.Level)
        .Add("AvatarIndex", r.AvatarIndex)
        .Add("PlayerName", Text(r.PlayerName))
        .Add("Lucky", r.Lucky)
        .Add("TutorialCompleted", r.TutorialCompleted)
        .Add("SignedIn", r.SignedIn)
        .Add("LastHourlyTime", r.LastHourlyTime)
        .Add("DiceAdsWatched", r.DiceAdsWatched)
        .Add("Dirty", r.Dirty)
        .Add("PreferredCountry", r.PreferredCountry)
        .Add("CheckedCountry", r.CheckedCountry)
        .Add("HintsEnabled", r.HintsEnabled);
    return Nrbf::Share(std::move(o));
}

Nrbf::ObjectPtr RecordCodec::ToGraph(const GameData& r) {
    Object o = NewObject("Tesk.Save.GameData");
    o.Add("Bet", InfNumberObject(r.Bet))
        .Add("RoomId", r.RoomId)
        .Add("Score", r.Score)
        .Add("StartingPlayer", r.StartingPlayer)
        .Add("OpponentAvatarIndex", r.OpponentAvatarIndex)
        .Add("OpponentMale", r.OpponentMale)
        .Add("Reward", r.Reward)
        .Add("OpponentName", Text(r.OpponentName))
        .Add("Diff", EnumValue("Difficulty", r.Diff))
        .Add("GameYatzyType", EnumValue("YatzyType", r.GameYatzyType))
        .Add("PlayModeType", EnumValue("PlayMode", r.PlayModeType))
        .Add("Dirty", r.Dirty);
    return Nrbf::Share(std::move(o));
}

Nrbf::ObjectPtr RecordCodec::ToGraph(const MinigameData& r) {
    Object o = NewObject("Tesk.Save.MinigameData");
    o.Add("Spin", r.Spin)
        .Add("Scratch", r.Scratch)
        .Add("SevenUp", r.SevenUp)
        .Add("LastSpinTime", r.LastSpinTime)
        .Add("LastScratchTime", r.LastScratchTime)
        .Add("LastSevenUpTime", r.LastSevenUpTime)
        .Add("ScratchWatched", r.ScratchWatched)
        .Add("SevenUpWatched", r.SevenUpWatched)
        .Add("SpinWatched", r.SpinWatched)
        .Add("Dirty", r.Dirty);
    return Nrbf::Share(std::move(o));
}

Nrbf::ObjectPtr RecordCodec::ToGraph(const DiceData& r) {
    Nrbf::ObjectList list;
    list.ElementType = {std::string(kDiceSave), LibraryName};
    for (const DiceData::DiceSave& d : r.DiceSaveData) {
        Object entry = NewObject(kDiceSave);
        entry.Add("DiceId", d.DiceId)
            .Add("IsPurchased", d.IsPurchased)
            .Add("IsUsing", d.IsUsing)
            .Add("AdDice", d.AdDice);
        list.Items.push_back(Nrbf::Share(std::move(entry)));
    }
    list.Capacity = ListCapacity(list.Items.size());
    list.Version = static_cast<int32_t>(list.Items.size());
    Object o = NewObject("Tesk.Save.DiceData");
    o.Add("DiceSaveData", Nrbf::Share(std::move(list)))
        .Add("DiceInUse", r.DiceInUse)
        .Add("Dirty", r.Dirty);
    return Nrbf::Share(std::move(o));
}

Nrbf::ObjectPtr RecordCodec::ToGraph(const StatsData& r) {
    // Both blocks keep one maximum balance; the game sets them to the same value object, so
    // equal values are written as one shared object, as the runtime writes a shared reference.
    const ObjectPtr soloMax = InfNumberObject(r.SoloGameStats.MaxGold);
    const bool sameMax =
        r.SoloGameStats.MaxGold.RawExponent() == r.MultiplayerGameStats.MaxGold.RawExponent() &&
        r.SoloGameStats.MaxGold.RawPrecision() == r.MultiplayerGameStats.MaxGold.RawPrecision();
    const ObjectPtr multiMax = sameMax ? soloMax : InfNumberObject(r.MultiplayerGameStats.MaxGold);
    auto block = [](const StatsData::StatsHelper& s, const ObjectPtr& maxGold) {
        Object o = NewObject(kStatsHelper);
        o.Add("GamesPlayed", s.GamesPlayed)
            .Add("GameWin", s.GameWin)
            .Add("MaxScore", s.MaxScore)
            .Add("GoldEarned", InfNumberObject(s.GoldEarned))
            .Add("MaxGold", maxGold);
        return Nrbf::Share(std::move(o));
    };
    Object o = NewObject("Tesk.Save.StatsData");
    o.Add("SoloGameStats", block(r.SoloGameStats, soloMax))
        .Add("MultiplayerGameStats", block(r.MultiplayerGameStats, multiMax))
        .Add("Dirty", r.Dirty);
    return Nrbf::Share(std::move(o));
}

Nrbf::ObjectPtr RecordCodec::ToGraph(const CloudData& r) {
    Object o = NewObject("Tesk.Save.CloudData");
    o.Add("PlayerData", ToGraph(r.PlayerData))
        .Add("MinigameData", ToGraph(r.MinigameData))
        .Add("DiceData", ToGraph(r.DiceData))
        .Add("StatsData", ToGraph(r.StatsData));
    return Nrbf::Share(std::move(o));
}

bool RecordCodec::FromGraph(const Nrbf::Object& graph, SettingsData& out, std::string& error) {
    out = {};
    return FromFields(graph, "Tesk.Save.SettingsData", error, [&](Fields& f) {
        f.Get("Dirty", out.Dirty);
        f.Get("IsNotificationsOn", out.IsNotificationsOn)
            .Get("IsMusicOn", out.IsMusicOn)
            .Get("IsSoundsOn", out.IsSoundsOn);
    });
}

bool RecordCodec::FromGraph(const Nrbf::Object& graph, PlayerData& out, std::string& error) {
    out = {};
    return FromFields(graph, "Tesk.Save.PlayerData", error, [&](Fields& f) {
        f.Get("Dirty", out.Dirty);
        f.GetText("UserID", out.UserID)
            .GetInfNumber("Gold", out.Gold)
            .Get("Experience", out.Experience)
            .Get("MaxExperience", out.MaxExperience)
            .Get("Level", out.Level)
            .Get("AvatarIndex", out.AvatarIndex)
            .GetText("PlayerName", out.PlayerName)
            .Get("Lucky", out.Lucky)
            .Get("TutorialCompleted", out.TutorialCompleted)
            .Get("SignedIn", out.SignedIn)
            .Get("LastHourlyTime", out.LastHourlyTime)
            .Get("DiceAdsWatched", out.DiceAdsWatched)
            .Get("PreferredCountry", out.PreferredCountry)
            .Get("CheckedCountry", out.CheckedCountry)
            .Get("HintsEnabled", out.HintsEnabled);
        if (out.Level < 1) {
            f.Fail("Level", "holds " + std::to_string(out.Level) + ", below 1");
        }
    });
}

bool RecordCodec::FromGraph(const Nrbf::Object& graph, GameData& out, std::string& error) {
    out = {};
    return FromFields(graph, "Tesk.Save.GameData", error, [&](Fields& f) {
        f.Get("Dirty", out.Dirty);
        f.GetInfNumber("Bet", out.Bet)
            .Get("RoomId", out.RoomId)
            .Get("Score", out.Score)
            .Get("StartingPlayer", out.StartingPlayer)
            .Get("OpponentAvatarIndex", out.OpponentAvatarIndex)
            .Get("OpponentMale", out.OpponentMale)
            .Get("Reward", out.Reward)
            .GetText("OpponentName", out.OpponentName)
            .GetEnum("Diff", out.Diff, 3)
            .GetEnum("GameYatzyType", out.GameYatzyType, 2)
            .GetEnum("PlayModeType", out.PlayModeType, 3);
    });
}

bool RecordCodec::FromGraph(const Nrbf::Object& graph, MinigameData& out, std::string& error) {
    out = {};
    return FromFields(graph, "Tesk.Save.MinigameData", error, [&](Fields& f) {
        f.Get("Dirty", out.Dirty);
        f.Get("Spin", out.Spin)
            .Get("Scratch", out.Scratch)
            .Get("SevenUp", out.SevenUp)
            .Get("LastSpinTime", out.LastSpinTime)
            .Get("LastScratchTime", out.LastScratchTime)
            .Get("LastSevenUpTime", out.LastSevenUpTime)
            .Get("ScratchWatched", out.ScratchWatched)
            .Get("SevenUpWatched", out.SevenUpWatched)
            .Get("SpinWatched", out.SpinWatched);
    });
}

bool RecordCodec::FromGraph(const Nrbf::Object& graph, DiceData& out, std::string& error) {
    out = {};
    return FromFields(graph, "Tesk.Save.DiceData", error, [&](Fields& f) {
        f.Get("Dirty", out.Dirty);
        f.Get("DiceInUse", out.DiceInUse);
        const Nrbf::Value* v = f.Find("DiceSaveData");
        if (v == nullptr) {
            return;
        }
        const auto* list = std::get_if<Nrbf::ObjectListPtr>(v);
        if (list == nullptr || *list == nullptr) {
            f.Fail("DiceSaveData", "is not a list of dice");
            return;
        }
        for (const ObjectPtr& item : (*list)->Items) {
            if (item == nullptr || item->ClassName != kDiceSave) {
                f.Fail("DiceSaveData", "holds an entry that is not a die");
                return;
            }
            DiceData::DiceSave d;
            std::string inner;
            Fields(*item, inner)
                .Get("DiceId", d.DiceId)
                .Get("IsPurchased", d.IsPurchased)
                .Get("IsUsing", d.IsUsing)
                .Get("AdDice", d.AdDice);
            if (!inner.empty()) {
                f.Fail("DiceSaveData", inner);
                return;
            }
            out.DiceSaveData.push_back(d);
        }
    });
}

bool RecordCodec::FromGraph(const Nrbf::Object& graph, StatsData& out, std::string& error) {
    out = {};
    return FromFields(graph, "Tesk.Save.StatsData", error, [&](Fields& f) {
        f.Get("Dirty", out.Dirty);
        auto block = [&](std::string_view name, StatsData::StatsHelper& s) {
            const ObjectPtr* p = f.Nested(name, kStatsHelper);
            if (p == nullptr) {
                return;
            }
            std::string inner;
            Fields(**p, inner)
                .Get("GamesPlayed", s.GamesPlayed)
                .Get("GameWin", s.GameWin)
                .Get("MaxScore", s.MaxScore)
                .GetInfNumber("GoldEarned", s.GoldEarned)
                .GetInfNumber("MaxGold", s.MaxGold);
            if (!inner.empty()) {
                f.Fail(name, inner);
            }
        };
        block("SoloGameStats", out.SoloGameStats);
        block("MultiplayerGameStats", out.MultiplayerGameStats);
    });
}

}  // namespace Tesk::Save

namespace Tesk::Save {

bool RecordCodec::FromGraph(const Nrbf::Object& graph, CloudData& out, std::string& error) {
    out = {};
    return FromFields(graph, "Tesk.Save.CloudData", error, [&](Fields& f) {
        auto part = [&](std::string_view name, std::string_view className, auto& record) {
            const ObjectPtr* p = f.Nested(name, className);
            std::string inner;
            if (p != nullptr && !FromGraph(**p, record, inner)) {
                f.Fail(name, inner);
            }
        };
        part("PlayerData", "Tesk.Save.PlayerData", out.PlayerData);
        part("MinigameData", "Tesk.Save.MinigameData", out.MinigameData);
        part("DiceData", "Tesk.Save.DiceData", out.DiceData);
        part("StatsData", "Tesk.Save.StatsData", out.StatsData);
    });
}

#define YATZY_RECORD_BYTES(Type, ClassName)                                                   \
    bool RecordCodec::Encode(const Type& record, std::vector<uint8_t>& bytes,                 \
                             std::string& error) {                                            \
        return EncodeRecord(record, bytes, error);                                            \
    }                                                                                         \
    bool RecordCodec::Decode(std::span<const uint8_t> bytes, Type& out, std::string& error) { \
        return DecodeRecord(bytes, ClassName, out, error);                                    \
    }

YATZY_RECORD_BYTES(SettingsData, "Tesk.Save.SettingsData")
YATZY_RECORD_BYTES(PlayerData, "Tesk.Save.PlayerData")
YATZY_RECORD_BYTES(GameData, "Tesk.Save.GameData")
YATZY_RECORD_BYTES(MinigameData, "Tesk.Save.MinigameData")
YATZY_RECORD_BYTES(DiceData, "Tesk.Save.DiceData")
YATZY_RECORD_BYTES(StatsData, "Tesk.Save.StatsData")
#undef YATZY_RECORD_BYTES

bool RecordCodec::Encode(const CloudData& record, std::vector<uint8_t>& bytes, std::string& error) {
    return EncodeRecord(record, bytes, error);
}

bool RecordCodec::Decode(std::span<const uint8_t> bytes, CloudData& out, std::string& error) {
    auto root = Nrbf::ReadRoot(bytes, "Tesk.Save.CloudData");
    if (!root) {
        error = root.Error();
        return false;
    }
    return FromGraph(*root.Value(), out, error);
}

}  // namespace Tesk::Save
