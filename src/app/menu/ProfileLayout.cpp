// The widgets of the profile panel, the profile popup and the settings popup.
#include <algorithm>
#include <string>

#include "app/AppContext.h"
#include "app/menu/CoachRow.h"
#include "app/menu/LanguageRow.h"
#include "app/menu/MenuParts.h"
#include "app/menu/Profile.h"
#include "app/menu/References.h"
#include "app/ui/SceneKit.h"
#include "app/ui/ScrollItem.h"
#include "app/ui/ScrollSnap.h"
#include "app/ui/Theme.h"
#include "engine/Engine.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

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

constexpr float kAvatarSide = 240.0f;
constexpr float kAvatarDistance = 270.0f;
/// How far into the carousel's strip its ends fade.
constexpr float kEdgeFade = 150.0f;
/// Carousel avatars away from the centre are dimmed, so the chosen one stands out.
constexpr Engine::Color kDimmed{0.55f, 0.55f, 0.55f, 1.0f};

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

/// The card's rim, as `ui/card` draws it.
constexpr Engine::Color kCardRim{0.902f, 0.878f, 0.816f, 1.0f};  // #E6E0D0

/// A card that looks like a `ui/card` frame of `size` but keeps its stretched pictures to two
/// short bands at the top and the bottom (with the rounded corners) and fills the rest with
/// plain rectangles. The software renderer redraws every stretched picture that a changing
/// area touches in full, so a frame's stretched middle under the avatar carousel would turn
/// each frame of a drag into a redraw of the whole screen.
void AddBandedCard(Engine::World& world, GameObject& panel, Vec2 size) {
    constexpr float kBand = 150.0f;
    constexpr float kCorner = 56.0f;
    constexpr float kRim = 3.0f;
    for (const float sign : {1.0f, -1.0f}) {
        GameObject& band = MakeElement(world, panel, sign > 0 ? "CardTop" : "CardBottom",
                                       {0, sign * (size.y - kBand) * 0.5f}, {size.x, kBand});
        AddFrame(band, Theme::Art::Card, Theme::Art::CardBorder, {1, 1, 1, 1}).RaycastTarget =
            false;
    }
    // The middle covers the bands' inner corners, so the card reads as one piece.
    const float middle = size.y - 2.0f * (kBand - kCorner);
    UI::Image& body = AddImage(
        MakeElement(world, panel, "CardMiddle", {0, 0}, {size.x - 2.0f * kRim, middle}), "");
    body.Color = Colors::Card;
    body.RaycastTarget = false;
    for (const float sign : {1.0f, -1.0f}) {
        UI::Image& rim = AddImage(MakeElement(world, panel, sign > 0 ? "CardRight" : "CardLeft",
                                              {sign * (size.x - kRim) * 0.5f, 0}, {kRim, middle}),
                                  "");
        rim.Color = kCardRim;
        rim.RaycastTarget = false;
    }
}

/// A full-screen popup root with its shade and a card panel of `size`; hidden. A banded card
/// has no shadow: over the shade it would hardly show, and it is one more stretched picture.
GameObject& PopupCard(Engine::World& world, GameObject& popups, std::string name, Vec2 size,
                      Popup::Parts& parts, bool banded = false) {
    GameObject& root = MakeStretched(world, popups, std::move(name));
    parts.Group = &root.AddComponent<UI::CanvasGroup>();
    // The shade keeps taps from reaching the menu behind the popup.
    AddImage(MakeStretched(world, root, "Shade"), "").Color = Colors::Shade;
    GameObject& panel = MakeElement(world, root, "Panel", {0, 0}, size);
    if (banded) {
        AddBandedCard(world, panel, size);
    } else {
        AddFrame(panel, Theme::Art::Card, Theme::Art::CardBorder, {1, 1, 1, 1});
        SceneKit::AddShadow(world, panel);
    }
    return root;
}

GameObject& PanelOf(GameObject& root) {
    return *root.Find("Panel");
}

/// An arrow button beside the carousel; the left one is the right one mirrored.
UI::Button& Arrow(Engine::World& world, GameObject& parent, std::string name, Vec2 at) {
    const float x = at.x;
    GameObject& element = MakeElement(world, parent, std::move(name), at, {130, 130});
    AddFrame(element, Theme::Art::Button, Theme::Art::ButtonBorder, Colors::Plain);
    auto& button = element.AddComponent<UI::Button>();
    GameObject& icon = MakeElement(world, element, "Icon", {x < 0 ? -2.0f : 2.0f, 4}, {72, 72});
    AddImage(icon, "menu/arrow").RaycastTarget = false;
    if (x < 0) {
        icon.GetTransform().LocalScale.x = -1.0f;
    }
    return button;
}

