// Every screen in every shipped language, measured with the real font: a text wider or taller
// than its box is cut off or runs over its neighbours on the player's screen.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/scenes/Scenes.h"
#include "app/shell/SceneRouter.h"
#include "app/teach/TutorialBubble.h"
#include "app/ui/TextFitter.h"
#include "backend-sdl/SdlRenderer.h"
#include "core/config/ConfigLoader.h"
#include "core/config/Configs.h"
#include "core/events/GameEvents.h"
#include "core/log/Log.h"
#include "core/save/SaveGame.h"
#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/services/TextResources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/localization/Languages.h"
#include "services/localization/LocalizationHolder.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::Sdl {
namespace {

using Localization::Language;
using Localization::LocalizationManager;

std::filesystem::path Assets() {
    return std::filesystem::path(__FILE__).parent_path() / ".." / ".." / "assets";
}

std::string PathOf(const Engine::GameObject& object) {
    std::string path = object.Name();
    for (const Engine::GameObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        path = up->Name() + "/" + path;
    }
    return path;
}

class LanguageFit : public ::testing::TestWithParam<Language> {
protected:
    LanguageFit() {
        auto tables = Configuration::LoadConfigs(Assets() / "config");
        EXPECT_TRUE(tables) << tables.Error();
        if (tables) {
            Tables = std::make_unique<Configuration::Configs>(std::move(tables).Value());
        }
        // A long name and large amounts: what a screen must hold at its widest.
        Store.PlayerData().PlayerName = "Wwwwwwwwwwww";
        Store.PlayerData().Gold = InfNumber(987654321);
        Store.PlayerData().TutorialCompleted = true;
        Engine::EngineOptions options;
        options.Renderer = &Canvas;
        options.TextResources = std::make_unique<Engine::FolderTextResources>(Assets());
        Harness = std::make_unique<Engine::Harness>(std::move(options));
        Router.emplace(Harness->GetWorld());
        Context.Router = &*Router;
        Context.Store = &Store;
        Context.Tables = Tables.get();
        Context.Clock = &Harness->GetEngine().GetWallClock();
        Context.MainThread = Harness->GetEngine().GetMainThreadQueue().get();
        Context.Events = &Bus;
        Harness->GetWorld()
            .CreateObject("Localization")
            .AddComponent<Localization::LocalizationHolder>();
        Fitter = &Harness->GetWorld().CreateObject("TextFitter").AddComponent<App::TextFitter>();
        Harness->Step();
        Context.Texts = LocalizationManager::Instance();
        EXPECT_NE(Context.Texts, nullptr);
        if (Context.Texts != nullptr) {
            EXPECT_TRUE(Localization::UseCulture(*Context.Texts, GetParam().Culture));
        }
        Harness->GetWorld().RegisterScene(
            "1_Menu", [this](Engine::World& world) { App::BuildMenuScene(world, Context); });
        Harness->GetWorld().RegisterScene(
            "2_Game", [this](Engine::World& world) { App::BuildGameScene(world, Context); });
    }
    ~LanguageFit() override {
        Harness.reset();
        SDL_DestroyRenderer(Native);
        SDL_FreeSurface(Surface);
    }

    /// Every text of the scene, shown or waiting hidden (a closed popup, a state not reached),
    /// held to its box as it would be shown: each hidden part is shown in turn, fitted, checked
    /// and hidden again.
    void CheckAll(const std::string& screen) {
        Engine::Scene& scene = Harness->GetWorld().ActiveScene();
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            Visit(screen, scene.GetRoot(i));
        }
    }
    void Visit(const std::string& screen, Engine::GameObject& object) {
        const bool hidden = !object.ActiveSelf();
        if (hidden) {
            if (object.GetComponentInChildren<UI::Text>(true) == nullptr) {
                return;
            }
            object.SetActive(true);
        }
        if (object.ActiveInHierarchy()) {
            Fitter->FitChanged();
            if (auto* text = object.GetComponent<UI::Text>()) {
                Check(screen, *text);
            }
            for (size_t i = 0; i < object.ChildCount(); ++i) {
                Visit(screen, object.GetChild(i));
            }
        }
        if (hidden) {
            object.SetActive(false);
        }
    }
    void Check(const std::string& screen, const UI::Text& text) {
        const auto* rect = text.GetGameObject().GetComponent<UI::RectTransform>();
        if (rect == nullptr || text.Plain().empty()) {
            return;
        }
        const Engine::Vec2 box = rect->LocalRect().Size;
        if (box.x <= 0.0f || box.y <= 0.0f) {
            return;
        }
        const Engine::Vec2 need = text.PreferredSize(box.x);
        const std::string where = PathOf(text.GetGameObject());
        // One report per place: a label repeated down a list fails once.
        if (!App::TextFitter::Fits(text, box) && Reported.insert(where).second) {
            ADD_FAILURE() << GetParam().Culture << " " << screen << ": " << where << " \""
                          << text.Plain() << "\" needs " << need.x << " x " << need.y
                          << " in a box of " << box.x << " x " << box.y << " at size "
                          << text.FontSize;
        }
    }

