#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "core/util/Expected.h"

namespace Tesk {

/// The key-value preference store: small typed values that outlive the run (first-start
/// flags, repair markers). A value read with the wrong type reads as the default, as if absent.
class IPreferences {
public:
    virtual ~IPreferences() = default;

    virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual std::string GetString(std::string_view key,
                                  std::string_view defaultValue = {}) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;
    /// Writes pending changes to lasting storage, where there is any.
    virtual void Save() = 0;
};

/// Preferences kept in memory only: the default for tests and for platforms without storage.
/// `SaveCount` tells tests whether the game asked to persist.
class MemoryPreferences : public IPreferences {
public:
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const override;
    void SetInt(std::string_view key, int32_t value) override;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const override;
    void SetFloat(std::string_view key, float value) override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    void SetString(std::string_view key, std::string_view value) override;
    bool HasKey(std::string_view key) const override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override { _values.clear(); }
    void Save() override { ++SaveCount; }

    /// How many times `Save` was called.
    int32_t SaveCount = 0;

    /// A value of one of the three types the store holds.
    using Value = std::variant<int32_t, float, std::string>;

protected:
    template <typename T>
    T Get(std::string_view key, T fallback) const;

    std::map<std::string, Value, std::less<>> _values;
};

}  // namespace Tesk

#include <filesystem>
#include <optional>

namespace Tesk {

/// Preferences kept in a JSON object file (key to value), rewritten atomically on `Save`.
/// A missing file is an empty store. A damaged one (not a JSON object, nested too deep,
/// unreadable, or not a regular file) is reported to the log, set aside beside itself
/// ("prefs.json.damaged", never replacing an earlier copy) and replaced by a fresh file, so a bad
/// file never stops the game and is reported once. Entries the store does not hold (values of other
/// types) are kept as they were when the file is rewritten. A read-only store (for inspecting
/// tools) never touches the disk after reading.
class JsonFilePreferences : public MemoryPreferences {
public:
    /// What a preferences file holds: the values of the store's types, and every other entry
    /// as its JSON text.
    struct Contents {
        std::map<std::string, Value, std::less<>> Values;
        std::map<std::string, std::string, std::less<>> Foreign;
    };

    explicit JsonFilePreferences(std::filesystem::path file, bool readOnly = false);
    void Save() override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;

    const std::filesystem::path& File() const { return _file; }
    /// Saves are known to fail (the folder cannot be used, and the player has been told): a
    /// failure is not reported again until a save gets through.
    void AssumeSavesFailing() { _saveFailing = true; }

    /// Reads the text of a preferences file; an error when it is not one JSON object or nests
    /// deeper than `kJsonMaxDepth`.
    static Expected<Contents> Parse(std::string_view text);
    /// What the file holds: nothing when there is none, an error when it is damaged.
    static Expected<std::optional<Contents>> Read(const std::filesystem::path& file);
    /// The text of a preferences file: the values over the foreign entries.
    static std::string Format(const Contents& contents);

private:
    std::filesystem::path _file;
    bool _readOnly;
    bool _saveFailing = false;
    std::map<std::string, std::string, std::less<>> _foreign;
};

}  // namespace Tesk