/// Shows where typing goes: a ring round the name field while it has the keyboard, and a
/// blinking caret after the last character.
class NameFocus : public Engine::Component {
public:
    static constexpr double kBlinkSeconds = 0.5;

    NameFocus(UI::InputField& field, GameObject& ring, GameObject& caret, float halfWidth)
        : _field(&field), _ring(&ring), _caret(&caret), _halfWidth(halfWidth) {}

protected:
    void OnEnable() override { Show(); }
    void LateUpdate() override { Show(); }

private:
    void Show() {
        const bool focused = _field->IsFocused();
        if (focused && !_wasFocused) {
            _since = GetEngine().GetTime().RealtimeSinceStartup();
        }
        _wasFocused = focused;
        _ring->SetActive(focused);
        // Solid while typing begins, then on and off every half second.
        const double shown = GetEngine().GetTime().RealtimeSinceStartup() - _since;
        const bool lit = focused && static_cast<int64_t>(shown / kBlinkSeconds) % 2 == 0;
        _caret->SetActive(lit);
        if (lit && _field->TextComponent != nullptr) {
            const float width =
                _field->GetText().empty() ? 0.0f : _field->TextComponent->PreferredSize().x;
            _caret->GetComponent<UI::RectTransform>()->AnchoredPosition.x =
                -_halfWidth + std::min(width, 2.0f * _halfWidth) + 4.0f;
        }
    }

    UI::InputField* _field;
    GameObject* _ring;
    GameObject* _caret;
    float _halfWidth;
    double _since = 0.0;
    bool _wasFocused = false;
};

ProfilePanel& BuildPanel(Engine::World& world, MenuLayout& layout, ProfilePopup& popup) {
    GameObject& element = MakeStretched(world, *layout.ProfileSlot, "ProfilePanel");
    AddFrame(element, Theme::Art::Card, Theme::Art::CardBorder, {1, 1, 1, 1});
    auto& button = element.AddComponent<UI::Button>();
    ProfilePanel::Parts parts;
    parts.Store = layout.Context->Store;
    parts.Tables = layout.Context->Tables;
    parts.Popup = &popup;

    GameObject& avatar = MakeElement(world, element, "Avatar", {-250, 0}, {200, 200});
    parts.PlayerAvatar = &AddImage(avatar, "");
    parts.PlayerAvatar->RaycastTarget = false;

    parts.PlayerName = &Label(world, element, "Name", "", {115, 45}, {450, 80}, TextSize::Body,
                              Colors::Ink, Engine::TextAlignment::Left);

    GameObject& bar = MakeElement(world, element, "LevelBar", {45, -50}, {310, 44});
    UI::Image& track = AddImage(bar, "");
    track.Color = Colors::PlayerSoft;
    track.RaycastTarget = false;
    parts.LevelFillImage = &AddImage(MakeStretched(world, bar, "Fill"), "");
    parts.LevelFillImage->Color = Colors::Player;
    parts.LevelFillImage->RaycastTarget = false;
    parts.LevelFillImage->Filled = true;
    parts.LevelFillImage->Fill = Engine::FillMethod::Horizontal;

    // A flat disc with no lip or shadow: a mark beside the bar, not something to press.
    GameObject& badge = MakeElement(world, element, "LevelBadge", {270, -50}, {110, 110});
    AddImage(badge, "ui/disc").Color = Colors::Player;
    badge.GetComponent<UI::Image>()->RaycastTarget = false;
    parts.PlayerLevel =
        &Label(world, badge, "Level", "", {0, 0}, {110, 100}, TextSize::Body, Colors::OnSide);

    // The gold counter, the menu's largest figure after the play buttons, on a dark panel of
    // its own; the hourly gift's coins fly to this text.
    GameObject& goldPanel = MakeStretched(world, *layout.GoldSlot, "Panel");
    AddFrame(goldPanel, Theme::Art::Card, Theme::Art::CardBorder, Colors::FeltEdge).RaycastTarget =
        false;
    parts.PlayerGold = &Label(world, *layout.GoldSlot, "Gold", "", {0, 0}, {600, 130},
                              TextSize::Title, Colors::Gold);

    auto& panel = element.AddComponent<ProfilePanel>(parts);
    button.OnClick.AddListener(panel, [&panel] { panel.ProfileClicked(); });
    return panel;
}

