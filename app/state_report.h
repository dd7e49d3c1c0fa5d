// The state report of the headless harness (QUENDRAL_STATE): the game in plain text,
// one "key: value" line each, for tests that check what a run did.
#pragma once
#include <string>
#include <vector>

// The report of the game as it stands (see docs/input-script.md for the keys).
std::string State_Report();

// The windows the frame shows open over the view, by name, in a fixed order: inventory,
// equipment, stats, container, spellbook, mixer, trade, options, editor, quick_travel
// (the panel in the automap's place), camp, journal.
std::vector<std::string> Open_Windows();

// The red length of the health bar the frame draws under the pointer over a creature, in
// pixels (0 to 20, the share of its hit points left), or -1 where it draws none: no
// creature under the pointer, or one the talk shape is drawn over.
int Health_Bar_Width();
