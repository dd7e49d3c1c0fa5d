#!/usr/bin/env bash
# Screenshots of the same places from two builds of the game, cut to the same part of
# the view and set side by side (before on the left, after on the right):
#
#   scripts/before_after.sh BEFORE_BUILD AFTER_BUILD OUT_DIR [PLACES_FILE | NAME...]
#
# PLACES_FILE, when given, lists the places to take instead of the ones below, one a
# line as they are written here (name|console command|crop[|X Y]); # starts a comment.
# With X Y the player, once there, is sent by a click at (X, Y) of the 800 x 600 window
# towards the cell under it, and the picture is taken when his walk has ended (or
# stopped where no step is offered).
# With names instead, only those places of the list below are taken.
#
# Each build folder needs its program (quendral), its working folder (game/, with the
# pre-made characters) and mapc. The game runs headless from the fast launch; the
# developer console puts the player at each place, and developer mode is turned off
# again before the picture is taken, so the shots show what a player sees.
set -euo pipefail
before=$(cd "$1" && pwd)
after=$(cd "$2" && pwd)
mkdir -p "$3"
out=$(cd "$3" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name | console command | crop x y w h of the 570 x 448 world view
places=(
  "aridell|move_player 4071|40 30 400 280"
  "tavern|move_player 5866|40 10 400 280"
  "citadel_gate|map goblin_cit_l1|40 100 400 280"
  "meadow|move_player 17233|40 60 400 280"
  # The ways out at the maps' edges.
  "edge_grimmhold_east|move_player 2703|0 40 400 300"
  "edge_grimmhold_west|map_port 34 ; move_player 2796|170 40 400 300"
  "edge_blackwater|map_port 32|40 60 400 300"
  "edge_loneloft|map_port 43|85 140 400 300"
  "edge_upper_city|map_port 51|85 140 400 300"
  "edge_lower_city|map_port 52|85 140 400 300"
  "edge_lower_city_north|map_port 52 ; move_player 1050|85 0 400 300"
  # Where two grounds meet.
  "ground_ingame_graveyard|move_player 9744|40 30 400 280"
  "ground_ingame_dirt_field|move_player 11820|40 60 400 280"
  "ground_ingame_heath_field|move_player 14878|40 60 400 280"
  # Rock round the passages of the indoor maps, and joined roofs.
  "rock_tomb|map to|40 40 400 300"
  "rock_cellar|map 14_basement|40 40 400 300"
  "rock_abbey|map shadowmirk_l1|40 40 400 300"
  "rock_tomb_corridor|map to ; move_player 9679|40 40 400 300"
  "rock_citadel_chasm|map goblin_cit_l1 ; move_player 9630|40 20 400 300"
  "roof_aridell|move_player 3075|40 20 400 280"
  "roof_blackwater|map_port 32 ; move_player 13160|40 20 400 280"
  # The first hour: the road north out of the cairn, the bloodsippers of the western
  # fields, and the people in Abygale's magick shop, Maddock's house and the tavern.
  "road_from_cairn|move_player 16833|20 0 500 400"
  "western_woods|move_player 12316|0 0 570 448"
  "magick_shop|move_player 3181|40 40 500 380"
  "maddock_house|move_player 3263|40 40 500 380"
  "tavern_room|move_player 5165|40 40 500 380"
  # Ways out a player can see: the Upper City's Lantern Arch, Lilith's doorway, the
  # walls nobody saw along the cemetery's fence and the Lower City's back alleys, and
  # the lit signpost by the Ossuary's stone.
  "ways_upper_city_arch|map_port 51 ; move_player 18250|0 0 570 448"
  "ways_lilith_hut|map_port 34 ; move_player 9060|0 60 570 388"
  "ways_cemetery_fence|move_player 13350|0 0 570 448"
  "ways_lower_city_yards|map_port 52 ; move_player 12828|0 0 570 448"
  "ways_ossuary_stone|map_port 44 ; move_player 14024|0 0 570 448"
)
only=()
if [[ $# -ge 4 && ! -f $4 ]]; then
  only=("${@:4}")
elif [[ $# -ge 4 ]]; then
  places=()
  while IFS= read -r line; do
    [[ -z $line || $line == \#* ]] && continue
    places+=("$line")
  done < "$4"
fi

# Input script: past the launcher, developer mode on (Right Shift + K + F9), the
# console (~) with one command, developer mode off, then the picture.
script() {
  local name=$1 command=$2 click=${3:-} f=80
  echo "1 move 165 400"
  echo "2 down 1"
  echo "3 up 1"
  chord() {
    echo "$f key 0xA1"; echo "$f key 0x4B"; echo "$f key 0x78"
    echo "$((f + 1)) keyup 0xA1"; echo "$((f + 1)) keyup 0x4B"; echo "$((f + 1)) keyup 0x78"
    f=$((f + 5))
  }
  chord
  echo "$f key 192"; echo "$((f + 1)) keyup 192"; f=$((f + 4))
  local i ch
  for ((i = 0; i < ${#command}; i++)); do
    ch=${command:i:1}
    [[ $ch == " " ]] && ch=32
    echo "$f char $ch"; f=$((f + 1))
  done
  echo "$f char 13"; f=$((f + 4))
  chord
  f=$((f + 30))
  if [[ -n $click ]]; then
    echo "$f move $click"; echo "$((f + 2)) down 1"; echo "$((f + 12)) up 1"
    f=$((f + 60))
  fi
  echo "$f move 700 520"
  echo "$((f + 10)) shot $name"
  echo "# frames $((f + 12))"
}

shoot() {
  local build=$1 tag=$2 name=$3 command=$4 click=${5:-}
  script "$name" "$command" "$click" > "$work/$name.txt"
  local frames
  frames=$(sed -n 's/^# frames //p' "$work/$name.txt")
  mkdir -p "$work/home-$tag-$name" "$work/$tag"
  (cd "$build/game" &&
    QUENDRAL_VIDEO=offscreen QUENDRAL_AUDIO=null QUENDRAL_FASTLAUNCH=1 QUENDRAL_CLOCK=16 \
    QUENDRAL_SEED=1 QUENDRAL_FRAMES="$frames" QUENDRAL_INPUT="$work/$name.txt" \
    QUENDRAL_HOME="$work/home-$tag-$name" QUENDRAL_SHOTS="$work/$tag" \
    ASAN_OPTIONS=detect_leaks=0 "$build/quendral" > /dev/null 2>&1)
}

for place in "${places[@]}"; do
  IFS='|' read -r name command crop click <<< "$place"
  if ((${#only[@]})) && [[ " ${only[*]} " != *" $name "* ]]; then continue; fi
  shoot "$before" before "$name" "$command" "$click"
  shoot "$after" after "$name" "$command" "$click"
  # shellcheck disable=SC2086
  "$after/tools/mapc/mapc" pair "$work/before/$name.png" "$work/after/$name.png" $crop \
    "$out/$name.png"
  echo "$out/$name.png"
done
