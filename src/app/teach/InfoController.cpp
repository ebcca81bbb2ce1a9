#include "app/teach/InfoController.h"

#include <algorithm>
#include <string>

#include "app/match/ScoreCard.h"
#include "app/shell/SoundManager.h"
#include "app/teach/CategoryTexts.h"
#include "app/ui/OverlayStack.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::App {
namespace {

using Engine::GameObject;
using Engine::Vec2;
using Localization::LocalizationManager;
namespace Colors = Theme::Colors;
namespace TextSize = Theme::TextSize;

InfoController* s_instance = nullptr;

/// The layer of the match's panels: over the table and the score panels.
constexpr int32_t kLayer = 10;
constexpr float kPointerWidth = 110.0f;
/// How far the pointer may stand from the bubble's middle, so it always meets the body.
constexpr float kPointerReach = InfoController::kWidth * 0.5f - 120.0f;
constexpr Vec2 kSmallPopup{840.0f, 360.0f};
/// The least room a bubble or popup leaves between itself and the screen's edge.
constexpr float kScreenMargin = 12.0f;
/// A small popup stands this far above the element it explains, which stays readable.
constexpr float kSmallPopupLift = 50.0f;

UI::Text& BubbleText(Engine::World& world, GameObject& parent, std::string name, Vec2 at, Vec2 size,
                     float fontSize, Engine::Color color) {
    UI::Text& text = SceneKit::AddText(
        SceneKit::MakeElement(world, parent, std::move(name), at, size), "", fontSize);
    text.Color = color;
    return text;
}

/// A small dark card with a title and a text, standing on its lower edge.
UI::RectTransform& SmallPopup(Engine::World& world, GameObject& root, std::string name,
                              std::string title, UI::Text** text) {
    GameObject& popup = SceneKit::MakeElement(world, root, std::move(name), {0, 0}, kSmallPopup);
    auto& rect = *popup.GetComponent<UI::RectTransform>();
    rect.AnchorMin = rect.AnchorMax = {0.0f, 0.0f};
    rect.Pivot = {0.5f, 0.0f};
    SceneKit::AddFrame(popup, Theme::Art::Card, Theme::Art::CardBorder, Colors::Ink).RaycastTarget =
        false;
    BubbleText(world, popup, "Title", {0, 125}, {780, 70}, TextSize::Body, Colors::Gold).String =
        std::move(title);
    *text = &BubbleText(world, popup, "Text", {0, -35}, {780, 230}, TextSize::Caption + 4.0f,
                        Colors::OnFelt);
    popup.SetActive(false);
    return rect;
}

}  // namespace

InfoController::InfoController(const Parts& parts) : _parts(parts) {}

InfoController* InfoController::Instance() {
    return s_instance;
}

void InfoController::Awake() {
    s_instance = this;
    const Save::SaveGame* store = _parts.Store;
    _yatzyType = store != nullptr && store->GameData().GameYatzyType == YatzyType::Yahtzee
                     ? YatzyType::Yahtzee
                     : YatzyType::Yatzy;
    if (_parts.Texts != nullptr) {
        _textsPosition = _parts.Texts->AnchoredPosition;
    }
    if (_parts.BonusText != nullptr) {
        _parts.BonusText->String = LocalizationManager::GetLocalizedText(
            UpperBonusKey(_yatzyType), LocalizationManager::TextType::LOWER);
    }
    if (_parts.CloseInfoButton != nullptr) {
        _parts.CloseInfoButton->OnClick.AddListener(*this, [this] { CloseInfo(); });
    }
}

void InfoController::OnEnable() {
    AddScoreCardsToList();
}

void InfoController::OnDisable() {
    _scoreCards.clear();
}

void InfoController::OnDestroy() {
    if (s_instance == this) {
        s_instance = nullptr;
    }
}

void InfoController::AddScoreCardsToList() {
    for (GameObject* object : GetWorld().FindGameObjectsWithTag("ScoreCard")) {
        ScoreCard* card = object->GetComponent<ScoreCard>();
        if (card != nullptr &&
            std::find(_scoreCards.begin(), _scoreCards.end(), card) == _scoreCards.end()) {
            _scoreCards.push_back(card);
        }
    }
}

ScoreCard* InfoController::ShownCard(ScoreCategory category) const {
    // Both variants' tables register their rows; only the match's own table is shown.
    for (ScoreCard* card : _scoreCards) {
        if (card->Category == category && !card->IsDestroyed() &&
            card->GetGameObject().ActiveInHierarchy()) {
            return card;
        }
    }
    return nullptr;
}

bool InfoController::FlipsDown(ScoreCategory category, YatzyType type) {
    const bool lowerTop =
        type == YatzyType::Yatzy
            ? (category == ScoreCategory::OnePair || category == ScoreCategory::TwoPairs)
            : (category == ScoreCategory::ThreeOfAKind || category == ScoreCategory::FourOfAKind);
    return category == ScoreCategory::Ones || category == ScoreCategory::Twos || lowerTop;
}

