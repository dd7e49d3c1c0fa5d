// The story as a whole: who gives and who finishes each quest of the journal, where the
// four goblin keys come from, and whether each of the three endings can be reached.
#include <algorithm>
#include <map>
#include <set>

#include "items/item_sheet.h"
#include "items/merchant.h"
#include "script/script.h"
#include "tools/contentcheck/story.h"

namespace cc {

namespace {

using TState = std::pair<int, int>;  // quest, state

// One place that can run a script or hand over an item.
struct TSource {
  explicit TSource(std::string w, std::string s = {}) : where(std::move(w)), script(std::move(s)) {}
  std::string where;            // for reports
  std::string script;           // empty for a container's store
  bool container = false;       // a store: its item can be taken once
  bool once = false;            // a creature's death or a line that removes itself
  std::set<TState> guards;      // states that stop it (tree deny filters, cond_not_quest)
  std::set<std::string> holds;  // a container's items
  int speaker = 0;              // the tree's person, for a tree line
  int creature = 0;             // the creature, for a death script
};

std::set<TState> Writes(const std::vector<std::string>& tok) {
  std::set<TState> w;
  for (std::size_t i = 0; i + 2 < tok.size(); ++i)
    if (tok[i] == "quest") w.insert({Script_Number(tok[i + 1]), Script_Number(tok[i + 2])});
  return w;
}

// Whether the script hands over `item` (by give_item or drop_item); the cond_not_quest
// tests before it guard it.
bool Hands_Over(const std::vector<std::string>& tok, const std::string& item,
                std::set<TState>* guards) {
  std::set<TState> before;
  for (std::size_t i = 0; i + 1 < tok.size(); ++i) {
    if (tok[i] == "cond_not_quest" && i + 2 < tok.size())
      before.insert({Script_Number(tok[i + 1]), Script_Number(tok[i + 2])});
    if ((tok[i] == "give_item" || tok[i] == "drop_item") && tok[i + 1] == item) {
      if (guards) guards->insert(before.begin(), before.end());
      return true;
    }
  }
  return false;
}

// Whether the script gives, drops or renames something into `item`.
bool Makes(const std::vector<std::string>& tok, const std::string& item) {
  for (std::size_t i = 0; i + 1 < tok.size(); ++i) {
    if ((tok[i] == "give_item" || tok[i] == "drop_item") && tok[i + 1] == item) return true;
    if (tok[i] == "rename_item" && i + 2 < tok.size() && tok[i + 2] == item) return true;
  }
  return false;
}

// The position of `keyword n` in the line, or npos.
std::size_t Find(const std::vector<std::string>& tok, const std::string& keyword,
                 const std::string& arg) {
  for (std::size_t i = 0; i + 1 < tok.size(); ++i)
    if (tok[i] == keyword && tok[i + 1] == arg) return i;
  return std::string::npos;
}

// The notes that open quests: items read as a book whose hidden line gives a quest of
// the journal.
std::vector<std::string> Notes_That_Open_Quests(
    const std::array<std::string, QUEST_TOTAL + 1>& journal, const TStoryFiles& story) {
  std::vector<std::string> notes;
  std::map<int, std::string> bookScripts;
  for (const TStoryEntry& e : story.books)
    bookScripts[e.Number] = Split_Story_Text(e.Text, "Name").Script;
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r) {
    if (!Master_Item[r]) continue;
    const std::vector<std::string> tok = Tokenize_Script(Master_Item[r]->Script);
    if (tok.size() < 2 || tok[0] != "book") continue;
    const auto at = bookScripts.find(Script_Number(tok[1]));
    if (at == bookScripts.end()) continue;
    for (const auto& [q, v] : Writes(Tokenize_Script(at->second)))
      if (v == 1 && q >= 1 && q <= QUEST_TOTAL && !journal[q].empty()) {
        notes.push_back(Master_Item[r]->Description);
        break;
      }
  }
  return notes;
}

// Every item a script tests (cond_item, a response's item), takes (remove_item, the old
// name of rename_item) or needs (unlocked_with), what the program itself tests (the four
// keys of the Four-Lock Stone, the amulet of quest 2), and each note read as a book whose
// hidden line gives a quest of the journal.
std::set<std::string> Needed_By_Story(const std::array<std::string, QUEST_TOTAL + 1>& journal,
                                      const std::vector<TSource>& sources,
                                      const TStoryFiles& story) {
  std::set<std::string> needed = {"Gold Goblin Key", "Green Goblin Key", "Red Goblin Key",
                                  "Blue Goblin Key", "Strange Amulet"};
  for (const TSource& s : sources) {
    const std::vector<std::string> tok = Tokenize_Script(s.script);
    for (std::size_t i = 0; i + 1 < tok.size(); ++i)
      if (tok[i] == "cond_item" || tok[i] == "remove_item" || tok[i] == "rename_item" ||
          tok[i] == "unlocked_with")
        needed.insert(tok[i + 1]);
  }
  for (const auto& [id, tree] : story.trees)
    for (const TBranch& b : tree)
      if (!b.Item_Req.empty()) needed.insert(b.Item_Req);
  for (const std::string& note : Notes_That_Open_Quests(journal, story)) needed.insert(note);
  return needed;
}

// What the story needs and cannot be had again is kept in the hand: its row is graded
// RARE 8. Only a merchant who sells it by name gives it again; a loot grade promises
// nothing (an ingredient of grade 4 that a dialogue takes comes only from random draws of
// high tiers, which may never come). The Ceramic Crucible is the one exception: dropping
// it ends its quest.
void Check_Story_Items(const std::array<std::string, QUEST_TOTAL + 1>& journal,
                       const std::string& sheetFile, const std::vector<TSource>& sources,
                       const TStoryFiles& story, TReport& report) {
  const std::set<std::string> needed = Needed_By_Story(journal, sources, story);
  std::set<std::string> sold;
  for (const std::string& name : Stock_Item_Names()) sold.insert(name);
  std::set<std::string> seen;
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r) {
    if (!Master_Item[r]) continue;
    const TItem& it = *Master_Item[r];
    if (!seen.insert(it.Description).second) continue;  // look-ups find the first row
    if (it.Description == "Empty" || it.Description == "Random") continue;
    const bool story_item =
        needed.count(it.Description) > 0 && it.Description != "Ceramic Crucible";
    const std::string where = "\"" + it.Description + "\": ";
    if (story_item && !sold.count(it.Description) && it.Rarity != RARITY_STORY)
      report.Fail(sheetFile, r,
                  where + "the story needs it and it cannot be had again, but RARE " +
                      std::to_string(it.Rarity) +
                      " lets it be dropped, sold or mixed away for good; give it RARE 8");
  }
}

