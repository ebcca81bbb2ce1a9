#include "app/match/ScoreTable.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/match/ScoreEffect.h"
#include "app/teach/InfoController.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/score/ScoreSheet.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Tesk::App {
namespace {

using App::SceneKit::AddImage;
using App::SceneKit::AddText;
using App::SceneKit::Localized;
using App::SceneKit::MakeElement;
namespace Colors = App::Theme::Colors;
using Engine::GameObject;
using Engine::Vec2;

bool ValidSide(int player) {
    return player == 0 || player == 1;
}
size_t Side(int player) {
    return static_cast<size_t>(player);
}

// The layout, in canvas units from the table's centre. Rows are the densest touch targets
// of the game: 80 high, the whole width taking the tap.
constexpr float kWidth = 960.0f;
constexpr float kPad = 24.0f;
constexpr float kHeader = 64.0f;
constexpr float kRowHeight = App::Theme::Touch::DenseRow;
constexpr float kRowWidth = kWidth - 32.0f;
constexpr float kLabelX = -226.0f;
constexpr float kLabelWidth = 436.0f;
constexpr Vec2 kCell{200.0f, 64.0f};
constexpr std::array<float, 2> kColumnX{114.0f, 342.0f};
constexpr float kHalo = 8.0f;
constexpr float kBarHeight = 14.0f;

constexpr std::array<ScoreCategory, 6> kUpper{ScoreCategory::Ones,   ScoreCategory::Twos,
                                              ScoreCategory::Threes, ScoreCategory::Fours,
                                              ScoreCategory::Fives,  ScoreCategory::Sixes};

std::vector<ScoreCategory> LowerRows(YatzyType type) {
    std::vector<ScoreCategory> rows;
    if (type == YatzyType::Yatzy) {
        rows = {ScoreCategory::OnePair, ScoreCategory::TwoPairs};
    }
    for (auto c : {ScoreCategory::ThreeOfAKind, ScoreCategory::FourOfAKind,
                   ScoreCategory::SmallStraight, ScoreCategory::LargeStraight,
                   ScoreCategory::FullHouse, ScoreCategory::Chance, ScoreCategory::Yatzy}) {
        rows.push_back(c);
    }
    return rows;
}

/// The localization key of a row's label.
const char* LabelKey(ScoreCategory category, YatzyType type) {
    switch (category) {
        case ScoreCategory::Ones:
            return "ones";
        case ScoreCategory::Twos:
            return "twos";
        case ScoreCategory::Threes:
            return "threes";
        case ScoreCategory::Fours:
            return "fours";
        case ScoreCategory::Fives:
            return "fives";
        case ScoreCategory::Sixes:
            return "sixes";
        case ScoreCategory::OnePair:
            return "onePair";
        case ScoreCategory::TwoPairs:
            return "twoPairs";
        case ScoreCategory::ThreeOfAKind:
            return "3kind";
        case ScoreCategory::FourOfAKind:
            return "4kind";
        case ScoreCategory::SmallStraight:
            return "smallStraight";
        case ScoreCategory::LargeStraight:
            return "largeStraight";
        case ScoreCategory::FullHouse:
            return "fullHouse";
        case ScoreCategory::Chance:
            return "chance";
        // The five of a kind goes by the variant's own name.
        case ScoreCategory::Yatzy:
            return type == YatzyType::Yatzy ? "yatzy" : "yahtzeeVariant";
        default:
            return "";
    }
}

UI::Image& Plain(Engine::World& world, GameObject& parent, std::string name, Vec2 at, Vec2 size,
                 Engine::Color color) {
    UI::Image& image = AddImage(MakeElement(world, parent, std::move(name), at, size), "");
    image.Color = color;
    image.RaycastTarget = false;
    return image;
}

UI::Text& Label(Engine::World& world, GameObject& parent, std::string name, Vec2 at, Vec2 size,
                std::string text, float fontSize, Engine::Color color) {
    UI::Text& label =
        AddText(MakeElement(world, parent, std::move(name), at, size), std::move(text), fontSize);
    label.Color = color;
    label.RaycastTarget = false;
    return label;
}

/// Makes a row's name the tap that explains it (the rest of the row still chooses it): the
/// name's box takes the row's height.
UI::Button& InfoSpot(UI::Text& label) {
    GameObject& spot = label.GetGameObject();
    spot.GetComponent<UI::RectTransform>()->SizeDelta.y = kRowHeight;
    label.RaycastTarget = true;
    auto& button = spot.AddComponent<UI::Button>();
    button.PressedScale = 0.98f;
    return button;
}

constexpr std::array<const char*, 2> kSideName{"Player", "Opponent"};
constexpr std::array<Engine::Color, 2> kSideColor{Colors::Player, Colors::Opponent};
constexpr std::array<Engine::Color, 2> kSideSoft{Colors::PlayerSoft, Colors::OpponentSoft};

/// A row element with its stripe; `tappable` rows take the player's tap over their whole width.
GameObject& RowElement(Engine::World& world, GameObject& section, std::string name, float y,
                       int index, bool tappable, UI::Button** button) {
    GameObject& row =
        MakeElement(world, section, std::move(name), {0.0f, y}, {kRowWidth, kRowHeight});
    UI::Image& stripe = AddImage(row, "");
    stripe.Color = index % 2 == 0 ? Colors::Card : Colors::CardStripe;
    stripe.RaycastTarget = tappable;
    if (tappable) {
        *button = &row.AddComponent<UI::Button>();
        // A slight give: the full 0.95 would make a wide row jump against its neighbours.
        (*button)->PressedScale = 0.98f;
    }
    return row;
}

/// One category's row: label, the two cells with their pressed faces, flashes and texts,
/// the hint light and the opponent's last-move halo.
ScoreCard& BuildRow(Engine::World& world, GameObject& section, ScoreCategory category,
                    YatzyType type, float y, int index) {
    ScoreCard::Parts parts;
    GameObject& row = RowElement(world, section, std::string(CategoryName(category)), y, index,
                                 true, &parts.RowButton);
    row.Tag = "ScoreCard";
    UI::Image& hint = Plain(world, row, "HintLight", {0, 0}, {kRowWidth, kRowHeight}, Colors::Gold);
    hint.Color.a = 0.0f;
    parts.HintLight = &hint;
    UI::Text& label =
        Label(world, row, "Label", {kLabelX, 0}, {kLabelWidth, kCell.y},
              Localized(LabelKey(category, type)), App::Theme::TextSize::Body, Colors::Ink);
    label.Alignment = Engine::TextAlignment::Left;
    parts.CategoryObject = &label.GetGameObject();
    parts.InfoButton = &InfoSpot(label);
    for (int side = 0; side < 2; ++side) {
        const size_t s = Side(side);
        const std::string name = kSideName[s];
        const Vec2 at{kColumnX[s], 0.0f};
        if (side == 1) {
            UI::Image& halo =
                Plain(world, row, "OpponentLastMove", at, kCell + Vec2(2 * kHalo), Colors::Gold);
            halo.GetGameObject().SetActive(false);
            parts.OpponentLastMove = &halo;
        } else {
            parts.PlayerButton = &Plain(world, row, "PlayerButton", at, kCell, kSideSoft[s]);
        }
        UI::Image& pressed = Plain(world, row, name + "Pressed", at, kCell, kSideColor[s]);
        pressed.GetGameObject().SetActive(false);
        (side == 0 ? parts.PlayerPressed : parts.OpponentPressed) = &pressed;
        UI::Image& flash =
            Plain(world, row, name + "Flash", at, kCell + Vec2(2 * kHalo), Colors::Flash);
        flash.Color.a = 0.0f;
        flash.GetGameObject().SetActive(false);
        parts.PointLights[s] = &flash;
        parts.Scores[s] = &Label(world, row, name + "Score", at, kCell, "0",
                                 App::Theme::TextSize::Body, kSideColor[s]);
    }
    return row.AddComponent<ScoreCard>(category, parts);
}

}  // namespace