StatsController& BuildStats(Engine::World& world, GameObject& panel, Save::SaveGame* store) {
    GameObject& stats = MakeElement(world, panel, "Stats", {0, -220}, {900, 560});
    Label(world, stats, "Title", Localized("statistics"), {0, 240}, {880, 90}, TextSize::Title,
          Colors::Ink);
    Label(world, stats, "SoloHead", Localized("solo"), {65, 160}, {250, 70}, TextSize::Body,
          Colors::Player);
    Label(world, stats, "VersusHead", Localized("versus"), {325, 160}, {250, 70}, TextSize::Body,
          Colors::Opponent);
    struct Row {
        const char* name;
        const char* key;
        StatsItem** solo;
        StatsItem** multi;
    };
    StatsController::Items items;
    const Row rows[] = {
        {"GamesPlayed", "gamesPlayed", &items.GamesPlayedItemSolo, &items.GamesPlayedItemMulti},
        {"GamesWon", "gamesWon", &items.GameWinItemSolo, &items.GameWinItemMulti},
        {"BestScore", "bestScore", &items.MaxScoreItemSolo, &items.MaxScoreItemMulti},
        {"GoldEarned", "goldEarned", &items.GoldEarnedItemSolo, &items.GoldEarnedItemMulti},
    };
    float y = 80.0f;
    bool stripe = false;
    for (const Row& row : rows) {
        GameObject& line = MakeElement(world, stats, row.name, {0, y}, {900, 80});
        if (stripe) {
            AddImage(line, "").Color = Colors::CardStripe;
            line.GetComponent<UI::Image>()->RaycastTarget = false;
        }
        stripe = !stripe;
        Label(world, line, "Label", Localized(row.key), {-250, 0}, {380, 80}, TextSize::Body,
              Colors::Ink, Engine::TextAlignment::Left);
        UI::Text& solo =
            Label(world, line, "Solo", "", {65, 0}, {250, 80}, TextSize::Body, Colors::Ink);
        *row.solo = &solo.GetGameObject().AddComponent<StatsItem>(solo);
        UI::Text& multi =
            Label(world, line, "Versus", "", {325, 0}, {250, 80}, TextSize::Body, Colors::Ink);
        *row.multi = &multi.GetGameObject().AddComponent<StatsItem>(multi);
        y -= 80.0f;
    }
    // The highest balance is the player's, not a mode's: one figure across both columns.
    GameObject& line = MakeElement(world, stats, "MaxGold", {0, y}, {900, 80});
    Label(world, line, "Label", Localized("maxGold"), {-250, 0}, {380, 80}, TextSize::Body,
          Colors::Ink, Engine::TextAlignment::Left);
    UI::Text& most =
        Label(world, line, "Value", "", {195, 0}, {510, 80}, TextSize::Body, Colors::Ink);
    items.MaxGoldItem = &most.GetGameObject().AddComponent<StatsItem>(most);
    return stats.AddComponent<StatsController>(items, store);
}

