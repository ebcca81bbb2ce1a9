#include "app/match/ScoreTable.h"

#include <algorithm>
#include <string>
#include <utility>

#include "app/match/ScoreEffect.h"
#include "app/shell/SoundManager.h"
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

// The sheet spans the canvas: a card 1056 wide, its rows inset 16 so the stripes keep inside
// its rounded corners. Rows are the densest touch targets of the game, at least 80 high, the
// whole width taking the tap; the scene hands the table the row height its screen allows.
constexpr float kWidth = 1056.0f;
constexpr float kRowWidth = kWidth - 32.0f;
constexpr float kTopPad = 12.0f;
constexpr float kBottomPad = 16.0f;
constexpr float kHeader = 56.0f;
constexpr float kLabelLeft = -kRowWidth * 0.5f + 24.0f;
constexpr float kHalo = 8.0f;
constexpr float kBarHeight = 12.0f;
constexpr float kCellInset = 14.0f;
/// What a name's tap area reaches past its text.
constexpr float kNamePad = 24.0f;

/// Where a row's parts go across it: two columns side by side at the right end, or one wider
/// column in a solo match, and the names in what is left.
struct Columns {
    float Width;
    std::array<float, 2> X;

    static Columns For(bool solo) {
        constexpr float kRight = kRowWidth * 0.5f - 16.0f;
        if (solo) {
            constexpr float w = 300.0f;
            return {w, {kRight - w * 0.5f, kRight - w * 0.5f}};
        }
        constexpr float w = 220.0f;
        return {w, {kRight - w - 10.0f - w * 0.5f, kRight - w * 0.5f}};
    }
    /// The right end of the names' column.
    float LabelRight() const { return X[0] - Width * 0.5f - 12.0f; }
};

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

/// Makes a row's name the tap that explains it (the rest of the row still chooses it); the
/// layout gives the name's box the row's height.
UI::Button& InfoSpot(UI::Text& label) {
    label.RaycastTarget = true;
    auto& button = label.GetGameObject().AddComponent<UI::Button>();
    button.PressedScale = 0.98f;
    return button;
}

constexpr std::array<const char*, 2> kSideName{"Player", "Opponent"};
constexpr std::array<Engine::Color, 2> kSideColor{Colors::Player, Colors::Opponent};
constexpr std::array<Engine::Color, 2> kSideSoft{Colors::PlayerSoft, Colors::OpponentSoft};