// The items a line gives, drops or renames something into.
std::vector<std::string> Made_By(const std::vector<std::string>& tok) {
  std::vector<std::string> made;
  for (std::size_t i = 0; i + 1 < tok.size(); ++i) {
    if (tok[i] == "give_item" || tok[i] == "drop_item") made.push_back(tok[i + 1]);
    if (tok[i] == "rename_item" && i + 2 < tok.size()) made.push_back(tok[i + 2]);
  }
  return made;
}

// One line that asks for items: what it tests or takes, and its words.
struct TAsk {
  std::set<std::string> needs;
  std::vector<std::string> tok;
};

std::vector<TAsk> Asks(const std::vector<TSource>& sources, const TStoryFiles& story) {
  std::vector<TAsk> asks;
  for (const TSource& s : sources) {
    if (s.container || s.script.empty()) continue;
    TAsk a;
    a.tok = Tokenize_Script(s.script);
    for (std::size_t i = 0; i + 1 < a.tok.size(); ++i)
      if (a.tok[i] == "cond_item" || a.tok[i] == "remove_item") a.needs.insert(a.tok[i + 1]);
    asks.push_back(std::move(a));
  }
  // A response's item: the line is offered only while the item is carried.
  for (const auto& [id, tree] : story.trees)
    for (const TBranch& b : tree)
      if (!b.Item_Req.empty()) asks.push_back({{b.Item_Req}, Tokenize_Script(b.Script)});
  return asks;
}

