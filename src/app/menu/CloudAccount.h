#pragma once

#include "app/AppContext.h"
#include "app/shell/CloudController.h"
#include "app/ui/Popup.h"
#include "core/signal/Signal.h"
#include "engine/scene/Component.h"

namespace Tesk::UI {
class InputField;
class Text;
}  // namespace Tesk::UI

namespace Tesk::App {

/// The cloud save's sign-in form: the server's address, the user name and the password (or an
/// app token), the last account's address and name filled in. Signing in closes it; a refusal
/// keeps it open and says so.
class CloudAccountPopup : public Popup {
public:
    struct Parts {
        App::Popup::Parts Popup;
        UI::InputField* Server = nullptr;
        UI::InputField* User = nullptr;
        UI::InputField* Password = nullptr;
        /// Under the fields: signing in, or why it did not work.
        UI::Text* Message = nullptr;
        AppContext* Context = nullptr;
    };

    explicit CloudAccountPopup(const Parts& parts) : Popup(parts.Popup), _parts(parts) {}

    /// Fills in the last account (never a password) and opens.
    void Open();
    /// Hands the typed account to the games service and signs in with it.
    void Submit();

protected:
    void OnDisable() override;

private:
    void Answered(bool signedIn);

    Parts _parts;
    Connection _answer;
};

/// The sign-in and sign-out buttons of the menu and of the profile, handed to the cloud
/// controller while the menu lives. A sign-in opens the form when the games service needs an
/// account typed in, and signs in at once otherwise.
class CloudButtons : public Engine::Component {
public:
    CloudButtons(CloudController::Buttons menu, CloudController::Buttons profile,
                 CloudAccountPopup* form, AppContext& context)
        : _menu(menu), _profile(profile), _form(form), _context(context) {}

    void SignInPressed();
    void SignOutPressed();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    CloudController::Buttons _menu;
    CloudController::Buttons _profile;
    CloudAccountPopup* _form;
    AppContext& _context;
};

}  // namespace Tesk::App
