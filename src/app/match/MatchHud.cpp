#include "app/match/MatchHud.h"

#include <cmath>
#include <string_view>

#include "app/shell/SceneRouter.h"
#include "app/shell/SoundManager.h"
#include "app/ui/SceneKit.h"
#include "app/ui/ShownName.h"
#include "app/ui/Theme.h"
#include "core/bot/Opponent.h"
#include "core/config/Configs.h"
#include "core/events/GameEvents.h"
#include "core/math/InfNumber.h"
#include "core/save/SaveGame.h"
#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/TextFormat.h"

namespace Tesk::App {
namespace {

using App::SceneKit::Localized;
namespace Colors = App::Theme::Colors;

constexpr int kPlayer = 0;
constexpr int kOpponent = 1;

/// The turn colour of each side: the player's blue, the opponent's red.
Engine::Color TurnColor(int side) {
    return side == kPlayer ? Colors::Player : Colors::Opponent;
}

/// The code points of a UTF-8 label, each as its own string.
std::vector<std::string> Letters(std::string_view text) {
    std::vector<std::string> letters;
    for (size_t i = 0; i < text.size();) {
        size_t n = 1;
        const auto lead = static_cast<unsigned char>(text[i]);
        n = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        letters.emplace_back(text.substr(i, n));
        i += n;
    }
    return letters;
}

void AnchorTop(Engine::GameObject& element) {
    auto* rect = element.GetComponent<UI::RectTransform>();
    rect->AnchorMin = rect->AnchorMax = {0.5f, 1.0f};
}

void AnchorBottom(Engine::GameObject& element) {
    auto* rect = element.GetComponent<UI::RectTransform>();
    rect->AnchorMin = rect->AnchorMax = {0.5f, 0.0f};
}

}  // namespace

void AvatarView::Show(const std::string& picture, const std::string& ownerName,
                      const Engine::IRenderer& renderer) {
    Picture = picture;
    const bool drawn = !picture.empty() && renderer.SpriteSize(picture).has_value();
    if (Face != nullptr) {
        Face->Sprite = drawn ? picture : "";
        Face->GetGameObject().SetActive(drawn);
    }
    if (Tile != nullptr) {
        // Each picture keeps one hue of its own, so a face is recognisable match after match.
        uint32_t hash = 2166136261u;
        for (const char c : picture) {
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        }
        const float hue = static_cast<float>(hash % 360u) / 60.0f;
        const float x = 1.0f - std::abs(std::fmod(hue, 2.0f) - 1.0f);
        Engine::Color c{0.0f, 0.0f, 0.0f, 1.0f};
        const int sector = static_cast<int>(hue);
        const float hi = 0.62f;
        const float lo = 0.22f;
        const float mid = lo + (hi - lo) * x;
        switch (sector) {
            case 0:
                c = {hi, mid, lo, 1};
                break;
            case 1:
                c = {mid, hi, lo, 1};
                break;
            case 2:
                c = {lo, hi, mid, 1};
                break;
            case 3:
                c = {lo, mid, hi, 1};
                break;
            case 4:
                c = {mid, lo, hi, 1};
                break;
            default:
                c = {hi, lo, mid, 1};
                break;
        }
        Tile->Color = c;
    }
    if (Initial != nullptr) {
        const std::vector<std::string> letters = Letters(ownerName);
        Initial->String = letters.empty() ? "" : letters.front();
        Initial->GetGameObject().SetActive(!drawn);
    }
}

void AvatarView::Build(Engine::World& world, Engine::GameObject& avatar) {
    Tile = &App::SceneKit::AddFrame(avatar, App::Theme::Art::Card, 44.0f, Colors::InkMuted);
    Tile->RaycastTarget = false;
    Initial = &App::SceneKit::AddText(App::SceneKit::MakeStretched(world, avatar, "Initial"), "",
                                      App::Theme::TextSize::Title);
    Initial->Color = Colors::OnSide;
    Engine::GameObject& face = App::SceneKit::MakeStretched(world, avatar, "Face");
    Face = &App::SceneKit::AddImage(face, "");
    Face->RaycastTarget = false;
    face.SetActive(false);
}

ScoreUI::Slot* ScoreUI::Find(int player) {
    if (player < 0 || player >= SlotCount()) {
        return nullptr;
    }
    return &_slots[static_cast<size_t>(player)];
}

void ScoreUI::SetScoreText(int player, int32_t score) {
    Slot* slot = Find(player);
    if (slot == nullptr || slot->Score == nullptr) {
        return;
    }
    std::string text = std::to_string(score);
    // A solo match is played against its target: the total reads against it at every moment.
    const Save::SaveGame* store = _context.Store;
    if (SlotCount() == 1 && store != nullptr && store->GameData().Score > 0) {
        text += "<size=52> / " + std::to_string(store->GameData().Score) + "</size>";
    }
    slot->Score->String = text;
}

void ScoreUI::SetYatzyBonusText(int player, int32_t score) {
    if (Slot* slot = Find(player); slot != nullptr && slot->YatzyBonus != nullptr) {
        slot->YatzyBonus->String =
            score > 0 ? Localization::FormatText("+{0}", {std::to_string(score)}) : "";
        if (Engine::GameObject* badge = slot->YatzyBonus->GetGameObject().Parent()) {
            badge->SetActive(score > 0);
        }
    }
}

void ScoreUI::SetPlayerTurn(int player) {
    for (int side = 0; side < SlotCount(); ++side) {
        Slot& slot = _slots[static_cast<size_t>(side)];
        // A solo panel has one slot, which is always the one playing.
        const bool turn = side == player || SlotCount() == 1;
        // The underline tells two sides' turns apart; alone, the colour says enough.
        if (slot.TurnImage != nullptr) {
            slot.TurnImage->GetGameObject().SetActive(turn && SlotCount() > 1);
        }
        const Engine::Color ink = turn ? TurnColor(side) : Colors::InkMuted;
        for (UI::Text* text : {slot.Name, slot.Score}) {
            if (text != nullptr) {
                text->Color = ink;
            }
        }
    }
}

void ScoreUI::SetAvatars(int player) {
    Slot* slot = Find(player);
    Save::SaveGame* store = _context.Store;
    if (slot == nullptr || store == nullptr || _context.Tables == nullptr) {
        return;
    }
    const auto& profiles = _context.Tables->Profiles();
    std::string name;
    std::string picture;
    if (player == kPlayer) {
        name = App::ShownName(store->PlayerData().PlayerName);
        picture = profiles.GetProfilSprite(store->PlayerData().AvatarIndex);
    } else {
        const Save::GameData& game = store->GameData();
        name = App::ShownName(game.OpponentName.value_or(""));
        picture = profiles.GetSpriteAtIndex(game.OpponentAvatarIndex, game.OpponentMale);
    }
    if (slot->Name != nullptr) {
        slot->Name->String = name;
        // One line under the avatar's row: a second would run into the score.
        App::FitOneLine(slot->Name, App::Theme::TextSize::Caption, true);
    }
    slot->Avatar.Show(picture, name, GetEngine().GetRenderer());
}

void ScoreUI::SetRewardText() {
    Save::SaveGame* store = _context.Store;
    if (_rewardText == nullptr || store == nullptr) {
        return;
    }
    const Save::GameData& game = store->GameData();
    // A win against the computer pays twice the bet; the record's multiplier belongs to the
    // last solo target and would promise a versus player a wrong amount.
    const double multiplier =
        game.PlayModeType == Save::PlayMode::Solo ? static_cast<double>(game.Reward) : 2.0;
    // Computed on the amount itself: a bet no room offers (a record a script or the cloud set)
    // must not end the match with an exception.
    const InfNumber reward = game.Bet * multiplier;
    _rewardText->String = "<sprite=0> " + reward.ToString();
}

void SoundButton::Awake() {
    SetButton();
}

void SoundButton::SetButton() {
    Save::SaveGame* store = _context.Store;
    _image.Sprite = store == nullptr || store->SettingsData().IsIngameSoundOn() ? kOn : kOff;
}

void SoundButton::ToggleSound() {
    Save::SaveGame* store = _context.Store;
    if (store == nullptr) {
        return;
    }
    store->SettingsData().ToggleIngameSound();
    SetButton();
}

void MatchHud::Awake() {
    const bool versus = _context.Store != nullptr &&
                        _context.Store->GameData().PlayModeType == Save::PlayMode::Multi;
    _scoreUI = versus ? _parts.MultiScoreUI : _parts.SoloScoreUI;
    _winLosePanel = versus ? _parts.WinLosePanelMulti : _parts.WinLosePanelSolo;
    if (_parts.LeavePopup != nullptr) {
        _parts.LeavePopup->SetPositiveButtonTexts(Localized("leave"))
            .SetNegativeButtonTexts(Localized("stay"))
            .SetPositiveButtonListener([this] { Leave(); })
            .SetNegaiveButtonListener([this] { CloseLeavePopUp(); })
            .CloseOnBack();
    }
    if (_parts.LeaveButton != nullptr) {
        _parts.LeaveButton->OnClick.AddListener(*this, [this] { ShowLeavePopUp(); });
    }
    if (_parts.SoundButton != nullptr) {
        if (auto* sound = _parts.SoundButton->GetGameObject().GetComponent<SoundButton>()) {
            _parts.SoundButton->OnClick.AddListener(*this, [sound] { sound->ToggleSound(); });
        }
    }
}

void MatchHud::Start() {
    if (_tutorial.IsTutorial()) {
        for (UI::Button* b :
             {_parts.HelpButton, _parts.SoundButton, _parts.LeaveButton, _parts.ChatButton}) {
            if (b != nullptr) {
                b->GetGameObject().SetActive(false);
            }
        }
    }
    const bool versus = _scoreUI == _parts.MultiScoreUI;
    // A panel's shadow is its sibling, so it is shown and hidden with it.
    auto show = [](ScoreUI* panel, bool shown) {
        if (panel == nullptr) {
            return;
        }
        Engine::GameObject& object = panel->GetGameObject();
        object.SetActive(shown);
        if (Engine::GameObject* parent = object.Parent()) {
            if (Engine::GameObject* shadow = parent->Find(object.Name() + "Shadow")) {
                shadow->SetActive(shown);
            }
        }
    };
    show(versus ? _parts.SoloScoreUI : _parts.MultiScoreUI, false);
    show(_scoreUI, true);
    if (_scoreUI != nullptr) {
        if (versus) {
            if (!KeepsOpponent) {
                DrawOpponent();
            }
            _scoreUI->SetAvatars(kPlayer);
            _scoreUI->SetAvatars(kOpponent);
        } else {
            _scoreUI->SetAvatars(kPlayer);
        }
        _scoreUI->SetRewardText();
        _scoreUI->SetScoreText(kPlayer, 0);
    }
    if (!versus) {
        if (SetTableSolo) {
            SetTableSolo();
        }
        if (_parts.ChatButton != nullptr) {
            _parts.ChatButton->GetGameObject().SetActive(false);
        }
    }
    StartRollButtonAnimation();
}

void MatchHud::DrawOpponent() {
    Save::SaveGame* store = _context.Store;
    if (store == nullptr || _context.Tables == nullptr) {
        return;
    }
    RecordOpponent(Tesk::DrawOpponent(_context.Tables->Profiles(), GetEngine().GetRandom()),
                   store->GameData());
}

void MatchHud::BackWithNothingOpen() {
    const bool noWayOut =
        _tutorial.IsTutorial() &&
        (_parts.LeaveButton == nullptr || !_parts.LeaveButton->GetGameObject().ActiveSelf());
    if (_ended || noWayOut) {
        return;
    }
    ShowLeavePopUp();
}

void MatchHud::OnDisable() {
    CancelInvoke();
}

void MatchHud::SetPlayerTurn(int side) {
    if (_scoreUI != nullptr) {
        _scoreUI->SetPlayerTurn(side);
    }
}

void MatchHud::SetRollButton(int32_t roll, float time) {
    CancelInvoke(&MatchHud::EnableRollButton);
    HideRollButton();
    if (roll > 0) {
        if (_parts.RollText != nullptr) {
            _parts.RollText->String = std::to_string(roll);
        }
        Invoke(&MatchHud::EnableRollButton, time);
    }
}

void MatchHud::CancelButtonInvoke() {
    CancelInvoke(&MatchHud::EnableRollButton);
}

void MatchHud::EnableRollButton() {
    if (_parts.RollButton != nullptr) {
        _parts.RollButton->GetGameObject().SetActive(true);
    }
}

void MatchHud::SetWatchEarn(bool b) {
    CancelInvoke(&MatchHud::EnableRollButton);
    if (_parts.LettersParent != nullptr) {
        _parts.LettersParent->SetActive(!b);
    }
    if (_parts.WatchRollImage != nullptr) {
        _parts.WatchRollImage->SetActive(b);
    }
    SetRollButton(3, kWatchEarnDelay);
}

void MatchHud::HideRollButton() {
    if (_parts.RollButton != nullptr) {
        _parts.RollButton->GetGameObject().SetActive(false);
    }
}

void MatchHud::SetScoreText(int side, int32_t total) {
    if (_scoreUI != nullptr) {
        _scoreUI->SetScoreText(side, total);
    }
}

void MatchHud::SetYatzyBonusText(int side, int32_t bonus) {
    if (_scoreUI != nullptr) {
        _scoreUI->SetYatzyBonusText(side, bonus);
    }
}

void MatchHud::StartRollButtonAnimation() {
    if (_attention) {
        StopCoroutine(_attention);
    }
    _attention = StartCoroutine(RollAttention());
}

Engine::Task MatchHud::RollAttention() {
    auto shown = [this] {
        return _parts.RollButton != nullptr && _parts.RollButton->GetGameObject().ActiveSelf();
    };
    Engine::ShakeOptions shake;
    shake.Strength = {0.0f, kLetterStrength, 0.0f};
    shake.Vibrato = 10;
    shake.Randomness = 0.0f;
    shake.FadeOut = true;
    while (shown()) {
        co_await Engine::WaitForSeconds(kAttentionWait);
        for (Engine::GameObject* letter : _parts.RollLetters) {
            if (!shown()) {
                co_return;
            }
            Tweens().ShakePosition(letter->GetTransform(), kLetterShake, shake);
            co_await Engine::WaitForSeconds(kLetterShake + kLetterGap);
        }
    }
}

void MatchHud::HintRoll() {
    if (_parts.RollButton == nullptr) {
        return;
    }
    Engine::Transform& t = _parts.RollButton->GetGameObject().GetTransform();
    _rollTween.Kill();
    _rollTween = Tweens().CreateSequence(this);
    _rollTween.Append(Tweens().Rotate(t, {0, 0, -kTiltAngle}, kTiltTime))
        .Append(Tweens().Rotate(t, {0, 0, kTiltAngle}, kTiltTime))
        .Append(Tweens().Rotate(t, {0, 0, 0}, kTiltTime))
        .SetAmbient();
}

void MatchHud::ShowWinLose(const MatchResult& result) {
    _ended = true;
    if (_parts.LeavePopup != nullptr && _parts.LeavePopup->GetGameObject().ActiveSelf()) {
        _parts.LeavePopup->Exit();
    }
    if (_winLosePanel != nullptr) {
        _winLosePanel->ShowWinLose(result);
    }
}

void MatchHud::ShowLeavePopUp() {
    if (_parts.LeavePopup == nullptr) {
        return;
    }
    SoundManager::PlayAudio(SoundManager::Audio::ExitButton);
    const std::string bet =
        _context.Store != nullptr ? _context.Store->GameData().Bet.ToString() : "0";
    _parts.LeavePopup->SetTexts(Localized("warning"),
                                Localization::FormatText(Localized("leaveMessage"), {bet}));
    _parts.LeavePopup->Enter();
}

void MatchHud::CloseLeavePopUp() {
    if (_parts.LeavePopup != nullptr) {
        _parts.LeavePopup->Exit();
    }
}

void MatchHud::Leave() {
    Events::Raise(_context.Events, Events::ButtonPressed{Events::Button::LeaveMatch});
    if (Forfeit) {
        Forfeit();
    }
    if (Save::SaveGame* store = _context.Store) {
        store->PlayerData().CompleteTutorial();
    }
    _context.Router->Load(App::SceneId::Menu);
}

namespace {

using namespace App::SceneKit;

// The top band: the way out on the left, the rules on the right, the score panel between
// them; the roll button shares the bottom band with the sound switch and the chat, under the
// dice. Every button is at least the smallest tappable side.
constexpr float kBandMargin = 20.0f;
constexpr float kIconButton = App::Theme::Touch::MinimumSide;
constexpr float kCornerX = 540.0f - kBandMargin - kIconButton * 0.5f;
constexpr float kTopY = -96.0f;
constexpr Engine::Vec2 kPanelSize{748.0f, 170.0f};
// Narrower than the score panel: a pointer beside it (the lesson's) still stands on the canvas.
constexpr Engine::Vec2 kRollSize{696.0f, 140.0f};
constexpr float kRollY = 10.0f + 70.0f;

/// The extra-Yatzy bonus as a badge on the avatar's lower edge, shown while there is one.
UI::Text& MakeBonusBadge(Engine::World& world, Engine::GameObject& panel, const std::string& prefix,
                         Engine::Vec2 at) {
    Engine::GameObject& badge = MakeElement(world, panel, prefix + "YatzyBonus", at, {120, 44});
    UI::Image& face = AddImage(badge, "");
    face.Color = Colors::Action;
    face.RaycastTarget = false;
    UI::Text& text = AddText(MakeElement(world, badge, "Text", {0, 0}, {116, 48}), "",
                             App::Theme::TextSize::Caption);
    text.Color = Colors::OnAction;
    badge.SetActive(false);
    return text;
}

/// One side of a score panel: its name across the top of its half, the avatar at the outer
/// edge under it with the total beside it, the turn's underline at the bottom. The opponent's
/// side mirrors the player's.
ScoreUI::Slot MakeSlot(Engine::World& world, Engine::GameObject& panel, const std::string& prefix,
                       int side, float scoreWidth) {
    const float m = side == kOpponent ? -1.0f : 1.0f;
    constexpr float kAvatar = 80.0f;
    constexpr float kEdge = 26.0f;
    const float edge = -kPanelSize.x * 0.5f + kEdge;
    const float half = kPanelSize.x * 0.5f - kEdge - 8.0f;
    // Clear of the card's rounded corners.
    constexpr float kTurnInset = 30.0f;
    const float avatarX = edge + kAvatar * 0.5f;
    const float scoreLeft = edge + kAvatar + 14.0f;
    auto x = [m](float at) { return m * at; };
    ScoreUI::Slot slot;
    Engine::GameObject& turn =
        MakeElement(world, panel, prefix + "Turn", {x(edge + half * 0.5f + kTurnInset * 0.5f), -76},
                    {half - kTurnInset, 6});
    slot.TurnImage = &AddImage(turn, "");
    slot.TurnImage->Color = TurnColor(side);
    slot.TurnImage->RaycastTarget = false;
    Engine::GameObject& avatar =
        MakeElement(world, panel, prefix + "Avatar", {x(avatarX), -8}, {kAvatar, kAvatar});
    slot.Avatar.Build(world, avatar);
    const auto align =
        side == kOpponent ? Engine::TextAlignment::Right : Engine::TextAlignment::Left;
    slot.Name = &AddText(
        MakeElement(world, panel, prefix + "Name", {x(edge + half * 0.5f), 50}, {half, 52}), "",
        App::Theme::TextSize::Caption);
    slot.Name->Alignment = align;
    slot.Score = &AddText(MakeElement(world, panel, prefix + "Score",
                                      {x(scoreLeft + scoreWidth * 0.5f), -10}, {scoreWidth, 84}),
                          "0", App::Theme::TextSize::Title);
    slot.Score->Alignment = align;
    // On the avatar's lower edge, clear of the total's figures.
    slot.YatzyBonus = &MakeBonusBadge(world, panel, prefix, {x(avatarX), -62});
    for (UI::Text* t : {slot.Name, slot.Score}) {
        t->Color = Colors::InkMuted;
    }
    return slot;
}

ScoreUI& MakeScorePanel(Engine::World& world, Engine::GameObject& hud, const std::string& name,
                        bool versus, App::AppContext& context) {
    Engine::GameObject& panel = MakeElement(world, hud, name, {0, kTopY}, kPanelSize);
    AnchorTop(panel);
    AddFrame(panel, App::Theme::Art::Card, App::Theme::Art::CardBorder, {1, 1, 1, 1});
    AddShadow(world, panel);
    std::vector<ScoreUI::Slot> slots;
    UI::Text* reward = nullptr;
    if (versus) {
        // The stake's payout sits between the two totals.
        slots.push_back(MakeSlot(world, panel, "Player", kPlayer, 150.0f));
        slots.push_back(MakeSlot(world, panel, "Opponent", kOpponent, 150.0f));
        reward = &AddText(MakeElement(world, panel, "Reward", {0, -10}, {200, 52}), "",
                          App::Theme::TextSize::Caption);
    } else {
        slots.push_back(MakeSlot(world, panel, "Player", kPlayer, 360.0f));
        AddText(MakeElement(world, panel, "RewardLabel", {250, 50}, {220, 52}), Localized("reward"),
                App::Theme::TextSize::Caption)
            .Color = Colors::InkMuted;
        reward = &AddText(MakeElement(world, panel, "Reward", {250, -10}, {220, 84}), "",
                          App::Theme::TextSize::Body);
    }
    reward->Color = Colors::Ink;
    return panel.AddComponent<ScoreUI>(std::move(slots), reward, context);
}

// The corner buttons: icons, so the score panel between them keeps its room.
void BuildTopBar(Engine::World& world, Engine::GameObject& hud, MatchHud::Parts& parts,
                 App::AppContext& context) {
    const Engine::Vec2 size{kIconButton, kIconButton};
    auto button = [&](const char* name, const char* icon, Engine::Vec2 at, bool top,
                      App::SceneKit::ButtonRole role) {
        UI::Button& b = MakeButton(world, hud, name, "", at, size, role);
        top ? AnchorTop(b.GetGameObject()) : AnchorBottom(b.GetGameObject());
        if (Engine::GameObject* label = b.GetGameObject().Find("Label")) {
            label->SetActive(false);
        }
        UI::Image& image =
            AddImage(MakeElement(world, b.GetGameObject(), "Icon", {0, 6}, {80, 80}), icon);
        image.RaycastTarget = false;
        return std::pair{&b, &image};
    };
    parts.LeaveButton =
        button("LeaveButton", "match/leave", {-kCornerX, kTopY}, true, ButtonRole::Warning).first;
    parts.HelpButton =
        button("HelpButton", "match/help", {kCornerX, kTopY}, true, ButtonRole::Plain).first;
    parts.ChatButton =
        button("ChatButton", "match/chat", {kCornerX, kRollY}, false, ButtonRole::Plain).first;
    auto [sound, icon] =
        button("SoundButton", SoundButton::kOn, {-kCornerX, kRollY}, false, ButtonRole::Plain);
    parts.SoundButton = sound;
    sound->GetGameObject().AddComponent<SoundButton>(*icon, context);
}

// The roll button's letters, each its own text so each can shake on its own, set where they
// would stand in the whole word, left of the count badge.
void BuildRollLetters(Engine::World& world, Engine::GameObject& letters, MatchHud::Parts& parts) {
    const std::vector<std::string> glyphs = Letters(Localized("roll"));
    std::vector<UI::Text*> letterTexts;
    float width = 0.0f;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        Engine::GameObject& letter =
            MakeElement(world, letters, "Letter" + std::to_string(i), {0, 6}, {0, 110});
        UI::Text& text = AddText(letter, glyphs[i], App::Theme::TextSize::Title);
        text.Color = Colors::OnAction;
        letterTexts.push_back(&text);
        parts.RollLetters.push_back(&letter);
        width += text.PreferredSize().x;
    }
    float x = -70.0f - width / 2.0f;
    for (UI::Text* text : letterTexts) {
        const float w = text->PreferredSize().x;
        auto* rect = text->GetGameObject().GetComponent<UI::RectTransform>();
        rect->SizeDelta.x = w + 2.0f;
        rect->AnchoredPosition.x = x + w / 2.0f;
        x += w;
    }
}

// The roll button: its letters, the count in a badge, and the extra roll's face, which says
// that it plays an advertisement.
void BuildRollButton(Engine::World& world, Engine::GameObject& hud, MatchHud::Parts& parts) {
    UI::Button& roll = MakeButton(world, hud, "RollButton", "", {0, kRollY}, kRollSize);
    AnchorBottom(roll.GetGameObject());
    parts.RollButton = &roll;
    Engine::GameObject& letters = MakeStretched(world, roll.GetGameObject(), "Letters");
    parts.LettersParent = &letters;
    BuildRollLetters(world, letters, parts);
    Engine::GameObject& badge = MakeElement(world, letters, "CountBadge", {170, 6}, {100, 100});
    AddFrame(badge, App::Theme::Art::Card, 48.0f, Colors::Card).RaycastTarget = false;
    parts.RollText =
        &AddText(MakeStretched(world, badge, "Count"), "3", App::Theme::TextSize::Title);
    parts.RollText->Color = Colors::Action;
    Engine::GameObject& watch = MakeStretched(world, roll.GetGameObject(), "WatchRoll");
    AddImage(MakeElement(world, watch, "AdIcon", {-250, 6}, {84, 84}), "match/ad").RaycastTarget =
        false;
    UI::Text& label = AddText(MakeElement(world, watch, "Label", {50, 6}, {500, 110}),
                              Localized("extraRoll"), App::Theme::TextSize::Title);
    label.Color = Colors::OnAction;
    App::FitOneLine(&label, App::Theme::TextSize::Title);
    watch.SetActive(false);
    parts.WatchRollImage = &watch;
    // The generic label of the button face stays empty: the letters are the label.
    if (Engine::GameObject* faceLabel = roll.GetGameObject().Find("Label")) {
        faceLabel->SetActive(false);
    }
}

void BuildLeavePopup(Engine::World& world, Engine::GameObject& canvas, MatchHud::Parts& parts) {
    // Staying is what the player almost always wants: it is the main action, leaving (which
    // forfeits the bet) the warning.
    Popup& leave =
        MakeQuestionPopup(world, canvas, "LeavePopup", ButtonRole::Warning, ButtonRole::Action);
    auto& layer = leave.GetGameObject().AddComponent<UI::Canvas>();
    layer.OverrideSorting = true;
    layer.SortingOrder = MatchHud::kPanelLayer;
    // The leave message runs to three lines; the question's box is made to hold them.
    if (Engine::GameObject* text = leave.GetGameObject().Find("Panel/Explanation")) {
        auto* rect = text->GetComponent<UI::RectTransform>();
        rect->SizeDelta = {820, 240};
        rect->AnchoredPosition = {0, 20};
    }
    parts.LeavePopup = &leave;
}

}  // namespace

MatchHud& BuildMatchHud(Engine::World& world, Engine::GameObject& canvas, const ITutorial& tutorial,
                        IEndPanel& soloPanel, IEndPanel& multiPanel, App::AppContext& context) {
    Engine::GameObject& hud = MakeStretched(world, canvas, "Hud");
    MatchHud::Parts parts;
    parts.SoloScoreUI = &MakeScorePanel(world, hud, "SoloScore", false, context);
    parts.MultiScoreUI = &MakeScorePanel(world, hud, "MultiScore", true, context);
    parts.WinLosePanelSolo = &soloPanel;
    parts.WinLosePanelMulti = &multiPanel;
    BuildTopBar(world, hud, parts, context);
    BuildRollButton(world, hud, parts);
    BuildLeavePopup(world, canvas, parts);
    return hud.AddComponent<MatchHud>(std::move(parts), tutorial, context);
}

}  // namespace Tesk::App
