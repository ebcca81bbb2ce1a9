#pragma once

#include "app/shell/Popup.h"

namespace Tesk::App {

/// The ten statistics of solo and versus matches.
class StatsController : public Engine::Component {
public:
    void InitializeStats();
};

/// The four switches: sound effects, music, notifications, hints.
class SettingsPopup : public UI::Popup {
public:
    using UI::Popup::Popup;
    void OpenSettings();
};

}  // namespace Tesk::App
