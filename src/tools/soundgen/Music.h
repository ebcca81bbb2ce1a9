#pragma once

#include <string_view>
#include <vector>

#include "tools/soundgen/Dsp.h"

namespace Tesk::SoundGen {

/// Two channels of equal length.
struct Stereo {
    Buffer left;
    Buffer right;
};

/// A note of a part, in beats from the start of the loop.
struct NoteEvent {
    double beat;
    double beats;
    double note;
};

/// Reads a part written as "E5:1.5 D5:.5 -:1 | C5:2 ...": note name (sharps as '#', flats as
/// 'b'), a colon and its length in beats; '-' is a rest and '|' a bar line for the reader.
/// Throws std::invalid_argument on anything else.
std::vector<NoteEvent> ParsePart(std::string_view text);

/// The menu's tune, a relaxed 16-bar loop. It is rendered as one period of an endless
/// repetition: note and reverb tails that run past the end are wrapped round onto the start, so
/// the last sample leads straight into the first and a looping player never clicks.
Stereo MenuMusic();

}  // namespace Tesk::SoundGen
