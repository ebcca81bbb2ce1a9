#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/log/Log.h"

namespace Tesk::Localization {

/// Reads and writes the game's JSON documents as typed values. A type takes part through
/// nlohmann's `from_json` / `to_json` found next to it; its `from_json` throws on any
/// member that is missing, misspelt or of the wrong kind, with a message for the designer.
/// Reading also refuses a member given twice in one object, which JSON readers otherwise
/// settle silently by keeping one of them, and a document nested deeper than `kJsonMaxDepth`.
class SerializationHandler {
public:
    /// A step between the text and the JSON (decryption, say); may be empty.
    using ConversionPipeline = std::function<std::string(std::string)>;

    /// The value, or nothing with `error` set.
    template <typename T>
    static std::optional<T> TryDeserialize(std::string_view jsonString,
                                           const ConversionPipeline& conversionPipeline,
                                           std::string& error) {
        try {
            const std::string text = conversionPipeline
                                         ? conversionPipeline(std::string(jsonString))
                                         : std::string(jsonString);
            return ParseStrict(text).template get<T>();
        } catch (const std::exception& e) {
            error = e.what();
            return std::nullopt;
        }
    }

    /// The value, or nothing after logging why.
    template <typename T>
    static std::optional<T> DeserializeObject(std::string_view jsonString,
                                              const ConversionPipeline& conversionPipeline = {}) {
        std::string error;
        std::optional<T> value = TryDeserialize<T>(jsonString, conversionPipeline, error);
        if (!value) {
            Log::Error("The JSON text could not be read: " + error);
        }
        return value;
    }

    /// The value as JSON text, or nothing after logging why.
    template <typename T>
    static std::optional<std::string> SerializeObject(
        const T& serializableObject, const ConversionPipeline& conversionPipeline = {}) {
        try {
            std::string text = nlohmann::json(serializableObject).dump(2);
            return conversionPipeline ? conversionPipeline(std::move(text)) : text;
        } catch (const std::exception& e) {
            Log::Error(std::string("The value could not be written as JSON: ") + e.what());
            return std::nullopt;
        }
    }

private:
    /// Parses `text`, refusing a member name that occurs twice in one object and deep nesting.
    static nlohmann::json ParseStrict(const std::string& text);
};

}  // namespace Tesk::Localization