// The quests that can end only with `item` in hand: a line that tests or takes it and
// finishes a quest; and, through what such a line hands over in trade, the quests of
// that item when nothing else in the world gives it.
void Quests_Needing(const std::string& item, const std::vector<TAsk>& asks,
                    const std::vector<TSource>& sources, const std::set<std::string>& sold,
                    std::set<std::string>& seen, std::set<int>& quests) {
  if (!seen.insert(item).second) return;
  for (const TAsk& a : asks) {
    if (!a.needs.count(item)) continue;
    for (const auto& [q, v] : Writes(a.tok))
      if (v == 9) quests.insert(q);
    for (const std::string& made : Made_By(a.tok)) {
      if (sold.count(made)) continue;
      // This very line is one giver; another anywhere gives the item again.
      int givers = 0;
      for (const TSource& s : sources)
        givers += s.container ? s.holds.count(made) > 0 : Makes(Tokenize_Script(s.script), made);
      if (givers <= 1) Quests_Needing(made, asks, sources, sold, seen, quests);
    }
  }
}

// An item the story needs and that cannot be had again, spent by its own use (drunk into
// its flask, eaten, used up), leaves every quest that needed it open for good unless the
// use removes that quest from the journal, as the Purest Water's use removes quest 25.
void Check_Spent_Story_Items(const std::array<std::string, QUEST_TOTAL + 1>& journal,
                             const std::string& sheetFile, const std::vector<TSource>& sources,
                             const TStoryFiles& story, TReport& report) {
  std::set<std::string> sold;
  for (const std::string& name : Stock_Item_Names()) sold.insert(name);
  const std::vector<TAsk> asks = Asks(sources, story);
  std::set<std::string> done;
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r) {
    if (!Master_Item[r]) continue;
    const TItem& it = *Master_Item[r];
    if (!done.insert(it.Description).second) continue;  // look-ups find the first row
    if (it.Rarity != RARITY_STORY || sold.count(it.Description)) continue;
    const std::vector<std::string> tok = Tokenize_Script(it.Script);
    if (std::find(tok.begin(), tok.end(), "to_flask") == tok.end() &&
        std::find(tok.begin(), tok.end(), "remove") == tok.end())
      continue;
    std::set<std::string> seen;
    std::set<int> quests;
    Quests_Needing(it.Description, asks, sources, sold, seen, quests);
    for (int q : quests) {
      if (q < 1 || q > QUEST_TOTAL || journal[q].empty()) continue;
      if (Find(tok, "kill_quest", std::to_string(q)) != std::string::npos) continue;
      report.Fail(sheetFile, r,
                  "\"" + it.Description + "\": its use spends it, and quest " + std::to_string(q) +
                      " can end only with it; the use must remove that quest (kill_quest " +
                      std::to_string(q) + ")");
    }
  }
}

}  // namespace

const std::vector<std::string>& World_Map_Keys() {
  static const std::vector<std::string> keys = {"35",
                                                "34",
                                                "14",
                                                "14_basement",
                                                "22",
                                                "32",
                                                "43",
                                                "44",
                                                "to",
                                                "51",
                                                "52",
                                                "goblin_cit_l1",
                                                "goblin_cit_l2",
                                                "bs",
                                                "shadowmirk_l1"};
  return keys;
}

