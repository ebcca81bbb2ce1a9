/*
 * Turns plain field structs into the object graphs that a save file carries. Graph starts an empty
 * SharedGold and calls ObjectGraph, which creates the object and hands a GraphBuilder to the
 * record's Visit. Visit calls the builder once per member, and Build picks the kind of node from
 * the member's type, going back into ObjectGraph for nested structs and list entries. The same
 * SharedGold travels through the whole recursion, so equal gold in different nested objects can
 * end up as one node.
 */
#pragma once

// The six save records and the cloud copy as object graphs, built from plain field structs that
// follow the records' member lists (core/save/RecordFields.h) but hold what a record cannot: null
// strings, gold and nested objects, null list entries, any list capacity and version. Mono writes
// the same samples, so these graphs are held to an independent writer.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/save/RecordFields.h"
#include "core/save/nrbf/NrbfValue.h"

namespace Tesk::Save::TestGraphs {

namespace Nrbf = Tesk::Save::Nrbf;

/// The library name our files carry.
inline const std::string kLibrary =
    "YatzyGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The amount is Precision times ten to the power of Exponent: {3, 5} is 5000 and {1, 1} is 10.
struct InfNumberFields {
    double Exponent = 0;
    double Precision = 0;

    // Compares both doubles exactly; GraphBuilder relies on it to recognise a shared value.
    bool operator==(const InfNumberFields&) const = default;
};

// The initial values are themselves a sample, settings_default, so changing one changes the graph
// that the stored bytes are compared with. The same goes for the player, game and dice structs
// below.
struct SettingsFields {
    bool IsNotificationsOn = true;
    bool IsMusicOn = true;
    bool IsSoundsOn = true;
    bool Dirty = false;
};

struct PlayerFields {
    // An empty optional becomes a null string, which the format keeps apart from an empty one.
    std::optional<std::string> UserID;
    InfNumberFields Gold{3, 5};
    std::int64_t Experience = 0;
    std::int64_t MaxExperience = 20;
    std::int32_t Level = 1;
    std::int32_t AvatarIndex = 0;
    std::optional<std::string> PlayerName = "Name";
    bool Lucky = false;
    bool TutorialCompleted = false;
    bool SignedIn = false;
    double LastHourlyTime = 0;
    std::int32_t DiceAdsWatched = 0;
    bool Dirty = false;
    bool PreferredCountry = false;
    bool CheckedCountry = false;
    bool HintsEnabled = true;
};

struct GameFields {
    InfNumberFields Bet{1, 1};
    std::int32_t RoomId = 0;
    std::int32_t Score = 0;
    std::int32_t StartingPlayer = 0;
    std::int32_t OpponentAvatarIndex = 0;
    bool OpponentMale = false;
    // Stays a float: the builder passes arithmetic members on in their own type, and a double
    // would be another kind of value in the graph.
    float Reward = 0;
    std::optional<std::string> OpponentName;
    // The three enums are held as plain numbers here; their type names are added when Visit passes
    // an EnumField along.
    std::int32_t Diff = 0;           // Difficulty
    std::int32_t GameYatzyType = 1;  // YatzyType, Yahtzee
    std::int32_t PlayModeType = 0;   // PlayMode
    bool Dirty = false;
};

struct MinigameFields {
    std::int32_t Spin = 1;
    std::int32_t Scratch = 2;
    std::int32_t SevenUp = 5;
    double LastSpinTime = 0;
    double LastScratchTime = 0;
    double LastSevenUpTime = 0;
    bool ScratchWatched = false;
    bool SevenUpWatched = false;
    bool SpinWatched = false;
    bool Dirty = false;
};

struct DiceSaveFields {
    std::int32_t DiceId = 0;
    bool IsPurchased = false;
    bool IsUsing = false;
    bool AdDice = false;
};

/// A list as stored: its entries (an empty one is a null entry), the length of its element
/// array and its modification count.
template <typename T>
struct ListFields {
    std::vector<std::optional<T>> Items;
    // Neither number is derived from Items, so a sample with entries sets both by hand, as
    // SampleDice does with 16 and 9.
    std::int32_t Capacity = 0;
    std::int32_t Version = 0;
};

struct DiceFields {
    ListFields<DiceSaveFields> DiceSaveData;
    std::int32_t DiceInUse = 0;
    bool Dirty = false;
};

struct StatsHelperFields {
    std::int64_t GamesPlayed = 0;
    std::int64_t GameWin = 0;
    std::int64_t MaxScore = 0;
    // Present and zero by default; only std::nullopt gives the null gold that a record cannot
    // hold.
    std::optional<InfNumberFields> GoldEarned = InfNumberFields{};
    std::optional<InfNumberFields> MaxGold = InfNumberFields{};
};

struct StatsFields {
    std::optional<StatsHelperFields> SoloGameStats = StatsHelperFields{};
    std::optional<StatsHelperFields> MultiplayerGameStats = StatsHelperFields{};
    bool Dirty = false;
};

// The nested structs are not optional, so a cloud graph has all four records, each a separate
// object inside it.
struct CloudFields {
    PlayerFields PlayerData;
    MinigameFields MinigameData;
    DiceFields DiceData;
    StatsFields StatsData;
};

}  // namespace Tesk::Save::TestGraphs

