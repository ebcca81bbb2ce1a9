#include "app/AppContext.h"
#include "app/menu/MenuParts.h"
#include "app/menu/PlaySetup.h"
#include "app/menu/References.h"
#include "app/ui/SceneKit.h"
#include "app/ui/Theme.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Tesk::App {
namespace {

using namespace SceneKit;
using Engine::GameObject;
using Engine::Vec2;
using Engine::World;
namespace Colors = Theme::Colors;
namespace TextSize = Theme::TextSize;

constexpr float kPanelWidth = 960.0f;
constexpr float kWellWidth = 880.0f;
constexpr float kSliderWidth = 760.0f;
/// The slider takes touches over a finger's height, though its track is thin.
constexpr float kSliderHeight = 150.0f;
constexpr Vec2 kRoomCell{460.0f, 520.0f};

UI::Text& Label(World& world, GameObject& parent, const char* name, std::string text, Vec2 at,
                Vec2 size, float fontSize, Engine::Color color) {
    UI::Text& label =
        AddText(MakeElement(world, parent, name, at, size), std::move(text), fontSize);
    label.Color = color;
    return label;
}

UI::Image& Picture(World& world, GameObject& parent, const char* name, std::string sprite, Vec2 at,
                   Vec2 size) {
    UI::Image& image = AddImage(MakeElement(world, parent, name, at, size), std::move(sprite));
    image.RaycastTarget = false;
    return image;
}

/// A full-screen popup root with its shade and a card of `panelSize`; hidden.
GameObject& PopupRoot(World& world, GameObject& popups, const char* name, Vec2 panelSize,
                      UI::CanvasGroup*& group, GameObject*& panel) {
    GameObject& root = MakeStretched(world, popups, name);
    group = &root.AddComponent<UI::CanvasGroup>();
    // The shade keeps taps from reaching the menu behind the popup.
    AddImage(MakeStretched(world, root, "Shade"), "").Color = Colors::Shade;
    panel = &MakeElement(world, root, "Panel", {0, 0}, panelSize);
    AddFrame(*panel, Theme::Art::Card, Theme::Art::CardBorder, {1, 1, 1, 1});
    AddShadow(world, *panel);
    return root;
}

UI::Button& CloseButton(World& world, GameObject& panel, const char* name, Vec2 at) {
    UI::Button& button = MakeButton(world, panel, name, "", at, {150, 150}, ButtonRole::Plain);
    Picture(world, button.GetGameObject(), "Icon", "menu/close", {0, 6}, {72, 72});
    return button;
}

/// A panel of the card's own colours (a step darker than the card, like its table stripes),
/// for a value and its slider.
GameObject& Well(World& world, GameObject& panel, const char* name, float y, float height) {
    GameObject& well = MakeElement(world, panel, name, {0, y}, {kWellWidth, height});
    AddFrame(well, Theme::Art::Card, 40.0f, Colors::CardStripe).RaycastTarget = false;
    return well;
}

/// A finger-sized horizontal slider: a thin track, a gold fill and a knob, with the smallest
/// and largest value under the track's ends ("Min", "Max" in the well).
UI::Slider& MakeSlider(World& world, GameObject& parent, float y, UI::Text*& minimum,
                       UI::Text*& maximum) {
    GameObject& element =
        MakeElement(world, parent, "Slider", {0, y}, {kSliderWidth, kSliderHeight});
    // Transparent, but it takes the touches along the whole height.
    AddImage(element, "").Color = {0, 0, 0, 0};
    auto& slider = element.AddComponent<UI::Slider>();
    Picture(world, element, "Track", "", {0, 0}, {kSliderWidth, 22}).Color = Colors::InkMuted;
    GameObject& fill = MakeElement(world, element, "Fill", {0, 0}, {0, 22});
    AddImage(fill, "").Color = Colors::Gold;
    fill.GetComponent<UI::Image>()->RaycastTarget = false;
    GameObject& handle = MakeElement(world, element, "Handle", {0, 0}, {110, 110});
    AddImage(handle, "menu/slider_knob").RaycastTarget = false;
    slider.FillRect = fill.GetComponent<UI::RectTransform>();
    slider.HandleRect = handle.GetComponent<UI::RectTransform>();
    constexpr float kEndWidth = 300.0f;
    const float endX = (kSliderWidth - kEndWidth) * 0.5f;
    const float endY = y - 95.0f;
    minimum = &Label(world, parent, "Min", "", {-endX, endY}, {kEndWidth, 50}, TextSize::Caption,
                     Colors::InkMuted);
    minimum->Alignment = Engine::TextAlignment::Left;
    maximum = &Label(world, parent, "Max", "", {endX, endY}, {kEndWidth, 50}, TextSize::Caption,
                     Colors::InkMuted);
    maximum->Alignment = Engine::TextAlignment::Right;
    return slider;
}

/// An option button with the tick it shows in its corner while chosen.
UI::Button& OptionButton(World& world, GameObject& row, const char* name, const char* key, float x,
                         float width) {
    UI::Button& button =
        MakeButton(world, row, name, Localized(key), {x, 0}, {width, 150}, ButtonRole::Plain);
    GameObject& icon = MakeElement(world, button.GetGameObject(), "SelectIcon",
                                   {width * 0.5f - 22.0f, 58}, {64, 64});
    AddImage(icon, "menu/check").RaycastTarget = false;
    icon.SetActive(false);
    return button;
}

void VariantButtons(World& world, GameObject& panel, float y, Save::SaveGame* store) {
    Label(world, panel, "VariantLabel", Localized("variant"), {0, y + 110}, {kWellWidth, 60},
          TextSize::Caption, Colors::InkMuted);
    GameObject& row = MakeElement(world, panel, "Variant", {0, y}, {kWellWidth, 150});
    const std::pair<YatzyType, const char*> variants[] = {{YatzyType::Yatzy, "yatzyVariant"},
                                                          {YatzyType::Yahtzee, "yahtzeeVariant"}};
    float x = -220.0f;
    for (auto [type, key] : variants) {
        UI::Button& button =
            OptionButton(world, row, type == YatzyType::Yatzy ? "Yatzy" : "Yahtzee", key, x, 400);
        GameObject& element = button.GetGameObject();
        element.AddComponent<GameModeButton>(type, button, *element.Find("SelectIcon"), store);
        x += 440.0f;
    }
}

void DifficultyButtons(World& world, GameObject& panel, float y, Save::SaveGame* store,
                       const References* references) {
    Label(world, panel, "DifficultyLabel", Localized("difficulty"), {0, y + 110}, {kWellWidth, 60},
          TextSize::Caption, Colors::InkMuted);
    GameObject& row = MakeElement(world, panel, "Difficulty", {0, y}, {kWellWidth, 150});
    const std::pair<Save::Difficulty, const char*> levels[] = {{Save::Difficulty::Easy, "easy"},
                                                               {Save::Difficulty::Normal, "normal"},
                                                               {Save::Difficulty::Hard, "hard"}};
    const char* names[] = {"Easy", "Normal", "Hard"};
    float x = -300.0f;
    int i = 0;
    for (auto [difficulty, key] : levels) {
        UI::Button& button = OptionButton(world, row, names[i++], key, x, 270);
        GameObject& element = button.GetGameObject();
        element.AddComponent<DifficultyButton>(
            difficulty, button, *element.GetComponentInChildren<UI::Text>(true),
            element.GetComponent<UI::Image>(), store, references);
        x += 300.0f;
    }
}

constexpr float kWellHeight = 300.0f;

ScoreSlider& ScoreSection(World& world, GameObject& panel, float y, UI::Text& reward,
                          Save::SaveGame* store, const Configuration::Configs* tables) {
    Label(world, panel, "ScoreLabel", Localized("targetScore"), {0, y + 185}, {kWellWidth, 60},
          TextSize::Caption, Colors::InkMuted);
    GameObject& well = Well(world, panel, "ScoreSlider", y, kWellHeight);
    UI::Text& score = Label(world, well, "Score", "", {0, 85}, {kWellWidth - 60, 100},
                            TextSize::Title, Colors::Ink);
    UI::Text* minimum = nullptr;
    UI::Text* maximum = nullptr;
    UI::Slider& slider = MakeSlider(world, well, -25, minimum, maximum);
    auto& section = well.AddComponent<ScoreSlider>(slider, score, reward, store, tables);
    section.SetRangeTexts(*minimum, *maximum);
    return section;
}

BetSlider& BetSection(World& world, GameObject& panel, float y, Save::SaveGame* store,
                      const Configuration::Configs* tables) {
    Label(world, panel, "BetLabel", Localized("bet"), {0, y + 185}, {kWellWidth, 60},
          TextSize::Caption, Colors::InkMuted);
    GameObject& well = Well(world, panel, "BetSlider", y, kWellHeight);
    UI::Text& bet = Label(world, well, "Bet", "", {0, 85}, {kWellWidth - 60, 100}, TextSize::Title,
                          Colors::Ink);
    UI::Text* minimum = nullptr;
    UI::Text* maximum = nullptr;
    UI::Slider& slider = MakeSlider(world, well, -25, minimum, maximum);
    auto& section = well.AddComponent<BetSlider>(slider, bet, store, tables);
    section.SetRangeTexts(*minimum, *maximum);
    return section;
}

/// Under the choices, what they come to: the target's multiplier (alone) over what a win pays.
GameObject& PayoutRow(World& world, GameObject& panel, float y, bool solo, UI::Text*& reward,
                      Save::SaveGame* store) {
    GameObject& row = MakeElement(world, panel, "Payout", {0, y}, {kWellWidth, 200});
    if (solo) {
        reward = &Label(world, row, "Reward", "", {0, 50}, {kWellWidth, 70}, TextSize::Body,
                        Colors::Ink);
    }
    UI::Text& win = Label(world, row, "Win", "", {0, solo ? -50.0f : 0.0f}, {kWellWidth, 110},
                          TextSize::Title, Colors::Ink);
    row.AddComponent<WinLine>(win, solo ? Save::PlayMode::Solo : Save::PlayMode::Multi, store);
    return row;
}

/// One of the two play popups; `solo` has the target slider, the other the difficulties.
PlayPopup& BuildPlayPopup(World& world, const MenuLayout& layout, bool solo) {
    GameObject& popups = *layout.Popups;
    Save::SaveGame* store = layout.Context->Store;
    const Configuration::Configs* tables = layout.Context->Tables;
    // Laid out from the top edge down: the choices, then what they come to, then play. The
    // versus card is shorter by the target's well.
    const float top = solo ? 840.0f : 760.0f;
    UI::CanvasGroup* group = nullptr;
    GameObject* panel = nullptr;
    GameObject& root = PopupRoot(world, popups, solo ? "SoloPlayPopup" : "MultiPlayPopup",
                                 {kPanelWidth, 2.0f * top}, group, panel);
    Popup::Parts parts;
    parts.Group = group;
    parts.TitleText =
        &Label(world, *panel, "Title", Localized(solo ? "playSoloTitle" : "playVersusTitle"),
               {-60, top - 120}, {700, 120}, TextSize::Title, Colors::Ink);
    auto& popup = root.AddComponent<PlayPopup>(parts);
    popup._context = layout.Context;
    popup._store = store;
    popup._tables = tables;
    popup._references = layout.References;
    CloseButton(world, *panel, "CloseButton", {375, top - 120})
        .OnClick.AddListener(popup, [&popup] { popup.Exit(); });

    VariantButtons(world, *panel, top - 330, store);
    UI::Text* reward = nullptr;
    const float betY = solo ? top - 1000 : top - 880;
    PayoutRow(world, *panel, betY - 250, solo, reward, store);
    if (solo) {
        popup._scoreSlider = &ScoreSection(world, *panel, top - 620, *reward, store, tables);
    } else {
        DifficultyButtons(world, *panel, top - 560, store, layout.References);
    }
    popup._betSlider = &BetSection(world, *panel, betY, store, tables);
    MakeButton(world, *panel, "PlayButton", Localized("play"), {0, 140 - top}, {640, 190})
        .OnClick.AddListener(popup, [&popup] { popup.PlayButtonClicked(); });
    root.SetActive(false);
    return popup;
}

/// The template of the room list's entries; `shared` holds what every entry reads.
Room& MakeRoomEntry(World& world, GameObject& parent, const Room::Parts& shared) {
    GameObject& entry = MakeElement(world, parent, "Room", {0, 0}, kRoomCell);
    // Tables lie on felt, like the ones in the rooms they stand for.
    AddFrame(MakeElement(world, entry, "Card", {0, 0}, kRoomCell - Vec2(30)), Theme::Art::Card,
             40.0f, Colors::Felt)
        .RaycastTarget = false;
    Room::Parts parts = shared;
    parts.TableBg = &Picture(world, entry, "Table", "", {0, 105}, {400, 250});
    parts.BetText =
        &Label(world, entry, "Bet", "", {0, -60}, {420, 70}, TextSize::Body, Colors::OnFelt);
    GameObject& locked = MakeStretched(world, entry, "Locked");
    Picture(world, locked, "Dim", "", {0, 105}, {400, 250}).Color = {0, 0, 0, 0.55f};
    Picture(world, locked, "Lock", "menu/lock", {0, 105}, {120, 120});
    parts.LockedLevelText = &Label(world, locked, "LevelText", "", {0, -170}, {400, 100},
                                   TextSize::Title, Colors::Gold);
    parts.LockedObjects = &locked;
    GameObject& active = MakeStretched(world, entry, "Active");
    UI::Button& button =
        MakeButton(world, active, "PlayButton", Localized("play"), {0, -170}, {360, 130});
    parts.ActiveObjects = &active;
    // Until its room is set an entry offers no way in.
    active.SetActive(false);
    locked.SetActive(false);
    Room& room = entry.AddComponent<Room>(parts);
    button.OnClick.AddListener(room, [&room] { room.ButtonPressed(); });
    return room;
}

RoomsController& BuildRooms(World& world, const MenuLayout& layout) {
    GameObject& popups = *layout.Popups;
    UI::CanvasGroup* group = nullptr;
    GameObject* panel = nullptr;
    GameObject& root = PopupRoot(world, popups, "Rooms", {1000, 1780}, group, panel);
    Popup::Parts parts;
    parts.Group = group;
    parts.TitleText = &Label(world, *panel, "Title", Localized("roomsTitle"), {-60, 790},
                             {700, 120}, TextSize::Title, Colors::Ink);
    // The list plays its own opening and closing sounds.
    auto& popup = root.AddComponent<Popup>(parts, false);

    GameObject& list = MakeElement(world, *panel, "List", {0, -70}, {2 * kRoomCell.x, 1560});
    AddImage(list, "").Color = {0, 0, 0, 0};
    list.AddComponent<UI::RectMask>();
    auto& scroll = list.AddComponent<UI::ScrollRect>();
    scroll.Horizontal = false;
    GameObject& content = MakeElement(world, list, "Content", {0, 0}, {2 * kRoomCell.x, 0});
    auto& rect = *content.GetComponent<UI::RectTransform>();
    rect.AnchorMin = rect.AnchorMax = rect.Pivot = {0.5f, 1.0f};
    scroll.Content = &rect;
    auto& grid = content.AddComponent<UI::GridLayoutGroup>();
    grid.CellSize = kRoomCell;
    grid.ConstraintMode = UI::GridLayoutGroup::Constraint::FixedColumnCount;
    grid.ConstraintCount = 2;

    Room::Parts shared;
    shared.Store = layout.Context->Store;
    shared.Tables = layout.Context->Tables;
    shared.References = layout.References;
    auto& rooms = root.AddComponent<RoomsController>(
        popup, content,
        [shared](World& w, GameObject& parent) -> Room& {
            return MakeRoomEntry(w, parent, shared);
        },
        shared.Tables);
    CloseButton(world, *panel, "BackButton", {395, 790}).OnClick.AddListener(rooms, [&rooms] {
        rooms.BackClicked();
    });
    root.SetActive(false);
    return rooms;
}

}  // namespace

void BuildPlaySetup(World& world, MenuLayout& layout) {
    References* references = layout.References;
    RoomsController& rooms = BuildRooms(world, layout);
    PlayPopup& solo = BuildPlayPopup(world, layout, true);
    PlayPopup& multi = BuildPlayPopup(world, layout, false);
    if (references == nullptr) {
        return;
    }
    references->_rooms = &rooms;
    references->_soloPlayPopup = &solo;
    references->_multiPlayPopup = &multi;
    rooms.GetPopup().CloseOnBack([&rooms] { rooms.BackClicked(); });
    solo.CloseOnBack();
    multi.CloseOnBack();
}

}  // namespace Tesk::App
