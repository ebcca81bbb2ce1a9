#pragma once

// The one shape of "a value or the reason there is none" for everything that reads outside
// input: save files, the binary format, configuration tables, manifests, preferences. The
// reason is a message for a log line or a tool's output, never a code to branch on.

#include <optional>
#include <string>
#include <utility>

namespace Tesk {

/// A value of T, or an error message saying why there is none.
template <class T>
class [[nodiscard]] Expected {
public:
    /// A value (implicit, so a function can simply return one).
    Expected(T value) : _value(std::move(value)) {}

    static Expected Ok(T value) { return Expected(std::move(value)); }
    static Expected Fail(std::string error) { return Expected(std::nullopt, std::move(error)); }

    explicit operator bool() const { return _value.has_value(); }
    bool HasValue() const { return _value.has_value(); }

    /// The value; only when there is one.
    const T& Value() const& { return *_value; }
    T& Value() & { return *_value; }
    T&& Value() && { return std::move(*_value); }

    /// The error message; empty when there is a value.
    const std::string& Error() const { return _error; }

private:
    Expected(std::nullopt_t, std::string error) : _error(std::move(error)) {}

    std::optional<T> _value;
    std::string _error;
};

/// An outcome with nothing to hand back: done, or the message saying why not.
template <>
class [[nodiscard]] Expected<void> {
public:
    static Expected Ok() { return Expected(std::string(), true); }
    static Expected Fail(std::string error) { return Expected(std::move(error), false); }

    explicit operator bool() const { return _ok; }
    bool HasValue() const { return _ok; }
    const std::string& Error() const { return _error; }

private:
    Expected(std::string error, bool ok) : _error(std::move(error)), _ok(ok) {}

    std::string _error;
    bool _ok;
};

}  // namespace Tesk
