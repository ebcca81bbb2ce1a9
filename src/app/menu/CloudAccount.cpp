// The cloud save's buttons in the menu and the profile, and its sign-in form.
#include "app/menu/CloudAccount.h"

#include <string>

#include "app/menu/MenuParts.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "engine/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "services/cloud/GamesService.h"
#include "services/localization/LocalizationManager.h"

namespace Tesk::App {
namespace {

using Engine::GameObject;
using Engine::Vec2;
using SceneKit::AddFrame;
using SceneKit::AddImage;
using SceneKit::AddText;
using SceneKit::Localized;
using SceneKit::MakeElement;
using SceneKit::MakeStretched;
namespace Colors = Theme::Colors;
namespace TextSize = Theme::TextSize;

constexpr Vec2 kFieldSize{800, 120};

/// Shows which field takes the typing: a ring round it while it has the keyboard.
class FieldFocus : public Engine::Component {
public:
    FieldFocus(UI::InputField& field, GameObject& ring) : _field(&field), _ring(&ring) {}

protected:
    void OnEnable() override { _ring->SetActive(_field->IsFocused()); }
    void LateUpdate() override { _ring->SetActive(_field->IsFocused()); }

private:
    UI::InputField* _field;
    GameObject* _ring;
};

UI::Text& Label(Engine::World& world, GameObject& parent, std::string name, std::string text,
                Vec2 at, Vec2 size, float fontSize, Engine::Color color,
                Engine::TextAlignment alignment = Engine::TextAlignment::Center) {
    UI::Text& label =
        AddText(MakeElement(world, parent, std::move(name), at, size), std::move(text), fontSize);
    label.Color = color;
    label.Alignment = alignment;
    label.RaycastTarget = false;
    return label;
}

/// A captioned one-line field, as the profile's name field looks.
UI::InputField& Field(Engine::World& world, GameObject& panel, const std::string& name,
                      const char* captionKey, float y, bool masked) {
    Label(world, panel, name + "Caption", Localized(captionKey), {0, y + 95}, {800, 60},
          TextSize::Caption, Colors::InkMuted);
    GameObject& element = MakeElement(world, panel, name + "Field", {0, y}, kFieldSize);
    AddFrame(element, Theme::Art::Button, 40.0f, Colors::PlayerSoft);
    auto& field = element.AddComponent<UI::InputField>();
    field.CharacterLimit = 256;
    field.Masked = masked;
    field.TextComponent = &Label(world, element, "Text", "", {0, 4}, {740, 100}, TextSize::Body,
                                 Colors::Ink, Engine::TextAlignment::Left);
    GameObject& ring = MakeElement(world, element, "Focus", {0, 0}, kFieldSize + Vec2(20, 20));
    AddFrame(ring, Theme::Art::Focus, Theme::Art::FocusBorder, Colors::Player).RaycastTarget =
        false;
    element.AddComponent<FieldFocus>(field, ring);
    return field;
}

CloudAccountPopup& BuildForm(Engine::World& world, GameObject& popups, AppContext& context) {
    CloudAccountPopup::Parts parts;
    parts.Context = &context;
    GameObject& root = MakeStretched(world, popups, "CloudPopup");
    parts.Popup.Group = &root.AddComponent<UI::CanvasGroup>();
    AddImage(MakeStretched(world, root, "Shade"), "").Color = Colors::Shade;
    GameObject& panel = MakeElement(world, root, "Panel", {0, 0}, {900, 1160});
    AddFrame(panel, Theme::Art::Card, Theme::Art::CardBorder, {1, 1, 1, 1});
    SceneKit::AddShadow(world, panel);
    parts.Popup.TitleText = &Label(world, panel, "Title", Localized("cloudSave"), {0, 480},
                                   {820, 110}, TextSize::Title, Colors::Ink);
    parts.Server = &Field(world, panel, "Server", "cloudServer", 260, false);
    parts.User = &Field(world, panel, "User", "cloudUser", 40, false);
    parts.Password = &Field(world, panel, "Password", "cloudPassword", -180, true);
    parts.Message =
        &Label(world, panel, "Message", "", {0, -320}, {820, 110}, TextSize::Caption, Colors::Ink);
    parts.Popup.ButtonPositive = &SceneKit::MakeButton(
        world, panel, "SignInButton", Localized("signIn"), {210, -470}, {380, 150});
    parts.Popup.ButtonNegative =
        &SceneKit::MakeButton(world, panel, "CancelButton", Localized("cancel"), {-210, -470},
                              {380, 150}, SceneKit::ButtonRole::Plain);
    auto& form = root.AddComponent<CloudAccountPopup>(parts);
    parts.Popup.ButtonPositive->OnClick.AddListener(form, [&form] { form.Submit(); });
    parts.Popup.ButtonNegative->OnClick.AddListener(form, [&form] { form.Exit(); });
    form.CloseOnBack();
    root.SetActive(false);
    return form;
}

/// A round icon button under the settings button, beside the gold.
UI::Button& MenuButton(Engine::World& world, GameObject& slot, std::string name, const char* icon) {
    UI::Button& button = SceneKit::MakeButton(world, slot, std::move(name), "", {20, -215},
                                              {150, 150}, SceneKit::ButtonRole::Plain);
    AddImage(MakeElement(world, button.GetGameObject(), "Icon", {0, 4}, {112, 112}), icon)
        .RaycastTarget = false;
    return button;
}

}  // namespace

void CloudAccountPopup::Open() {
    Cloud::IGamesService* games = _parts.Context->Games;
    const Cloud::Account last = games != nullptr ? games->LastAccount() : Cloud::Account{};
    _parts.Server->SetTextWithoutNotify(last.Server);
    _parts.User->SetTextWithoutNotify(last.UserName);
    _parts.Password->SetTextWithoutNotify("");
    _parts.Message->String.clear();
    SetPositiveButtonInteractable(true);
    Enter();
}

void CloudAccountPopup::Submit() {
    Cloud::IGamesService* games = _parts.Context->Games;
    CloudController* cloud = CloudController::Instance();
    if (games == nullptr || cloud == nullptr) {
        return;
    }
    games->UseAccount(
        {_parts.Server->GetText(), _parts.User->GetText(), _parts.Password->GetText()});
    // The typed password stays with the service alone.
    _parts.Password->SetTextWithoutNotify("");
    _parts.Message->String = Localized("cloudSigningIn");
    _parts.Message->Color = Colors::Ink;
    SetPositiveButtonInteractable(false);
    _answer = cloud->SignInAnswered.Connect([this](bool signedIn) { Answered(signedIn); });
    cloud->OnSignIn();
}

void CloudAccountPopup::Answered(bool signedIn) {
    _answer.Disconnect();
    SetPositiveButtonInteractable(true);
    if (signedIn) {
        _parts.Message->String.clear();
        Exit();
        return;
    }
    _parts.Message->String = Localized("cloudSignInFailed");
    _parts.Message->Color = Colors::Warning;
}

void CloudAccountPopup::OnDisable() {
    _answer.Disconnect();
    Popup::OnDisable();
}

void CloudButtons::Start() {
    if (CloudController* cloud = CloudController::Instance()) {
        cloud->SetMenuButtons(_menu);
        cloud->SetProfileButtons(_profile);
    } else {
        // Without the cloud copy there is nothing to sign in to.
        for (GameObject* button :
             {_menu.SignIn, _menu.SignOut, _profile.SignIn, _profile.SignOut}) {
            if (button != nullptr) {
                button->SetActive(false);
            }
        }
    }
}

void CloudButtons::OnDestroy() {
    if (CloudController* cloud = CloudController::Instance()) {
        cloud->ForgetButtons();
    }
}

void CloudButtons::SignInPressed() {
    CloudController* cloud = CloudController::Instance();
    if (cloud == nullptr) {
        return;
    }
    if (_form != nullptr && _context.Games != nullptr && _context.Games->NeedsAccount()) {
        _form->Open();
        return;
    }
    cloud->OnSignIn();
}

void CloudButtons::SignOutPressed() {
    if (CloudController* cloud = CloudController::Instance()) {
        cloud->OnSignOut();
    }
}

void BuildCloudButtons(Engine::World& world, MenuLayout& layout) {
    AppContext& context = *layout.Context;
    CloudAccountPopup& form = BuildForm(world, *layout.Popups, context);
    CloudController::Buttons menu;
    UI::Button& menuIn =
        MenuButton(world, *layout.SettingsSlot, "CloudSignInButton", "menu/cloud_up");
    UI::Button& menuOut =
        MenuButton(world, *layout.SettingsSlot, "CloudSignOutButton", "menu/cloud_done");
    menu.SignIn = &menuIn.GetGameObject();
    menu.SignOut = &menuOut.GetGameObject();

    // The profile's pair sits between its about and close buttons.
    CloudController::Buttons profile;
    UI::Button* profileIn = nullptr;
    UI::Button* profileOut = nullptr;
    if (GameObject* panel = layout.Popups->Find("ProfilePopup/Panel")) {
        profileIn = &SceneKit::MakeButton(world, *panel, "CloudSignInButton", Localized("signIn"),
                                          {0, -600}, {300, 150}, SceneKit::ButtonRole::Plain);
        profileOut =
            &SceneKit::MakeButton(world, *panel, "CloudSignOutButton", Localized("signOut"),
                                  {0, -600}, {300, 150}, SceneKit::ButtonRole::Plain);
        profile.SignIn = &profileIn->GetGameObject();
        profile.SignOut = &profileOut->GetGameObject();
    }
    auto& buttons = world.CreateObject("CloudButtons")
                        .AddComponent<CloudButtons>(menu, profile, &form, context);
    for (UI::Button* in : {&menuIn, profileIn}) {
        if (in != nullptr) {
            in->OnClick.AddListener(buttons, [&buttons] { buttons.SignInPressed(); });
        }
    }
    for (UI::Button* out : {&menuOut, profileOut}) {
        if (out != nullptr) {
            out->OnClick.AddListener(buttons, [&buttons] { buttons.SignOutPressed(); });
        }
    }
    // Until the controller says otherwise, as a player who is not signed in sees them.
    menuOut.GetGameObject().SetActive(false);
    if (profileOut != nullptr) {
        profileOut->GetGameObject().SetActive(false);
    }
}

}  // namespace Tesk::App
