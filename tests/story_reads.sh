#!/usr/bin/env bash
# The story's players know what a player knows: what the screen shows, the state report
# and the texts. Only the files that read the game for them (tests/support/story_sight.cpp
# and tests/support/map_reading.cpp) look at the game's state that way; the others (the
# hands, the tactics, the acts and the steps) ask them. This looks through the others for
# reads of what the screen never shows: another creature's hit points (only its health
# bar, under the pointer), its range, mobility, alignment or portrait, the strength of an
# effect (the status list shows only its name, and only the first five), the whole status
# list, the stones found other than on the panel, the game's flags for the panels, and
# the log and the effects other than through the reading file.
#   story_reads.sh SOURCE_DIR
set -u
cd "${1:?source dir}" || exit 2
files=$(ls tests/support/story_player.cpp tests/support/story_player.h \
  tests/support/story_hands.cpp tests/support/story_editor.cpp tests/support/story_tactics.cpp \
  tests/support/story_tactics.h \
  tests/wholestory/*.cpp tests/wholestory/*.h 2>/dev/null)
[ -n "$files" ] || { echo "no story player files under $PWD"; exit 2; }
# shellcheck disable=SC2086
hits=$(grep -n -E \
  -e '->(Range|Mobility|Alignment|Portrait)\b' \
  -e '\b[a-z][A-Za-z_]*->(Current_HP|MAX_HP)\b' \
  -e 'Sys\.(QuickTravel|QTMenu|Cycle|Level_Notify)\b' \
  -e 'Effect\[' \
  -e 'Status_Entries\(' \
  -e '(^|[^A-Za-z_])::Stone_Found\(' \
  -e 'Message_List|Effect_Log\(|Reading_Log\(' \
  $files)
if [ -n "$hits" ]; then
  echo "The story's players read what the screen does not show (ask story_sight.h instead):"
  echo "$hits"
  exit 1
fi
echo "no hidden reads in: $(echo $files | wc -w) files"
