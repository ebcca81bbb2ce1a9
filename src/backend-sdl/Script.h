#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Math.h"

namespace Tesk::Sdl {

/// What one script line asks for.
enum class StepKind {
    Press,
    Tap,
    TapAt,
    Drag,
    Key,
    Type,
    Wait,
    Screenshot,
    ExpectText,
    ExpectVisible,
    ExpectHidden,
    ExpectScene,
    WaitUntilScene,
    WaitUntilVisible,
    SetNow,
    AdvanceNow,
    SetRecord,
    LoadScene,
    ExpectRecord,
    Quit,
};

/// One parsed step with the line it came from. Only the fields its kind uses are set.
struct ScriptStep {
    int Line = 0;
    StepKind Kind = StepKind::Quit;
    /// Widget path, scene name, screenshot file name or record member (`PlayerData.Gold`).
    std::string Target;
    /// Expected or typed text.
    std::string Text;
    Engine::Vec2 Point{0.0f};
    float Seconds = 0.0f;
    /// Calendar seconds: since 1970 UTC for `now`, a change for `advance-now`.
    double WallSeconds = 0.0;
    Engine::KeyCode Key = Engine::KeyCode::None;
};

/// A script, or the first line that could not be read.
struct ParsedScript {
    std::vector<ScriptStep> Steps;
    int ErrorLine = 0;
    std::string Error;

    bool Ok() const { return Error.empty(); }
};

/// Reads a script: one step per line, `#` starts a comment line, blank lines are skipped.
/// Arguments are separated by spaces; a double-quoted argument may hold spaces (`\"` and `\\`
/// escape). See docs/scripting.md for the steps.
ParsedScript ParseScript(std::string_view text);

/// How long a drag lasts when the script does not say.
inline constexpr float kDefaultDragSeconds = 0.25f;
/// How long the wait-until steps wait when the script does not say.
inline constexpr float kDefaultWaitTimeout = 10.0f;
/// The longest a step may last (`wait`, a drag, a wait-until's timeout): a day.
inline constexpr float kMaxStepSeconds = 86400.0f;

}  // namespace Tesk::Sdl
