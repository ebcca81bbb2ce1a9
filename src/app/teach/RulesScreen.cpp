#include "app/teach/RulesScreen.h"

#include <array>
#include <optional>
#include <string>

#include "app/shell/SoundManager.h"
#include "app/teach/CategoryTexts.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Tesk::App {
namespace {

using Engine::GameObject;
using Engine::Vec2;
namespace Colors = Theme::Colors;
namespace TextSize = Theme::TextSize;

// The card's layout, in canvas units: a title, the two tabs, the list, the close button.
constexpr float kSideMargin = 30.0f;
constexpr float kTopMargin = 80.0f;
constexpr float kBottomMargin = 60.0f;
constexpr float kTitleFromTop = 90.0f;
constexpr float kTabsFromTop = 240.0f;
constexpr Vec2 kTab{420.0f, Theme::Touch::MinimumSide};
constexpr float kTabX = 235.0f;
constexpr float kListTop = 330.0f;
constexpr float kListBottom = 220.0f;
constexpr float kListSide = 40.0f;
constexpr float kCloseFromBottom = 110.0f;
constexpr Vec2 kClose{420.0f, 150.0f};
// Inside the list: the text's side margins and the gaps between a row's lines and rows.
constexpr float kTextSide = 20.0f;
constexpr float kLineGap = 4.0f;
constexpr float kRowGap = 36.0f;
constexpr float kHeaderGap = 56.0f;
// The example hand beside a category's name, and the fades at the list's ends.
constexpr float kDieSide = 56.0f;
constexpr float kDieGap = 8.0f;
constexpr float kEdgeFade = 70.0f;

/// Five small dice hanging from the top right of a row's block.
void AddExampleHand(Engine::World& world, GameObject& block, const std::array<int32_t, 5>& hand) {
    GameObject& dice = world.CreateObject("Dice", &block);
    auto& rect = dice.AddComponent<UI::RectTransform>();
    rect.AnchorMin = rect.AnchorMax = rect.Pivot = {1.0f, 1.0f};
    rect.SizeDelta = {5.0f * kDieSide + 4.0f * kDieGap, kDieSide};
    rect.AnchoredPosition = {0.0f, -4.0f};
    float x = -rect.SizeDelta.x * 0.5f + kDieSide * 0.5f;
    for (size_t i = 0; i < hand.size(); ++i) {
        GameObject& die =
            SceneKit::MakeElement(world, dice, "Die" + std::to_string(i), {x, 0}, Vec2(kDieSide));
        SceneKit::AddImage(die, "teach/die_" + std::to_string(hand[i])).RaycastTarget = false;
        x += kDieSide + kDieGap;
    }
}

/// The list's ends fade into the card, so a line there reads as going on, not cut off.
void AddEdgeFades(Engine::World& world, GameObject& list) {
    for (const bool top : {true, false}) {
        GameObject& edge = world.CreateObject(top ? "FadeTop" : "FadeBottom", &list);
        auto& rect = edge.AddComponent<UI::RectTransform>();
        rect.AnchorMin = {0.0f, top ? 1.0f : 0.0f};
        rect.AnchorMax = {1.0f, top ? 1.0f : 0.0f};
        rect.Pivot = {0.5f, 0.5f};
        rect.SizeDelta = {0.0f, kEdgeFade};
        rect.AnchoredPosition = {0.0f, top ? -kEdgeFade * 0.5f : kEdgeFade * 0.5f};
        SceneKit::AddFade(world, edge, Colors::Card,
                          top ? SceneKit::FadeToward::Down : SceneKit::FadeToward::Up);
    }
}

/// An element hanging from its parent's top edge, as wide as the parent less `side` each way.
GameObject& TopElement(Engine::World& world, GameObject& parent, std::string name, float side) {
    GameObject& element = world.CreateObject(std::move(name), &parent);
    auto& rect = element.AddComponent<UI::RectTransform>();
    rect.AnchorMin = {0.0f, 1.0f};
    rect.AnchorMax = {1.0f, 1.0f};
    rect.Pivot = {0.5f, 1.0f};
    rect.SizeDelta = {-2.0f * side, 0.0f};
    return element;
}

UI::Text& Line(Engine::World& world, GameObject& block, std::string name, std::string text,
               float size, Engine::Color color) {
    UI::Text& line =
        SceneKit::AddText(TopElement(world, block, std::move(name), 0.0f), std::move(text), size);
    line.Color = color;
    line.Alignment = Engine::TextAlignment::Left;
    return line;
}

/// Builds one variant's list: the intro, what sets the variant apart, then the sheet's rows
/// section by section, each with its name, what it needs and what it scores.
RulesScreen::RulePanel BuildPanel(Engine::World& world, GameObject& card, std::string name,
                                  YatzyType type) {
    using SceneKit::Localized;
    RulesScreen::RulePanel panel;
    GameObject& root = SceneKit::MakeStretched(world, card, std::move(name));
    auto& rootRect = *root.GetComponent<UI::RectTransform>();
    rootRect.SizeDelta = {-2.0f * kListSide, -(kListTop + kListBottom)};
    rootRect.AnchoredPosition = {0.0f, (kListBottom - kListTop) * 0.5f};
    // The list's own surface takes the drags; it draws nothing.
    SceneKit::AddImage(root, "").Color = Engine::Color(0.0f);
    root.AddComponent<UI::RectMask>();
    GameObject& content = TopElement(world, root, "Content", 0.0f);
    auto& scroll = root.AddComponent<UI::ScrollRect>();
    scroll.Horizontal = false;
    scroll.Content = content.GetComponent<UI::RectTransform>();
    panel.Root = &root;
    panel.Scroll = &scroll;
    panel.Content = scroll.Content;

    auto block = [&](std::string blockName, float gap) -> RulesScreen::RulePanel::Block& {
        GameObject& b = TopElement(world, content, std::move(blockName), kTextSide);
        panel.Blocks.push_back({b.GetComponent<UI::RectTransform>(), {}, gap});
        return panel.Blocks.back();
    };
    auto paragraph = [&](std::string blockName, std::string_view key, float gap) {
        RulesScreen::RulePanel::Block& b = block(blockName, gap);
        b.Lines.push_back(&Line(world, b.Rect->GetGameObject(), "Text", Localized(key),
                                TextSize::Body, Colors::Ink));
    };
    auto header = [&](std::string blockName, std::string_view key) {
        RulesScreen::RulePanel::Block& b = block(blockName, kHeaderGap);
        b.Lines.push_back(&Line(world, b.Rect->GetGameObject(), "Text", Localized(key),
                                TextSize::Title, Colors::Action));
    };
    const std::string scorePrefix = Localized("score") + ": ";
    auto row = [&](std::string blockName, std::string_view title, std::string_view score,
                   std::optional<ScoreCategory> example = std::nullopt) {
        RulesScreen::RulePanel::Block& b = block(blockName, kRowGap);
        GameObject& at = b.Rect->GetGameObject();
        if (example) {
            AddExampleHand(world, at, ExampleHand(*example, type));
        }
        b.Lines.push_back(&Line(world, at, "Title", Localized(title), TextSize::Body, Colors::Ink));
        UI::Text& description =
            Line(world, at, "Description", "", TextSize::Caption + 4.0f, Colors::InkMuted);
        b.Lines.push_back(&description);
        if (!score.empty()) {
            b.Lines.push_back(&Line(world, at, "Score", scorePrefix + Localized(score),
                                    TextSize::Caption + 4.0f, Colors::Player));
        }
        return &description;
    };

    paragraph("Intro", "rulesIntro", 0.0f);
    paragraph("About", VariantAboutKey(type), kRowGap);
    header("UpperHeader", "upperSection");
    const std::vector<ScoreCategory> categories = SheetCategories(type);
    for (size_t i = 0; i < 6; ++i) {
        const CategoryTextKeys keys = CategoryKeys(categories[i], type);
        panel.RuleTexts.push_back(
            row(std::string(CategoryName(categories[i])), keys.Title, keys.Score, categories[i]));
    }
    panel.RuleTexts.push_back(row("UpperTotal", "upperTotalTitle", ""));
    panel.RuleTexts.push_back(row("UpperBonus", "bonus", UpperBonusPointsKey(type)));
    header("LowerHeader", "lowerSection");
    for (size_t i = 6; i < categories.size(); ++i) {
        const CategoryTextKeys keys = CategoryKeys(categories[i], type);
        panel.RuleTexts.push_back(
            row(std::string(CategoryName(categories[i])), keys.Title, keys.Score, categories[i]));
    }
    // The extra bonus is no row of the sheet, so its text is set here once.
    UI::Text* extra =
        row("ExtraBonus", type == YatzyType::Yatzy ? "extraYatzyTitle" : "extraYahtzeeTitle",
            "points25");
    extra->String = Localized(ExtraBonusKey(type));
    AddEdgeFades(world, root);
    return panel;
}

UI::Button& Tab(Engine::World& world, GameObject& card, const char* name, const char* key,
                float x) {
    UI::Button& tab = SceneKit::MakeButton(world, card, name, SceneKit::Localized(key), {x, 0},
                                           kTab, SceneKit::ButtonRole::Plain);
    auto& rect = *tab.GetGameObject().GetComponent<UI::RectTransform>();
    rect.AnchorMin = rect.AnchorMax = {0.5f, 1.0f};
    rect.AnchoredPosition = {x, -kTabsFromTop};
    return tab;
}

}  // namespace