/// A row element with its stripe; `tappable` rows take the player's tap over their whole width.
/// Where it goes is the layout's.
GameObject& RowElement(Engine::World& world, GameObject& section, std::string name, int index,
                       bool tappable, UI::Button** button) {
    GameObject& row = MakeElement(world, section, std::move(name), {0.0f, 0.0f}, {0.0f, 0.0f});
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

/// One category's row: label, the two cells with their flashes, pressed faces and texts, the
/// hint light and the opponent's last-move halo. A flash glows round its cell, behind it, so
/// the score that lands stays white on the side's colour through it.
ScoreCard& BuildRow(Engine::World& world, GameObject& section, ScoreCategory category,
                    YatzyType type, int index) {
    ScoreCard::Parts parts;
    GameObject& row = RowElement(world, section, std::string(CategoryName(category)), index, true,
                                 &parts.RowButton);
    row.Tag = "ScoreCard";
    const Vec2 none{0.0f, 0.0f};
    UI::Image& hint = Plain(world, row, "HintLight", none, none, Colors::Gold);
    hint.Color.a = 0.0f;
    parts.HintLight = &hint;
    UI::Text& label = Label(world, row, "Label", none, none, Localized(LabelKey(category, type)),
                            App::Theme::TextSize::Body, Colors::Ink);
    label.Alignment = Engine::TextAlignment::Left;
    parts.CategoryObject = &label.GetGameObject();
    parts.InfoButton = &InfoSpot(label);
    for (int side = 0; side < 2; ++side) {
        const size_t s = Side(side);
        const std::string name = kSideName[s];
        if (side == 1) {
            UI::Image& halo = Plain(world, row, "OpponentLastMove", none, none, Colors::Gold);
            halo.GetGameObject().SetActive(false);
            parts.OpponentLastMove = &halo;
        }
        UI::Image& flash = Plain(world, row, name + "Flash", none, none, Colors::Flash);
        flash.Color.a = 0.0f;
        flash.GetGameObject().SetActive(false);
        parts.PointLights[s] = &flash;
        if (side == 0) {
            parts.PlayerButton = &Plain(world, row, "PlayerButton", none, none, kSideSoft[s]);
        }
        UI::Image& pressed = Plain(world, row, name + "Pressed", none, none, kSideColor[s]);
        pressed.GetGameObject().SetActive(false);
        (side == 0 ? parts.PlayerPressed : parts.OpponentPressed) = &pressed;
        parts.Scores[s] = &Label(world, row, name + "Score", none, none, "0",
                                 App::Theme::TextSize::Body, kSideColor[s]);
    }
    return row.AddComponent<ScoreCard>(category, parts);
}

void Place(GameObject& element, Vec2 at, Vec2 size) {
    if (auto* rect = element.GetComponent<UI::RectTransform>()) {
        rect->AnchoredPosition = at;
        rect->SizeDelta = size;
    }
}

/// Lays a row's parts out by their names: the name on the left, each side's cell, flash, bar
/// and texts in its column. The bonus overlay's "Label" is the bonus's own caption beside the
/// upper section's name.
void PlaceRow(GameObject& row, float y, float rowHeight, const Columns& columns) {
    Place(row, {0.0f, y}, {kRowWidth, rowHeight});
    const Vec2 cell{columns.Width, rowHeight - 2.0f * kCellInset};
    const float labelRight = columns.LabelRight();
    for (size_t i = 0; i < row.ChildCount(); ++i) {
        GameObject* child = &row.GetChild(i);
        const std::string& name = child->Name();
        if (name == "HintLight") {
            Place(*child, {0.0f, 0.0f}, {kRowWidth, rowHeight});
            continue;
        }
        if (name == "Label") {
            if (row.Name() == "UpperTotal") {
                constexpr float kBonusWidth = 190.0f;
                Place(*child, {labelRight - kBonusWidth * 0.5f, 0.0f}, {kBonusWidth, rowHeight});
            } else {
                // The name's box hugs its text: the name explains, the rest of the row records.
                float w = labelRight - kLabelLeft;
                if (const auto* text = child->GetComponent<UI::Text>()) {
                    w = std::min(w, text->PreferredSize().x + kNamePad);
                }
                Place(*child, {kLabelLeft + w * 0.5f, 0.0f}, {w, rowHeight});
            }
            continue;
        }
        const bool player = name.rfind("Player", 0) == 0;
        const bool opponent = name.rfind("Opponent", 0) == 0;
        if (!player && !opponent) {
            continue;
        }
        const std::string part = name.substr(player ? 6 : 8);
        const float x = columns.X[player ? 0 : 1];
        if (part == "Flash" || part == "LastMove") {
            Place(*child, {x, 0.0f}, cell + Vec2(2.0f * kHalo));
        } else if (part == "BarText") {
            Place(*child, {x, 6.0f}, {cell.x, 44.0f});
        } else if (part == "Bar" || part == "BarFrame") {
            Place(*child, {x, -cell.y * 0.5f + kBarHeight * 0.5f}, {cell.x, kBarHeight});
        } else {
            Place(*child, {x, 0.0f}, cell);
        }
    }
}

void PlaceHeader(GameObject& header, float y, const Columns& columns) {
    Place(header, {0.0f, y}, {kRowWidth, kHeader});
    constexpr float kMark = 40.0f;
    for (size_t i = 0; i < header.ChildCount(); ++i) {
        GameObject& child = header.GetChild(i);
        const std::string& name = child.Name();
        if (name == "YouLabel" || name == "ThemLabel") {
            Place(child, {columns.X[name == "YouLabel" ? 0 : 1], 0.0f}, {columns.Width, kHeader});
        } else if (name == "InfoIcon") {
            Place(child, {kLabelLeft + kMark * 0.5f, 0.0f}, {kMark, kMark});
        } else if (name == "InfoHint") {
            const float left = kLabelLeft + kMark + 12.0f;
            const float w = columns.LabelRight() - left;
            Place(child, {left + w * 0.5f, 0.0f}, {w, kHeader});
        }
    }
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
      _lowerSection(parts.LowerSection),
      _header(parts.Header),
      _bonusOverlay(parts.BonusOverlay),
      _upperRows(std::move(parts.UpperRows)),
      _lowerRows(std::move(parts.LowerRows)),
      _effect(parts.Effect) {}

float ScoreTable::HeightFor(YatzyType type, float rowHeight) {
    const size_t rows = kUpper.size() + 1 + LowerRows(type).size();
    return kTopPad + kHeader + static_cast<float>(rows) * rowHeight + kBottomPad;
}

void ScoreTable::Layout(float rowHeight) {
    _rowHeight = std::max(rowHeight, kMinRowHeight);
    const float r = _rowHeight;
    const Columns columns = Columns::For(_solo);
    const float height = HeightFor(_type, r);
    Place(GetGameObject(),
          Engine::Vec2(GetGameObject().GetComponent<UI::RectTransform>()->AnchoredPosition),
          {kWidth, height});
    const float top = height * 0.5f - kTopPad;
    if (_header != nullptr) {
        PlaceHeader(*_header, top - kHeader * 0.5f, columns);
    }
    auto section = [&](GameObject* object, const std::vector<GameObject*>& rows, float from) {
        const float h = static_cast<float>(rows.size()) * r;
        if (object != nullptr) {
            Place(*object, {0.0f, from - h * 0.5f}, {kRowWidth, h});
        }
        for (size_t i = 0; i < rows.size(); ++i) {
            PlaceRow(*rows[i], h * 0.5f - (static_cast<float>(i) + 0.5f) * r, r, columns);
        }
        return from - h;
    };
    const float lowerTop = section(_upperSection, _upperRows, top - kHeader);
    section(_lowerSection, _lowerRows, lowerTop);
    if (_bonusOverlay != nullptr && !_upperRows.empty()) {
        const auto* summary = _upperRows.back()->GetComponent<UI::RectTransform>();
        PlaceRow(*_bonusOverlay, summary->AnchoredPosition.y, r, columns);
    }
}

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
            CelebrateBonus(player);
        }
    }
    SetBonusBar(player, upperTotal);
}