ScoreTable::ScoreTable(YatzyType type, Parts parts)
    : ScoreCards(std::move(parts.ScoreCards)),
      UpperTotalCard(parts.UpperTotalCard),
      UpperBonusCard(parts.UpperBonusCard),
      _bonusBars(parts.BonusBars),
      _bonusFrames(parts.BonusFrames),
      _bonusTexts(parts.BonusTexts),
      _type(type),
      _themTexts(std::move(parts.ThemTexts)),
      _upperSection(parts.UpperSection),
      _effect(parts.Effect) {}

void ScoreTable::OnEnable() {
    if (App::InfoController* info = App::InfoController::Instance()) {
        info->AddScoreCardsToList();
    }
}

void ScoreTable::OnDestroy() {
    CancelInvoke();
}

ScoreCard* ScoreTable::CardFor(ScoreCategory category) const {
    for (ScoreCard* card : ScoreCards) {
        if (card->Category == category) {
            return card;
        }
    }
    return nullptr;
}

void ScoreTable::SetShown(bool shown) {
    GetGameObject().SetActive(shown);
    // The card's shadow is its sibling: a hidden table must not leave it over the other one.
    if (GameObject* parent = GetGameObject().Parent()) {
        if (GameObject* shadow = parent->Find(GetGameObject().Name() + "Shadow")) {
            shadow->SetActive(shown);
        }
    }
}

