#!/usr/bin/env bash
# Kills scripted matches at random moments: solo and against the computer, on both sheets, and
# the lesson's match. After each kill the next start offers the match exactly when its payout
# is not in the records (the lesson's match goes on without an offer), the rest of the match
# is played from its file, and the records end exactly as those of the same match played
# through on the same seed: the gold, the experience and the match counted once, never paid
# twice nor lost.
#
# resume_kill.sh YATZY YATZY_CLI WORK_FOLDER [KILLS] [SEED]
# KILLS defaults to 10, shared out over the five kinds of match in turn (fewer than five kill
# the first kinds only); the durability run is 200 with KEEP_GOING=1, which plays every round
# and fails at the end (README.md, "Durability").
set -euo pipefail
yatzy=$1
cli=$2
work=$3
kills=${4:-10}
seed=${5:-7}
here=$(cd "$(dirname "$0")" && pwd)
plays="$here/resume_plays.py"
lesson="$here/../../assets/content/tutorial.json"
kinds=(solo-yatzy solo-yahtzee versus-yatzy versus-yahtzee lesson)
# Wall-clock limit of one run: the game's own clock is simulated and never waits on the
# machine, so only a hung run comes near it, however loaded the machine (a sanitizer build
# among many parallel tests runs a match in seconds).
limit=600
rm -rf "$work"
mkdir -p "$work"

now_ms() { date +%s%3N; }

# Plays SCRIPT on DATA; its output lands in $work/NAME.out and .err.
run() {
    timeout -k 10 "$limit" "$yatzy" --headless --size 540x960 --seed "$seed" --script "$3" \
        --data-dir "$2" >"$work/$1.out" 2>"$work/$1.err"
}

# The records on disk as one line: gold, experience, matches counted, the lesson done, and the
# best score and wins of each mode (the match's own total: it tells a match that rolled
# otherwise); "none" before the first save.
records() {
    "$cli" save dump --data-dir "$1" 2>/dev/null | python3 -c '
import json, sys
d = json.load(sys.stdin)
p, solo, multi = d["PlayerData"], d["StatsData"]["SoloGameStats"], d["StatsData"]["MultiplayerGameStats"]
g = p["Gold"]
print("gold=%s(%r,%r) xp=%s played=%s/%s lesson=%s score=%s/%s wins=%s/%s" % (
      g["text"], g["precision"], g["exponent"], p["Experience"], solo["GamesPlayed"],
      multi["GamesPlayed"], str(p["TutorialCompleted"]).lower(), solo["MaxScore"],
      multi["MaxScore"], solo["GameWin"], multi["GameWin"]))' 2>/dev/null || echo none
}

round=-
kind=-
delay=-
before=-
after=-
killed=-
next=-
fail() {
    local data="$work/round-$round"
    {
        echo "resume_kill: round $round ($kind, seed $seed, killed after $delay ms): $*"
        echo "  records after the kill: $before"
        echo "  records after the next start: $after"
        echo "  the same match played through: ${reference[$kind]:-?}"
        if [ -f "$work/round-$round.match.json" ]; then
            echo "  the match file the kill left:"
            sed 's/^/    /' "$work/round-$round.match.json"
        else
            echo "  the kill left no match file"
        fi
        if [ -e "$data/Data/match.json" ]; then
            echo "  a match file is there now"
        else
            echo "  no match file is there now"
        fi
        for name in "$killed" "$next"; do
            [ -e "$work/$name.err" ] || continue
            echo "  the last of $name.err:"
            tail -20 "$work/$name.err" | sed 's/^/    /'
            echo "  the last of $name.out:"
            tail -5 "$work/$name.out" | sed 's/^/    /'
        done
        [ "$next" = - ] || echo "  the next start's script: $work/$next.txt"
    } >&2
    exit 1
}

# Each kind played through once: the payout every round of it must end with, and how long a
# whole match takes here, which the kills are spread over.
declare -A reference took
# Only the kinds this run kills: fewer kills than kinds take the first ones.
if [ "$kills" -lt "${#kinds[@]}" ]; then
    kinds=("${kinds[@]:0:$kills}")
