#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Tesk::Engine {

/// Text content shipped with the game, named by path without extension ("Localization/tr-TR"),
/// such as the localization tables. Read-only.
class ITextResources {
public:
    virtual ~ITextResources() = default;
    /// The resource's text, or nothing when there is none of that name.
    virtual std::optional<std::string> Load(std::string_view name) const = 0;
};

/// Resources given in code: the default, and what tests use.
class MemoryTextResources : public ITextResources {
public:
    std::map<std::string, std::string, std::less<>> Texts;

    std::optional<std::string> Load(std::string_view name) const override;
};

/// Resources read from files under a folder: `<folder>/<name>.json`, else `<folder>/<name>.txt`.
/// Names that would leave the folder ("..", absolute paths) are refused.
class FolderTextResources : public ITextResources {
public:
    explicit FolderTextResources(std::filesystem::path folder) : _folder(std::move(folder)) {}

    std::optional<std::string> Load(std::string_view name) const override;

private:
    std::filesystem::path _folder;
};

}  // namespace Tesk::Engine
