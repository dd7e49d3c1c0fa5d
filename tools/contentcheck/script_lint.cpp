// Every script line the content carries, read the way the interpreter reads it: each
// keyword takes its own arguments, so a line is walked keyword by keyword and every
// name or number it hands the game is looked up.
#include <map>

#include "items/item_sheet.h"
#include "script/script.h"
#include "tools/contentcheck/story.h"

namespace cc {

namespace {

// Keep equal to the limit in script_checks.cpp, which counts the item and map lines; this one
// serves tree, narrative and book lines.
constexpr std::size_t kMaxTokens = 49;

// Argument kinds: N number, T text, I item name, M map key, Q quest, R narrative, B book,
// K merchant key, C creature ID, S skill, L skill-book mark, E event.
const std::map<std::string, std::string>& Arguments() {
  // One letter per argument in the order the keyword takes them, so the length of the string is
  // the number of tokens the walk consumes: "cond_quest" takes two, "curse" none. A wrong length
  // makes the walk read an argument as the next keyword and report a good line. Kinds N and T are
  // consumed without a lookup.
  static const std::map<std::string, std::string> table = {
      {"activate_qt", "N"},   {"add_gold", "N"},
      {"alert_npcs", ""},     {"all_quests", ""},
      {"areacheck", ""},      {"book", "B"},
      {"cleric_dehex", ""},   {"cleric_heal", ""},
      {"close_door", "N"},    {"close_port", "N"},
      {"commit_crime", ""},   {"condition", "TTT"},
      {"cond_detected", "N"}, {"cond_gold", "N"},
      {"cond_health", ""},    {"cond_item", "I"},
      {"cond_mana", ""},      {"cond_not_quest", "QN"},
      {"cond_quest", "QN"},   {"cond_special", "E"},
      {"cond_spot", ""},      {"cond_state", "NN"},
      {"convert", "I"},       {"convert_tile", "N"},
      {"cure_disease", "N"},  {"cure_poison", "N"},
      {"curse", ""},          {"delay", "N"},
      {"destroy_obj", "N"},   {"destroy_script", ""},
      {"det_keg", "N"},       {"disease", "N"},
      {"display", "T"},       {"drama", ""},
      {"drop_loot", ""},      {"drop_item", "I"},
      {"drop_ent", "CN"},     {"effect", "TN"},
      {"full_restore", ""},   {"give_item", "I"},
      {"gfx", "TNN"},         {"heal", "NN"},
      {"init_trade", "K"},    {"kill_narrative", "R"},
      {"kill_quest", "Q"},    {"learn", ""},
      {"learn_book", "L"},    {"map", "M"},
      {"map_port", "M"},      {"message", "T"},
      {"move_player", "N"},   {"narrative", "R"},
      {"no_crime", ""},       {"notebox", "B"},
      {"npc_die", "C"},       {"npc_disp_change", "CN"},
      {"poison", "N"},        {"port_to", "N"},
      {"quest", "QN"},        {"quest_step", "Q"},
      {"remove", ""},         {"remove_barrier", "N"},
      {"remove_gold", "N"},   {"remove_item", "I"},
      {"remove_npc", "C"},    {"rename_item", "II"},
      {"rent_room", "NN"},    {"restore", "N"},
      {"screen_fade_in", ""}, {"screen_fade_out", ""},
      {"spell", "TN"},        {"sound", "T"},
      {"strip_items", ""},    {"teach_skill", "TS"},
      {"time", ""},           {"to_flask", ""},
      {"toggle_port", "N"},   {"toggle_switch", ""},
      {"toggle_obj", "N"},    {"trauma", "N"},
      {"trap", ""},           {"trigger_talk", "C"},
      {"unlocked_with", "I"}, {"updatezones", ""}};
  return table;
}

const std::set<std::string>& Merchant_Keys() {
  static const std::set<std::string> keys = {"abygale", "eeru",   "erik",   "farwick", "gamfari",
                                             "gunther", "krista", "porter", "vekkar",  "siam"};
  return keys;
}

// Events whose result is always 0: the rest of their line never runs.
bool Ends_Line(int event) {
  // Takes the number given to cond_special. Event 15 is not among these, so the larvae hook below
  // may go on to its "quest 65 9".
  return event == 2 || event == 9 || event == 13 || event == 16 || event == 17 || event == 20;
}

// Quests the program keeps for itself (the alembic, the skill-book marks, the guard
// counter, the larvae flag); scripts leave them alone but for the hooks that feed them.
bool Kept_Quest(int q) {
  // 30 to 44 is the same range the L kind accepts, so a script sets a skill-book mark with
  // learn_book and not with quest.
  return q == 26 || (q >= 30 && q <= 44) || q == 60 || q == 66;
}
// Compared with the whole line character for character, so a tree whose copy differs even in
// spacing has its "quest_step 66" reported.
const char* const kLarvaeHook = "quest_step 66 ; cond_special 15 ; quest 65 9";

std::string Place_Name(TScriptPlace place) {
  // There is no default label, so a compiler that warns of unhandled enumerators can point out a
  // new place; the return after the switch covers a value with no case.
  switch (place) {
    case TScriptPlace::Item:
      return "item script";
    case TScriptPlace::Record:
      return "map script";
    case TScriptPlace::Portal:
      return "portal script";
    case TScriptPlace::Creature:
      return "creature script";
    case TScriptPlace::Tree:
      return "tree script";
    case TScriptPlace::Narrative:
      return "narrative script";
    case TScriptPlace::Book:
      return "book script";
  }
  return "script";
}

}  // namespace

// Checks the raw text first, then walks the tokens. A finding that leaves the next keyword unknown
// or unreachable ends the walk; a bad name or number is reported and the walk goes on, so one line
// can give several findings.
void Lint_Script(const std::string& file, int row, const std::string& owner,
                 const std::string& line, TScriptPlace place, const TLintContext& ctx,
                 TReport& report) {
  if (line.empty()) return;
  // The whole line is quoted because scripts outside the item sheet come with row 0, where only
  // the owner and the text show which one is meant.
  auto fail = [&](const std::string& rule) {
    report.Fail(file, row, owner + ": " + Place_Name(place) + " \"" + line + "\": " + rule);
  };
  // Groups may not nest: "((a))" is reported at its second opening though it closes evenly. ")("
  // is reported too, since the depth falls to -1 before it returns to 0.
  int depth = 0;
  bool unbalanced = false;
  for (char c : line) {
    if (c == '(') {
      if (depth > 0) unbalanced = true;
      ++depth;
    } else if (c == ')') {
      if (--depth < 0) unbalanced = true;
    }
  }
  if (unbalanced || depth != 0) fail("unbalanced parentheses");
  const std::vector<std::string> tok = Tokenize_Script(line);
  // The sheet's and the maps' lines are counted with the rest of their checks.
  const bool counted = place == TScriptPlace::Item || place == TScriptPlace::Record ||
                       place == TScriptPlace::Portal || place == TScriptPlace::Creature;
  if (!counted && tok.size() > kMaxTokens)
    fail(std::to_string(tok.size()) + " tokens, more than " + std::to_string(kMaxTokens));

  bool ended = false;  // an event that always ends the line has run
  std::size_t i = 0;
  // At the top of each pass i stands on a keyword; the pass consumes it and one token for each of
  // its kinds.
  while (i < tok.size()) {
    const std::string& word = tok[i++];
    // Tested before the keyword lookup, so whatever comes next, known or not, gives this finding
    // once and the walk stops.
    if (ended) {
      fail("\"" + word + "\" follows an event that always ends the line");
      return;
    }
    const auto found = Arguments().find(word);
    if (found == Arguments().end()) {
      // Without a table entry nobody can tell how many of the next tokens are arguments, so the
      // next keyword cannot be found.
      fail(word.empty() ? "an empty command (a stray separator at the end)"
                        : "unknown keyword \"" + word + "\"");
      return;
    }
    if (word == "narrative" && place == TScriptPlace::Portal)
      fail("a narrative in a portal script (portals run with narratives off)");
    std::vector<std::string> args;
    for (char kind : found->second) {
      if (i >= tok.size()) {
        // The line ran out inside the arguments, as "quest 5" does with its Q but no N; the
        // arguments before the gap have been looked up already.
        fail("\"" + word + "\" lacks its arguments");
        return;
      }
      const std::string& a = tok[i++];
      args.push_back(a);
      // Only the numeric kinds use this; I, M and K match the token's own text.
      const int n = Script_Number(a);
      switch (kind) {
        case 'I':
          // An empty set turns the lookup off instead of making every name unknown. Maps and
          // creatures work the same way, while narratives and books go by checkTexts, under which
          // an empty set reports each number.
          if (!ctx.items.empty() && !ctx.items.count(a))
            fail("\"" + word + "\" names the item \"" + a + "\", which is not in the sheet");
          break;
        case 'M':
          if (!ctx.maps.empty() && !ctx.maps.count(a))
            fail("\"" + word + "\" names the map \"" + a + "\", which does not exist");
          break;
        case 'Q':
          if (n < 1 || n > 100) fail("\"" + word + "\" names quest " + a + ", outside 1 to 100");
          break;
        case 'R':
          // The range comes first, so 300 gives one finding and is not reported again as having no
          // entry. With checkTexts off the range is still held.
          if (n < 1 || n > 255)
            fail("\"" + word + "\" names narrative " + a + ", outside 1 to 255");
          else if (ctx.checkTexts && !ctx.narratives.count(n))
            fail("\"" + word + "\" names narrative " + a + ", which has no entry");
          break;
        case 'B':
          if (ctx.checkTexts && !ctx.books.count(n))
            fail("\"" + word + "\" names book " + a + ", which has no entry");
          break;
        case 'K':
          if (!Merchant_Keys().count(a)) fail("\"init_trade\" names no merchant: \"" + a + "\"");
          break;
        case 'C':
          if (!ctx.creatures.empty() && !ctx.creatures.count(n))
            fail("\"" + word + "\" names creature " + a + ", which is not in the table");
          break;
        case 'S':
          if (n < 1 || n > 24) fail("\"" + word + "\" names skill " + a + ", outside 1 to 24");
          break;
        case 'L':
          if (n < 30 || n > 44)
            fail("\"learn_book\" marks " + a + ", not a skill book mark (30 to 44)");
          break;
        case 'E':
          if (n < 1 || n > 20) fail("\"cond_special\" names event " + a + ", which does not exist");
          break;
        default:
          break;
      }
    }
    // Only these three keywords are held to the rule: "quest 30 1" is reported, "cond_quest 30 1"
    // is not.
    if ((word == "quest" || word == "quest_step" || word == "kill_quest") && !args.empty()) {
      const int q = Script_Number(args[0]);
      const bool hook = place == TScriptPlace::Tree && line == kLarvaeHook;
      if (Kept_Quest(q) && !hook)
        fail("\"" + word + "\" writes quest " + args[0] + ", which the program keeps");
    }
    // With "cond_special 9 ; destroy_script" this search reports the late keyword, and the next
    // pass reports it again as following the event. Put the other way round, the line passes.
    if (word == "cond_special" && !args.empty() && Ends_Line(Script_Number(args[0]))) {
      // A trigger that must go away has to say so before the event ends its line.
      for (std::size_t j = i; j < tok.size(); ++j)
        if (tok[j] == "destroy_script")
          fail("\"destroy_script\" comes after an event that ends the line");
      ended = true;
    }
  }
}

// Hands every script to Lint_Script with the place that decides which rules apply. Only item
// scripts have a row to give; the others are told apart by cell, creature, branch or entry number.
void Lint_All_Scripts(const std::string& sheetFile, const std::vector<TMapFile>& maps,
                      const TStoryFiles& story, const TLintContext& ctx, TReport& report) {
  // The second bound keeps the index inside Master_Item even if Total_Items is larger; rows
  // without an item are null and passed over.
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r)
    if (Master_Item[r])
      Lint_Script(sheetFile, r, "\"" + Master_Item[r]->Description + "\"", Master_Item[r]->Script,
                  TScriptPlace::Item, ctx, report);
  for (const TMapFile& m : maps) {
    for (const TTInfoPtr& rec : m.data.Records) {
      if (!rec) continue;
      // The tile is bounded before it indexes the cells. A record off the grid counts as a plain
      // one, so the portal rule on narratives does not touch it.
      const bool portal = rec->Tile >= 0 && rec->Tile < int(m.data.Cells.size()) &&
                          m.data.Cells[rec->Tile].Tile_Code == 6;
      Lint_Script(m.path, 0, "cell " + std::to_string(rec->Tile), rec->Script,
                  portal ? TScriptPlace::Portal : TScriptPlace::Record, ctx, report);
    }
    for (const TEntityRecord& c : m.data.Creatures)
      Lint_Script(m.path, 0, "creature " + std::to_string(c.ID), c.Script, TScriptPlace::Creature,
                  ctx, report);
  }
  // No separator is added between treeDir and the number, so treeDir must end with its own.
  for (const auto& [id, tree] : story.trees)
    for (const TBranch& b : tree)
      Lint_Script(story.treeDir + std::to_string(id) + ".tre", 0,
                  "branch " + std::to_string(b.BRANCH_ID), b.Script, TScriptPlace::Tree, ctx,
                  report);
  auto texts = [&](const std::string& file, const std::vector<TStoryEntry>& entries,
                   TScriptPlace place) {
    for (const TStoryEntry& e : entries) {
      // Only the script part of an entry is checked; when it is empty Lint_Script returns at once.
      const TStoryParts parts = Split_Story_Text(e.Text, "Name");
      Lint_Script(file, 0, "entry " + std::to_string(e.Number), parts.Script, place, ctx, report);
    }
  };
  texts(story.narrativeName, story.narratives, TScriptPlace::Narrative);
  texts(story.booksName, story.books, TScriptPlace::Book);
}

}  // namespace cc