std::array<int32_t, 5> ExampleHand(ScoreCategory category, YatzyType type) {
    const bool yatzy = type == YatzyType::Yatzy;
    switch (category) {
        case ScoreCategory::Ones:
            return {1, 1, 1, 3, 5};
        case ScoreCategory::Twos:
            return {2, 2, 4, 5, 6};
        case ScoreCategory::Threes:
            return {3, 3, 3, 1, 6};
        case ScoreCategory::Fours:
            return {4, 4, 2, 5, 6};
        case ScoreCategory::Fives:
            return {5, 5, 5, 5, 2};
        case ScoreCategory::Sixes:
            return {6, 6, 6, 1, 3};
        case ScoreCategory::OnePair:
            return {5, 5, 2, 3, 6};
        case ScoreCategory::TwoPairs:
            return {3, 3, 5, 5, 1};
        case ScoreCategory::ThreeOfAKind:
            return {4, 4, 4, 2, 6};
        case ScoreCategory::FourOfAKind:
            return {6, 6, 6, 6, 2};
        case ScoreCategory::SmallStraight:
            // The Scandinavian one is the fixed hand; the American any four in a row.
            return yatzy ? std::array<int32_t, 5>{1, 2, 3, 4, 5}
                         : std::array<int32_t, 5>{2, 3, 4, 5, 5};
        case ScoreCategory::LargeStraight:
            return {2, 3, 4, 5, 6};
        case ScoreCategory::FullHouse:
            return {3, 3, 3, 5, 5};
        case ScoreCategory::Yatzy:
            return {5, 5, 5, 5, 5};
        case ScoreCategory::Chance:
        case ScoreCategory::Undefined:
            break;
    }
    return {1, 3, 4, 6, 6};
}

