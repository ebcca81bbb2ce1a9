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

/// The end-of-match panel: the outcome with its bobbing win text and the turning light behind
/// it, both sides' names, avatars and totals (the player's alone in a solo match, with the
/// target and the multiplier instead), the gold and experience paid, and the menu and
/// play-again buttons. The tutorial's panel offers the menu alone and shows only experience.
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

    struct Fields {
        Engine::GameObject* WinText = nullptr;
        Engine::GameObject* LoseText = nullptr;
        Engine::GameObject* TieText = nullptr;
        Engine::GameObject* Congrats = nullptr;
        std::array<UI::Text*, 2> PlayerNames{};
        std::array<UI::Text*, 2> ScoreTexts{};
        std::array<AvatarView, 2> Avatars{};
        UI::Text* Gold = nullptr;
        UI::Text* Exp = nullptr;
        UI::Text* RewardMultiplier = nullptr;
        UI::Text* Target = nullptr;
        UI::Image* Light = nullptr;
        Engine::GameObject* XpRect = nullptr;
        Engine::GameObject* NewGameButton = nullptr;
        UI::Button* MenuButton = nullptr;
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
    void NewGame();

    const Fields& GetFields() const { return _f; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    // The stages of `Show`, in its order.
    void ShowSides(const MatchResult& result, Save::SaveGame* store, bool versus);
    void ShowOutcome(const MatchResult& result);
    void LayOutForTutorial();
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
    int32_t _angle = 0;
};

/// Builds the end panel of `mode` under `canvas`, hidden until shown.
WinLosePanel& BuildWinLosePanel(Engine::World& world, Engine::GameObject& canvas,
                                Save::PlayMode mode, const ITutorial& tutorial,
                                App::AppContext& context);

}  // namespace Tesk::App