void ScoreTable::CelebrateBonus(int player) {
    UI::Text* figure = UpperTotalCard->Scores[Side(player)];
    if (figure == nullptr) {
        return;
    }
    // The bonus gets a moment of its own after the category's score has landed: the figure
    // swells and settles with the coin's sound.
    Engine::Transform& t = figure->GetGameObject().GetTransform();
    t.LocalScale = Engine::Vec3(1.0f);
    _bonusPop.Kill();
    _bonusPop = Tweens().CreateSequence(this);
    _bonusPop.AppendInterval(kBonusDelay)
        .AppendCallback([] { SoundManager::PlayAudio(SoundManager::Audio::CoinUp); })
        .Append(Tweens().Scale(t, kBonusSwell, kBonusPopTime).SetEase(Engine::Ease::OutQuad))
        .Append(Tweens().Scale(t, 1.0f, kBonusPopTime).SetEase(Engine::Ease::InQuad));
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

void ScoreTable::SetTableSolo() {
    for (GameObject* label : _themTexts) {
        label->SetActive(false);
    }
    // One side: its column widens into the opponent's place and the names keep their room.
    _solo = true;
    Layout(_rowHeight);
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

/// The column titles and the hint that the category names explain themselves.
void BuildHeader(Engine::World& world, GameObject& root, ScoreTable::Parts& parts) {
    const Vec2 none{0.0f, 0.0f};
    GameObject& header = MakeElement(world, root, "Header", none, none);
    parts.Header = &header;
    Label(world, header, "YouLabel", none, none, Localized("you"), App::Theme::TextSize::Caption,
          Colors::Player);
    // The names are too long for a mark beside each; the header says once that they explain.
    UI::Image& mark = AddImage(MakeElement(world, header, "InfoIcon", none, none), "teach/info");
    mark.Color = Colors::InkMuted;
    mark.RaycastTarget = false;
    Label(world, header, "InfoHint", none, none, Localized("tapNameForInfo"),
          App::Theme::TextSize::Caption, Colors::InkMuted)
        .Alignment = Engine::TextAlignment::Left;
    parts.ThemTexts.push_back(&Label(world, header, "ThemLabel", none, none, Localized("them"),
                                     App::Theme::TextSize::Caption, Colors::Opponent)
                                   .GetGameObject());
}

/// The upper section's one summary row: its name, each side's sum toward 63 over a bar, and
/// (in the bonus overlay, drawn over it) the bonus once a side earns it. Returns the name's
/// info spot.
UI::Button& BuildBonusBars(Engine::World& world, GameObject& upper, int index,
                           ScoreTable::Parts& parts) {
    UI::Button* none = nullptr;
    GameObject& barRow = RowElement(world, upper, "UpperBonus", index, false, &none);
    const Vec2 zero{0.0f, 0.0f};
    UI::Text& barLabel = Label(world, barRow, "Label", zero, zero, Localized("upperSection"),
                               App::Theme::TextSize::Body, Colors::Ink);
    barLabel.Alignment = Engine::TextAlignment::Left;
    UI::Button& info = InfoSpot(barLabel);
    for (int side = 0; side < 2; ++side) {
        const size_t s = Side(side);
        const std::string name = kSideName[s];
        parts.BonusTexts[s] = &Label(world, barRow, name + "BarText", zero, zero, "0/63",
                                     App::Theme::TextSize::Caption, Colors::Ink);
        parts.BonusFrames[s] = &Plain(world, barRow, name + "BarFrame", zero, zero, kSideSoft[s]);
        UI::Image& bar = Plain(world, barRow, name + "Bar", zero, zero, kSideColor[s]);
        bar.Filled = true;
        bar.Fill = Engine::FillMethod::Horizontal;
        bar.FillAmount = 0.0f;
        parts.BonusBars[s] = &bar;
    }
    parts.UpperBonusCard =
        &barRow.AddComponent<ScoreCard>(ScoreCategory::Undefined, ScoreCard::Parts{});
    parts.UpperRows.push_back(&barRow);
    return info;
}

/// The bonus over the summary row: its caption (the bonus's info spot, returned) and each
/// side's cell, filled when the side earns it.
UI::Button& BuildBonusOverlay(Engine::World& world, GameObject& upper, ScoreTable::Parts& parts) {
    const Vec2 none{0.0f, 0.0f};
    GameObject& overlay = MakeElement(world, upper, "UpperTotal", none, none);
    ScoreCard::Parts bonusParts;
    UI::Text& bonusLabel = Label(world, overlay, "Label", none, none, Localized("bonus"),
                                 App::Theme::TextSize::Caption, Colors::InkMuted);
    bonusLabel.Alignment = Engine::TextAlignment::Right;
    bonusParts.CategoryObject = &bonusLabel.GetGameObject();
    UI::Button& info = InfoSpot(bonusLabel);
    for (int side = 0; side < 2; ++side) {
        const size_t s = Side(side);
        const std::string name = kSideName[s];
        UI::Image& flash = Plain(world, overlay, name + "Flash", none, none, Colors::Flash);
        flash.Color.a = 0.0f;
        flash.GetGameObject().SetActive(false);
        bonusParts.PointLights[s] = &flash;
        UI::Image& pressed = Plain(world, overlay, name + "Pressed", none, none, kSideColor[s]);
        pressed.GetGameObject().SetActive(false);
        (side == 0 ? bonusParts.PlayerPressed : bonusParts.OpponentPressed) = &pressed;
        bonusParts.Scores[s] = &Label(world, overlay, name + "Score", none, none, "",
                                      App::Theme::TextSize::Body, kSideColor[s]);
    }
    parts.UpperTotalCard = &overlay.AddComponent<ScoreCard>(ScoreCategory::Undefined, bonusParts);
    parts.BonusOverlay = &overlay;
    return info;
}

/// The upper rows and the summary row with its bonus overlay; returns the two info spots, the
/// upper section's name first.
std::pair<UI::Button*, UI::Button*> BuildUpperSection(Engine::World& world, GameObject& upper,
                                                      YatzyType type, ScoreTable::Parts& parts) {
    int index = 0;
    for (ScoreCategory c : kUpper) {
        ScoreCard& card = BuildRow(world, upper, c, type, index);
        parts.ScoreCards.push_back(&card);
        parts.UpperRows.push_back(&card.GetGameObject());
        ++index;
    }
    UI::Button& barsInfo = BuildBonusBars(world, upper, index, parts);
    UI::Button& bonusInfo = BuildBonusOverlay(world, upper, parts);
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
    GameObject& root =
        MakeElement(world, parent, type == YatzyType::Yatzy ? "YatzyTable" : "YahtzeeTable", {0, 0},
                    {kWidth, ScoreTable::HeightFor(type, ScoreTable::kMinRowHeight)});
    App::SceneKit::AddFrame(root, App::Theme::Art::Card, App::Theme::Art::CardBorder, {1, 1, 1, 1})
        .RaycastTarget = false;
    App::SceneKit::AddShadow(world, root);

    ScoreTable::Parts parts;
    BuildHeader(world, root, parts);
    const Vec2 none{0.0f, 0.0f};
    GameObject& upper = MakeElement(world, root, "UpperSection", none, none);
    parts.UpperSection = &upper;
    const auto [upperTotalInfo, bonusInfo] = BuildUpperSection(world, upper, type, parts);

    GameObject& lowerSection = MakeElement(world, root, "LowerSection", none, none);
    parts.LowerSection = &lowerSection;
    // The lower rows' stripes go on from the upper section's seven rows.
    const int upperRows = static_cast<int>(kUpper.size()) + 1;
    for (size_t i = 0; i < lower.size(); ++i) {
        ScoreCard& card =
            BuildRow(world, lowerSection, lower[i], type, upperRows + static_cast<int>(i));
        parts.ScoreCards.push_back(&card);
        parts.LowerRows.push_back(&card.GetGameObject());
    }
    parts.Effect = &BuildScoreEffect(world, root);
    ScoreTable& table = root.AddComponent<ScoreTable>(type, std::move(parts));
    for (ScoreCard* card : root.GetComponentsInChildren<ScoreCard>(true)) {
        card->Store = store;
    }
    WireInfoSpots(table, *upperTotalInfo, *bonusInfo);
    table.Layout(ScoreTable::kMinRowHeight);
    // Nothing to preview before the first roll.
    table.DisableAllScores();
    return table;
}

}  // namespace Tesk::App