void ScoreTable::DisableAllScores() {
    SetScoresActive(0, false);
    SetScoresActive(1, false);
}

void ScoreTable::DisableBot() {
    if (_bonusBars[1] != nullptr) {
        _bonusBars[1]->GetGameObject().SetActive(false);
    }
    if (_bonusFrames[1] != nullptr) {
        _bonusFrames[1]->GetGameObject().SetActive(false);
    }
    if (_bonusTexts[1] != nullptr) {
        _bonusTexts[1]->GetGameObject().SetActive(false);
    }
    if (UpperTotalCard != nullptr && UpperTotalCard->Scores[1] != nullptr) {
        UpperTotalCard->Scores[1]->GetGameObject().SetActive(false);
    }
}

void ScoreTable::SetScoresActive(int player, bool b) {
    for (ScoreCard* card : ScoreCards) {
        card->SetScoreTextActive(player, b);
    }
}

void ScoreTable::FillTable(const ScoreSheet& scoreSheet, const DiceCup& cup, int player) {
    for (ScoreCard* card : ScoreCards) {
        card->SetScore(player, scoreSheet.GetCategoryScore(card->Category, cup));
    }
}

void ScoreTable::RecordScore(int player, ScoreCategory category, int32_t score) {
    if (ScoreCard* card = CardFor(category)) {
        card->RecordScore(player, score);
    }
}

void ScoreTable::SetUpperTotal(int player, int32_t upperTotal, int32_t bonus) {
    if (!ValidSide(player)) {
        return;
    }
    if (bonus > 0 && UpperBonusCard != nullptr && !UpperBonusCard->Recorded[Side(player)]) {
        UpperBonusCard->Recorded[Side(player)] = true;
        if (UpperTotalCard != nullptr) {
            UpperTotalCard->RecordScore(player, _type == YatzyType::Yahtzee ? 35 : 50);
        }
    }
    SetBonusBar(player, upperTotal);
}

void ScoreTable::SetBonusBar(int player, int32_t score) {
    if (!ValidSide(player)) {
        return;
    }
    if (UI::Image* bar = _bonusBars[Side(player)]) {
        const float share =
            std::clamp(static_cast<float>(score) / static_cast<float>(kBonusThreshold), 0.0f, 1.0f);
        Tweens().Kill(bar->GetGameObject());
        Tweens().FillAmount(*bar, share, kBarTime).SetEase(Engine::Ease::OutQuad);
    }
    if (UI::Text* text = _bonusTexts[Side(player)]) {
        text->String = std::to_string(score) + "/" + std::to_string(kBonusThreshold);
    }
}

