#include "app/teach/InfoController.h"

#include <algorithm>
#include <string>

#include "app/match/ScoreCard.h"
#include "app/match/ScoreTable.h"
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
constexpr float kPointerWidth = 96.0f;
/// The pointer's wide end reaches under the body's edge, so the two read as one shape.
constexpr float kPointerOverlap = 10.0f;
/// How far the pointer may stand from the body's middle, so it always meets the body clear
/// of its rounded corners.
constexpr float kPointerReach = InfoController::kWidth * 0.5f - 110.0f;
/// How far into its row the tip reaches, as a share of the row's height.
constexpr float kTipInset = 0.25f;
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

InfoController::Placement InfoController::Place(const Engine::Rect& row, const Engine::Rect& label,
                                                const Engine::Rect& sheet, Vec2 canvas) {
    const float reach = kPointerLength;
    const float inset = row.Size.y * kTipInset;
    const float aboveTip = row.Max().y - inset;
    const float belowTip = row.Position.y + inset;
    // Body extents (bottom, top) on either side of the row.
    const float aboveBottom = aboveTip + reach;
    const float belowTop = belowTip - reach;
    const bool aboveFits = aboveBottom + kBodyHeight <= canvas.y - kScreenMargin;
    const bool belowFits = belowTop - kBodyHeight >= kScreenMargin;
    auto hidden = [&sheet](float bottom, float top) {
        return std::max(0.0f, std::min(top, sheet.Max().y) - std::max(bottom, sheet.Position.y));
    };
    const float hiddenAbove = hidden(aboveBottom, aboveBottom + kBodyHeight);
    const float hiddenBelow = hidden(belowTop - kBodyHeight, belowTop);

    bool below = false;
    if (aboveFits != belowFits) {
        below = belowFits;
    } else if (aboveFits) {
        below = hiddenBelow < hiddenAbove;
    } else {
        // Neither side has the room (a row on a very short screen): the roomier side, the body
        // kept on the canvas.
        below = belowTop > canvas.y - aboveBottom;
    }

    Placement placement;
    placement.Below = below;
    // The pointer meets the row within its name's column, which the score columns beside it
    // are read without.
    placement.Tip = {label.Center().x, below ? belowTip : aboveTip};
    const float half = kWidth * 0.5f;
    const float x = std::clamp(placement.Tip.x, std::min(kScreenMargin + half, canvas.x * 0.5f),
                               std::max(canvas.x - kScreenMargin - half, canvas.x * 0.5f));
    float y = below ? belowTop - kBodyHeight * 0.5f : aboveBottom + kBodyHeight * 0.5f;
    y = std::clamp(y, kScreenMargin + kBodyHeight * 0.5f,
                   std::max(kScreenMargin + kBodyHeight * 0.5f,
                            canvas.y - kScreenMargin - kBodyHeight * 0.5f));
    placement.BodyCenter = {x, y};
    placement.Tip.x = x + std::clamp(placement.Tip.x - x, -kPointerReach, kPointerReach);
    return placement;
}

void InfoController::PlaceBubble(const Placement& placement) {
    _placement = placement;
    if (_parts.InfoPopUp != nullptr) {
        _parts.InfoPopUp->AnchoredPosition = placement.BodyCenter;
    }
    if (_parts.Pointer == nullptr) {
        return;
    }
    UI::RectTransform& pointer = *_parts.Pointer;
    // The pointer's wide end is its pivot: turned over about it, the pointer rises from the
    // body's upper edge instead of hanging from the lower one.
    const float edge = placement.Below ? 1.0f : 0.0f;
    pointer.AnchorMin = pointer.AnchorMax = {0.5f, edge};
    pointer.GetTransform().SetLocalEulerAngles({placement.Below ? 180.0f : 0.0f, 0.0f, 0.0f});
    pointer.AnchoredPosition = {placement.Tip.x - placement.BodyCenter.x,
                                placement.Below ? -kPointerOverlap : kPointerOverlap};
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
    const Vec2 canvas = GetEngine().CanvasSize();
    const ScoreCard* card = ShownCard(category);
    const auto* row =
        card != nullptr ? card->GetGameObject().GetComponent<UI::RectTransform>() : nullptr;
    if (row != nullptr) {
        const Engine::Rect rowRect = row->CanvasRect();
        const auto* label = card->CategoryObject != nullptr
                                ? card->CategoryObject->GetComponent<UI::RectTransform>()
                                : nullptr;
        const auto* table = card->GetGameObject().GetComponentInParent<ScoreTable>();
        const auto* sheet =
            table != nullptr ? table->GetGameObject().GetComponent<UI::RectTransform>() : nullptr;
        PlaceBubble(Place(rowRect, label != nullptr ? label->CanvasRect() : rowRect,
                          sheet != nullptr ? sheet->CanvasRect() : rowRect, canvas));
    } else {
        const Vec2 middle = canvas * 0.5f;
        PlaceBubble(
            Placement{middle, middle - Vec2(0.0f, kBodyHeight * 0.5f + kPointerLength), false});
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

    // The body, placed by its centre; its pointer is set each time it opens.
    GameObject& bubble = SceneKit::MakeElement(
        world, root, "InfoPopUp", {0, 0}, {InfoController::kWidth, InfoController::kBodyHeight});
    auto& bubbleRect = *bubble.GetComponent<UI::RectTransform>();
    bubbleRect.AnchorMin = bubbleRect.AnchorMax = {0.0f, 0.0f};
    parts.InfoPopUp = &bubbleRect;
    GameObject& shape = SceneKit::MakeStretched(world, bubble, "Bubble");
    GameObject& pointer =
        SceneKit::MakeElement(world, shape, "Pointer", {0, 0},
                              {kPointerWidth, InfoController::kPointerLength + kPointerOverlap});
    auto& pointerRect = *pointer.GetComponent<UI::RectTransform>();
    pointerRect.AnchorMin = pointerRect.AnchorMax = {0.5f, 0.0f};
    pointerRect.Pivot = {0.5f, 1.0f};
    parts.Pointer = &pointerRect;
    UI::Image& tail = SceneKit::AddImage(pointer, "teach/bubble_pointer");
    tail.Color = Colors::Ink;
    tail.RaycastTarget = false;
    GameObject& body = SceneKit::MakeStretched(world, shape, "Body");
    SceneKit::AddFrame(body, Theme::Art::Card, Theme::Art::CardBorder, Colors::Ink).RaycastTarget =
        false;

    GameObject& texts = SceneKit::MakeElement(world, bubble, "Texts", {0, 0},
                                              {InfoController::kWidth - 60.0f, 290.0f});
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
