#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Tesk::Save {

class SettingsData;
class PlayerData;
class GameData;
class MinigameData;
class DiceData;
class StatsData;
struct CloudData;

namespace Nrbf {
struct Object;
}

/// The byte form of the save records: one binary object graph per record, in the format of
/// the .NET binary serializer, so files written by other builds load and ours load there.
class RecordCodec {
public:
    /// The library name written into our files; readers accept any.
    static inline std::string LibraryName =
        "YatzyGame, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    /// Each writes the record's graph into `bytes`; false with `error` set when the record
    /// cannot be written (a name that is not valid UTF-8, say).
    static bool Encode(const SettingsData& record, std::vector<uint8_t>& bytes, std::string& error);
    static bool Encode(const PlayerData& record, std::vector<uint8_t>& bytes, std::string& error);
    static bool Encode(const GameData& record, std::vector<uint8_t>& bytes, std::string& error);
    static bool Encode(const MinigameData& record, std::vector<uint8_t>& bytes, std::string& error);
    static bool Encode(const DiceData& record, std::vector<uint8_t>& bytes, std::string& error);
    static bool Encode(const StatsData& record, std::vector<uint8_t>& bytes, std::string& error);

    /// Each reads one graph into `out`; false with `error` set for anything but a well-formed
    /// graph of that record class. `Dirty` is cleared.
    static bool Decode(std::span<const uint8_t> bytes, SettingsData& out, std::string& error);
    static bool Decode(std::span<const uint8_t> bytes, PlayerData& out, std::string& error);
    static bool Decode(std::span<const uint8_t> bytes, GameData& out, std::string& error);
    static bool Decode(std::span<const uint8_t> bytes, MinigameData& out, std::string& error);
    static bool Decode(std::span<const uint8_t> bytes, DiceData& out, std::string& error);
    static bool Decode(std::span<const uint8_t> bytes, StatsData& out, std::string& error);

    /// The cloud copy keeps its records as they were in memory, `Dirty` flags included.
    static bool Encode(const CloudData& record, std::vector<uint8_t>& bytes, std::string& error);
    static bool Decode(std::span<const uint8_t> bytes, CloudData& out, std::string& error);

    /// The object graphs behind the bytes.
    static std::shared_ptr<const Nrbf::Object> ToGraph(const SettingsData& record);
    static std::shared_ptr<const Nrbf::Object> ToGraph(const PlayerData& record);
    static std::shared_ptr<const Nrbf::Object> ToGraph(const GameData& record);
    static std::shared_ptr<const Nrbf::Object> ToGraph(const MinigameData& record);
    static std::shared_ptr<const Nrbf::Object> ToGraph(const DiceData& record);
    static std::shared_ptr<const Nrbf::Object> ToGraph(const StatsData& record);
    static std::shared_ptr<const Nrbf::Object> ToGraph(const CloudData& record);
    /// Each fills `out` from a graph of its class, members found by name in any order; false
    /// with `error` set for a graph of another class, or members other than exactly the class's
    /// (one missing, one the class lacks, one of the wrong type), in nested objects too. The
    /// game's rules on the values are `RecordRules`, applied where records come in.
    static bool FromGraph(const Nrbf::Object& graph, SettingsData& out, std::string& error);
    static bool FromGraph(const Nrbf::Object& graph, PlayerData& out, std::string& error);
    static bool FromGraph(const Nrbf::Object& graph, GameData& out, std::string& error);
    static bool FromGraph(const Nrbf::Object& graph, MinigameData& out, std::string& error);
    static bool FromGraph(const Nrbf::Object& graph, DiceData& out, std::string& error);
    static bool FromGraph(const Nrbf::Object& graph, StatsData& out, std::string& error);
    static bool FromGraph(const Nrbf::Object& graph, CloudData& out, std::string& error);
};

}  // namespace Tesk::Save
