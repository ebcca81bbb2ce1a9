#pragma once

#include "app/shell/Popup.h"

namespace Tesk::App {

/// Offered when the player cannot pay a bet: the room's minimum bet for free, or five times
/// it for a rewarded ad.
class NoGoldPopup : public UI::Popup {
public:
    using UI::Popup::Popup;
    void Show();
};

}  // namespace Tesk::App