void InfoController::SetBubbleOrientation(ScoreCategory category) {
    const bool down = FlipsDown(category, _yatzyType);
    if (_parts.InfoPopUp != nullptr) {
        _parts.InfoPopUp->Pivot.y = down ? 1.0f : 0.0f;
    }
    if (_parts.BubbleTransform != nullptr) {
        _parts.BubbleTransform->SetLocalEulerAngles({down ? 180.0f : 0.0f, 0.0f, 0.0f});
    }
    if (_parts.Texts != nullptr) {
        _parts.Texts->AnchoredPosition = _textsPosition - Vec2(0.0f, down ? kFlipDrop : 0.0f);
    }
}

Vec2 InfoController::CanvasPointOf(const GameObject& element) const {
    const auto* rect = element.GetComponent<UI::RectTransform>();
    if (rect == nullptr) {
        return GetEngine().CanvasSize() * 0.5f;
    }
    return rect->LocalToCanvas(rect->LocalRect().Center());
}

void InfoController::OnButtonClicked(ScoreCategory category) {
    const CategoryTextKeys keys = CategoryKeys(category, _yatzyType);
    if (keys.Title.empty() || _parts.InfoPopUp == nullptr) {
        return;
    }
    SoundManager::PlayAudio(SoundManager::Audio::Info);
    CloseInfo();
    _parts.InfoPopUp->GetGameObject().SetActive(true);
    SetBubbleOrientation(category);
    // The bubble keeps to the middle of the screen and its pointer reaches for the row.
    const float middle = GetEngine().CanvasSize().x * 0.5f;
    Vec2 at{middle, GetEngine().CanvasSize().y * 0.5f};
    if (const ScoreCard* card = ShownCard(category);
        card != nullptr && card->CategoryObject != nullptr) {
        at = CanvasPointOf(*card->CategoryObject);
        // Names are left-aligned: the pointer meets the name's box near its right end, where
        // it hides the fewest names of the rows it crosses.
        if (const auto* rect = card->CategoryObject->GetComponent<UI::RectTransform>()) {
            at.x = rect->CanvasRect().Max().x - kPointerWidth;
        }
    }
    // On a short screen the body keeps inside it; the pointer then reaches a little into the row.
    const float height = kBodyHeight + kFlipDrop;
    const float canvasTop = GetEngine().CanvasSize().y - kScreenMargin;
    if (FlipsDown(category, _yatzyType)) {
        at.y = std::max(at.y, kScreenMargin + height);
    } else {
        at.y = std::min(at.y, canvasTop - height);
    }
    _parts.InfoPopUp->AnchoredPosition = {middle, at.y};
    if (_parts.Pointer != nullptr) {
        _parts.Pointer->AnchoredPosition.x =
            std::clamp(at.x - middle, -kPointerReach, kPointerReach);
    }
    using SceneKit::Localized;
    if (_parts.Title != nullptr) {
        _parts.Title->String = Localized(keys.Title);
    }
    if (_parts.Description != nullptr) {
        _parts.Description->String = Localized(keys.Description);
    }
    if (_parts.ScoreText != nullptr) {
        _parts.ScoreText->String = Localized("score") + ": " + Localized(keys.Score);
    }
    if (_parts.CloseInfoButton != nullptr) {
        _parts.CloseInfoButton->GetGameObject().SetActive(true);
    }
    Opened();
}

void InfoController::ShowPopupAt(UI::RectTransform* popup, const GameObject* pressed) {
    if (popup == nullptr) {
        return;
    }
    CloseInfo();
    const Vec2 canvas = GetEngine().CanvasSize();
    const Vec2 at = pressed != nullptr ? CanvasPointOf(*pressed) : canvas * 0.5f;
    popup->AnchoredPosition = {canvas.x * 0.5f, std::min(at.y + kSmallPopupLift,
                                                         canvas.y - kScreenMargin - kSmallPopup.y)};
    popup->GetGameObject().SetActive(true);
    if (_parts.CloseInfoButton != nullptr) {
        _parts.CloseInfoButton->GetGameObject().SetActive(true);
    }
    Opened();
}

void InfoController::ShowUpperTotalInfo(const GameObject* pressed) {
    ShowPopupAt(_parts.UpperTotalPopup, pressed);
}

void InfoController::ShowBonusInfo(const GameObject* pressed) {
    ShowPopupAt(_parts.BonusPopUp, pressed);
}

void InfoController::Opened() {
    if (auto* overlays = GetGameObject().GetComponentInParent<App::OverlayStack>()) {
        overlays->Push(
            GetGameObject(), [this] { CloseInfo(); }, [this] { return IsOpen(); });
    }
}

void InfoController::CloseInfo() {
    for (UI::RectTransform* rect : {_parts.InfoPopUp, _parts.BonusPopUp, _parts.UpperTotalPopup}) {
        if (rect != nullptr) {
            rect->GetGameObject().SetActive(false);
        }
    }
    if (_parts.CloseInfoButton != nullptr) {
        _parts.CloseInfoButton->GetGameObject().SetActive(false);
    }
}

