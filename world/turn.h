// The two-stage turn (the player's round, then the creatures' turn) and the clock of
// game minutes with everything that happens once a minute.
#pragma once

enum : int { STAGE_NONE = 0, STAGE_PLAYER = 1, STAGE_CREATURES = 2 };

// Ends one player action or the creatures' turn: counts the round, hands the turn to
// the creatures (setting how far the player was heard) or, after theirs, runs the
// minute. Always 0.
int Advance_Stage();

// One game minute: clock, fires, timed effects, regeneration, torch and lantern fuel,
// burning floor, crime, day tint. Every caller passes 1. Always 0.
int EndOfTurn(int turns);

// How far the player's last action can be heard, by its kind and the armour worn
// (the value Advance_Stage stores in Player.NoiseRange), or `keep` for a kind that
// makes no new noise.
int Player_Noise_Range(int action_last_turn, int keep);
