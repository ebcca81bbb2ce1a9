#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/match/MatchViews.h"
#include "app/match/ScoreCard.h"
#include "core/score/ScoreCategory.h"
#include "engine/scene/Component.h"
#include "engine/tween/TweenManager.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::UI {
class Image;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

class ScoreEffect;

/// The on-screen score sheet of one variant: a row per category (15 for Yatzy, 13 for
/// Yahtzee) with the player's column (0) and the opponent's (1), and one summary row of the
/// upper section: each side's sum toward 63 over its bar, and the bonus once earned. The match
/// controller drives it through `IScoreTable`; the rows raise `ScoreCard::OnScoreChosen` when the
/// player taps one.
class ScoreTable : public Engine::Component, public IScoreTable {
public:
    /// What the builder made, handed over whole.
    struct Parts {
        std::vector<ScoreCard*> ScoreCards;
        ScoreCard* UpperTotalCard = nullptr;
        ScoreCard* UpperBonusCard = nullptr;
        std::array<UI::Image*, 2> BonusBars{};
        /// The track under each bar, hidden with it.
        std::array<UI::Image*, 2> BonusFrames{};
        std::array<UI::Text*, 2> BonusTexts{};
        std::vector<Engine::GameObject*> ThemTexts;
        Engine::GameObject* UpperSection = nullptr;
        Engine::GameObject* LowerSection = nullptr;
        Engine::GameObject* Header = nullptr;
        /// The bonus's caption and cells, laid over the upper section's summary row.
        Engine::GameObject* BonusOverlay = nullptr;
        /// The rows of each section, top to bottom, as the layout places them.
        std::vector<Engine::GameObject*> UpperRows;
        std::vector<Engine::GameObject*> LowerRows;
        ScoreEffect* Effect = nullptr;
    };

    /// The upper total the bonus needs.
    static constexpr int32_t kBonusThreshold = 63;
    static constexpr float kBarTime = 0.2f;
    /// The bonus's own moment: after the category's flash has come in, the figure swells and
    /// settles.
    static constexpr float kBonusDelay = 0.35f;
    static constexpr float kBonusPopTime = 0.2f;
    static constexpr float kBonusSwell = 1.35f;
    /// The densest a row may be; taller screens give the rows more.
    static constexpr float kMinRowHeight = 80.0f;

    /// The card's height with rows of `rowHeight`.
    static float HeightFor(YatzyType type, float rowHeight);

    ScoreTable(YatzyType type, Parts parts);

    std::vector<ScoreCard*> ScoreCards;
    ScoreCard* UpperTotalCard = nullptr;
    ScoreCard* UpperBonusCard = nullptr;

    // IScoreTable
    void SetShown(bool shown) override;
    void DisableAllScores() override;
    void DisableBot() override;
    void SetScoresActive(int player, bool b) override;
    void FillTable(const ScoreSheet& scoreSheet, const DiceCup& cup, int player) override;
    void RecordScore(int player, ScoreCategory category, int32_t score) override;
    void SetUpperTotal(int player, int32_t upperTotal, int32_t bonus) override;
    Engine::Vec3 GetScorePos(ScoreCategory category, int player) const override;
    void ShowLastMoveIndicator(ScoreCategory category) override;
    void SetTableSolo() override;
    void PlayScoreEffect(Engine::Vec3 position) override;

    void ResetTextColors();
    /// One breath on every row the player has not recorded.
    void AnimateButtons();
    void SetBonusBar(int player, int32_t score);
    /// The opponent's last-move marker of the row for `cat`, none for a category the table
    /// has no row for.
    UI::Image* GetLastMoveIndicator(ScoreCategory cat) const;
    YatzyType Type() const { return _type; }
    /// Places the header, the sections and every row's parts for rows of `rowHeight` (at
    /// least `kMinRowHeight`), keeping the card where it is.
    void Layout(float rowHeight);
    float RowHeight() const { return _rowHeight; }

    void OnEnable() override;
    void OnDestroy() override;

private:
    ScoreCard* CardFor(ScoreCategory category) const;
    void CelebrateBonus(int player);

    std::array<UI::Image*, 2> _bonusBars{};
    std::array<UI::Image*, 2> _bonusFrames{};
    std::array<UI::Text*, 2> _bonusTexts{};
    YatzyType _type;
    std::vector<Engine::GameObject*> _themTexts;
    Engine::GameObject* _upperSection = nullptr;
    Engine::GameObject* _lowerSection = nullptr;
    Engine::GameObject* _header = nullptr;
    Engine::GameObject* _bonusOverlay = nullptr;
    std::vector<Engine::GameObject*> _upperRows;
    std::vector<Engine::GameObject*> _lowerRows;
    ScoreEffect* _effect = nullptr;
    float _rowHeight = kMinRowHeight;
    bool _solo = false;
    Engine::SequenceHandle _bonusPop;
    UI::Image* _lastMove = nullptr;
};

/// Builds the table of `type` under `parent`: a card on the felt named "YatzyTable" or
/// "YahtzeeTable", centred in its parent, shown. The scene places and shows one of the two.
ScoreTable& BuildScoreTable(Engine::World& world, Engine::GameObject& parent, YatzyType type,
                            const Save::SaveGame* store = nullptr);

}  // namespace Tesk::App