bool InfoController::IsOpen() const {
    for (UI::RectTransform* rect : {_parts.InfoPopUp, _parts.BonusPopUp, _parts.UpperTotalPopup}) {
        if (rect != nullptr && rect->GetGameObject().ActiveSelf()) {
            return true;
        }
    }
    return false;
}

InfoController& BuildCategoryInfo(Engine::World& world, GameObject& canvas,
                                  const Save::SaveGame* store) {
    using SceneKit::Localized;
    GameObject& root = SceneKit::MakeStretched(world, canvas, "CategoryInfo");
    auto& layer = root.AddComponent<UI::Canvas>();
    layer.OverrideSorting = true;
    layer.SortingOrder = kLayer;
    InfoController::Parts parts;
    parts.Store = store;

    // A tap anywhere closes what is open; the bubble and popups let taps through to it.
    GameObject& catcher = SceneKit::MakeStretched(world, root, "CloseInfoButton");
    SceneKit::AddImage(catcher, "").Color = Engine::Color(0.0f);
    parts.CloseInfoButton = &catcher.AddComponent<UI::Button>();
    parts.CloseInfoButton->PressedScale = 1.0f;
    catcher.SetActive(false);

    // The bubble stands on its pointer's tip (pivot at the lower edge) or, turned over,
    // hangs from it: the body is the upper part, then the pointer, then a gap to the row.
    const float height = InfoController::kBodyHeight + InfoController::kFlipDrop;
    GameObject& bubble =
        SceneKit::MakeElement(world, root, "InfoPopUp", {0, 0}, {InfoController::kWidth, height});
    auto& bubbleRect = *bubble.GetComponent<UI::RectTransform>();
    bubbleRect.AnchorMin = bubbleRect.AnchorMax = {0.0f, 0.0f};
    bubbleRect.Pivot = {0.5f, 0.0f};
    parts.InfoPopUp = &bubbleRect;
    GameObject& shape = SceneKit::MakeStretched(world, bubble, "Bubble");
    parts.BubbleTransform = &shape.GetTransform();
    GameObject& pointer = SceneKit::MakeElement(
        world, shape, "Pointer", {0, 0}, {kPointerWidth, InfoController::kPointerLength + 30.0f});
    auto& pointerRect = *pointer.GetComponent<UI::RectTransform>();
    pointerRect.AnchorMin = pointerRect.AnchorMax = {0.5f, 0.0f};
    pointerRect.Pivot = {0.5f, 0.0f};
    pointerRect.AnchoredPosition = {0.0f, InfoController::kPointerGap};
    parts.Pointer = &pointerRect;
    UI::Image& tail = SceneKit::AddImage(pointer, "teach/bubble_pointer");
    tail.Color = Colors::Ink;
    tail.RaycastTarget = false;
    GameObject& body = SceneKit::MakeElement(world, shape, "Body", {0, 0},
                                             {InfoController::kWidth, InfoController::kBodyHeight});
    auto& bodyRect = *body.GetComponent<UI::RectTransform>();
    bodyRect.AnchorMin = bodyRect.AnchorMax = {0.5f, 1.0f};
    bodyRect.Pivot = {0.5f, 1.0f};
    SceneKit::AddFrame(body, Theme::Art::Card, Theme::Art::CardBorder, Colors::Ink).RaycastTarget =
        false;

    GameObject& texts = SceneKit::MakeElement(world, bubble, "Texts", {0, 0},
                                              {InfoController::kWidth - 60.0f, 290.0f});
    auto& textsRect = *texts.GetComponent<UI::RectTransform>();
    textsRect.AnchorMin = textsRect.AnchorMax = {0.5f, 0.0f};
    textsRect.AnchoredPosition = {0.0f,
                                  InfoController::kFlipDrop + InfoController::kBodyHeight * 0.5f};
    parts.Texts = &textsRect;
    parts.Title =
        &BubbleText(world, texts, "Title", {0, 105}, {860, 70}, TextSize::Body, Colors::Gold);
    parts.Description = &BubbleText(world, texts, "Description", {0, 5}, {860, 120},
                                    TextSize::Caption + 4.0f, Colors::OnFelt);
    parts.ScoreText = &BubbleText(world, texts, "Score", {0, -100}, {860, 60},
                                  TextSize::Caption + 4.0f, Colors::OnFelt);
    bubble.SetActive(false);

    parts.UpperTotalPopup =
        &SmallPopup(world, root, "UpperTotalPopup", Localized("upperSection"), &parts.BonusText);
    parts.BonusText->String = Localized("upperTotal") + "\n" + Localized("upperBonus");
    parts.BonusText = nullptr;
    parts.BonusPopUp = &SmallPopup(world, root, "BonusPopUp", Localized("bonus"), &parts.BonusText);

    return root.AddComponent<InfoController>(parts);
}

}  // namespace Tesk::App
