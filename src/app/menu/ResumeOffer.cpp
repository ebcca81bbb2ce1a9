#include <string>

#include "app/AppContext.h"
#include "app/match/MatchKeeper.h"
#include "app/menu/MenuParts.h"
#include "app/shell/SceneRouter.h"
#include "app/ui/Popup.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "core/match/SavedMatch.h"
#include "core/save/SaveGame.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "services/localization/TextFormat.h"

namespace Tesk::App {
namespace {

using SceneKit::Localized;

/// Asks, once the menu is up, what becomes of the match the last run left.
class ResumeOffer : public Engine::Component {
public:
    ResumeOffer(AppContext& context, Popup& popup) : _context(context), _popup(popup) {}

protected:
    void Start() override {
        if (_context.UnfinishedMatch != nullptr) {
            const std::string bet = std::to_string(_context.UnfinishedMatch->Bet);
            _popup
                .SetTexts(Localized("resumeTitle"),
                          Localization::FormatText(Localized("resumeMessage"), {bet}))
                .SetPositiveButtonTexts(Localized("resumeGo"))
                .SetNegativeButtonTexts(Localized("resumeForfeit"))
                .SetPositiveButtonListener([this] { Resume(); })
                .SetNegaiveButtonListener([this] { Forfeit(); });
            _popup.Enter();
        } else if (_context.UnfinishedMatchLost) {
            _context.UnfinishedMatchLost = false;
            const std::string bet =
                _context.Store != nullptr ? _context.Store->GameData().Bet.ToString() : "0";
            _popup
                .SetTexts(Localized("resumeLostTitle"),
                          Localization::FormatText(Localized("resumeLostMessage"), {bet}))
                .SetPositiveButtonTexts(Localized("ok"))
                .SetPositiveButtonListener([this] { _popup.Exit(); });
            OneButton();
            _popup.Enter();
        }
    }

private:
    void Resume() {
        ResumeUnfinishedMatch(_context);
        _popup.Exit();
        if (_context.Router != nullptr) {
            _context.Router->Load(SceneId::Game);
        }
    }
    void Forfeit() {
        ForfeitUnfinishedMatch(_context);
        _popup.Exit();
    }
    // A notice has nothing to choose: its one button stands in the middle.
    void OneButton() {
        Engine::GameObject& panel = _popup.GetGameObject();
        if (Engine::GameObject* negative = panel.Find("Panel/NegativeButton")) {
            negative->SetActive(false);
        }
        if (Engine::GameObject* positive = panel.Find("Panel/PositiveButton")) {
            if (auto* rect = positive->GetComponent<UI::RectTransform>()) {
                rect->AnchoredPosition.x = 0.0f;
            }
        }
    }

    AppContext& _context;
    Popup& _popup;
};

}  // namespace

void BuildResumeOffer(Engine::World& world, MenuLayout& layout) {
    if (layout.Context == nullptr ||
        (layout.Context->UnfinishedMatch == nullptr && !layout.Context->UnfinishedMatchLost)) {
        return;
    }
    // The match is the player's to decide on: the back key leaves the question up.
    Popup& popup =
        SceneKit::MakeQuestionPopup(world, *layout.Popups, "ResumePopup",
                                    SceneKit::ButtonRole::Action, SceneKit::ButtonRole::Warning);
    // On an object of its own: the popup's stays inactive until it enters.
    world.CreateObject("ResumeOffer").AddComponent<ResumeOffer>(*layout.Context, popup);
}

}  // namespace Tesk::App
