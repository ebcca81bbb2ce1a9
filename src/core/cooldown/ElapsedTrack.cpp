/*
 * Counts the real time since a cooldown began and turns that count into one line of text and back.
 * Resume passes a stored track with the same start through Observe and leaves every other case to
 * Begin. Observe adds the time since the last reading, then keeps the new reading as the base of
 * the next step, so no stretch is counted twice. Encode and Decode share one word order and must
 * change together.
 */
#include "core/cooldown/ElapsedTrack.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace Tesk::Cooldown {

namespace {

constexpr std::string_view kVersion = "1";
// A boot identity is a UUID; anything longer or with other characters is not ours.
constexpr size_t kMaxBootLength = 64;

bool IsBootId(std::string_view text) {
    if (text.size() > kMaxBootLength) {
        return false;
    }
    for (const char c : text) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

// Seventeen significant digits bring a finite double back exactly, which the equality test on
// Start in Resume needs after a save and load.
std::string Number(double value) {
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return std::string(buffer, static_cast<size_t>(length));
}

std::optional<double> ParseNumber(std::string_view text) {
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// Splits at every single space and keeps empty words. The text of a track with an empty Boot ends
// in a space, which yields an empty last word and so still the six words Decode asks for.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t at = 0;
    while (at <= text.size()) {
        const size_t space = text.find(' ', at);
        const size_t end = space == std::string_view::npos ? text.size() : space;
        words.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

}  // namespace

Track Begin(double start, const Reading& now) {
    Track track;
    track.Start = start;
    if (std::isnan(start)) {
        track.Elapsed = std::numeric_limits<double>::infinity();
    } else {
        const double since = now.Wall - start;
        track.Elapsed = since > 0.0 ? since : 0.0;
    }
    track.SeenWall = now.Wall;
    track.Boot = now.Boot;
    track.SeenSinceBoot = now.SinceBoot;
    return track;
}

void Observe(Track& track, const Reading& now) {
    double step = 0.0;
    // With Elapsed 100 and SeenSinceBoot 500, a reading of 560 in the same boot gives 160,
    // whatever the calendar clock shows.
    if (!now.Boot.empty() && now.Boot == track.Boot && now.SinceBoot >= track.SeenSinceBoot) {
        step = now.SinceBoot - track.SeenSinceBoot;
    } else {
        step = now.Wall - track.SeenWall;
    }
    // A NaN step fails the first comparison, so neither it nor a backward or infinite step changes
    // Elapsed.
    if (step > 0.0 && std::isfinite(step)) {
        track.Elapsed += step;
    }
    if (std::isfinite(now.Wall)) {
        track.SeenWall = now.Wall;
    }
    track.Boot = now.Boot;
    track.SeenSinceBoot = now.SinceBoot;
}

Track Resume(const std::optional<Track>& stored, double start, const Reading& now) {
    // Compared as written: the record and the track both hold the start a claim wrote.
    if (stored && stored->Start == start) {
        Track track = *stored;
        Observe(track, now);
        return track;
    }
    return Begin(start, now);
}

std::string Encode(const Track& track) {
    std::string text(kVersion);
    for (const double value : {track.Start, track.Elapsed, track.SeenWall, track.SeenSinceBoot}) {
        text += ' ';
        text += Number(value);
    }
    text += ' ';
    text += IsBootId(track.Boot) ? track.Boot : std::string();
    return text;
}

std::optional<Track> Decode(std::string_view text) {
    const std::vector<std::string_view> words = Words(text);
    if (words.size() != 6 || words[0] != kVersion || !IsBootId(words[5])) {
        return std::nullopt;
    }
    double values[4] = {};
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<double> value = ParseNumber(words[i + 1]);
        if (!value) {
            return std::nullopt;
        }
        values[i] = *value;
    }
    Track track;
    track.Start = values[0];
    track.Elapsed = values[1];
    track.SeenWall = values[2];
    track.SeenSinceBoot = values[3];
    track.Boot = std::string(words[5]);
    // Written as a negation so that NaN is refused too; infinity passes, because Begin sets it for
    // a start that is not a number.
    if (!(track.Elapsed >= 0.0) || !std::isfinite(track.SeenWall) ||
        !std::isfinite(track.SeenSinceBoot)) {
        return std::nullopt;
    }
    return track;
}

}  // namespace Tesk::Cooldown
