#pragma once

#include <vector>

#include "core/score/ScoreCategory.h"
#include "engine/math/Math.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::App {

class ScoreCard;

}  // namespace Tesk::App

namespace Tesk::Engine {
class GameObject;
class Transform;
class World;
}  // namespace Tesk::Engine

namespace Tesk::UI {
class Button;
class RectTransform;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

/// The category info of a match: a speech bubble by a score-table row that names the
/// category, says what the dice must show and what it scores under the match's variant,
/// plus two small popups on the upper total and the upper bonus. One per match scene; the
/// table's rows reach it through `Instance()`. A tap anywhere (or the back button) closes
/// whatever is open.
class InfoController : public Engine::Component {
public:
    struct Parts {
        /// Whose game record tells the match's variant (Yatzy without one).
        const Save::SaveGame* Store = nullptr;
        /// The bubble's body, placed by its centre in canvas units.
        UI::RectTransform* InfoPopUp = nullptr;
        /// Under the body's lower edge, or turned over onto its upper edge when the bubble
        /// stands below its row.
        UI::RectTransform* Pointer = nullptr;
        UI::Text* Title = nullptr;
        UI::Text* Description = nullptr;
        UI::Text* ScoreText = nullptr;
        UI::RectTransform* BonusPopUp = nullptr;
        UI::Text* BonusText = nullptr;
        UI::RectTransform* UpperTotalPopup = nullptr;
        UI::Button* CloseInfoButton = nullptr;
    };

    static constexpr float kBodyHeight = 330.0f;
    static constexpr float kWidth = 920.0f;
    /// How far the pointer's tip stands out from the body: short, so the body stays by its row.
    static constexpr float kPointerLength = 56.0f;

    /// Where an open bubble goes: its body's centre and its pointer's tip, in canvas units.
    struct Placement {
        Engine::Vec2 BodyCenter{0.0f};
        Engine::Vec2 Tip{0.0f};
        /// The body stands below the row, its pointer turned up.
        bool Below = false;
    };
    /// The bubble for a row (`row`, with its name in `label`) of a sheet (`sheet`) on a canvas
    /// of `canvas`: the tip inside the row, the body just above or below it on the canvas,
    /// on the side where it hides less of the sheet (above when even).
    static Placement Place(const Engine::Rect& row, const Engine::Rect& label,
                           const Engine::Rect& sheet, Engine::Vec2 canvas);

    explicit InfoController(const Parts& parts);

    /// The match's instance, or none outside a match.
    static InfoController* Instance();

    /// Adds the shown score rows (objects tagged "ScoreCard") not yet known.
    void AddScoreCardsToList();
    /// Opens the bubble for `category` beside its row of the shown table.
    void OnButtonClicked(ScoreCategory category);
    /// Open the upper-total or the upper-bonus popup over `pressed` (the element tapped).
    void ShowUpperTotalInfo(const Engine::GameObject* pressed = nullptr);
    void ShowBonusInfo(const Engine::GameObject* pressed = nullptr);
    /// Hides the bubble, both popups and the catcher.
    void CloseInfo();
    /// Whether the bubble or a popup shows.
    bool IsOpen() const;
    /// Puts the open bubble on the scene's overlay stack, for the back key to close.
    void Opened();

    /// Where the bubble went when it last opened.
    const Placement& LastPlacement() const { return _placement; }

    YatzyType Type() const { return _yatzyType; }
    const std::vector<ScoreCard*>& ScoreCards() const { return _scoreCards; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    ScoreCard* ShownCard(ScoreCategory category) const;
    void ShowPopupAt(UI::RectTransform* popup, const Engine::GameObject* pressed);
    void PlaceBubble(const Placement& placement);
    /// A canvas point in the catcher's space (the canvas, from its lower left).
    Engine::Vec2 CanvasPointOf(const Engine::GameObject& element) const;

    Parts _parts;
    std::vector<ScoreCard*> _scoreCards;
    YatzyType _yatzyType = YatzyType::Yatzy;
    Placement _placement;
};

/// Builds the match's category info over `canvas` on the panels' layer, closed.
InfoController& BuildCategoryInfo(Engine::World& world, Engine::GameObject& canvas,
                                  const Save::SaveGame* store);

}  // namespace Tesk::App
