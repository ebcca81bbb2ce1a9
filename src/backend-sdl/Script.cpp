/*
 * Turns script text into a list of typed steps, or into the number and message of the first line
 * that cannot be read. ParseScript walks the text line by line: Split cuts a line into words, the
 * Verbs table gives the step's kind and its permitted argument count, and Fill converts the words
 * into the fields that kind uses. The count is checked before Fill runs, so the Fill helpers index
 * the words without checking again. They report by returned string, where empty means success, and
 * ParseScript appends the verb's usage to their message.
 */
#include "backend-sdl/Script.h"

#include <charconv>
#include <cmath>
#include <map>

#include "backend-sdl/KeyNames.h"
#include "core/save/RecordEdit.h"

namespace Tesk::Sdl {
namespace {

// The verb is words[0], so argument n is words[n]. The words have their quotes and escapes
// resolved, while `rest` keeps them as typed.
struct Tokens {
    std::vector<std::string> words;
    /// The raw text after the first word (the verb), for steps that take free text.
    std::string rest;
};

// Also strips a carriage return, so a script with CRLF line ends reads like one with plain
// newlines. The result is a view into the caller's text.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Splits a line into words; false (with `error`) for an unterminated quote.
bool Split(std::string_view line, Tokens& out, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) {
            ++i;
        }
        if (i >= line.size()) {
            break;
        }
        // With only the verb stored, i stands at the first argument, so the remainder is kept here
        // before quotes and inner spacing are lost.
        if (out.words.size() == 1) {
            out.rest = std::string(Trim(line.substr(i)));
        }
        std::string word;
        // A quote opens a quoted word only where a word starts; in `a"b` it is an ordinary
        // character. The closing quote ends the word at once, so `"a"b` gives two words.
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                // A backslash takes the next character literally, whatever it is: `\"` gives a
                // quote and `\n` gives the letter n. As the last character of the line it is kept
                // as it stands, and the quote then counts as unterminated.
                if (c == '\\' && i < line.size()) {
                    word += line[i++];
                } else if (c == '"') {
                    closed = true;
                    break;
                } else {
                    word += c;
                }
            }
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                word += line[i++];
            }
        }
        // A pair of quotes with nothing between them still pushes an empty word, which counts as
        // an argument.
        out.words.push_back(std::move(word));
    }
    return true;
}

