// The bounds saved games keep their numbers within, written out as the game promises
// them (a purse, a value, a wait), not taken from the code that enforces them: a test
// that read the code's own constant would pass whatever that constant became.
#pragma once

namespace qtest {

constexpr int kPurseBound = 1'000'000'000;  // gold in any purse, and experience lost below 0
constexpr int kValueBound = 1'000'000;      // a statistic, an effect's turns or level, torches
constexpr int kLongestWait = 7 * 24 * 60;   // the turns one scripted wait may pass: a week

}  // namespace qtest
