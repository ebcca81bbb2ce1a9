#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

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

protected:
    using Value = std::variant<int32_t, float, std::string>;
    template <typename T>
    T Get(std::string_view key, T fallback) const;

    std::map<std::string, Value, std::less<>> _values;
};

}  // namespace Tesk

#include <filesystem>

namespace Tesk {

/// Preferences kept in a JSON object file (key to value), rewritten atomically on `Save`.
/// A missing file is an empty store; a damaged one is reported to the log, set aside beside
/// itself (".damaged") and treated as empty, so a bad file never stops the game. A read-only
/// store (for inspecting tools) never touches the disk after reading.
class JsonFilePreferences : public MemoryPreferences {
public:
    explicit JsonFilePreferences(std::filesystem::path file, bool readOnly = false);
    void Save() override;

    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
    bool _readOnly;
};

}  // namespace Tesk
