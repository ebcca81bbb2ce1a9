#pragma once

#include <array>
#include <cstdint>

#include "app/AppContext.h"
#include "app/match/MatchHud.h"
#include "app/match/MatchViews.h"
#include "app/ui/Popup.h"
#include "core/save/SaveEnums.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::App {

/// The end-of-match panel: the outcome (a win with its bobbing text and the turning light
/// behind it, a loss or a tie calm, with a line of its own), both sides' names, avatars and
/// totals (the player's alone in a solo match, with the target and the multiplier instead),
/// what the match did to the gold with the stake counted and what it paid, the experience, a
/// level reached with what it opens, and the menu, sheet and play-again buttons. The sheet
/// button slides the card aside to show the final score sheet until a tap or the back key
/// brings it back. Play again takes the stake as the play set-up does, or, short of gold,
/// says so and offers the menu. The tutorial's panel offers the sheet and the menu alone and
/// shows only experience.
class WinLosePanel : public Popup, public IEndPanel {
public:
    /// How far the win text bobs (canvas units) and how long each way takes.
    static constexpr float kWinBob = 50.0f;
    static constexpr float kWinBobTime = 0.5f;
    /// The light's breath between two alphas, and its turn of 10 degrees per half second.
    static constexpr float kLightLow = 0.33f;
    static constexpr float kLightHigh = 0.55f;
    static constexpr float kLightStep = 0.5f;
    static constexpr int32_t kLightTurn = 10;
    /// The card's slide aside for the sheet and back.
    static constexpr float kSlideTime = 0.3f;
    /// How long after the card the level's banner drops in.
    static constexpr float kLevelUpDelay = 0.4f;

    struct Fields {
        Engine::GameObject* WinText = nullptr;
        Engine::GameObject* LoseText = nullptr;
        Engine::GameObject* TieText = nullptr;
        Engine::GameObject* Congrats = nullptr;
        /// The calm line under a loss or a tie.
        UI::Text* Note = nullptr;
        Engine::GameObject* Shade = nullptr;
        Engine::GameObject* Card = nullptr;
        Engine::GameObject* CardShadow = nullptr;
        std::array<UI::Text*, 2> PlayerNames{};
        std::array<UI::Text*, 2> ScoreTexts{};
        std::array<AvatarView, 2> Avatars{};
        /// The gold's change, net of the stake, and what was paid and staked.
        UI::Text* Gold = nullptr;
        UI::Text* GoldDetail = nullptr;
        UI::Text* Exp = nullptr;
        UI::Text* RewardMultiplier = nullptr;
        UI::Text* Target = nullptr;
        UI::Image* Light = nullptr;
        Engine::GameObject* XpRect = nullptr;
        Engine::GameObject* NewGameButton = nullptr;
        UI::Button* MenuButton = nullptr;
        UI::Button* SheetButton = nullptr;
        /// Over the screen while the card is aside: a tap anywhere brings it back.
        Engine::GameObject* SheetView = nullptr;
        Engine::GameObject* LevelUp = nullptr;
        UI::Text* LevelUpTitle = nullptr;
        UI::Text* LevelUpUnlocks = nullptr;
        /// Asked when the gold cannot pay another match.
        Popup* NoGold = nullptr;
        /// The boxes that hold the gold, target and multiplier, hidden in the tutorial.
        std::array<Engine::GameObject*, 3> TutorialHidden{};
    };

    WinLosePanel(Popup::Parts parts, Fields fields, Save::PlayMode mode, const ITutorial& tutorial,
                 App::AppContext& context)
        : Popup(parts),
          _f(std::move(fields)),
          _mode(mode),
          _tutorial(tutorial),
          _context(context) {}

    void ShowWinLose(const MatchResult& result) override { Show(result); }
    /// Fills and opens the panel.
    void Show(const MatchResult& result);
    void LoadMenu();
    /// Another match of the same set-up, for its stake; short of gold, the question instead.
    void NewGame();
    /// Slides the card aside to show the final sheet, and back.
    void ShowSheet();
    void ShowResults();
    bool SheetShown() const { return _sheetShown; }

    const Fields& GetFields() const { return _f; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // The stages of `Show`, in its order.
    void ShowSides(const MatchResult& result, Save::SaveGame* store, bool versus);
    void ShowOutcome(const MatchResult& result);
    void ShowGold(const MatchResult& result);
    void ShowLevelUp(const MatchResult& result);
    void LayOutForTutorial();
    void Slide(float x, Engine::Ease ease);
    void ReportShown(const MatchResult& result, Save::SaveGame* store, bool versus);

    void StopAnimations();
    void TurnLight();

    Fields _f;
    Save::PlayMode _mode;
    const ITutorial& _tutorial;
    App::AppContext& _context;
    Engine::TweenHandle _winTween;
    Engine::SequenceHandle _lightTween;
    Engine::TweenHandle _rotateTween;
    std::array<Engine::TweenHandle, 2> _slideTweens;
    Engine::TweenHandle _levelUpTween;
    bool _sheetShown = false;
    /// Set once a way out is taken, so a second tap cannot take a second stake.
    bool _leaving = false;
    int32_t _angle = 0;
};

/// Builds the end panel of `mode` under `canvas`, hidden until shown.
WinLosePanel& BuildWinLosePanel(Engine::World& world, Engine::GameObject& canvas,
                                Save::PlayMode mode, const ITutorial& tutorial,
                                App::AppContext& context);

}  // namespace Tesk::App
