// The sparring arena of the combat and magic runs as the start map of a scratch game.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace qtest {

// A play folder (as MakePlayFolder makes it) whose start map "35" is the arena fixture,
// compiled anew from its source under the key "35". Fails the calling test on error.
void MakeArenaFolder(const std::string& dir);
// The same with the arena's source changed first: each pair's first text, which must be
// there, is replaced by its second (another foe, an object beside the player).
void MakeArenaFolder(const std::string& dir,
                     const std::vector<std::pair<std::string, std::string>>& edits);

// The arena's cells: the player's start and the salamander's beside it (it drops loot
// when it dies).
constexpr int ARENA_START = 30 + 100 * 176;
constexpr int ARENA_FOE = 31 + 100 * 176;

}  // namespace qtest