void Check_Story(const std::array<std::string, QUEST_TOTAL + 1>& journal,
                 const std::string& sheetFile, const std::vector<TMapFile>& maps,
                 const TStoryFiles& story, TReport& report) {
  const std::string file = "story";
  std::vector<TSource> sources;
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r)
    if (Master_Item[r] && !Master_Item[r]->Script.empty())
      sources.emplace_back(sheetFile + ":" + std::to_string(r), Master_Item[r]->Script);
  std::map<std::string, const TMapFile*> byKey;
  for (const TMapFile& m : maps) {
    byKey[m.key] = &m;
    for (const TTInfoPtr& rec : m.data.Records) {
      if (!rec) continue;
      const std::string where = m.path + " cell " + std::to_string(rec->Tile);
      TSource s(where, rec->Script);
      s.once = rec->Script.find("destroy_script") != std::string::npos;
      sources.push_back(s);
      TSource store(where);
      store.container = true;
      for (const auto& item : rec->Item)
        if (item && !item->Description.empty()) store.holds.insert(item->Description);
      if (!store.holds.empty()) sources.push_back(store);
    }
    for (const TEntityRecord& c : m.data.Creatures) {
      TSource s(m.path + " creature " + std::to_string(c.ID), c.Script);
      s.once = true;
      s.creature = c.ID;
      sources.push_back(s);
    }
  }
  for (const auto& [id, tree] : story.trees)
    for (const TBranch& b : tree) {
      if (b.Script.empty()) continue;
      TSource s(story.treeDir + std::to_string(id) + ".tre branch " + std::to_string(b.BRANCH_ID),
                b.Script);
      if (b.QuestNum_Deny > 0) s.guards.insert({b.QuestNum_Deny, b.QuestLev_Deny});
      s.speaker = id;
      sources.push_back(s);
    }
  for (const auto* texts : {&story.narratives, &story.books})
    for (const TStoryEntry& e : *texts) {
      const std::string script = Split_Story_Text(e.Text, "Name").Script;
      if (!script.empty())
        sources.emplace_back((texts == &story.books ? story.booksName : story.narrativeName) +
                                 " entry " + std::to_string(e.Number),
                             script);
    }

  // Givers and finishers. The program itself gives quest 3 when quest 2 ends, and finishes
  // 2 (the amulet), 4 and 11 (sales), 23, 52 and 59 (their chests' hooks), 55 and 56
  // (the keys' stone and the pedestal).
  const std::set<int> codeGives = {3};
  const std::set<int> codeFinishes = {2, 4, 11, 23, 52, 55, 56, 59};
  std::set<int> given(codeGives), finished(codeFinishes);
  for (const TSource& s : sources)
    for (const auto& [q, v] : Writes(Tokenize_Script(s.script))) {
      if (v == 1) given.insert(q);
      if (v == 9) finished.insert(q);
    }
  for (int q = 1; q <= QUEST_TOTAL; ++q) {
    if (journal[q].empty()) continue;
    if (!given.count(q))
      report.Fail(file, 0,
                  "quest " + std::to_string(q) + ": has a journal text but nothing gives it");
    if (!finished.count(q))
      report.Fail(file, 0,
                  "quest " + std::to_string(q) + ": has a journal text but nothing finishes it");
  }

  // Each goblin key: at least one source, every source can hand it over only once, and
  // any two sources shut each other out.
  for (const char* colour : {"Gold", "Green", "Red", "Blue"}) {
    const std::string key = std::string(colour) + " Goblin Key";
    std::vector<TSource> from;
    for (const TSource& s : sources) {
      TSource f = s;
      if (s.container ? s.holds.count(key) > 0
                      : Hands_Over(Tokenize_Script(s.script), key, &f.guards))
        from.push_back(f);
    }
    if (from.empty()) {
      report.Fail(file, 0, "\"" + key + "\": nothing in the world hands it over");
      continue;
    }
    for (const TSource& s : from) {
      const std::set<TState> w = Writes(Tokenize_Script(s.script));
      bool selfGuarded = false;
      for (const TState& g : s.guards) selfGuarded |= w.count(g) > 0;
      if (!s.container && !s.once && !selfGuarded)
        report.Fail(file, 0, "\"" + key + "\": " + s.where + " can hand it over more than once");
    }
    for (std::size_t a = 0; a < from.size(); ++a)
      for (std::size_t b = a + 1; b < from.size(); ++b) {
        auto shuts = [](const TSource& x, const TSource& y) {
          for (const TState& w : Writes(Tokenize_Script(x.script)))
            if (y.guards.count(w)) return true;
          return false;
        };
        if (!shuts(from[a], from[b]) || !shuts(from[b], from[a]))
          report.Fail(file, 0,
                      "\"" + key + "\": both " + from[a].where + " and " + from[b].where +
                          " can hand it over in one game");
      }
  }

  // Every item the main arc cannot go on without. A person who hands one over can be
  // angered and killed before the player asks: then a death script of theirs has to
  // leave it, or the world has to hold it somewhere else.
  {
    std::vector<std::string> needed = {
        "Strange Amulet",  "Amulet Passkey 15", "Crypt Key",          "Gate Key",
        "Gold Goblin Key", "Green Goblin Key",  "Red Goblin Key",     "Blue Goblin Key",
        "Silver Key",      "Giant Skull",       "Hive Queen Stinger", "Crux of Ages"};
    for (const std::string& note : Notes_That_Open_Quests(journal, story)) needed.push_back(note);
    // The Dirachnid's husk leaves the Silver Key by the program's own hand.
    const std::set<std::string> byProgram = {"Silver Key"};
    for (const std::string& item : needed) {
      if (byProgram.count(item)) continue;
      std::set<int> givers;         // persons whose tree hands it over
      std::set<int> dying;          // creatures whose death leaves it
      bool elsewhere = false;       // a store or an object's script
      for (const TSource& s : sources) {
        if (s.container) {
          elsewhere |= s.holds.count(item) > 0;
          continue;
        }
        if (!Makes(Tokenize_Script(s.script), item)) continue;
        if (s.speaker > 0)
          givers.insert(s.speaker);
        else if (s.creature > 0)
          dying.insert(s.creature);
        else
          elsewhere = true;
      }
      if (givers.empty() && dying.empty() && !elsewhere) {
        report.Fail(file, 0, "\"" + item + "\": the main arc needs it, but nothing hands it over");
        continue;
      }
      for (int id : givers) {
        bool other = elsewhere || dying.count(id) > 0;
        for (int d : dying) other |= d != id;
        for (int g : givers) other |= g != id;
        if (!other)
          report.Fail(file, 0,
                      "\"" + item + "\": only person " + std::to_string(id) +
                          " hands it over; killed first, nothing leaves it (a death script "
                          "or another source is wanted)");
      }
    }
  }

  // The items the story needs are kept in the hand: their rows are graded RARE 8, which
  // keeps them out of the random draws and out of the void when dropped from the hand.
  Check_Story_Items(journal, sheetFile, sources, story, report);
  Check_Spent_Story_Items(journal, sheetFile, sources, story, report);

  // The endings. The stone takes the four keys; the Crux lies in a store; the pedestal and
  // the mirror test for it before their events; the pedestal's map can be reached; the
  // revived Chancellor's tree ends the good way.
  auto script_with = [&](const std::string& event, bool needsCrux) -> const TSource* {
    for (const TSource& s : sources) {
      const std::vector<std::string> tok = Tokenize_Script(s.script);
      const std::size_t at = Find(tok, "cond_special", event);
      if (at == std::string::npos) continue;
      if (!needsCrux) return &s;
      const std::size_t crux = Find(tok, "cond_item", "Crux of Ages");
      if (crux != std::string::npos && crux < at) return &s;
    }
    return nullptr;
  };
  if (!script_with("4", false))
    report.Fail(file, 0, "event 4: no map script lets the four keys open the Citadel");
  bool crux = false;
  for (const TSource& s : sources) crux |= s.container && s.holds.count("Crux of Ages") > 0;
  if (!crux) report.Fail(file, 0, "the Crux of Ages lies in no store of any map");
  const TSource* pedestal = script_with("7", true);
  if (!pedestal)
    report.Fail(file, 0,
                "event 7: no map script sets the Crux on the pedestal after testing for it");
  if (!script_with("6", true))
    report.Fail(file, 0,
                "event 6: no map script gives the Crux to the mirror after testing for it");
  bool goodEnd = false;
  if (const auto it = story.trees.find(89); it != story.trees.end())
    for (const TBranch& b : it->second) goodEnd |= b.Script == "screen_fade_out ; cond_special 8";
  if (!goodEnd)
    report.Fail(file, 0, "event 8: the revived Chancellor's tree has no way to end the game");
  if (pedestal) {
    // The pedestal's map: a portal or a scripted move from another map must lead there.
    std::string pedestalKey;
    for (const TMapFile& m : maps)
      if (pedestal->where.compare(0, m.path.size(), m.path) == 0) pedestalKey = m.key;
    bool reached = false;
    for (const TMapFile& m : maps) {
      if (m.key == pedestalKey) continue;
      for (const TTInfoPtr& rec : m.data.Records) {
        if (!rec) continue;
        const bool portal = rec->Tile >= 0 && rec->Tile < int(m.data.Cells.size()) &&
                            m.data.Cells[rec->Tile].Tile_Code == 6;
        reached |= portal && rec->Description == pedestalKey;
        const std::vector<std::string> tok = Tokenize_Script(rec->Script);
        reached |= Find(tok, "map_port", pedestalKey) != std::string::npos;
      }
    }
    if (!reached)
      report.Fail(
          file, 0,
          "event 7: nothing leads to map \"" + pedestalKey + "\", where the pedestal stands");
  }
}

}  // namespace cc