fi
for kind in "${kinds[@]}"; do
    python3 "$plays" "$kind" "$lesson" >"$work/whole-$kind.txt"
    round=reference
    killed=reference-$kind
    start=$(now_ms)
    run "reference-$kind" "$work/reference-$kind" "$work/whole-$kind.txt" ||
        fail "the match played through failed"
    took[$kind]=$(($(now_ms) - start))
    reference[$kind]=$(records "$work/reference-$kind")
    case "${reference[$kind]}" in
    *" played=1/0 lesson=true "* | *" played=0/1 lesson=true "*) ;;
    *) fail "the match played through was not counted once: ${reference[$kind]}" ;;
    esac
    [ ! -e "$work/reference-$kind/Data/match.json" ] || fail "a match played through left its file"
done
killed=-

# One round: a kill, then the next start and the rest of the match. Runs in a subshell, so a
# failure ends only its round; prints what the kill had left.
play_round() {
    kind=${kinds[$(((round - 1) % ${#kinds[@]}))]}
    data="$work/round-$round"
    mkdir -p "$data"
    killed=round-$round-killed
    # Anywhere from the first frame to the menu after the end panel.
    delay=$(((RANDOM * 32768 + RANDOM) % (took[$kind] + 1)))
    "$yatzy" --headless --size 540x960 --seed "$seed" --script "$work/whole-$kind.txt" \
        --data-dir "$data" >"$work/$killed.out" 2>"$work/$killed.err" &
    pid=$!
    sleep "$(printf '%d.%03d' $((delay / 1000)) $((delay % 1000)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    before=$(records "$data")
    rm -f "$work/round-$round.match.json"
    if [ -f "$data/Data/match.json" ]; then
        cp "$data/Data/match.json" "$work/round-$round.match.json"
    fi
    next=round-$round-next
    local outcome
    case "$before" in
    "${reference[$kind]}")
        # Paid already: nothing is offered and nothing changes.
        printf '%s\n' "wait-until-scene 1_Menu 30" "wait 1" \
            "expect-hidden Canvas/Popups/ResumePopup" >"$work/$next.txt"
        run "$next" "$data" "$work/$next.txt" || fail "the start after a paid match failed"
        outcome=paid
        ;;
    none | *" xp=0 played=0/0 "*)
        if [ -f "$work/round-$round.match.json" ]; then
            # Unpaid with its file: offered (the lesson's picked up), then played to its end.
            python3 "$plays" "$kind" "$lesson" "$work/round-$round.match.json" \
                >"$work/$next.txt" || fail "the match file could not be followed"
            run "$next" "$data" "$work/$next.txt" || fail "the match was not offered or not finished"
            outcome=offered
        else
            # Unstaked: the same start again, which offers nothing.
            case "$before" in
            none | "gold=5K(5.0,3.0) "*) ;;
            *) fail "the gold moved with no match to resume" ;;
            esac
            cp "$work/whole-$kind.txt" "$work/$next.txt"
            run "$next" "$data" "$work/$next.txt" || fail "the match started afresh failed"
            outcome=fresh
        fi
        ;;
    *" xp=0 played=1/0 "* | *" xp=0 played=0/1 "*)
        # Counted and staked but not paid: only its file can pay it.
        [ -f "$work/round-$round.match.json" ] || fail "a begun match left no file: its stake is lost"
        python3 "$plays" "$kind" "$lesson" "$work/round-$round.match.json" \
            >"$work/$next.txt" || fail "the match file could not be followed"
        run "$next" "$data" "$work/$next.txt" || fail "the match was not offered or not finished"
        outcome=offered
        ;;
    *) fail "the records are neither unpaid nor the one payout" ;;
    esac
    after=$(records "$data")
    [ "$after" = "${reference[$kind]}" ] || fail "the match ended otherwise than played through"
    [ ! -e "$data/Data/match.json" ] || fail "the finished match left its file"
    rm -rf "$data" "$work/$killed".* "$work/$next".*
    echo "$outcome"
}

offered=0
fresh=0
paid=0
failed=0
for round in $(seq "$kills"); do
    if outcome=$(play_round); then
        case "$outcome" in
        offered) offered=$((offered + 1)) ;;
        fresh) fresh=$((fresh + 1)) ;;
        paid) paid=$((paid + 1)) ;;
        esac
    else
        failed=$((failed + 1))
        # The durability run goes on to its count (KEEP_GOING=1), its failures told as they come.
        [ -n "${KEEP_GOING:-}" ] || exit 1
    fi
done
if [ "$failed" -gt 0 ]; then
    echo "$kills kills: $failed failed (above), $offered offered and finished," \
        "$fresh before any stake, $paid after the payout" >&2
    exit 1
fi
echo "$kills kills: $offered offered and finished, $fresh before any stake and started again," \
    "$paid after the payout; every one ended with the payout of the match played through"
