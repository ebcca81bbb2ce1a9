#pragma once

#include "tools/soundgen/Dsp.h"

namespace Tesk::SoundGen {

// Every effect is a pure function: each seeds its own noise, so one sound can be tuned without
// changing the bytes of any other.

// Buttons, pop-ups and the menu.
Buffer ExitButton();
Buffer Leave();
Buffer PopUp();
Buffer PlayButton();
Buffer AvatarSelect();
Buffer CoinUp();
Buffer CoinDown();
Buffer DifficultySelect();
Buffer RuleSwitch();

// The mini-games: seven up, the scratch card and the wheel.
Buffer SevenUpWin();
Buffer SevenUpRollButton();
Buffer SevenUpSelect();
Buffer ScratchWin();
Buffer Spin();
Buffer SpinButton();
Buffer LeaveMiniGame();
Buffer GenerateScratch();
/// 0 a leftward stroke, 1 a rightward one, 2 a short spare.
Buffer ScratchStroke(int variant);
/// Four keys that each sound a little different; any other value wraps.
Buffer Keystroke(int variant);

// The match.
Buffer ChatOpponent();
Buffer ChatPlayer();
Buffer BoardInitialization();
Buffer ScoreSelect();
Buffer ScoreSelectFX();
Buffer DiceRelease();
Buffer DiceLockPlayer();
Buffer DiceLockOpponent();
Buffer RollButton();
Buffer YouLose();
Buffer YouWin();
Buffer SelectDice();
Buffer SelectDiceBuy();
Buffer Info();
/// Dice shaken in the cup; four takes, any other value wraps.
Buffer DiceRoll(int variant);
/// Dice landing on the board: 0 one die, 1 two or three dice, 2 four or more.
Buffer DiceLanding(int group);

}  // namespace Tesk::SoundGen
