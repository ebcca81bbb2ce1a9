#pragma once

namespace Tesk {

class DiceCup;
class ScoreSheet;

/// The 25-point bonus for a later five of a kind: granted before recording any category while
/// the sheet's Yatzy entry is already recorded (a scratched 0 included) and all five dice match.
/// Returns whether it was granted.
bool GrantExtraYatzyBonus(ScoreSheet& sheet, const DiceCup& cup);

inline constexpr int kExtraYatzyBonus = 25;

}  // namespace Tesk
