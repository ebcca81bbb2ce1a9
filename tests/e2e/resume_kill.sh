#!/usr/bin/env bash
# Kills scripted solo matches at random moments. After each kill the next start offers the
# match exactly when its payout is not in the records, the offer takes the player back into it,
# and the gold and experience are never paid twice nor lost: the stake is taken once, and a
# payout, once there, stays the only one.
# resume_kill.sh YATZY YATZY_CLI WORK_FOLDER [ROUNDS]
set -euo pipefail
yatzy=$1
cli=$2
work=$3
rounds=${4:-12}
rm -rf "$work"
mkdir -p "$work"
fail() { echo "resume_kill: $*"; cat "$work"/*.err 2>/dev/null | tail -20 || true; exit 1; }

# A whole solo match from the menu: the stake, thirteen turns of a roll and a category, the end
# panel and back.
{
    echo "set PlayerData.TutorialCompleted true"
    echo "wait-until-scene 1_Menu 10"
    echo "tap Canvas/Screen/PlaySlot/SoloButton"
    echo "wait 0.5"
    echo "tap Canvas/Popups/SoloPlayPopup/Panel/PlayButton"
    echo "wait-until-scene 2_Game 10"
    echo "wait 1.5"
    for row in UpperSection/Ones UpperSection/Twos UpperSection/Threes UpperSection/Fours \
        UpperSection/Fives UpperSection/Sixes LowerSection/ThreeOfAKind LowerSection/FourOfAKind \
        LowerSection/SmallStraight LowerSection/LargeStraight LowerSection/FullHouse \
        LowerSection/Chance LowerSection/Yatzy; do
        echo "wait-until-visible Canvas/Hud/RollButton 5"
        echo "tap Canvas/Hud/RollButton"
        echo "wait 1.3"
        echo "tap Canvas/TableArea/YahtzeeTable/$row"
    done
    echo "wait 2.5"
    echo "tap Canvas/WinLoseSolo/Panel/MenuButton"
    echo "wait-until-scene 1_Menu 10"
} >"$work/play.txt"
printf '%s\n' "wait-until-scene 1_Menu 10" "wait-until-visible Canvas/Popups/ResumePopup 5" \
    "tap Canvas/Popups/ResumePopup/Panel/PositiveButton" "wait-until-scene 2_Game 10" \
    "wait 1" "expect-visible Canvas/TableArea/YahtzeeTable" >"$work/offered.txt"
printf '%s\n' "wait-until-scene 1_Menu 10" "wait 1" "expect-hidden Canvas/Popups/ResumePopup" \
    >"$work/none.txt"

# "<gold text> <experience> <tutorial done>" of the records on disk.
records() {
    "$cli" save dump --data-dir "$1" 2>/dev/null | python3 -c '
import json, sys
p = json.load(sys.stdin)["PlayerData"]
print(p["Gold"]["text"], p["Experience"], str(p["TutorialCompleted"]).lower())' 2>/dev/null
}

offers=0
settled=0
for round in $(seq "$rounds"); do
    data="$work/data-$round"
    mkdir -p "$data"
    "$yatzy" --headless --script "$work/play.txt" --data-dir "$data" \
        >"$work/play.out" 2>"$work/play.err" &
    pid=$!
    # Anywhere from the menu to the end panel.
    sleep "$((RANDOM % 3)).$((RANDOM % 10))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    read -r gold exp tutorial <<<"$(records "$data" || echo "- - false")"
    if [ "$tutorial" != true ]; then
        continue  # killed before the first save: a first start again
    fi
    if [ -f "$data/Data/match.json" ] && [ "$exp" = 0 ]; then
        [ "$gold" = 4.99K ] || fail "round $round: a match to resume, yet the gold is $gold"
        "$yatzy" --headless --script "$work/offered.txt" --data-dir "$data" \
            >"$work/next.out" 2>"$work/next.err" || fail "round $round: no offer of the match"
        read -r gold2 exp2 _ <<<"$(records "$data")"
        [ "$gold2 $exp2" = "4.99K 0" ] || fail "round $round: resuming left $gold2 and $exp2"
        offers=$((offers + 1))
    else
        case "$exp" in
            0) [ "$gold" = 5K ] || fail "round $round: $gold without a match or its payout" ;;
            5 | 10) settled=$((settled + 1)) ;;
            *) fail "round $round: experience $exp is no one payout" ;;
        esac
        "$yatzy" --headless --script "$work/none.txt" --data-dir "$data" \
            >"$work/next.out" 2>"$work/next.err" || fail "round $round: an offer with nothing to resume"
        read -r gold2 exp2 _ <<<"$(records "$data")"
        [ "$gold2 $exp2" = "$gold $exp" ] || fail "round $round: the next start changed $gold $exp to $gold2 $exp2"
    fi
done
echo "$rounds kills: $offers offered the match, $settled had settled it once"