namespace Tesk::Save {

// The field structs carry the records' members under the same names.
template <>
struct RecordFields<TestGraphs::SettingsFields> : RecordFields<SettingsData> {};
// ClassName and Visit are both inherited, so Visit has to work on this struct through its member
// names alone. A member that is added to the record's list but not to the struct breaks the build
// here instead of silently changing the samples.
template <>
struct RecordFields<TestGraphs::PlayerFields> : RecordFields<PlayerData> {};
template <>
struct RecordFields<TestGraphs::GameFields> : RecordFields<GameData> {};
template <>
struct RecordFields<TestGraphs::MinigameFields> : RecordFields<MinigameData> {};
template <>
struct RecordFields<TestGraphs::DiceSaveFields> : RecordFields<DiceData::DiceSave> {};
template <>
struct RecordFields<TestGraphs::DiceFields> : RecordFields<DiceData> {};
template <>
struct RecordFields<TestGraphs::StatsHelperFields> : RecordFields<StatsData::StatsHelper> {};
template <>
struct RecordFields<TestGraphs::StatsFields> : RecordFields<StatsData> {};
template <>
struct RecordFields<TestGraphs::CloudFields> : RecordFields<CloudData> {};

}  // namespace Tesk::Save

namespace Tesk::Save::TestGraphs {

inline Nrbf::TypeRef Type(std::string_view name, const std::string& library) {
    return {std::string(name), library};
}

// Makes a new node on every call; sharing is decided by the caller.
inline Nrbf::ObjectPtr InfNumberGraph(const InfNumberFields& value, const std::string& library) {
    Nrbf::Object object{"InfNumber", library, {}};
    object.Add("_exponent", value.Exponent).Add("_precision", value.Precision);
    return Nrbf::Share(std::move(object));
}

// A null still carries the class it would have had, so the graph can tell a null InfNumber from a
// null of another class.
inline Nrbf::Value InfNumberValue(const std::optional<InfNumberFields>& value,
                                  const std::string& library) {
    if (!value) {
        return Nrbf::Null{Type("InfNumber", library)};
    }
    return InfNumberGraph(*value, library);
}

/// The first gold value of a shared member in a graph; later equal ones refer to its node.
struct SharedGold {
    // Empty until the first shared member with a value has been visited.
    std::optional<InfNumberFields> Value;
    Nrbf::ObjectPtr Node;
};

// Declared ahead because GraphBuilder calls it for nested structs, while its body needs the
// complete GraphBuilder.
template <typename T>
Nrbf::ObjectPtr ObjectGraph(const T& fields, const std::string& library, SharedGold& shared);

/// Appends each visited member of a field struct to an object.
class GraphBuilder {
public:
    // Keeps references only, so the object, the library name and the shared gold must outlive the
    // builder. ObjectGraph uses it for a single Visit.
    GraphBuilder(Nrbf::Object& object, const std::string& library, SharedGold& shared)
        : _object(object), _library(library), _shared(shared) {}

