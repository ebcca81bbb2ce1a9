#pragma once

#include <array>
#include <cstdint>

#include "core/score/ScoreCategory.h"
#include "core/signal/Signal.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::UI {
class Button;
class Image;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

/// One row of the score table: a category's label, the player's and the opponent's score
/// fields, the flash where a score lands, the hint light and the opponent's last-move marker.
/// A column shows previews while it is that side's turn and, once recorded, its final score
/// for the rest of the match. The whole row takes the player's tap; the table raises the
/// class-level `OnScoreChosen` when the player taps an open row, and the match controller
/// listens while it lives. A row of category `Undefined` is decoration and reacts to nothing.
class ScoreCard : public Engine::Component {
public:
    static Signal<ScoreCategory>& OnScoreChosen();

    /// The widgets a row is built of; any may be missing on a decorative row.
    struct Parts {
        Engine::GameObject* CategoryObject = nullptr;
        std::array<UI::Text*, 2> Scores{};
        UI::Image* PlayerPressed = nullptr;
        UI::Image* PlayerButton = nullptr;
        /// The filled cell under the opponent's recorded score, so its white figure reads.
        UI::Image* OpponentPressed = nullptr;
        UI::Image* OpponentLastMove = nullptr;
        UI::Image* HintLight = nullptr;
        std::array<UI::Image*, 2> PointLights{};
        /// The row's own tap target.
        UI::Button* RowButton = nullptr;
        /// The category's name, which opens its info instead.
        UI::Button* InfoButton = nullptr;
    };

    ScoreCard(ScoreCategory category, const Parts& parts);

    /// Whose player record's hints switch the row's hint light follows (on without one).
    const Save::SaveGame* Store = nullptr;

    ScoreCategory Category = ScoreCategory::Undefined;
    Engine::GameObject* CategoryObject = nullptr;
    std::array<UI::Text*, 2> Scores{};
    UI::Image* PlayerPressed = nullptr;
    UI::Image* PlayerButton = nullptr;
    UI::Image* OpponentLastMove = nullptr;
    std::array<bool, 2> Recorded{false, false};

    /// Shows `score` as the column's preview, unless the column is recorded.
    void SetScore(int player, int32_t score);
    /// Records the column once: its final score on the filled cell, then the flash. A second
    /// call for the same column changes nothing.
    void RecordScore(int player, int32_t score);
    /// Shows or hides the column's preview (and, for the player, the tappable cell); a
    /// recorded column keeps showing its score.
    void SetScoreTextActive(int player, bool b);
    /// The centre of the column's score field in world units (canvas units / 100).
    Engine::Vec3 GetScorePos(int player) const;
    /// The player's tap on the row.
    void OnScoreClicked();
    /// The tap on the row's name: the category's info bubble.
    void OnInfoClicked();
    /// One breath of the player's preview: opacity 1 to 0.8 and back, `_breatheTime` each way.
    void BreatheScores();
    void SetScore0Alpha1();
    /// The hint light's endless glow (1 s up, 1 s down), only while hints are on.
    void StartHintAnimation();
    void DisableHint();
    /// The column's flash: 0.3 s in, 1 s out, then hidden.
    void AnimateLight(int player);

    float _breatheTime = 1.0f;

    void Awake() override;
    void OnDisable() override;

private:
    bool HintsOn() const;
    void StopFade();

    UI::Image* _opponentPressed = nullptr;
    UI::Image* _hintLight = nullptr;
    std::array<UI::Image*, 2> _pointLights{};
    UI::Button* _rowButton = nullptr;
    UI::Button* _infoButton = nullptr;
    Engine::TweenHandle _fade;
    Engine::TweenHandle _hint;
    std::array<Engine::TweenHandle, 2> _flash;
};

}  // namespace Tesk::App
