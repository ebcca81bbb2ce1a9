#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/save/RecordList.h"

namespace Tesk::Save {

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

    /// Writes the record's graph into `bytes`; false with `error` set when the record cannot
    /// be written (a name that is not valid UTF-8, say).
    template <ListedRecord T>
    static bool Encode(const T& record, std::vector<uint8_t>& bytes, std::string& error) {
        return EncodeAny(AnyConstRecord(&record), bytes, error);
    }

    /// Reads one graph into `out`; false with `error` set for anything but a well-formed graph
    /// of that record class. `Dirty` is cleared.
    template <ListedRecord T>
    static bool Decode(std::span<const uint8_t> bytes, T& out, std::string& error) {
        return DecodeAny(bytes, AnyRecord(&out), error);
    }

    /// The cloud copy keeps its records as they were in memory, `Dirty` flags included.
    static bool Encode(const CloudData& record, std::vector<uint8_t>& bytes, std::string& error);
    static bool Decode(std::span<const uint8_t> bytes, CloudData& out, std::string& error);

    /// The object graphs behind the bytes.
    template <ListedRecord T>
    static std::shared_ptr<const Nrbf::Object> ToGraph(const T& record) {
        return ToGraphAny(AnyConstRecord(&record));
    }
    static std::shared_ptr<const Nrbf::Object> ToGraph(const CloudData& record);
    /// Each fills `out` from a graph of its class, members found by name in any order; false
    /// with `error` set for a graph of another class, or members other than exactly the class's
    /// (one missing, one the class lacks, one of the wrong type), in nested objects too. The
    /// game's rules on the values are `RecordRules`, applied where records come in.
    template <ListedRecord T>
    static bool FromGraph(const Nrbf::Object& graph, T& out, std::string& error) {
        return FromGraphAny(graph, AnyRecord(&out), error);
    }
    static bool FromGraph(const Nrbf::Object& graph, CloudData& out, std::string& error);

private:
    // The listed records' work, kept in the source file.
    static bool EncodeAny(AnyConstRecord record, std::vector<uint8_t>& bytes, std::string& error);
    static bool DecodeAny(std::span<const uint8_t> bytes, AnyRecord out, std::string& error);
    static std::shared_ptr<const Nrbf::Object> ToGraphAny(AnyConstRecord record);
    static bool FromGraphAny(const Nrbf::Object& graph, AnyRecord out, std::string& error);
};

}  // namespace Tesk::Save
