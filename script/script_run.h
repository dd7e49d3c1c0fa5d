// What one running script line holds, and the commands the interpreter dispatches to
// (the keyword files of this folder).
#pragma once
#include <string>
#include <vector>

struct TScriptRun {
  std::vector<std::string> Tok;  // Tok[0] stays empty; tokens from 1
  int Count = 0;                 // tokens stored
  int Pos = 0;                   // the token being read
  int Tile = 0;                  // the script tile, 0 none
  int Slot = 0;                  // the item's inventory slot, 0 none
  int AllowNarrative = 0;
  bool Ended = false;  // a command ended the line

  // The next token as text, or as a number; "" / 0 past the end.
  std::string Text();
  int Number();
  // The keyword being run (for the range reports).
  std::string Keyword() const { return Pos >= 1 && Pos <= Count ? Tok[Pos] : std::string(); }
  // Ends the line.
  void End() { Ended = true; }
};

// Range checks: false (and one red line naming keyword and number) when n lies
// outside the table the command indexes.
bool Script_Check(const TScriptRun& run, const std::string& keyword, int n, int low, int high);
bool Script_Check_Tile(const TScriptRun& run, const std::string& keyword, int tile);

using TScriptCommand = void (*)(TScriptRun&);

// Keyword bodies, by the keyword table's halves.
namespace script_cmd {
#define QUENDRAL_SCRIPT_KEYWORDS(X)                                                               \
  X(activate_qt)                                                                                  \
  X(add_gold)                                                                                     \
  X(alert_npcs) X(all_quests) X(areacheck) X(book) X(cleric_dehex) X(cleric_heal) X(close_door)   \
      X(close_port) X(commit_crime) X(condition) X(cond_detected) X(cond_gold) X(cond_health) X(  \
          cond_item) X(cond_mana) X(cond_not_quest) X(cond_quest) X(cond_special) X(cond_spot)    \
          X(cond_state) X(convert) X(convert_tile) X(cure_disease) X(cure_poison) X(curse)        \
              X(delay) X(destroy_obj) X(destroy_script) X(det_keg) X(disease) X(display) X(drama) \
                  X(drop_loot) X(drop_item) X(drop_ent) X(effect) X(full_restore) X(give_item)    \
                      X(gfx) X(heal) X(init_trade) X(kill_narrative) X(kill_quest) X(learn)       \
                          X(learn_book) X(map) X(map_port) X(message) X(move_player) X(narrative) \
                              X(no_crime) X(notebox) X(npc_die) X(npc_disp_change) X(poison)      \
                                  X(port_to) X(quest) X(quest_step) X(remove) X(remove_barrier)   \
                                      X(remove_gold) X(remove_item) X(remove_npc) X(rename_item)  \
                                          X(rent_room) X(restore) X(screen_fade_in)               \
                                              X(screen_fade_out) X(spell) X(sound) X(strip_items) \
                                                  X(teach_skill) X(time) X(to_flask)              \
                                                      X(toggle_port) X(toggle_switch)             \
                                                          X(toggle_obj) X(trauma) X(trap)         \
                                                              X(trigger_talk) X(unlocked_with)    \
                                                                  X(updatezones)
#define QUENDRAL_DECLARE_KEYWORD(name) void name(TScriptRun& run);
QUENDRAL_SCRIPT_KEYWORDS(QUENDRAL_DECLARE_KEYWORD)
#undef QUENDRAL_DECLARE_KEYWORD
}  // namespace script_cmd
