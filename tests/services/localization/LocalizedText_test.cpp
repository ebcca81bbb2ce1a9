#include "services/localization/LocalizedText.h"

#include <gtest/gtest.h>

#include "engine/harness/Harness.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizationHolder.h"

namespace Tesk::Localization {
namespace {

using TextType = LocalizationManager::TextType;

Engine::EngineOptions WithTable() {
    auto resources = std::make_unique<Engine::MemoryTextResources>();
    resources->Texts["Localization/en-US"] =
        R"({"items": {"missingTextString": "?", "roll": "roll", "goodLuck": "good luck!"}})";
    Engine::EngineOptions options;
    options.TextResources = std::move(resources);
    return options;
}

class LocalizedTextTest : public ::testing::Test {
protected:
    LocalizedTextTest() : _h(WithTable()) {
        _h.GetWorld().CreateObject("Localization").AddComponent<LocalizationHolder>();
    }

    UI::Text& Label(const std::string& name, const std::string& designed) {
        UI::Text& text = _h.GetWorld().CreateObject(name).AddComponent<UI::Text>();
        text.String = designed;
        return text;
    }

    Engine::Harness _h;
};

TEST_F(LocalizedTextTest, EachKindSetsItsTextOnceAndRemovesItself) {
    UI::Text& gui = Label("Gui", "designed");
    UI::Text& world = Label("World", "designed");
    UI::Text& rich = Label("Rich", "designed");
    gui.GetGameObject().AddComponent<LocalizedTextGUI>("roll", TextType::UPPER);
    world.GetGameObject().AddComponent<LocalizedWorldText>("goodLuck", TextType::TITLE);
    rich.GetGameObject().AddComponent<LocalizedUIText>("goodLuck", TextType::NORMAL);
    EXPECT_EQ(gui.String, "ROLL");
    EXPECT_EQ(world.String, "Good Luck!");
    EXPECT_EQ(rich.String, "good luck!");
    _h.Step();
    EXPECT_EQ(gui.GetGameObject().GetComponent<LocalizedTextGUI>(), nullptr);
    EXPECT_EQ(world.GetGameObject().GetComponent<LocalizedWorldText>(), nullptr);
    EXPECT_EQ(rich.GetGameObject().GetComponent<LocalizedUIText>(), nullptr);
}

TEST_F(LocalizedTextTest, AnEmptyKeyKeepsTheDesignedTextAndNoElementIsHarmless) {
    UI::Text& text = Label("Designed", "Designed text");
    text.GetGameObject().AddComponent<LocalizedUIText>("", TextType::UPPER);
    EXPECT_EQ(text.String, "Designed text");
    Engine::GameObject& bare = _h.GetWorld().CreateObject("Bare");
    bare.AddComponent<LocalizedUIText>("roll", TextType::NORMAL);
    bare.AddComponent<LocalizedTextGUI>("roll", TextType::NORMAL);
    _h.Step();
    EXPECT_EQ(bare.GetComponent<LocalizedTextGUI>(), nullptr);
}

TEST_F(LocalizedTextTest, TheHolderKeepsOneManagerForTheRunAndUnregistersWithIt) {
    LocalizationManager* first = LocalizationManager::Instance();
    ASSERT_NE(first, nullptr);
    Engine::GameObject& copy = _h.GetWorld().CreateObject("Copy");
    copy.AddComponent<LocalizationHolder>();
    _h.Step();
    EXPECT_EQ(LocalizationManager::Instance(), first);
    EXPECT_EQ(_h.GetWorld().Find("Copy"), nullptr);

    _h.GetWorld().Find("Localization")->Destroy();
    _h.Step();
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
}

}  // namespace
}  // namespace Tesk::Localization
