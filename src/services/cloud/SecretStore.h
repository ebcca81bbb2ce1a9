#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "core/util/Expected.h"

namespace Tesk::Cloud {

/// Where the cloud account's password is kept between runs: never in prefs.json, a log line
/// or a save record. Calls block (a D-Bus round trip, a small file): make them off the main
/// thread.
class ISecretStore {
public:
    virtual ~ISecretStore() = default;
    /// The password kept for `user` on `server`; none when none is kept.
    virtual Expected<std::optional<std::string>> Lookup(const std::string& server,
                                                        const std::string& user) = 0;
    virtual Expected<void> Store(const std::string& server, const std::string& user,
                                 const std::string& password) = 0;
    /// Forgets the password of `user` on `server`, if one is kept.
    virtual void Clear(const std::string& server, const std::string& user) = 0;
    /// Where the passwords go, in a few words for the log.
    virtual std::string Describe() const = 0;
};

/// One account's password in a file only its user may read or write (mode 0600), replaced
/// whole on each change: the store of a desktop without a secret service.
class FileSecretStore final : public ISecretStore {
public:
    explicit FileSecretStore(std::filesystem::path file) : _file(std::move(file)) {}

    Expected<std::optional<std::string>> Lookup(const std::string& server,
                                                const std::string& user) override;
    Expected<void> Store(const std::string& server, const std::string& user,
                         const std::string& password) override;
    void Clear(const std::string& server, const std::string& user) override;
    std::string Describe() const override { return "the file " + _file.string(); }

    const std::filesystem::path& File() const { return _file; }

private:
    std::filesystem::path _file;
};

/// The desktop's secret service (the keyring), through libsecret, under a schema of the game's
/// own keyed by server and user.
class LibsecretStore final : public ISecretStore {
public:
    Expected<std::optional<std::string>> Lookup(const std::string& server,
                                                const std::string& user) override;
    Expected<void> Store(const std::string& server, const std::string& user,
                         const std::string& password) override;
    void Clear(const std::string& server, const std::string& user) override;
    std::string Describe() const override { return "the desktop's secret service"; }
};

/// Whether a secret service answers on the session bus now (asked without starting one).
bool SecretServiceAnswers();

/// The desktop's secret service when one answers, else the file `fallback` (mode 0600).
std::unique_ptr<ISecretStore> OpenSecretStore(const std::filesystem::path& fallback);

}  // namespace Tesk::Cloud
