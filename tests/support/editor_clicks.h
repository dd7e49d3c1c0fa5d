// Where a player clicks on the main menu and in the character editor, in screen pixels:
// the runs that make a character by clicks and take their levels share them.
#pragma once

namespace qtest::editor_clicks {

struct TAt {
  int X, Y;
};

constexpr TAt kNewGame{10, 380};  // the main menu's New Game
constexpr TAt kDice{680, 166};
constexpr TAt kDone{660, 380};
// Row `row` (1..5) of the origin, the axiom and the class columns.
constexpr TAt Origin_Row(int row) {
  return {144, 145 + 17 * (row - 1)};
}
constexpr TAt Axiom_Row(int row) {
  return {243, 145 + 17 * (row - 1)};
}
constexpr TAt Class_Row(int row) {
  return {344, 145 + 17 * (row - 1)};
}
// The plus button of attribute `i` (1 Strength .. 8 Concentration).
constexpr TAt Attribute_Plus(int i) {
  return {535, 150 + 24 * (i - 1)};
}
// Row `r` (0..9) of the list of all skills, and of the list of known skills.
constexpr TAt All_Skills_Row(int r) {
  return {380, 272 + 14 * r};
}
constexpr TAt Known_Skills_Row(int r) {
  return {180, 272 + 14 * r};
}

}  // namespace qtest::editor_clicks