Engine::Vec3 ScoreTable::GetScorePos(ScoreCategory category, int player) const {
    const ScoreCard* card = CardFor(category);
    return card != nullptr ? card->GetScorePos(player) : Engine::Vec3(0.0f);
}

UI::Image* ScoreTable::GetLastMoveIndicator(ScoreCategory cat) const {
    int index = static_cast<int>(cat) - 1;
    // The Yahtzee sheet has no pair rows: its lower rows sit two places higher.
    if (_type == YatzyType::Yahtzee && static_cast<int>(cat) > 6) {
        index = static_cast<int>(cat) - 3;
    }
    if (index < 0 || index >= static_cast<int>(ScoreCards.size())) {
        return nullptr;
    }
    return ScoreCards[static_cast<size_t>(index)]->OpponentLastMove;
}

void ScoreTable::ShowLastMoveIndicator(ScoreCategory category) {
    if (_lastMove != nullptr) {
        _lastMove->GetGameObject().SetActive(false);
    }
    _lastMove = GetLastMoveIndicator(category);
    if (_lastMove != nullptr) {
        _lastMove->GetGameObject().SetActive(true);
    }
}

void ScoreTable::SetTableSolo(float scale) {
    for (GameObject* label : _themTexts) {
        label->SetActive(false);
    }
    // The upper block stays where it is on every screen: its rows share the lower rows'
    // columns and the card's edges, so moving it alone (as a wider layout once did on tall
    // screens) would push it off the card.
    GetTransform().LocalScale = Engine::Vec3(scale);
}

void ScoreTable::PlayScoreEffect(Engine::Vec3 position) {
    if (_effect != nullptr) {
        _effect->Play(position);
    }
}

void ScoreTable::ResetTextColors() {
    for (ScoreCard* card : ScoreCards) {
        card->SetScore0Alpha1();
    }
}

void ScoreTable::AnimateButtons() {
    for (ScoreCard* card : ScoreCards) {
        if (!card->Recorded[0]) {
            card->BreatheScores();
        }
    }
}

