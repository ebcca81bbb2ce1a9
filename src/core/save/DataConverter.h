#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/log/Log.h"
#include "core/save/RecordCodec.h"
#include "core/save/RecordRules.h"
#include "core/util/Expected.h"

namespace Tesk::Save {

/// Turns a record (or the cloud copy) into the bytes of the save format and back.
class DataConverter {
public:
    /// None for a missing object; an error for one that cannot be written.
    template <typename T>
    static Expected<std::optional<std::vector<uint8_t>>> ObjectToByteArray(const T* obj) {
        using Bytes = std::optional<std::vector<uint8_t>>;
        if (obj == nullptr) {
            return Bytes();
        }
        std::vector<uint8_t> bytes;
        std::string error;
        if (!RecordCodec::Encode(*obj, bytes, error)) {
            return Expected<Bytes>::Fail(error);
        }
        return Bytes(std::move(bytes));
    }

    /// None for missing bytes; an error for bytes that are not a graph of T or break its
    /// rules, as a record's file would (`RecordRules`; corrected values are logged).
    template <typename T>
    static Expected<std::optional<T>> ByteArrayToObject(
        std::optional<std::span<const uint8_t>> bytes) {
        if (!bytes) {
            return std::optional<T>();
        }
        T out;
        std::string error;
        std::vector<std::string> notes;
        if (!RecordCodec::Decode(*bytes, out, error) || !RecordRules::Apply(out, notes, error)) {
            return Expected<std::optional<T>>::Fail(error);
        }
        for (const std::string& note : notes) {
            Log::Warning(note);
        }
        return std::optional<T>(std::move(out));
    }
};

}  // namespace Tesk::Save
