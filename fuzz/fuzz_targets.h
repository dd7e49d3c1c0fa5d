// One entry point per loader of files the game reads, each calling the game's own
// loader on arbitrary bytes with the checks the game runs after it. The libFuzzer
// programs (built with QUENDRAL_FUZZ) and the regression replay of the ordinary
// tests both call these.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct TFuzzTarget {
  const char* Name;  // also the folder of its corpus and of its regression inputs
  int (*Run)(const uint8_t* data, std::size_t size);
  // The one-time set-up Run would otherwise do inside its first input (false: it
  // failed); the libFuzzer program calls it before the first input and its time
  // limit. nullptr: none.
  bool (*Ready)() = nullptr;
};

// Every target, in a fixed order.
const std::vector<TFuzzTarget>& Fuzz_Targets();
// nullptr when there is no such target.
const TFuzzTarget* Find_Fuzz_Target(const std::string& name);

// The map target's input: one variant byte (bit 0 set: a visited map), the lengths
// of the ".map" and ".ent" parts as 32-bit little-endian words, then the ".map",
// ".ent" and ".opq" bytes one after the other.
std::vector<uint8_t> Pack_Map_Input(bool visited, const std::vector<uint8_t>& map,
                                    const std::vector<uint8_t>& ent,
                                    const std::vector<uint8_t>& opq);

// The slot target's input made from the quick save of a game played a little: every
// file of the slot, or without the map's three files (the target then supplies a
// visited plain map). The script line target after a load takes a line, a line end and
// such an input.
std::vector<uint8_t> Slot_Seed_Input(bool with_map);
