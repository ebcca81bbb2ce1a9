#!/usr/bin/env bash
# Builds the game optimised and starts it. Until the window lands this plays the computer
# opponent through the command-line tool: a sample decision and a simulated season of games.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

install_packages "${YATZY_BUILD_PACKAGES[@]}" libbenchmark-dev
cmake --preset release >/dev/null
cmake --build --preset release -j "$(yatzy_jobs)"

cli=build/release/src/tools/yatzy-cli
echo "Dice 6-6-6-2-1 with no rolls left, every category open:"
echo '{"dice":[6,6,6,2,1],"rollsLeft":0}' | "$cli" decide --variant yatzy
echo "The computer opponent plays 10000 solo games of each variant:"
"$cli" simulate --variant yatzy --games 10000 --seed 1
"$cli" simulate --variant yahtzee --games 10000 --seed 1