ProfilePopup& BuildProfilePopup(Engine::World& world, GameObject& popups, Save::SaveGame* store,
                                const Configuration::Configs* tables) {
    ProfilePopup::Parts parts;
    parts.Store = store;
    parts.Tables = tables;
    GameObject& root = PopupCard(world, popups, "ProfilePopup", {1000, 1500}, parts.Popup, true);
    GameObject& panel = PanelOf(root);
    Label(world, panel, "Title", Localized("profile"), {0, 660}, {820, 110}, TextSize::Title,
          Colors::Ink);

    // The avatar carousel: a masked strip that scrolls sideways and snaps to an avatar.
    GameObject& avatars = MakeElement(world, panel, "Avatars", {0, 430}, {640, 300});
    avatars.AddComponent<UI::RectMask>();
    // Transparent, but it catches the drags for the scroll view.
    AddImage(avatars, "").Color = {1, 1, 1, 0};
    auto& scroll = avatars.AddComponent<UI::ScrollRect>();
    auto& snap = avatars.AddComponent<ScrollSnap>();
    snap.IsHorizontal = true;
    snap.ItemDistance = kAvatarDistance;
    snap.SelectedItemColor = {1, 1, 1, 1};
    snap.DefaultItemColor = kDimmed;
    GameObject& content = MakeElement(world, avatars, "Content", {0, 0}, {kAvatarSide, 300});
    scroll.Content = content.GetComponent<UI::RectTransform>();
    parts.ScrolSnap = &snap;
    parts.ProfileItemsParent = &content;
    // The neighbours fade into the card at the strip's ends instead of being cut off there.
    for (const float side : {-1.0f, 1.0f}) {
        // A little past the strip's end too, so its edge pixels never show.
        constexpr float kOver = 12.0f;
        GameObject& edge = MakeElement(world, panel, side < 0 ? "FadeLeft" : "FadeRight",
                                       {side * (320.0f - (kEdgeFade - kOver) * 0.5f), 430},
                                       {kEdgeFade + kOver, 300});
        SceneKit::AddFade(world, edge, Colors::Card,
                          side < 0 ? SceneKit::FadeToward::Right : SceneKit::FadeToward::Left);
    }
    UI::Button& previous = Arrow(world, panel, "PreviousButton", {-405, 430});
    previous.OnClick.AddListener(snap, [&snap] { snap.ArrowPressed(true); });
    UI::Button& next = Arrow(world, panel, "NextButton", {405, 430});
    next.OnClick.AddListener(snap, [&snap] { snap.ArrowPressed(false); });

    Label(world, panel, "NameCaption", Localized("playerName"), {0, 245}, {840, 60},
          TextSize::Caption, Colors::InkMuted);
    GameObject& name = MakeElement(world, panel, "NameField", {0, 150}, {840, 130});
    AddFrame(name, Theme::Art::Button, 40.0f, Colors::PlayerSoft);
    auto& field = name.AddComponent<UI::InputField>();
    field.CharacterLimit = ProfilePopup::kNameLimit;
    field.TextComponent = &Label(world, name, "Text", "", {0, 4}, {780, 110}, TextSize::Body,
                                 Colors::Ink, Engine::TextAlignment::Left);
    parts.PlaceHolderText = &Label(world, name, "Placeholder", "", {0, 4}, {780, 110},
                                   TextSize::Body, Colors::InkMuted, Engine::TextAlignment::Left);
    field.Placeholder = parts.PlaceHolderText;
    GameObject& ring = MakeElement(world, name, "Focus", {0, 0}, {860, 150});
    AddFrame(ring, Theme::Art::Focus, Theme::Art::FocusBorder, Colors::Player).RaycastTarget =
        false;
    GameObject& caret = MakeElement(world, name, "Caret", {-390, 4}, {6, 70});
    AddImage(caret, "").Color = Colors::Ink;
    caret.GetComponent<UI::Image>()->RaycastTarget = false;
    name.AddComponent<NameFocus>(field, ring, caret, 390.0f);
    parts.InputField = &field;

    parts.Stats = &BuildStats(world, panel, store);

    // The middle of the row is the cloud save's sign-in or sign-out (`BuildCloudButtons`).
    SceneKit::MakeButton(world, panel, "AboutButton", Localized("about"), {-320, -600}, {300, 150},
                         SceneKit::ButtonRole::Plain);
    UI::Button& close = SceneKit::MakeButton(world, panel, "CloseButton", Localized("close"),
                                             {320, -600}, {300, 150});

    auto& popup = root.AddComponent<ProfilePopup>(parts);
    field.OnValueChanged.AddListener(popup, [&popup](const std::string&) { popup.OnNameEdit(); });
    field.OnEndEdit.AddListener(popup, [&popup](const std::string&) { popup.OnNameEditEnd(); });
    close.OnClick.AddListener(popup, [&popup] { popup.Exit(); });
    root.SetActive(false);
    return popup;
}

/// What the profile popup's about button opens: the game in one sentence.
Popup& BuildAbout(Engine::World& world, GameObject& popups) {
    Popup& about = SceneKit::MakeQuestionPopup(world, popups, "AboutPopup");
    about.SetTexts(Localized("about"), Localized("aboutMessage"))
        .SetPositiveButtonTexts(Localized("ok"))
        .SetPositiveButtonListener([&about] { about.Exit(); });
    // One answer only, in the middle; the card is taller than a question's, for the four
    // lines of the sentence.
    about.GetParts().ButtonNegative->GetGameObject().SetActive(false);
    GameObject& root = about.GetGameObject();
    for (const char* part : {"Panel", "PanelShadow"}) {
        if (GameObject* element = root.Find(part)) {
            element->GetComponent<UI::RectTransform>()->SizeDelta += Vec2(0.0f, 120.0f);
        }
    }
    auto place = [](Engine::Component* part, Vec2 at, Vec2 size) {
        auto* rect = part->GetGameObject().GetComponent<UI::RectTransform>();
        rect->AnchoredPosition = at;
        rect->SizeDelta = size;
    };
    place(about.GetParts().TitleText, {0, 270}, {820, 110});
    place(about.GetParts().ExplanationText, {0, 50}, {820, 300});
    place(about.GetParts().ButtonPositive, {0, -250}, {380, 150});
    return about;
}