RulesScreen::RulesScreen(Parts parts)
    : Popup(parts.Popup),
      _yatzyRules(std::move(parts.YatzyRules)),
      _americanRules(std::move(parts.AmericanRules)),
      _yatzyButton(parts.YatzyButton),
      _americanButton(parts.AmericanButton),
      _yatzyButtonImage(parts.YatzyButtonImage),
      _americanButtonImage(parts.AmericanButtonImage),
      _closeButton(parts.CloseButton),
      _store(parts.Store) {
    _activeButtonImage = {Colors::Action, Colors::OnAction};
    _inactiveButtonImage = {Colors::Plain, Colors::Ink};
}

void RulesScreen::Awake() {
    if (_yatzyButton != nullptr) {
        _yatzyButton->OnClick.AddListener(*this, [this] { OpenYatzyRules(); });
    }
    if (_americanButton != nullptr) {
        _americanButton->OnClick.AddListener(*this, [this] { OpenAmericanRules(); });
    }
    if (_closeButton != nullptr) {
        _closeButton->OnClick.AddListener(*this, [this] { CloseRulesScreen(); });
    }
}

void RulesScreen::OpenRulesScreen() {
    Enter();
    if (_store != nullptr && _store->GameData().GameYatzyType == YatzyType::Yahtzee) {
        OpenAmericanRules();
    } else {
        OpenYatzyRules();
    }
}

void RulesScreen::OpenYatzyRules() {
    Open(YatzyType::Yatzy);
}

void RulesScreen::OpenAmericanRules() {
    Open(YatzyType::Yahtzee);
}

void RulesScreen::CloseRulesScreen() {
    Exit();
}

void RulesScreen::Open(YatzyType type) {
    SoundManager::PlayAudio(SoundManager::Audio::RuleSwitch);
    _shown = type;
    const bool yatzy = type == YatzyType::Yatzy;
    RulePanel& shown = yatzy ? _yatzyRules : _americanRules;
    RulePanel& hidden = yatzy ? _americanRules : _yatzyRules;
    if (hidden.Root != nullptr) {
        hidden.Root->SetActive(false);
    }
    if (shown.Root != nullptr) {
        shown.Root->SetActive(true);
    }
    SetTab(_yatzyButton, _yatzyButtonImage, yatzy);
    SetTab(_americanButton, _americanButtonImage, !yatzy);
    Fill(shown, RuleTextKeys(type));
    Layout(shown);
    // A tab opens at the top of its list.
    if (shown.Content != nullptr) {
        shown.Content->AnchoredPosition = {0.0f, 0.0f};
    }
    if (shown.Scroll != nullptr) {
        shown.Scroll->StopMovement();
    }
}

