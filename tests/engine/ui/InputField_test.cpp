/*
 * Checks how a text field takes focus, edits its text and reports the result. Fed text and key
 * presses go through the engine's input and take effect on a step, while SetText changes the field
 * directly. Two listeners log each reported change and each finished edit, so the tests can
 * compare the whole sequence of reports as well as the final text.
 */
#include "engine/ui/InputField.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Text.h"
#include "engine/ui/UiTestScene.h"

namespace Tesk::UI {
namespace {

using Engine::KeyCode;

class EngineUiInputField : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::GameObject& canvas = Testing::MakeCanvas(h);
        RectTransform& box = Testing::MakeElement(h, "Name", canvas, {600, 100});
        field = &box.GetGameObject().AddComponent<InputField>();
        field->TextComponent =
            &Testing::MakeElement(h, "Text", box.GetGameObject(), {600, 100}, {}, false)
                 .GetGameObject()
                 .AddComponent<Text>();
        field->Placeholder =
            &Testing::MakeElement(h, "Hint", box.GetGameObject(), {600, 100}, {}, false)
                 .GetGameObject()
                 .AddComponent<Text>();
        field->OnValueChanged.AddListener([this](std::string t) { edits.push_back(t); });
        field->OnEndEdit.AddListener([this](std::string t) { ends.push_back(t); });
    }
    // Feeds the whole string before a single step, so one call gives at most one entry in `edits`,
    // however many characters it holds.
    void Type(const std::string& utf8) {
        h.GetEngine().GetInput().FeedText(utf8);
        h.Step();
    }

    // The logs are declared before the harness and so outlive it, which keeps them valid for
    // listeners that capture `this`.
    std::vector<std::string> edits;
    std::vector<std::string> ends;
    Engine::Harness h;
    InputField* field = nullptr;
};

TEST_F(EngineUiInputField, TypesOnlyWhileFocusedAndEndsOnReturn) {
    // Nothing has focus yet, so this text must be lost and not appear once the field is tapped.
    Type("ignored");
    EXPECT_EQ(field->GetText(), "");
    ASSERT_TRUE(h.Tap("Canvas/Name"));
    ASSERT_TRUE(field->IsFocused());
    Type("Tu");
    Type("ğçe");
    EXPECT_EQ(field->GetText(), "Tuğçe");
    EXPECT_EQ(field->TextComponent->String, "Tuğçe");
    EXPECT_FALSE(field->Placeholder->IsActiveAndEnabled());
    EXPECT_EQ(edits, (std::vector<std::string>{"Tu", "Tuğçe"}));
    h.PressKey(KeyCode::Return);
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Tuğçe"});
}

TEST_F(EngineUiInputField, BackspaceRemovesWholeCharacters) {
    field->SetText("Tuğçe");
    field->ActivateInputField();
    // Drops anything logged while the text was set up, so that only the backspaces are compared.
    edits.clear();
    for (int i = 0; i < 6; ++i) {  // one more than there are characters
        h.PressKey(KeyCode::Backspace);
    }
    // "ğ" and "ç" take two bytes each and must go in one press. The sixth press finds the field
    // empty and reports nothing.
    EXPECT_EQ(edits, (std::vector<std::string>{"Tuğç", "Tuğ", "Tu", "T", ""}));
    EXPECT_TRUE(field->Placeholder->IsActiveAndEnabled());
}

TEST_F(EngineUiInputField, TheLimitCountsCharactersNotBytes) {
    field->CharacterLimit = 5;
    field->ActivateInputField();
    Type("Tuğçe");
    EXPECT_EQ(field->GetText(), "Tuğçe");  // 7 bytes, 5 characters
    Type("x");
    EXPECT_EQ(field->GetText(), "Tuğçe");
    // The refused "x" changes nothing, so it adds no report to the one for "Tuğçe".
    EXPECT_EQ(edits.size(), 1u);
    field->SetText("ğğğğğğ");
    EXPECT_EQ(field->GetText(), "ğğğğğ");
    EXPECT_EQ(InputField::CharacterCount("Tuğçe😀"), 6u);
}

TEST_F(EngineUiInputField, DropsMalformedTextAndControls) {
    field->ActivateInputField();
    // The input mixes a lead byte without its continuation, two control characters, a three-byte
    // sequence cut short and an overlong encoding. The cut sequence stands right before the emoji,
    // whose four bytes must still be read whole.
    Type(std::string("A\xC3") + "\x01\tB\xE2\x82" + "\xF0\x9F\x98\x80" + "\xC0\xAF");
    EXPECT_EQ(field->GetText(), "AB\xF0\x9F\x98\x80");
}

TEST_F(EngineUiInputField, ATouchElsewhereEndsTheEdit) {
    h.Tap("Canvas/Name");
    Type("Bo");
    // The box covers y from 910 to 1010, so this touch lands well below it.
    h.TapAt({540, 200});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>{"Bo"});
    Type("b");
    EXPECT_EQ(field->GetText(), "Bo");
}

TEST_F(EngineUiInputField, IsNotFocusedWhenNotInteractable) {
    field->Interactable = false;
    h.Tap("Canvas/Name");
    EXPECT_FALSE(field->IsFocused());
    field->Interactable = true;
    h.Tap("Canvas/Name");
    field->Interactable = false;  // switched off mid-edit: the edit ends
    h.Step();
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends.size(), 1u);
}

}  // namespace
}  // namespace Tesk::UI
