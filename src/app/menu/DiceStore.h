#pragma once

#include "app/shell/Popup.h"

namespace Tesk::App {

/// The dice store: every skin of the catalogue, to buy or to select.
class DiceStore : public UI::Popup {
public:
    using UI::Popup::Popup;
    void OpenDiceStore();
};

}  // namespace Tesk::App