    // Takes the members that Visit passes without a tag; a third argument of EnumField or
    // SharedField selects one of the overloads below.
    template <typename T>
    void operator()(std::string_view name, const T& value) {
        _object.Add(std::string(name), Build(value));
    }

    // Stores the number as it is, with the enum's type name, and does not check that the enum has
    // such a value.
    void operator()(std::string_view name, std::int32_t value, EnumField type) {
        _object.Add(std::string(name), Nrbf::Enum{Type(type.TypeName, _library), value});
    }

    // Lets equal gold values refer to one node. Given {6, 9.99} twice, the first call remembers
    // its node; the second drops the node it has just built and adds the remembered one.
    void operator()(std::string_view name, const std::optional<InfNumberFields>& value,
                    SharedField) {
        Nrbf::Value node = InfNumberValue(value, _library);
        // The test for a value comes first because two empty optionals compare equal, and a null
        // member would then receive the empty Node pointer.
        if (value && _shared.Value == value) {
            node = _shared.Node;
        } else if (value) {
            // A different value replaces the remembered one, so the next member is compared with
            // the latest node and not with all earlier ones.
            _shared = {value, std::get<Nrbf::ObjectPtr>(node)};
        }
        _object.Add(std::string(name), std::move(node));
    }

private:
    template <typename T>
    Nrbf::Value Build(const T& value) {
        // Chosen at compile time, so each type compiles only its own branch. Types that match none
        // of the tests must be field structs with a RecordFields specialisation.
        if constexpr (std::is_arithmetic_v<T>) {
            return value;
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            return Nrbf::String{value};
        } else if constexpr (std::is_same_v<T, InfNumberFields>) {
            return InfNumberGraph(value, _library);
        } else if constexpr (std::is_same_v<T, std::optional<InfNumberFields>>) {
            return InfNumberValue(value, _library);
        } else {
            return ObjectGraph(value, _library, _shared);
        }
    }

    // The constraint makes this overload win over the general one, which would pass the optional
    // itself to ObjectGraph.
    template <StoredClass T>
    Nrbf::Value Build(const std::optional<T>& value) {
        if (!value) {
            return Nrbf::Null{Type(RecordFields<T>::ClassName, _library)};
        }
        return ObjectGraph(*value, _library, _shared);
    }

    template <StoredClass T>
    Nrbf::Value Build(const ListFields<T>& list) {
        Nrbf::ObjectList graph{
            Type(RecordFields<T>::ClassName, _library), {}, list.Capacity, list.Version};
        for (const std::optional<T>& entry : list.Items) {
            // A null entry keeps its place as a null pointer, so the entries after it do not move
            // up.
            graph.Items.push_back(entry ? ObjectGraph(*entry, _library, _shared) : nullptr);
        }
        return Nrbf::Share(std::move(graph));
    }

    Nrbf::Object& _object;
    const std::string& _library;
    SharedGold& _shared;
};

template <typename T>
Nrbf::ObjectPtr ObjectGraph(const T& fields, const std::string& library, SharedGold& shared) {
    Nrbf::Object object{std::string(RecordFields<T>::ClassName), library, {}};
    GraphBuilder builder(object, library, shared);
    // Members enter the object in the order Visit lists them. The visit has to be over before the
    // object is moved into its shared node.
    RecordFields<T>::Visit(builder, fields);
    return Nrbf::Share(std::move(object));
}

/// The object graph of a record's field struct, as the record's file carries it.
template <typename T>
Nrbf::ObjectPtr Graph(const T& fields, const std::string& library) {
    // One for each graph: gold is shared between the nested records of a sample but never between
    // two samples.
    SharedGold shared;
    return ObjectGraph(fields, library, shared);
}

}  // namespace Tesk::Save::TestGraphs
