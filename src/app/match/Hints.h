#pragma once

#include <cstdint>
#include <vector>

#include "app/match/MatchViews.h"
#include "core/bot/Result.h"
#include "core/score/ScoreCategory.h"
#include "core/signal/Signal.h"
#include "engine/scene/Component.h"
#include "engine/schedule/Task.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::App {

class GameController;
class MatchHud;
class ScoreTable;

/// What the hints show beyond the player's dice (whose glow the cup drives itself): the score
/// table of the match's variant and the roll button.
class IHintViews {
public:
    virtual ~IHintViews() = default;
    /// Every preview of the player back to full opacity.
    virtual void ResetTextColors() = 0;
    /// One breath on every row the player has not recorded.
    virtual void AnimateButtons() = 0;
    /// Starts the pulse of the first card of `category`; false when the table has none.
    virtual bool StartCardHint(ScoreCategory category) = 0;
    /// Stops the pulse of the first card of `category`.
    virtual void StopCardHint(ScoreCategory category) = 0;
    /// The roll button's wiggle.
    virtual void HintRoll() = 0;
};

/// The match screen's hint views: the table of the controller's variant and the display.
class MatchHintViews final : public IHintViews {
public:
    MatchHintViews(const GameController& game, ScoreTable& yatzy, ScoreTable& yahtzee,
                   MatchHud& hud)
        : _game(game), _yatzy(yatzy), _yahtzee(yahtzee), _hud(hud) {}

    void ResetTextColors() override;
    void AnimateButtons() override;
    bool StartCardHint(ScoreCategory category) override;
    void StopCardHint(ScoreCategory category) override;
    void HintRoll() override;

private:
    ScoreTable& Table() const;

    const GameController& _game;
    ScoreTable& _yatzy;
    ScoreTable& _yahtzee;
    MatchHud& _hud;
};

/// Helps a player who hesitates. After each of the player's rolls it counts the idle time on
/// `GameController::LastClickTime` in ticks of 2 s; once the player has done nothing for
/// long enough it asks the match's bot what it would do with the player's own sheet and dice
/// and shows the answer once per roll (the dice whose lock should change glow, or the card to
/// take pulses), and wiggles the roll button while rolls are left. Every tick of the player's
/// turn the table breathes. The dice and card hints need the player's hints switch; the
/// wiggle and the breathing do not. In the tutorial it does nothing.
class HintController : public Engine::Component {
public:
    /// The routine's tick; the idle counter grows by as much.
    static constexpr float kTick = 2.0f;

    /// All referenced objects must outlive the component; the player's level and hints switch
    /// are read from `store` (the records' defaults without one).
    HintController(GameController& game, IHintViews& views, const ITutorial& tutorial,
                   const Save::SaveGame* store)
        : _gameCont(game), _views(views), _tutorial(tutorial), _store(store) {}

    /// The idle threshold of a player of `level`: 5 s up to level 10, 10 s from level 11 on
    /// (so, counted in ticks, the first hint comes 6 s or 10 s after the roll ends).
    static float HintTimeFor(int32_t level) { return level <= 10 ? 5.0f : 10.0f; }
    float HintTime() const { return _hintTime; }
    /// Whether a dice or card hint has been given for the current roll.
    bool DecidedForPlayer() const { return _decidedForPlayer; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The player's decision, copied out of the bot (whose result borrows its hand).
    struct Decision {
        ResultType Type = ResultType::Undefined;
        ScoreCategory Category = ScoreCategory::Undefined;
        std::vector<int32_t> Hold;
    };

    void PlayerRollEndedHandler();
    void PlayerRollHandler();
    void PlayerChooseScoreHandler();
    void Clear();
    void StopRoutine();
    Engine::Task GiveHint();
    void HandleDecision(const Decision& result);
    void HintDices(const Decision& result);
    void HintScore(const Decision& result);
    void DisableDiceHint();
    void DisableScoreHint();
    bool HintsEnabled() const;

    GameController& _gameCont;
    IHintViews& _views;
    const ITutorial& _tutorial;
    const Save::SaveGame* _store;
    Decision _playerResult;
    float _hintTime = 5.0f;
    bool _decidedForPlayer = false;
    /// The category whose card pulses, `Undefined` for none.
    ScoreCategory _hintedCard = ScoreCategory::Undefined;
    Engine::CoroutineHandle _routine{};
    Connection _rollEnded;
    Connection _roll;
    Connection _chooseScore;
};

}  // namespace Tesk::App