// The whole word must be consumed, so `1.5s` is refused, as is a leading plus sign. from_chars
// accepts `inf` and `nan`, which is why the finite check is needed: later range checks would let a
// NaN through.
std::optional<float> Number(const std::string& word) {
    float value = 0.0f;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// Same rules as Number, but in double: near 1.7 billion seconds neighbouring floats are 128
// seconds apart, too coarse for a calendar time.
std::optional<double> Seconds1970(const std::string& word) {
    double value = 0.0;
    const char* end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

// The argument counts leave out the verb itself, and both limits are inclusive.
struct Verb {
    StepKind kind;
    size_t minArgs;
    size_t maxArgs;
    const char* usage;
};

// Built on the first call and shared by later ones. The four verbs with a limit of 1000 take free
// text, whose words Split counts even when FreeText returns the raw remainder.
const std::map<std::string, Verb, std::less<>>& Verbs() {
    static const std::map<std::string, Verb, std::less<>> verbs{
        {"press", {StepKind::Press, 1, 1, "press PATH"}},
        {"tap", {StepKind::Tap, 1, 2, "tap X Y | tap PATH"}},
        {"drag", {StepKind::Drag, 3, 4, "drag PATH DX DY [SECONDS]"}},
        {"key", {StepKind::Key, 1, 1, "key NAME"}},
        {"type", {StepKind::Type, 1, 1000, "type TEXT"}},
        {"wait", {StepKind::Wait, 1, 1, "wait SECONDS"}},
        {"screenshot", {StepKind::Screenshot, 1, 1, "screenshot NAME.png"}},
        {"expect-text", {StepKind::ExpectText, 2, 1000, "expect-text PATH TEXT"}},
        {"expect-visible", {StepKind::ExpectVisible, 1, 1, "expect-visible PATH"}},
        {"expect-hidden", {StepKind::ExpectHidden, 1, 1, "expect-hidden PATH"}},
        {"expect-scene", {StepKind::ExpectScene, 1, 1, "expect-scene NAME"}},
        {"wait-until-scene", {StepKind::WaitUntilScene, 1, 2, "wait-until-scene NAME [TIMEOUT]"}},
        {"wait-until-visible",
         {StepKind::WaitUntilVisible, 1, 2, "wait-until-visible PATH [TIMEOUT]"}},
        {"now", {StepKind::SetNow, 1, 1, "now SECONDS_SINCE_1970"}},
        {"advance-now", {StepKind::AdvanceNow, 1, 1, "advance-now SECONDS"}},
        {"load-scene", {StepKind::LoadScene, 1, 1, "load-scene NAME"}},
        {"set", {StepKind::SetRecord, 2, 1000, "set RECORD.MEMBER VALUE"}},
        {"expect-record", {StepKind::ExpectRecord, 2, 1000, "expect-record RECORD.MEMBER VALUE"}},
        {"quit", {StepKind::Quit, 0, 0, "quit"}},
    };
    return verbs;
}

// The free text of `type` / `expect-text`: one quoted word as written, else the raw rest.
std::string FreeText(const Tokens& t, size_t skipWords) {
    std::string_view rest = t.rest;
    // Steps over the arguments in front of the text. For `expect-text Menu/Title Hello there`,
    // skipWords is 1 and ` Hello there` is left, trimmed below.
    for (size_t i = 0; i < skipWords; ++i) {
        rest = Trim(rest);
        if (!rest.empty() && rest.front() == '"') {
            const size_t close = rest.find('"', 1);
            rest = close == std::string_view::npos ? std::string_view{} : rest.substr(close + 1);
        } else {
            const size_t space = rest.find_first_of(" \t");
            rest = space == std::string_view::npos ? std::string_view{} : rest.substr(space);
        }
    }
    rest = Trim(rest);
    // The verb, the skipped words and one more make skipWords + 2, so the text is a single quoted
    // word and Split's unescaped form is used. `type "a b"` gives a b without quotes, while `type
    // "a" b` has three words and keeps its quotes as written.
    if (rest.size() >= 2 && rest.front() == '"' && t.words.size() == skipWords + 2) {
        return t.words.back();
    }
    return std::string(rest);
}

using Words = std::vector<std::string>;

// Writes `out` only on success, so a failed read leaves the step's earlier value in place.
std::string ReadNumber(const Words& w, size_t i, float& out, const char* what) {
    const auto n = Number(w[i]);
    if (!n) {
        return std::string(what) + " must be a number, not '" + w[i] + "'";
    }
    out = *n;
    return {};
}

// A step of more than a day is a typo (milliseconds for seconds) that would hold the run for
// as long as it takes to draw every frame of it.
std::string ReadDuration(const Words& w, size_t i, float& out, const char* what, bool zeroAllowed) {
    std::string problem = ReadNumber(w, i, out, what);
    // The range is judged only once the word has read as a number, so the first problem is the one
    // reported. The upper bound is inclusive: 86400 passes and 90000 is refused. `wait 0` is
    // accepted through zeroAllowed, while a drag time or a timeout must be above zero.
    if (problem.empty() && (out < 0.0f || (out == 0.0f && !zeroAllowed))) {
        problem = std::string(what) + (zeroAllowed ? " must not be negative" : " must be positive");
    } else if (problem.empty() && out > kMaxStepSeconds) {
        problem = std::string(what) + " must be at most " +
                  std::to_string(static_cast<int>(kMaxStepSeconds)) + " (a day)";
    }
    return problem;
}

// A tap on an object, or with two numbers on a point of the canvas.
std::string FillTap(ScriptStep& step, const Words& w) {
    if (w.size() != 3) {
        step.Target = w[1];
        return {};
    }
    // No verb maps to TapAt; the kind is changed here, on the argument count alone. An unquoted
    // path with one space in it therefore lands here too and is refused as a bad X.
    step.Kind = StepKind::TapAt;
    std::string error = ReadNumber(w, 1, step.Point.x, "X");
    return error.empty() ? ReadNumber(w, 2, step.Point.y, "Y") : error;
}

std::string FillDrag(ScriptStep& step, const Words& w) {
    step.Target = w[1];
    step.Seconds = kDefaultDragSeconds;
    if (std::string error = ReadNumber(w, 2, step.Point.x, "DX"); !error.empty()) {
        return error;
    }
    // With only four words there is no SECONDS; the error returned is then empty when DY was good,
    // and the default duration set above stands.
    if (std::string error = ReadNumber(w, 3, step.Point.y, "DY"); !error.empty() || w.size() < 5) {
        return error;
    }
    return ReadDuration(w, 4, step.Seconds, "SECONDS", false);
}

// `set-now` and `advance-now`: seconds since 1970, or a step of the calendar clock.
std::string FillClock(ScriptStep& step, const Words& w) {
    const auto seconds = Seconds1970(w[1]);
    if (!seconds) {
        return "SECONDS must be a number, not '" + w[1] + "'";
    }
    step.WallSeconds = *seconds;
    // Only the absolute time has a lower bound; `advance-now -60` is accepted and passes a
    // negative change on.
    return step.Kind == StepKind::SetNow && *seconds < 0.0 ? "SECONDS must not be negative"
                                                           : std::string();
}

std::string FillRecord(ScriptStep& step, const Tokens& t) {
    step.Target = t.words[1];
    step.Text = FreeText(t, 1);
    const size_t dot = step.Target.find('.');
    // Both sides of the first dot must be non-empty, so `.Gold` and `PlayerData.` are refused.
    // ScriptRunner::RecordStep splits at the same dot without checking again, so it depends on
    // this test.
    if (dot == std::string::npos || dot == 0 || dot + 1 == step.Target.size()) {
        return "name a record member as RECORD.MEMBER, not '" + step.Target + "'";
    }
    // A value the game would refuse to load is refused now, not found at the next start;
    // judged here on a new player's records, again on the live ones at the step.
    return step.Kind == StepKind::SetRecord
               ? Save::CheckRecordField(std::string_view(step.Target).substr(0, dot),
                                        std::string_view(step.Target).substr(dot + 1), step.Text)
               : std::string();
}

// Fills `step` from the words after the verb; an error message when they do not fit.
std::string Fill(ScriptStep& step, const Tokens& t) {
    const Words& w = t.words;
    // Reading w[1] relies on the minimum argument count that ParseScript has already enforced. A
    // new verb whose minimum is 0 needs its own case, as Quit has, because the default case reads
    // w[1].
    switch (step.Kind) {
        case StepKind::Tap:
            return FillTap(step, w);
        case StepKind::Drag:
            return FillDrag(step, w);
        case StepKind::Key:
            if (const auto key = KeyFromName(w[1])) {
                step.Key = *key;
                return {};
            }
            return "unknown key '" + w[1] + "'";
        case StepKind::Type:
            step.Text = FreeText(t, 0);
            return {};
        case StepKind::Wait:
            return ReadDuration(w, 1, step.Seconds, "SECONDS", true);
        case StepKind::ExpectText:
            step.Target = w[1];
            step.Text = FreeText(t, 1);
            return {};
        case StepKind::WaitUntilScene:
        case StepKind::WaitUntilVisible:
            step.Target = w[1];
            step.Seconds = kDefaultWaitTimeout;
            // The size includes the verb, so 3 means a TIMEOUT was given.
            return w.size() == 3 ? ReadDuration(w, 2, step.Seconds, "TIMEOUT", false)
                                 : std::string();
        case StepKind::Screenshot:
            step.Target = w[1];
            // The runner joins this name to its screenshots directory, so a slash or a leading
            // dot, which covers `..`, is refused.
            if (step.Target.find('/') != std::string::npos || step.Target.starts_with('.')) {
                return "a screenshot name is a plain file name, not '" + step.Target + "'";
            }
            return {};
        case StepKind::SetNow:
        case StepKind::AdvanceNow:
            return FillClock(step, w);
        case StepKind::SetRecord:
        case StepKind::ExpectRecord:
            return FillRecord(step, t);
        case StepKind::Quit:
            return {};
        // The kinds left over take one path or scene name, which goes into Target unchanged.
        default:
            step.Target = w[1];
            return {};
    }
}

}  // namespace

ParsedScript ParseScript(std::string_view text) {
    ParsedScript script;
    int lineNumber = 0;
    size_t start = 0;
    // The bound includes text.size() so that a last line without a newline is still read. Text
    // that ends in a newline yields one more empty line, which is skipped, and empty text gives a
    // script with no steps and no error.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = Trim(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        // A `#` counts only as the first non-blank character of the line; later in the line it
        // belongs to the arguments.
        if (line.empty() || line.front() == '#') {
            continue;
        }
        // Returns a copy that still holds the steps read before the bad line, so a caller must
        // look at Ok() before using Steps.
        auto fail = [&](std::string message) {
            script.ErrorLine = lineNumber;
            script.Error = std::move(message);
            return script;
        };
        Tokens tokens;
        std::string error;
        if (!Split(line, tokens, error)) {
            return fail(error);
        }
        // The line is not blank here, so a successful Split has stored at least one word.
        const auto verb = Verbs().find(tokens.words[0]);
        if (verb == Verbs().end()) {
            return fail("unknown step '" + tokens.words[0] + "'");
        }
        const size_t args = tokens.words.size() - 1;
        if (args < verb->second.minArgs || args > verb->second.maxArgs) {
            return fail(std::string("expected: ") + verb->second.usage);
        }
        ScriptStep step;
        step.Line = lineNumber;
        step.Kind = verb->second.kind;
        // Fill may change the step's Kind, as a tap with two numbers does, so the usage text comes
        // from the table entry and not from the step.
        if (error = Fill(step, tokens); !error.empty()) {
            return fail(error + " (expected: " + verb->second.usage + ")");
        }
        script.Steps.push_back(std::move(step));
    }
    return script;
}

}  // namespace Tesk::Sdl
