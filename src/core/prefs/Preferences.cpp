#include "core/prefs/Preferences.h"

namespace Tesk {

template <typename T>
T MemoryPreferences::Get(std::string_view key, T fallback) const {
    const auto it = _values.find(key);
    if (it == _values.end()) {
        return fallback;
    }
    if (const T* value = std::get_if<T>(&it->second)) {
        return *value;
    }
    return fallback;
}

int32_t MemoryPreferences::GetInt(std::string_view key, int32_t defaultValue) const {
    return Get<int32_t>(key, defaultValue);
}

void MemoryPreferences::SetInt(std::string_view key, int32_t value) {
    _values.insert_or_assign(std::string(key), value);
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
    return Get<float>(key, defaultValue);
}

void MemoryPreferences::SetFloat(std::string_view key, float value) {
    _values.insert_or_assign(std::string(key), value);
}

std::string MemoryPreferences::GetString(std::string_view key,
                                         std::string_view defaultValue) const {
    return Get<std::string>(key, std::string(defaultValue));
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryPreferences::HasKey(std::string_view key) const {
    return _values.contains(key);
}

void MemoryPreferences::DeleteKey(std::string_view key) {
    if (const auto it = _values.find(key); it != _values.end()) {
        _values.erase(it);
    }
}

}  // namespace Tesk
