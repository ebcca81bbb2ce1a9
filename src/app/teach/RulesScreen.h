#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "app/ui/Popup.h"
#include "core/score/ScoreCategory.h"
#include "engine/math/Math.h"

namespace Tesk::Save {
class SaveGame;
}

namespace Tesk::Engine {
class GameObject;
class World;
}  // namespace Tesk::Engine

namespace Tesk::UI {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

/// How to play: the rules of both variants on a card over whatever screen opened it, one tab
/// for the Scandinavian sheet and one for the American, each a scrolling list of the
/// categories with what they need and what they score. It opens on the tab of the variant the
/// player last set up.
class RulesScreen : public Popup {
public:
    /// A tab button's look: its face's tint and its label's colour.
    struct TabLook {
        Engine::Color Face;
        Engine::Color Label;
    };

    /// One variant's scrolling list. `RuleTexts` are the fields the variant's rule keys go
    /// into, in order; `Lines` is every text of the list, laid out top down after a refill.
    struct RulePanel {
        Engine::GameObject* Root = nullptr;
        UI::ScrollRect* Scroll = nullptr;
        UI::RectTransform* Content = nullptr;
        std::vector<UI::Text*> RuleTexts;
        struct Block {
            UI::RectTransform* Rect = nullptr;
            std::vector<UI::Text*> Lines;
            float GapBefore = 0.0f;
        };
        std::vector<Block> Blocks;
    };

    struct Parts {
        /// Whose game record tells which variant's rules open first (Yatzy without one).
        const Save::SaveGame* Store = nullptr;
        App::Popup::Parts Popup;
        RulePanel YatzyRules;
        RulePanel AmericanRules;
        UI::Button* YatzyButton = nullptr;
        UI::Button* AmericanButton = nullptr;
        UI::Image* YatzyButtonImage = nullptr;
        UI::Image* AmericanButtonImage = nullptr;
        UI::Button* CloseButton = nullptr;
    };

    explicit RulesScreen(Parts parts);

    /// Shows the screen with its sound, on the tab of the saved game's variant.
    void OpenRulesScreen();
    void OpenYatzyRules();
    void OpenAmericanRules();
    /// Hides the screen with the exit sound.
    void CloseRulesScreen();

    /// Which tab shows.
    YatzyType ShownRules() const { return _shown; }

    TabLook _activeButtonImage;
    TabLook _inactiveButtonImage;

protected:
    void Awake() override;

private:
    void Open(YatzyType type);
    static void Fill(RulePanel& panel, const std::array<std::string_view, 17>& keys);
    static void Layout(RulePanel& panel);
    void SetTab(UI::Button* button, UI::Image* image, bool active);

    RulePanel _yatzyRules;
    RulePanel _americanRules;
    UI::Button* _yatzyButton;
    UI::Button* _americanButton;
    UI::Image* _yatzyButtonImage;
    UI::Image* _americanButtonImage;
    UI::Button* _closeButton;
    const Save::SaveGame* _store;
    YatzyType _shown = YatzyType::Yatzy;
};

/// The five dice the rules show beside `category` in `type`: a hand that makes it.
std::array<int32_t, 5> ExampleHand(ScoreCategory category, YatzyType type);

/// The rules screen, hidden until opened, stretched over `parent`.
RulesScreen& BuildRulesScreen(Engine::World& world, Engine::GameObject& parent,
                              const Save::SaveGame* store);

}  // namespace Tesk::App
