#!/usr/bin/env python3
"""Writes the scripts resume_kill.sh plays: a whole match of one kind as a player plays it,
or the rest of it from the match file a killed run left.

The player does the same in every turn, whatever came before: one roll, then the first open
row in table order (the lesson: what each of its steps asks). So the rest of a match follows
from its file alone, and a match cut short and finished plays exactly as one played through.

resume_plays.py KIND TUTORIAL_JSON [MATCH_JSON]
KIND: solo-yatzy, solo-yahtzee, versus-yatzy, versus-yahtzee or lesson.
"""
import json
import sys

UPPER = ["Ones", "Twos", "Threes", "Fours", "Fives", "Sixes"]
LOWER = ["OnePair", "TwoPairs", "ThreeOfAKind", "FourOfAKind", "SmallStraight",
         "LargeStraight", "FullHouse", "Chance", "Yatzy"]
# Game-clock seconds: generous, since the game's time is simulated and never waits on the
# machine; a step that fails has really not happened.
SCENE = 30
TURN = 120


def rows(yatzy):
    lower = LOWER if yatzy else [r for r in LOWER if r not in ("OnePair", "TwoPairs")]
    return [("UpperSection", r) for r in UPPER] + [("LowerSection", r) for r in lower]


def table(yatzy):
    return "Canvas/TableArea/" + ("YatzyTable" if yatzy else "YahtzeeTable")


def turns(yatzy, recorded, rolled, out):
    """Every open row, each after a roll (none for the first when its roll shows)."""
    for section, row in rows(yatzy):
        if row in recorded:
            continue
        path = f"{table(yatzy)}/{section}/{row}"
        if not rolled:
            out.append(f"wait-until-visible Canvas/Hud/RollButton {TURN}")
            out.append("tap Canvas/Hud/RollButton")
        rolled = False
        out.append(f"wait-until-visible {path}/PlayerButton 10")
        out.append(f"tap {path}")
        out.append(f"expect-visible {path}/PlayerPressed")


def ending(versus, out):
    panel = "Canvas/WinLoseMulti" if versus else "Canvas/WinLoseSolo"
    out.append(f"wait-until-visible {panel}/Panel/MenuButton {TURN}")
    out.append("wait 1")
    out.append(f"tap {panel}/Panel/MenuButton")
    out.append(f"wait-until-scene 1_Menu {SCENE}")
    out.append("wait 1")
    out.append("expect-hidden Canvas/Popups/ResumePopup")


def lesson_steps(actions, first, out):
    """What each step from `first` on waits for; a talking step ends by itself."""
    for action in actions[first:]:
        kind = action["Type"]
        if kind in ("Text", "Show"):
            out.append("wait 4.5")
        elif kind == "ForceClick":
            for path in action["Objects"]:
                out.append(f"wait-until-visible {path} 10")
                out.append(f"tap {path}")
                out.append("wait 0.3")
            out.append("wait 1.6" if action.get("IsRoll") else "wait 0.9")
        elif kind == "AskWannaPlay":
            out.append("wait-until-visible Canvas/WannaPlayPopup/Panel/PositiveButton 10")
            out.append("tap Canvas/WannaPlayPopup/Panel/PositiveButton")
            out.append("wait 1")
        elif kind == "End":
            break
    out.append("wait 1")


def recorded_rows(side, yatzy):
    names = {r for _, r in rows(yatzy)}
    return {r for r in side["Scores"] if r in names}


def main():
    kind, tutorial_json = sys.argv[1], sys.argv[2]
    saved = None
    if len(sys.argv) > 3:
        with open(sys.argv[3], encoding="utf-8") as f:
            saved = json.load(f)
    with open(tutorial_json, encoding="utf-8") as f:
        actions = json.load(f)["Actions"]
    out = []
    if kind == "lesson":
        # The lesson's sheet is Yahtzee's; a first start goes into it, and so does the start
        # after one cut short, at the step it was on.
        out.append(f"wait-until-scene 2_Game {SCENE}")
        step = saved.get("Tutorial", 0) if saved else 0
        if step < len(actions):
            out.append("expect-visible Canvas/Tutorial/Shade")
            out.append("wait 1")
            lesson_steps(actions, step, out)
            recorded = recorded_rows(saved["Player"], False) if saved else set()
            # The script's own turns are done: its rows are the lesson's.
            recorded |= {"ThreeOfAKind", "Yatzy"}
            turns(False, recorded, False, out)
        else:
            out.append("expect-hidden Canvas/Tutorial/Shade")
            out.append("wait 1.5")
            turns(False, recorded_rows(saved["Player"], False),
                  saved["Turn"] == 0 and saved["Rolled"], out)
        ending(False, out)
        print("\n".join(out))
        return
    versus = kind.startswith("versus")
    yatzy = kind.endswith("-yatzy")
    popup = "MultiPlayPopup" if versus else "SoloPlayPopup"
    if saved is None:
        out.append("set PlayerData.TutorialCompleted true")
        out.append(f"wait-until-scene 1_Menu {SCENE}")
        out.append("wait 1")
        out.append("expect-hidden Canvas/Popups/ResumePopup")
        button = "PlayNowButton" if versus else "SoloButton"
        out.append(f"tap Canvas/Screen/PlaySlot/{button}")
        out.append("wait 0.5")
        variant = "Yatzy" if yatzy else "Yahtzee"
        out.append(f"tap Canvas/Popups/{popup}/Panel/Variant/{variant}")
        out.append("wait 0.25")
        out.append(f"tap Canvas/Popups/{popup}/Panel/PlayButton")
        out.append(f"wait-until-scene 2_Game {SCENE}")
        out.append("wait 1.5")
        turns(yatzy, set(), False, out)
    else:
        out.append(f"wait-until-scene 1_Menu {SCENE}")
        out.append("wait-until-visible Canvas/Popups/ResumePopup 10")
        out.append("wait 0.5")
        out.append("tap Canvas/Popups/ResumePopup/Panel/PositiveButton")
        out.append(f"wait-until-scene 2_Game {SCENE}")
        out.append("wait 1.5")
        # A match kept at its stake only is begun afresh.
        begun = saved["Begun"]
        players_roll = begun and saved["Turn"] == 0 and saved["Rolled"]
        turns(yatzy, recorded_rows(saved["Player"], yatzy), players_roll, out)
    ending(versus, out)
    print("\n".join(out))


if __name__ == "__main__":
    main()
