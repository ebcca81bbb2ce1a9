#include "services/cloud/SecretStore.h"

#include <fcntl.h>
#include <libsecret/secret.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "core/util/AtomicFile.h"
#include "core/util/Json.h"

namespace Tesk::Cloud {
namespace {

// A password file is a few hundred bytes; anything much larger is not ours.
constexpr size_t kMaxSecretFileBytes = 64 * 1024;

std::string ErrnoText(const std::string& what) {
    return what + ": " + std::strerror(errno);
}

/// Writes `text` to `file` through a temporary file of mode 0600 renamed over it, so the
/// password is never readable by others, not even for a moment, and a cut leaves the old file.
Expected<void> WritePrivate(const std::filesystem::path& file, const std::string& text) {
    const std::filesystem::path temp = file.string() + ".tmp";
    ::unlink(temp.c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        return Expected<void>::Fail(ErrnoText("cannot create " + temp.string()));
    }
    // The umask can only take bits away, but a file made by an older build may differ.
    bool ok = ::fchmod(fd, 0600) == 0;
    size_t written = 0;
    while (ok && written < text.size()) {
        const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        ok = n > 0;
        written += ok ? static_cast<size_t>(n) : 0;
    }
    ok = ok && ::fsync(fd) == 0;
    const std::string failure = ok ? std::string() : ErrnoText("cannot write " + temp.string());
    ::close(fd);
    if (!ok || ::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string why = ok ? ErrnoText("cannot replace " + file.string()) : failure;
        ::unlink(temp.c_str());
        return Expected<void>::Fail(why);
    }
    return Expected<void>::Ok();
}

const SecretSchema* Schema() {
    static const SecretSchema schema = {"org.tesk.Yatzy.CloudAccount",
                                        SECRET_SCHEMA_NONE,
                                        {
                                            {"server", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {"user", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
                                        },
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

std::string TakeError(GError* error) {
    std::string text = error != nullptr && error->message != nullptr ? error->message : "failed";
    if (error != nullptr) {
        g_error_free(error);
    }
    return "the secret service: " + text;
}

}  // namespace

Expected<std::optional<std::string>> FileSecretStore::Lookup(const std::string& server,
                                                             const std::string& user) {
    using Answer = Expected<std::optional<std::string>>;
    Expected<std::optional<std::vector<uint8_t>>> bytes =
        AtomicFile::ReadIfExists(_file, kMaxSecretFileBytes, AtomicFile::Links::Refuse);
    if (!bytes) {
        return Answer::Fail(bytes.Error());
    }
    if (!bytes.Value()) {
        return std::optional<std::string>();
    }
    const std::vector<uint8_t>& raw = *bytes.Value();
    Expected<nlohmann::json> document = ParseJsonObject<nlohmann::json>(
        std::string_view(reinterpret_cast<const char*>(raw.data()), raw.size()));
    if (!document) {
        return Answer::Fail(_file.string() + ": " + document.Error());
    }
    const nlohmann::json& json = document.Value();
    auto text = [&json](const char* key) {
        const auto it = json.find(key);
        return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (text("Server") != server || text("UserName") != user) {
        return std::optional<std::string>();
    }
    return std::optional<std::string>(text("Password"));
}

Expected<void> FileSecretStore::Store(const std::string& server, const std::string& user,
                                      const std::string& password) {
    const nlohmann::json json = {{"Server", server}, {"UserName", user}, {"Password", password}};
    return WritePrivate(_file, json.dump());
}

void FileSecretStore::Clear(const std::string&, const std::string&) {
    // One account at a time: forgetting it is removing the file.
    ::unlink(_file.c_str());
}

Expected<std::optional<std::string>> LibsecretStore::Lookup(const std::string& server,
                                                            const std::string& user) {
    GError* error = nullptr;
    gchar* password = secret_password_lookup_sync(Schema(), nullptr, &error, "server",
                                                  server.c_str(), "user", user.c_str(), nullptr);
    if (error != nullptr) {
        return Expected<std::optional<std::string>>::Fail(TakeError(error));
    }
    if (password == nullptr) {
        return std::optional<std::string>();
    }
    std::string kept(password);
    secret_password_free(password);
    return std::optional<std::string>(std::move(kept));
}

Expected<void> LibsecretStore::Store(const std::string& server, const std::string& user,
                                     const std::string& password) {
    GError* error = nullptr;
    const std::string label = "Yatzy cloud save (" + user + ")";
    const gboolean stored = secret_password_store_sync(
        Schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), password.c_str(), nullptr, &error,
        "server", server.c_str(), "user", user.c_str(), nullptr);
    if (!stored || error != nullptr) {
        return Expected<void>::Fail(TakeError(error));
    }
    return Expected<void>::Ok();
}

void LibsecretStore::Clear(const std::string& server, const std::string& user) {
    GError* error = nullptr;
    secret_password_clear_sync(Schema(), nullptr, &error, "server", server.c_str(), "user",
                               user.c_str(), nullptr);
    if (error != nullptr) {
        g_error_free(error);
    }
}

bool SecretServiceAnswers() {
    // Without a session bus GLib would try to launch one; a desktop always has it set.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == '\0') {
        return false;
    }
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (bus == nullptr) {
        if (error != nullptr) {
            g_error_free(error);
        }
        return false;
    }
    // Asking who owns the name starts nothing (activation would wait for a keyring to start).
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "NameHasOwner", g_variant_new("(s)", "org.freedesktop.secrets"), G_VARIANT_TYPE("(b)"),
        G_DBUS_CALL_FLAGS_NO_AUTO_START, 500, nullptr, &error);
    bool owned = false;
    if (reply != nullptr) {
        gboolean has = FALSE;
        g_variant_get(reply, "(b)", &has);
        owned = has != FALSE;
        g_variant_unref(reply);
    }
    if (error != nullptr) {
        g_error_free(error);
    }
    g_object_unref(bus);
    return owned;
}

std::unique_ptr<ISecretStore> OpenSecretStore(const std::filesystem::path& fallback) {
    if (SecretServiceAnswers()) {
        return std::make_unique<LibsecretStore>();
    }
    return std::make_unique<FileSecretStore>(fallback);
}

}  // namespace Tesk::Cloud
