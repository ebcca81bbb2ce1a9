#pragma once

#include <cstdint>

#include "app/shell/Popup.h"

namespace Tesk::App {

/// A play popup (one for solo matches, one against the computer): takes the stake and starts
/// the match set up in the game record.
class PlayPopup : public UI::Popup {
public:
    using UI::Popup::Popup;
    /// Shows the popup for `roomId`, or for the best room the player can enter when it is -1.
    void OpenPopup(int32_t roomId);
    /// Writes into the game record the highest room the player has reached and can afford.
    void GetCorrectRoomId();
    /// The popup's play button.
    void PlayButtonClicked();
};

/// The list of rooms, two to a row.
class RoomsController : public Engine::Component {
public:
    void OpenRooms();
    void BackClicked();
};

}  // namespace Tesk::App