    void Open(const char* scene) {
        Harness->LoadScene(scene);
        Harness->Advance(1.0f, 0.1f);
    }

    SDL_Surface* Surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* Native = SDL_CreateSoftwareRenderer(Surface);
    SdlRenderer Canvas{*Native, Assets()};
    std::unique_ptr<Configuration::Configs> Tables;
    struct OneSkin : Save::IDiceCatalogue {
        std::vector<Save::DiceCatalogueEntry> SortById() override { return {{0, false}}; }
    };
    MemoryPreferences Prefs;
    OneSkin Catalogue;
    Save::SaveGame Store{Prefs, Catalogue};
    Events::EventBus Bus;
    std::unique_ptr<Engine::Harness> Harness;
    std::optional<App::SceneRouter> Router;
    App::AppContext Context;
    App::TextFitter* Fitter = nullptr;
    std::set<std::string> Reported;
};

TEST_P(LanguageFit, TheMenuAndItsPopupsHoldTheirTexts) {
    Open("1_Menu");
    CheckAll("menu");
}

TEST_P(LanguageFit, TheMatchItsPanelsAndTheRulesHoldTheirTexts) {
    for (const Save::PlayMode mode : {Save::PlayMode::Multi, Save::PlayMode::Solo}) {
        for (const YatzyType variant : {YatzyType::Yatzy, YatzyType::Yahtzee}) {
            Store.GameData().PlayModeType = mode;
            Store.GameData().GameYatzyType = variant;
            Store.GameData().Score = 240;
            Open("2_Game");
            CheckAll(std::string(mode == Save::PlayMode::Solo ? "solo " : "versus ") +
                     (variant == YatzyType::Yatzy ? "Yatzy" : "Yahtzee"));
        }
    }
}

TEST_P(LanguageFit, EveryTutorialBubbleHoldsItsText) {
    Store.PlayerData().TutorialCompleted = false;
    Open("2_Game");
    // The lesson's own buttons stand where it put them, on the places of the match's.
    Fitter->FitChanged();
    for (UI::Text* shown : Harness->GetWorld().FindObjectsOfType<UI::Text>(false)) {
        Check("tutorial", *shown);
    }
    auto* bubble = Harness->GetWorld().FindObjectOfType<App::TutorialBubble>(true);
    ASSERT_NE(bubble, nullptr);
    const LocalizationManager::LocalizationData table =
        Context.Texts->LoadDict(GetParam().Culture)
            .value_or(LocalizationManager::LocalizationData{});
    for (const auto& [key, text] : table.items) {
        if (!key.starts_with("tutorial") || key.starts_with("tutorialWannaPlay") ||
            key.starts_with("tutorialSkip")) {
            continue;  // the question popups are checked with the match
        }
        // Checked before a frame runs: the lesson itself puts its own step's text back.
        bubble->Show(text);
        Fitter->FitChanged();
        for (UI::Text* shown : bubble->GetGameObject().GetComponentsInChildren<UI::Text>(true)) {
            Check("tutorial " + key, *shown);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLanguage, LanguageFit, ::testing::ValuesIn(Localization::kLanguages),
                         [](const ::testing::TestParamInfo<Language>& param) {
                             std::string name(param.param.Culture);
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
}  // namespace Tesk::Sdl