namespace {

float RowY(float sectionHeight, int i) {
    return sectionHeight * 0.5f - (static_cast<float>(i) + 0.5f) * kRowHeight;
}

/// The column titles and the hint that the category names explain themselves.
void BuildHeader(Engine::World& world, GameObject& root, float top, ScoreTable::Parts& parts) {
    GameObject& header =
        MakeElement(world, root, "Header", {0, top - kHeader * 0.5f}, {kRowWidth, kHeader});
    Label(world, header, "YouLabel", {kColumnX[0], 0}, {kCell.x, kHeader}, Localized("you"),
          App::Theme::TextSize::Caption, Colors::Player);
    // The names are too long for a mark beside each; the header says once that they explain.
    constexpr float kMark = 40.0f;
    UI::Image& mark =
        AddImage(MakeElement(world, header, "InfoIcon",
                             {-kRowWidth * 0.5f + 20.0f + kMark * 0.5f, 0}, {kMark, kMark}),
                 "teach/info");
    mark.Color = Colors::InkMuted;
    mark.RaycastTarget = false;
    Label(world, header, "InfoHint", {kLabelX + kMark + 9.0f, 0},
          {kLabelWidth - kMark + 18.0f, kHeader}, Localized("tapNameForInfo"),
          App::Theme::TextSize::Caption, Colors::InkMuted)
        .Alignment = Engine::TextAlignment::Left;
    parts.ThemTexts.push_back(&Label(world, header, "ThemLabel", {kColumnX[1], 0},
                                     {kCell.x, kHeader}, Localized("them"),
                                     App::Theme::TextSize::Caption, Colors::Opponent)
                                   .GetGameObject());
}

/// The row of the bars toward 63; returns its label's info spot.
UI::Button& BuildBonusBars(Engine::World& world, GameObject& upper, float y, int index,
                           ScoreTable::Parts& parts) {
    UI::Button* none = nullptr;
    GameObject& barRow = RowElement(world, upper, "UpperBonus", y, index, false, &none);
    UI::Text& barLabel = Label(world, barRow, "Label", {kLabelX, 0}, {kLabelWidth, kCell.y},
                               Localized("upperSection"), App::Theme::TextSize::Body, Colors::Ink);
    barLabel.Alignment = Engine::TextAlignment::Left;
    UI::Button& info = InfoSpot(barLabel);
    for (int side = 0; side < 2; ++side) {
        const size_t s = Side(side);
        const std::string name = kSideName[s];
        const float x = kColumnX[s];
        parts.BonusTexts[s] = &Label(world, barRow, name + "BarText", {x, 10.0f}, {kCell.x, 48.0f},
                                     "0/63", App::Theme::TextSize::Caption, Colors::Ink);
        parts.BonusFrames[s] = &Plain(world, barRow, name + "BarFrame", {x, -26.0f},
                                      {kCell.x, kBarHeight}, kSideSoft[s]);
        UI::Image& bar =
            Plain(world, barRow, name + "Bar", {x, -26.0f}, {kCell.x, kBarHeight}, kSideColor[s]);
        bar.Filled = true;
        bar.Fill = Engine::FillMethod::Horizontal;
        bar.FillAmount = 0.0f;
        parts.BonusBars[s] = &bar;
    }
    parts.UpperBonusCard =
        &barRow.AddComponent<ScoreCard>(ScoreCategory::Undefined, ScoreCard::Parts{});
    return info;
}

/// The row that shows the bonus once a side earns it; returns its label's info spot.
UI::Button& BuildBonusRow(Engine::World& world, GameObject& upper, float y, int index,
                          ScoreTable::Parts& parts) {
    UI::Button* none = nullptr;
    GameObject& bonusRow = RowElement(world, upper, "UpperTotal", y, index, false, &none);
    ScoreCard::Parts bonusParts;
    UI::Text& bonusLabel = Label(world, bonusRow, "Label", {kLabelX, 0}, {kLabelWidth, kCell.y},
                                 Localized("bonus"), App::Theme::TextSize::Body, Colors::Ink);
    bonusLabel.Alignment = Engine::TextAlignment::Left;
    bonusParts.CategoryObject = &bonusLabel.GetGameObject();
    UI::Button& info = InfoSpot(bonusLabel);
    for (int side = 0; side < 2; ++side) {
        const size_t s = Side(side);
        const std::string name = kSideName[s];
        const Vec2 at{kColumnX[s], 0.0f};
        UI::Image& pressed = Plain(world, bonusRow, name + "Pressed", at, kCell, kSideColor[s]);
        pressed.GetGameObject().SetActive(false);
        (side == 0 ? bonusParts.PlayerPressed : bonusParts.OpponentPressed) = &pressed;
        UI::Image& flash =
            Plain(world, bonusRow, name + "Flash", at, kCell + Vec2(2 * kHalo), Colors::Flash);
        flash.Color.a = 0.0f;
        flash.GetGameObject().SetActive(false);
        bonusParts.PointLights[s] = &flash;
        bonusParts.Scores[s] = &Label(world, bonusRow, name + "Score", at, kCell, "",
                                      App::Theme::TextSize::Body, kSideColor[s]);
    }
    parts.UpperTotalCard = &bonusRow.AddComponent<ScoreCard>(ScoreCategory::Undefined, bonusParts);
    return info;
}

/// The upper rows, the bars and the bonus row; returns the two info spots, bars first.
std::pair<UI::Button*, UI::Button*> BuildUpperSection(Engine::World& world, GameObject& upper,
                                                      float upperHeight, YatzyType type,
                                                      ScoreTable::Parts& parts) {
    int index = 0;
    for (ScoreCategory c : kUpper) {
        parts.ScoreCards.push_back(
            &BuildRow(world, upper, c, type, RowY(upperHeight, index), index));
        ++index;
    }
    UI::Button& barsInfo = BuildBonusBars(world, upper, RowY(upperHeight, index), index, parts);
    ++index;
    UI::Button& bonusInfo = BuildBonusRow(world, upper, RowY(upperHeight, index), index, parts);
    return {&barsInfo, &bonusInfo};
}

/// The two info spots of the upper section open their explanations.
void WireInfoSpots(ScoreTable& table, UI::Button& upperTotalInfo, UI::Button& bonusInfo) {
    GameObject* upperTotalSpot = &upperTotalInfo.GetGameObject();
    upperTotalInfo.OnClick.AddListener(table, [upperTotalSpot] {
        if (App::InfoController* info = App::InfoController::Instance()) {
            info->ShowUpperTotalInfo(upperTotalSpot);
        }
    });
    GameObject* bonusSpot = &bonusInfo.GetGameObject();
    bonusInfo.OnClick.AddListener(table, [bonusSpot] {
        if (App::InfoController* info = App::InfoController::Instance()) {
            info->ShowBonusInfo(bonusSpot);
        }
    });
}

}  // namespace

