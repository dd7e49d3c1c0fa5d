// The state report of the headless harness (QUENDRAL_STATE): the game in plain text,
// one "key: value" line each, for tests that check what a run did.
#pragma once
#include <string>

// The report of the game as it stands (see docs/input-script.md for the keys).
std::string State_Report();