SettingsPopup& BuildSettingsPopup(Engine::World& world, GameObject& popups, Save::SaveGame* store,
                                  const References* references, Events::EventBus* events,
                                  CoachTables* coach) {
    Popup::Parts parts;
    // Seven rows of a full touch height: the card takes most of the screen's height.
    GameObject& root = PopupCard(world, popups, "SettingsPopup", {900, 1700}, parts);
    GameObject& panel = PanelOf(root);
    parts.TitleText = &Label(world, panel, "Title", Localized("settings"), {0, 760}, {820, 110},
                             TextSize::Title, Colors::Ink);
    struct Row {
        const char* name;
        const char* key;
        SettingsItem::SettingsType type;
    };
    const Row rows[] = {
        {"Sound", "soundEffects", SettingsItem::SettingsType::Sound},
        {"Music", "music", SettingsItem::SettingsType::Music},
        {"Notification", "notifications", SettingsItem::SettingsType::Notification},
        {"Hints", "hints", SettingsItem::SettingsType::Hints},
        {"ShareUsage", "shareUsageData", SettingsItem::SettingsType::ShareUsage},
    };
    std::vector<SettingsItem*> items;
    std::vector<UI::Button*> buttons;
    constexpr float kRowStep = 170.0f;
    float y = 600.0f;
    for (const Row& row : rows) {
        // The whole row takes the tap, not only the switch.
        GameObject& line = MakeElement(world, panel, row.name, {0, y}, {800, 160});
        AddFrame(line, Theme::Art::Button, Theme::Art::ButtonBorder, Colors::Plain);
        buttons.push_back(&line.AddComponent<UI::Button>());
        Label(world, line, "Label", Localized(row.key), {-150, 6}, {440, 100}, TextSize::Body,
              Colors::Ink, Engine::TextAlignment::Left);
        UI::Text& state = Label(world, line, "State", "", {112, 6}, {124, 100}, TextSize::Caption,
                                Colors::Ink);  // muted ink is under 4.5 : 1 on a plain button
        GameObject& picture = MakeElement(world, line, "Switch", {275, 6}, {200, 110});
        UI::Image& image = AddImage(picture, "");
        image.RaycastTarget = false;
        items.push_back(
            &line.AddComponent<SettingsItem>(row.type, image, &state, store, references, events));
        y -= kRowStep;
    }
    BuildCoachRow(world, panel, {0, y}, store, coach);
    y -= kRowStep;
    BuildLanguageRow(world, popups, panel, {0, y}, store);
    UI::Button& close = SceneKit::MakeButton(world, panel, "CloseButton", Localized("close"),
                                             {0, -640}, {400, 150});
    auto& popup = root.AddComponent<SettingsPopup>(parts, items, events);
    for (size_t i = 0; i < items.size(); ++i) {
        SettingsItem* item = items[i];
        buttons[i]->OnClick.AddListener(*item, [item] { item->ButtonClick(); });
    }
    close.OnClick.AddListener(popup, [&popup] { popup.Exit(); });
    root.SetActive(false);
    return popup;
}

}  // namespace

void ProfilePopup::AddProfileItem(int32_t index, const std::string& sprite) {
    if (_profileItemsParent == nullptr) {
        return;
    }
    GameObject& item =
        MakeElement(GetEngine().GetWorld(), *_profileItemsParent, "Avatar" + std::to_string(index),
                    {0, 0}, {kAvatarSide, kAvatarSide});
    UI::Image& image = AddImage(item, "");
    image.RaycastTarget = false;
    item.AddComponent<ProfileItem>(image).SetImage(sprite);
    item.AddComponent<ScrollItem>().Images.push_back(&image);
}

void BuildProfile(Engine::World& world, MenuLayout& layout) {
    Save::SaveGame* store = layout.Context->Store;
    ProfilePopup& profile = BuildProfilePopup(world, *layout.Popups, store, layout.Context->Tables);
    Popup& about = BuildAbout(world, *layout.Popups);
    SettingsPopup& settings = BuildSettingsPopup(world, *layout.Popups, store, layout.References,
                                                 layout.Context->Events, layout.Context->Coach);
    BuildPanel(world, layout, profile);
    if (auto* button = PanelOf(profile.GetGameObject()).Find("AboutButton")) {
        button->GetComponent<UI::Button>()->OnClick.AddListener(about, [&about] { about.Enter(); });
    }

    profile.CloseOnBack();
    about.CloseOnBack();
    settings.CloseOnBack();
    References* references = layout.References;
    if (references == nullptr) {
        return;
    }
    references->_stats = profile.GetGameObject().GetComponentInChildren<StatsController>(true);
    references->_settings = &settings;
}

}  // namespace Tesk::App
