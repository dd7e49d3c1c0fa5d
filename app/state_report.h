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
