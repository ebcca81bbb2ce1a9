#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/AppContext.h"
#include "app/match/MatchViews.h"
#include "app/ui/Popup.h"
#include "core/save/SaveEnums.h"
#include "engine/scene/Component.h"
#include "engine/scene/World.h"
#include "engine/schedule/Task.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace Tesk::Engine {
class IRenderer;
}

namespace Tesk::App {

/// An avatar drawn in code: a rounded tile in a colour of its own picture's name with the
/// owner's initial on it. `Picture` is the profile table's name of the avatar it stands for.
struct AvatarView {
    UI::Image* Tile = nullptr;
    UI::Text* Initial = nullptr;
    /// The avatar's picture over the tile, shown when the renderer has it; else the tile in
    /// the picture's own hue with the owner's initial.
    UI::Image* Face = nullptr;
    std::string Picture;

    void Show(const std::string& picture, const std::string& ownerName,
              const Engine::IRenderer& renderer);
    /// Makes the tile, the initial ("Initial") and the picture ("Face") inside `avatar`.
    void Build(Engine::World& world, Engine::GameObject& avatar);
};

/// One score panel: names, avatars, totals, the extra-Yatzy bonus labels and the turn marks,
/// index 0 the player and 1 the opponent (a solo panel has slot 0 only), and the stake label.
class ScoreUI : public Engine::Component {
public:
    struct Slot {
        UI::Text* Name = nullptr;
        UI::Text* Score = nullptr;
        UI::Text* YatzyBonus = nullptr;
        UI::Image* TurnImage = nullptr;
        AvatarView Avatar;
    };
    ScoreUI(std::vector<Slot> slots, UI::Text* rewardText, App::AppContext& context)
        : _slots(std::move(slots)), _rewardText(rewardText), _context(context) {}

    void SetScoreText(int player, int32_t score);
    /// Writes "+{0}"; a bonus of 0 shows nothing.
    void SetYatzyBonusText(int player, int32_t score);
    void SetPlayerTurn(int player);
    /// Fills slot `player` from the records: the player's avatar and name, or the opponent's.
    void SetAvatars(int player);
    /// What the match pays: the game record's reward times its bet.
    void SetRewardText();

    const Slot& SlotAt(int player) const { return _slots.at(static_cast<size_t>(player)); }
    int SlotCount() const { return static_cast<int>(_slots.size()); }

private:
    Slot* Find(int player);

    std::vector<Slot> _slots;
    UI::Text* _rewardText;
    App::AppContext& _context;
};

/// The in-match sound switch: on while music or sound effects are on.
class SoundButton : public Engine::Component {
public:
    static constexpr const char* kOn = "match/sound_on";
    static constexpr const char* kOff = "match/sound_off";

    SoundButton(UI::Image& icon, App::AppContext& context) : _image(icon), _context(context) {}
    void SetButton();
    /// Either on: both off. Both off: sound effects on, music stays off.
    void ToggleSound();

protected:
    void Awake() override;

private:
    UI::Image& _image;
    App::AppContext& _context;
};

/// The head-up display the match controller drives: the roll button with its count, its two
/// faces and its letters' attention routine, the active score panel, the leave question, and
/// the end panel of the match's mode. The help and chat buttons are only shown here; whoever
/// builds the scene wires them and the roll button.
class MatchHud : public Engine::Component, public IMatchHud, public IEndPanel {
public:
    /// Seconds from the start of the attention routine (and from its last letter) to the first
    /// letter's shake.
    static constexpr float kAttentionWait = 2.0f;
    static constexpr float kLetterShake = 0.2f;
    static constexpr float kLetterGap = 0.1f;
    /// How far a letter shakes, in canvas units, up and down.
    static constexpr float kLetterStrength = 20.0f;
    static constexpr float kTiltAngle = 2.5f;
    static constexpr float kTiltTime = 0.2f;
    static constexpr float kWatchEarnDelay = 1.5f;
    /// The layers above the table: the celebration over the match, the questions and end
    /// panels over everything.
    static constexpr int32_t kCelebrationLayer = 5;
    static constexpr int32_t kPanelLayer = 10;

    struct Parts {
        UI::Button* RollButton = nullptr;
        UI::Text* RollText = nullptr;
        std::vector<Engine::GameObject*> RollLetters;
        Engine::GameObject* LettersParent = nullptr;
        Engine::GameObject* WatchRollImage = nullptr;
        ScoreUI* SoloScoreUI = nullptr;
        ScoreUI* MultiScoreUI = nullptr;
        Popup* LeavePopup = nullptr;
        IEndPanel* WinLosePanelSolo = nullptr;
        IEndPanel* WinLosePanelMulti = nullptr;
        UI::Button* LeaveButton = nullptr;
        UI::Button* HelpButton = nullptr;
        UI::Button* SoundButton = nullptr;
        UI::Button* ChatButton = nullptr;
    };

    MatchHud(Parts parts, const ITutorial& tutorial, App::AppContext& context)
        : _parts(std::move(parts)), _tutorial(tutorial), _context(context) {}

    /// Lays a solo match's table out: wired by the scene to `GameController::SetTableSolo`.
    std::function<void()> SetTableSolo;
    /// The player leaves the match (a forfeit): wired by the scene to `GameController::Forfeit`.
    std::function<void()> Forfeit;
    /// A match picked up again keeps the opponent it was played against: none is drawn.
    bool KeepsOpponent = false;

    void SetPlayerTurn(int side) override;
    void SetRollButton(int32_t roll, float time) override;
    void CancelButtonInvoke() override;
    void SetWatchEarn(bool b) override;
    void HideRollButton() override;
    void SetScoreText(int side, int32_t total) override;
    void SetYatzyBonusText(int side, int32_t bonus) override;
    void StartRollButtonAnimation() override;
    /// The hints' nudge: the roll button tilts one way, the other, and back.
    void HintRoll();
    /// `Show(result)` on the end panel of the match's mode.
    void ShowWinLose(const MatchResult& result) override;

    void ShowLeavePopUp();
    /// The back key with nothing open over the match: asks the leave question, except once
    /// the end panel is up and while the tutorial's lesson runs, which has no way out until it
    /// gives the leave button back.
    void BackWithNothingOpen();
    void CloseLeavePopUp();
    /// Leaves the match unsettled for the menu: the stake stays lost.
    void Leave();

    const Parts& GetParts() const { return _parts; }
    ScoreUI* ActiveScoreUI() const { return _scoreUI; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void EnableRollButton();
    Engine::Task RollAttention();
    void DrawOpponent();

    Parts _parts;
    const ITutorial& _tutorial;
    App::AppContext& _context;
    ScoreUI* _scoreUI = nullptr;
    IEndPanel* _winLosePanel = nullptr;
    Engine::CoroutineHandle _attention{};
    Engine::SequenceHandle _rollTween;
    bool _ended = false;
};

/// Builds the head-up display under `canvas` (stretched over it) and returns its component.
/// The end panels are built apart and handed in; `tutorial` must outlive the display.
MatchHud& BuildMatchHud(Engine::World& world, Engine::GameObject& canvas, const ITutorial& tutorial,
                        IEndPanel& soloPanel, IEndPanel& multiPanel, App::AppContext& context);

}  // namespace Tesk::App
