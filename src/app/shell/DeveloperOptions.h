#pragma once

namespace Tesk::App {

/// Switches a developer starts the game with, for the whole run; `Boot` sets them.
struct DeveloperOptions {
    /// The match's developer keys (T settles the match at once). Off for players: on a
    /// desktop a stray T would forfeit the stake.
    static inline bool Keys = false;
};

}  // namespace Tesk::App