void RulesScreen::SetTab(UI::Button* button, UI::Image* image, bool active) {
    if (button == nullptr) {
        return;
    }
    // The open tab is the one that cannot be pressed again.
    button->Interactable = !active;
    const TabLook& look = active ? _activeButtonImage : _inactiveButtonImage;
    if (image != nullptr) {
        image->Color = look.Face;
    }
    if (auto* label = button->GetGameObject().GetComponentInChildren<UI::Text>(true)) {
        label->Color = look.Label;
    }
}

void RulesScreen::Fill(RulePanel& panel, const std::array<std::string_view, 17>& keys) {
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i < panel.RuleTexts.size()) {
            panel.RuleTexts[i]->String = keys[i].empty() ? "" : SceneKit::Localized(keys[i]);
        }
    }
}

void RulesScreen::Layout(RulePanel& panel) {
    float y = 0.0f;
    for (RulePanel::Block& block : panel.Blocks) {
        y += block.GapBefore;
        const float width = block.Rect->LocalRect().Size.x;
        float inner = 0.0f;
        for (UI::Text* line : block.Lines) {
            if (line->String.empty()) {
                line->GetGameObject().SetActive(false);
                continue;
            }
            line->GetGameObject().SetActive(true);
            inner += inner > 0.0f ? kLineGap : 0.0f;
            const float height = line->PreferredSize(width).y;
            auto* rect = line->GetGameObject().GetComponent<UI::RectTransform>();
            rect->SizeDelta.y = height;
            rect->AnchoredPosition = {0.0f, -inner};
            inner += height;
        }
        block.Rect->SizeDelta.y = inner;
        block.Rect->AnchoredPosition = {0.0f, -y};
        y += inner;
    }
    if (panel.Content != nullptr) {
        panel.Content->SizeDelta.y = y + kRowGap;
    }
}

RulesScreen& BuildRulesScreen(Engine::World& world, Engine::GameObject& parent,
                              const Save::SaveGame* store) {
    using SceneKit::Localized;
    GameObject& root = SceneKit::MakeStretched(world, parent, "RulesScreen");
    auto& group = root.AddComponent<UI::CanvasGroup>();
    // The shade keeps taps from reaching the screen behind.
    SceneKit::AddImage(SceneKit::MakeStretched(world, root, "Shade"), "").Color = Colors::Shade;
    GameObject& card = SceneKit::MakeStretched(world, root, "Panel");
    auto& cardRect = *card.GetComponent<UI::RectTransform>();
    cardRect.SizeDelta = {-2.0f * kSideMargin, -(kTopMargin + kBottomMargin)};
    cardRect.AnchoredPosition = {0.0f, (kBottomMargin - kTopMargin) * 0.5f};
    SceneKit::AddFrame(card, Theme::Art::Card, Theme::Art::CardBorder, {1, 1, 1, 1});
    SceneKit::AddShadow(world, card);

    RulesScreen::Parts parts;
    parts.Store = store;
    parts.Popup.Group = &group;
    GameObject& title = TopElement(world, card, "Title", 60.0f);
    title.GetComponent<UI::RectTransform>()->SizeDelta.y = 110.0f;
    title.GetComponent<UI::RectTransform>()->AnchoredPosition = {0.0f, -kTitleFromTop + 55.0f};
    parts.Popup.TitleText = &SceneKit::AddText(title, Localized("howToPlay"), TextSize::Title);
    parts.Popup.TitleText->Color = Colors::Ink;

    parts.YatzyButton = &Tab(world, card, "YatzyButton", "yatzyRules", -kTabX);
    parts.AmericanButton = &Tab(world, card, "AmericanButton", "yahtzeeRules", kTabX);
    parts.YatzyButtonImage = parts.YatzyButton->GetGameObject().GetComponent<UI::Image>();
    parts.AmericanButtonImage = parts.AmericanButton->GetGameObject().GetComponent<UI::Image>();
    parts.YatzyRules = BuildPanel(world, card, "YatzyRules", YatzyType::Yatzy);
    parts.AmericanRules = BuildPanel(world, card, "AmericanRules", YatzyType::Yahtzee);

    UI::Button& close = SceneKit::MakeButton(world, card, "CloseButton", Localized("close"), {0, 0},
                                             kClose, SceneKit::ButtonRole::Action);
    auto& closeRect = *close.GetGameObject().GetComponent<UI::RectTransform>();
    closeRect.AnchorMin = closeRect.AnchorMax = {0.5f, 0.0f};
    closeRect.AnchoredPosition = {0.0f, kCloseFromBottom};
    parts.CloseButton = &close;

    auto& screen = root.AddComponent<RulesScreen>(std::move(parts));
    screen.CloseOnBack([&screen] { screen.CloseRulesScreen(); });
    root.SetActive(false);
    return screen;
}

}  // namespace Tesk::App
