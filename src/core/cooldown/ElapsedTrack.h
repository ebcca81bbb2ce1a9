#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tesk::Cooldown {

/// One reading of the clocks a real-time cooldown is measured on.
struct Reading {
    /// The calendar clock, seconds since 1970-01-01 UTC. It belongs to the player, who may move
    /// it either way at any time.
    double Wall = 0.0;
    /// Which run of the machine `SinceBoot` counts within; empty when there is no such clock.
    std::string Boot;
    /// Seconds since the machine started, suspend included: real time nobody can move.
    double SinceBoot = 0.0;
};

/// The real time that has passed since a cooldown began (a gift claimed, a ticket used), kept
/// beside the record that holds the cooldown's start so a moved clock can neither shorten nor
/// lengthen it. Within one run of the machine the time is counted on the boot clock, exactly,
/// across restarts of the game; between two runs of the machine only the calendar clock can
/// tell, and a step back on it counts as no time at all (so a clock turned back never makes a
/// cooldown longer than it is), a step forward as time that passed.
struct Track {
    /// The calendar time the cooldown began at, as its record keeps it: a record changed
    /// behind the track's back (another copy loaded, a repair) starts a new track.
    double Start = 0.0;
    /// Real seconds counted so far, up to the last reading.
    double Elapsed = 0.0;
    /// The last reading seen.
    double SeenWall = 0.0;
    std::string Boot;
    double SeenSinceBoot = 0.0;

    bool operator==(const Track&) const = default;
};

/// A track for a cooldown that began at `start` (calendar time) with nothing known of the time
/// since but the calendar clock: the seconds from `start` to now, none when `start` lies ahead,
/// unbounded when `start` is not a number (no cooldown at all).
Track Begin(double start, const Reading& now);

/// Counts the real time from the track's last reading to `now` and makes `now` its last.
void Observe(Track& track, const Reading& now);

/// The track of the cooldown that began at `start`, brought up to `now`: the stored one when it
/// belongs to that start, else a new one.
Track Resume(const std::optional<Track>& stored, double start, const Reading& now);

/// A track as one line of text for the preference store, and back; text that is not one
/// (damaged, another version) reads as none.
std::string Encode(const Track& track);
std::optional<Track> Decode(std::string_view text);

}  // namespace Tesk::Cooldown
