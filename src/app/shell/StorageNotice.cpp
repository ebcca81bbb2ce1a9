#include "app/shell/StorageNotice.h"

#include <fstream>
#include <system_error>

#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace Tesk::App {

std::string DataFolderProblem(const std::filesystem::path& dataDir) {
    namespace fs = std::filesystem;
    const fs::path data = dataDir / "Data";
    std::error_code ec;
    fs::create_directories(data, ec);
    if (ec) {
        return data.string() + " cannot be created: " + ec.message();
    }
    if (!fs::is_directory(data, ec)) {
        return data.string() + " is not a folder";
    }
    // Permissions, a read-only mount or a full disk only show when a file is written.
    const fs::path probe = data / "write-test.tmp";
    bool written = false;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        out << "yatzy";
        out.flush();
        written = out.good();
    }
    fs::remove(probe, ec);
    return written ? std::string() : "no file can be written in " + data.string();
}

void ShowStorageNotice(Engine::World& world) {
    using namespace SceneKit;
    if (Engine::GameObject* shown = world.KeptScene().FindRoot("StorageNotice")) {
        shown->SetActive(true);
        return;
    }
    Engine::GameObject& root = MakeCanvas(world);
    root.SetName("StorageNotice");
    // Above every scene, which draws at order 0.
    root.GetComponent<UI::Canvas>()->SortingOrder = 100;
    root.DontDestroyOnLoad();
    Engine::GameObject& banner = MakeElement(world, root, "Banner", {0, 0}, {1000, 380});
    auto& rect = *banner.GetComponent<UI::RectTransform>();
    rect.AnchorMin = rect.AnchorMax = {0.5f, 1.0f};
    rect.AnchoredPosition = {0, -230};
    AddFrame(banner, Theme::Art::Card, Theme::Art::CardBorder, Theme::Colors::Warning);
    AddShadow(world, banner);
    AddText(MakeElement(world, banner, "Text", {0, 60}, {940, 220}),
            SceneKit::Localized("storageNotice"), Theme::TextSize::Body)
        .Color = Theme::Colors::OnWarning;
    UI::Button& ok = MakeButton(world, banner, "OkButton", "OK", {0, -110}, {300, 130},
                                SceneKit::ButtonRole::Plain);
    ok.OnClick.AddListener([&root] { root.SetActive(false); });
}

void HideStorageNotice(Engine::World& world) {
    if (Engine::GameObject* shown = world.KeptScene().FindRoot("StorageNotice")) {
        shown->SetActive(false);
    }
}

}  // namespace Tesk::App
