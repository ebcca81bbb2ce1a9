#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/save/RecordCodec.h"

namespace Tesk::Save {

/// Turns a record (or the cloud copy) into the bytes of the save format and back.
class DataConverter {
public:
    /// None for a missing object or one that cannot be written (`error` says why).
    template <typename T>
    static std::optional<std::vector<uint8_t>> ObjectToByteArray(const T* obj, std::string& error) {
        if (obj == nullptr) {
            return std::nullopt;
        }
        std::vector<uint8_t> bytes;
        if (!RecordCodec::Encode(*obj, bytes, error)) {
            return std::nullopt;
        }
        return bytes;
    }

    /// None for missing bytes, or bytes that are not a graph of T (`error` says why).
    template <typename T>
    static std::optional<T> ByteArrayToObject(std::optional<std::span<const uint8_t>> bytes,
                                              std::string& error) {
        if (!bytes) {
            return std::nullopt;
        }
        T out;
        if (!RecordCodec::Decode(*bytes, out, error)) {
            return std::nullopt;
        }
        return out;
    }
};

}  // namespace Tesk::Save
