#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/match/GameController.h"
#include "core/optimal/Coach.h"
#include "core/signal/Signal.h"
#include "engine/scene/Component.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::UI {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

class CoachTables;
class ScoreCard;
class ScoreTable;

/// The match's coach, when the settings' switch is on (never in the lesson). After each of
/// the player's choices (a hold before a roll again, a category) a badge beside the dice says
/// for a moment what it gave away against the best choice ("−2.4", or a tick for the best);
/// a tap on it names the best move, and a best row pulses. A tap on the opponent's last-move
/// halo does the same for the opponent's last category. The end panel says what the match
/// gave away in all and the best play's expected total from the first roll. Until the table
/// of optimal play has arrived from its worker thread the coach shows nothing; the choices
/// made meanwhile are judged when it comes, so the total still covers the whole match. It only
/// listens: it never changes a roll, a choice or a payout.
class MatchCoach : public Engine::Component {
public:
    /// How long a verdict stays, and the fades in and out.
    static constexpr float kShowTime = 3.0f;
    static constexpr float kFadeIn = 0.2f;
    static constexpr float kFadeOut = 0.25f;
    /// How long the best move stays named once asked for.
    static constexpr float kTipTime = 4.0f;

    struct Parts {
        UI::CanvasGroup* Badge = nullptr;
        UI::Button* BadgeButton = nullptr;
        UI::Image* BadgeFace = nullptr;
        UI::Text* BadgeText = nullptr;
        UI::Image* Tick = nullptr;
        UI::CanvasGroup* Tip = nullptr;
        UI::Text* TipText = nullptr;
        /// The end panels' lines (solo, versus).
        std::array<UI::Text*, 2> Summaries{};
        std::array<ScoreTable*, 2> Tables{};
    };

    /// `tables` none: no coach. All references outlive the component.
    MatchCoach(GameController& game, CoachTables* tables, Save::SaveGame* store,
               const ITutorial& tutorial, Parts parts)
        : _game(game), _tables(tables), _store(store), _tutorial(tutorial), _p(parts) {}

    /// Whether the coach follows this match.
    bool Active() const { return _active; }
    /// Whether the table has arrived.
    bool Ready() const { return _coach.has_value(); }
    const CoachLedger& Ledger() const { return _ledger; }
    /// The verdict on show, none while nothing is.
    std::optional<CoachVerdict> Shown() const { return _shown; }

    /// The badge's tap: names the best move of the verdict on show.
    void ShowBest();
    /// The opponent's halo's tap: its last category's verdict, and the best move with it (once
    /// the table has arrived, when tapped before).
    void ShowOpponent();
    /// The end panel's line for the match so far: what it gave away and the best play's
    /// expected total ("" while choices wait for the table).
    std::string Summary() const;

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnChoice(const MatchChoice& choice);
    void Present(const CoachVerdict& verdict, int side);
    void Hide();
    void HideTip();
    void StopPulse();
    void ArmHalo(ScoreCategory category);
    ScoreTable* Table() const;
    ScoreCard* CardOf(ScoreCategory category) const;
    std::string BestText(const CoachVerdict& verdict, const CoachChoice& choice) const;

    GameController& _game;
    CoachTables* _tables;
    Save::SaveGame* _store;
    const ITutorial& _tutorial;
    Parts _p;
    bool _active = false;
    std::optional<Coach> _coach;
    CoachLedger _ledger;
    /// The player's last choice, still waiting to be shown.
    std::optional<size_t> _pending;
    /// The opponent's last category, and its verdict once judged.
    std::optional<CoachChoice> _opponentChoice;
    std::optional<CoachVerdict> _opponentVerdict;
    /// The halo was tapped before the verdict could be given.
    bool _opponentAsked = false;
    std::optional<CoachVerdict> _shown;
    std::optional<CoachChoice> _shownChoice;
    int _shownSide = 0;
    ScoreCategory _pulsing = ScoreCategory::Undefined;
    bool _summaryWritten = false;
    Connection _choices;
};

/// The coach's badge and tip under `canvas` (in the bands the match scene gives it, "Coach"),
/// and its component. Without `tables`, or with the switch off, it builds nothing.
MatchCoach* BuildMatchCoach(Engine::World& world, Engine::GameObject& area, GameController& game,
                            CoachTables* tables, Save::SaveGame* store, const ITutorial& tutorial,
                            std::array<ScoreTable*, 2> scoreTables,
                            std::array<Engine::GameObject*, 2> endPanels);

}  // namespace Tesk::App