ScoreTable& BuildScoreTable(Engine::World& world, GameObject& parent, YatzyType type,
                            const Save::SaveGame* store) {
    const std::vector<ScoreCategory> lower = LowerRows(type);
    const float upperHeight = (static_cast<float>(kUpper.size()) + 2.0f) * kRowHeight;
    const float lowerHeight = static_cast<float>(lower.size()) * kRowHeight;
    const float height = 2.0f * kPad + kHeader + upperHeight + lowerHeight;
    GameObject& root =
        MakeElement(world, parent, type == YatzyType::Yatzy ? "YatzyTable" : "YahtzeeTable", {0, 0},
                    {kWidth, height});
    App::SceneKit::AddFrame(root, App::Theme::Art::Card, App::Theme::Art::CardBorder, {1, 1, 1, 1})
        .RaycastTarget = false;
    App::SceneKit::AddShadow(world, root);

    ScoreTable::Parts parts;
    const float top = height * 0.5f - kPad;
    BuildHeader(world, root, top, parts);

    const float upperTop = top - kHeader;
    GameObject& upper = MakeElement(world, root, "UpperSection", {0, upperTop - upperHeight * 0.5f},
                                    {kRowWidth, upperHeight});
    parts.UpperSection = &upper;
    const auto [upperTotalInfo, bonusInfo] =
        BuildUpperSection(world, upper, upperHeight, type, parts);

    GameObject& lowerSection =
        MakeElement(world, root, "LowerSection", {0, upperTop - upperHeight - lowerHeight * 0.5f},
                    {kRowWidth, lowerHeight});
    // The lower rows' stripes go on from the upper section's eight rows.
    const int upperRows = static_cast<int>(kUpper.size()) + 2;
    for (size_t i = 0; i < lower.size(); ++i) {
        const int at = static_cast<int>(i);
        parts.ScoreCards.push_back(
            &BuildRow(world, lowerSection, lower[i], type, RowY(lowerHeight, at), upperRows + at));
    }
    parts.Effect = &BuildScoreEffect(world, root);
    ScoreTable& table = root.AddComponent<ScoreTable>(type, std::move(parts));
    for (ScoreCard* card : root.GetComponentsInChildren<ScoreCard>(true)) {
        card->Store = store;
    }
    WireInfoSpots(table, *upperTotalInfo, *bonusInfo);
    // Nothing to preview before the first roll.
    table.DisableAllScores();
    return table;
}

}  // namespace Tesk::App