namespace cc {

void Check_Story_Content(const std::string& workDir, const std::string& sheetFile,
                         const std::string& creatureTable, const std::vector<TMapFile>& maps,
                         TReport& report) {
  const TStoryFiles story = Load_Story_Files("", report);
  // Only the world's maps: the test fixtures beside them carry scripts for other texts.
  std::vector<TMapFile> world;
  const std::string dataDir = workDir + "/data/";
  for (const TMapFile& m : maps)
    if (m.path.compare(0, dataDir.size(), dataDir) == 0) world.push_back(m);

  TLintContext ctx;
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r)
    if (Master_Item[r]) ctx.items.insert(Master_Item[r]->Description);
  ctx.maps.insert(World_Map_Keys().begin(), World_Map_Keys().end());
  for (const TMapFile& m : world) ctx.maps.insert(m.key);
  // The creature table: the second field of each row after the heading is the ID.
  std::size_t at = creatureTable.find('\n');
  while (at != std::string::npos && at + 1 < creatureTable.size()) {
    const std::size_t end = creatureTable.find('\n', at + 1);
    const std::string row =
        creatureTable.substr(at + 1, end == std::string::npos ? end : end - at - 1);
    const std::size_t comma = row.find(',');
    if (comma != std::string::npos) {
      const int id = Script_Number(row.substr(comma + 1));
      if (id > 0) ctx.creatures.insert(id);
    }
    at = end;
  }
  for (const TStoryEntry& e : story.narratives) ctx.narratives.insert(e.Number);
  for (const TStoryEntry& e : story.books) ctx.books.insert(e.Number);
  ctx.checkTexts = story.haveNarratives && story.haveBooks;

  Lint_All_Scripts(sheetFile, world, story, ctx, report);
  Check_Trees(story, report);
  Check_Journal("journal", Quest_TX, report);
  Check_Story_Texts(sheetFile, story, report);
  // The story needs every world map; until all are built it waits.
  std::set<std::string> built;
  for (const TMapFile& m : world) built.insert(m.key);
  bool whole = true;
  for (const std::string& k : World_Map_Keys()) whole &= built.count(k) > 0;
  if (whole) Check_Story(Quest_TX, sheetFile, world, story, report);
}

}  // namespace cc
