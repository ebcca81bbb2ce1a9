#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/util/Expected.h"

namespace Tesk::App {

/// What a step of the tutorial waits for.
enum class TutorialActionType : int32_t {
    /// Shows its text (if any); ends by a touch or after 3 s.
    Text = 0,
    /// Lifts its objects above the shade and points arrows at them; ends by a touch or after 3 s.
    Show = 1,
    /// Like `Show`, but ends only when the player has pressed `ClickableCount` of the lifted
    /// buttons; with `IsRoll` it presets the next roll.
    ForceClick = 2,
    /// Opens the play prompt; ends only through the prompt.
    AskWannaPlay = 3,
    /// Ends the script.
    End = 4,
};

/// Where the speech bubble stands: its own place near the top, or the middle of the screen.
enum class BubblePosition : int32_t { Top = 0, Middle = 1 };

/// One step of the script. Objects are scene paths ("Canvas/Hud/RollButton").
struct TutorialAction {
    /// A label for the script's authors, used in error messages only.
    std::string Name;
    /// Localization key of the bubble text; empty for no bubble.
    std::string Text;
    TutorialActionType Type = TutorialActionType::Text;
    int32_t ClickableCount = 0;
    std::vector<std::string> Objects;
    bool IsRoll = false;
    /// When the step ends, every lifted die goes back to the row.
    bool ResetDiePositions = false;
    /// Cup positions of the player's dice lifted above the shade when the step starts.
    std::vector<int32_t> ClickableDie;
    BubblePosition BubblePos = BubblePosition::Top;
    /// The values of the next roll, positions 0..4 (only with `ForceClick` and `IsRoll`).
    std::array<int32_t, 5> Rolls{};
};

/// The pointing arrows' bob.
struct TutorialArrowSettings {
    /// Seconds per half bob.
    float AnimSpeed = 0.45f;
    /// How far the arrow bobs, canvas units.
    float YDiff = 30.0f;
};

/// The whole script as the designers write it (assets/content/tutorial.json).
struct TutorialConfig {
    TutorialArrowSettings Arrow;
    std::vector<TutorialAction> Actions;
};

/// The resource name of the shipped script.
inline constexpr std::string_view kTutorialResource = "content/tutorial";

/// "Text", "Show", ...; "?" for a value outside the enumeration.
std::string_view TutorialActionTypeName(TutorialActionType type);

/// Parses and checks a script. The text is untrusted: any fault is an error of one line that
/// names the step, such as `tutorial.json: Actions[3] "Roll": Rolls must be 5 faces from 1 to 6`.
Expected<TutorialConfig> ParseTutorialConfig(std::string_view text);

}  // namespace Tesk::App
