// The content checker passes the shipped content and names the row and the rule of
// each fault in broken content.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/item_sheet.h"
#include "resources/archives.h"
#include "support/test_support.h"

namespace contentcheck_test {

namespace fs = std::filesystem;

namespace {

std::string Checker() {
  return qtest::BinaryDir() + "/tools/contentcheck/contentcheck";
}

qtest::TRun Check(const std::string& workDir, const std::string& sheet = "",
                  const std::string& creatures = "") {
  std::string cmd = qtest::ShellQuote(Checker()) + " " + qtest::ShellQuote(workDir) + " --maps " +
                    qtest::ShellQuote(qtest::BinaryDir() + "/test-data/maps");
  if (!sheet.empty()) cmd += " --sheet " + qtest::ShellQuote(sheet);
  if (!creatures.empty()) cmd += " --creatures " + qtest::ShellQuote(creatures);
  return qtest::RunCommand(cmd);
}

bool Has(const std::string& out, const std::string& line) {
  return out.find(line) != std::string::npos;
}

TEST(ContentCheck, ShippedContentPasses) {
  const qtest::TRun run = Check(qtest::WorkDir());
  EXPECT_EQ(run.Status, 0) << run.Out << run.Err;
  EXPECT_TRUE(Has(run.Out, "content OK")) << run.Out;
}

// The shipped sheet with one fault per kind, each reported at its row.
TEST(ContentCheck, BrokenSheetIsReportedByRowAndRule) {
  qtest::TempDir tmp;
  std::string text =
      qtest::ReadTextFile(qtest::SourceDir() + "/content/items/master_item_sheet.csv");
  auto replace = [&text](const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
  };
  // Row numbers are line numbers: row 2 is the first item.
  auto rowOf = [&text](const std::string& name) {
    const auto at = text.find("\"" + name + "\"");
    int row = 1;
    for (std::size_t i = 0; i < at; ++i) row += text[i] == '\n';
    return row;
  };
  replace("IC_LOCKPICK,\"Lock Pick\",0.1,0,1,126,15,1,",
          "IC_LOCKPICK,\"Lock Pick\",0.1,0,1,126,15,0,");
  replace("IC_REAGENT,\"Ectoplasm\"", "IC_REACTANT,\"Ectoplasm\"");
  replace("\"heal 5 0 ; remove\"", "\"heal 5, 0 ; remove\"");
  replace("\"heal 10 0 ; remove\"",
          "\"sound (SFX_Rustle) ; heal 10 0 ; remove\"");  // Bandages  // Bread: a comma inside the
                                                           // script
  replace("IC_POTION,\"Detox Serum\"", "IC_POTION,\"Detox Serum II\"");
  replace("\"Steel Long Sword\",6,SKILL_WEAPON_SWORD,2,14,132,0,11,",
          "\"Steel Long Sword\",6,SKILL_WEAPON_SWORD,2,14,132,0,8,");  // softer than iron
  const std::string wick = "IC_REAGENT,\"Cotton Wick\"";
  const auto wickLine = text.find(wick);
  const auto wickEnd = text.find("\r\n", wickLine);
  text.replace(text.rfind('"', wickEnd) - 1, 2, "\"remove\"");
  // A second "Arrow", the last row: look-ups would never find it.
  text += "IC_QUIVER,\"Arrow\",0.1,0,1,20,1,1,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n";
  const std::string sheet = tmp / "sheet.csv";
  qtest::WriteTextFile(sheet, text);

  const qtest::TRun run = Check(qtest::WorkDir(), sheet);
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
  const std::string at = sheet + ":";
  EXPECT_TRUE(Has(run.Out,
                  at + std::to_string(rowOf("Lock Pick")) + ": \"Lock Pick\": must stack (COMB 1)"))
      << run.Out;
  EXPECT_TRUE(Has(
      run.Out, at + std::to_string(rowOf("Ectoplasm")) + ": \"Ectoplasm\": must have category 16"))
      << run.Out;
  EXPECT_TRUE(Has(run.Out, at + std::to_string(rowOf("Bread")) + ": has 23 fields, 22 wanted"))
      << run.Out;
  EXPECT_TRUE(Has(run.Out, at + std::to_string(rowOf("Cotton Wick")) +
                               ": \"Cotton Wick\": an alchemy ingredient must have no script"))
      << run.Out;
  const std::string lastRow = std::to_string(std::count(text.begin(), text.end(), '\n'));
  EXPECT_TRUE(Has(run.Out, at + lastRow + ": \"Arrow\": the name is used again (first on row"))
      << run.Out;
  EXPECT_TRUE(Has(run.Out, at + " no row named \"Detox Serum\"")) << run.Out;
  EXPECT_TRUE(
      Has(run.Out, at + std::to_string(rowOf("Bandages")) +
                       ": \"Bandages\": its script plays \"SFX_Rustle\", which is not in the "
                       "working folder's sounds"))
      << run.Out;
  EXPECT_TRUE(
      Has(run.Out, at + std::to_string(rowOf("Steel Long Sword")) +
                       ": \"Steel Long Sword\": must hit at least as hard and cost more than "
                       "\"Iron Long Sword\""))
      << run.Out;
}

// The shipped creature table with one fault per rule, each reported at its line.
TEST(ContentCheck, BrokenCreatureTableIsReportedByLineAndRule) {
  qtest::TempDir tmp;
  std::string text = qtest::ReadTextFile(qtest::SourceDir() + "/content/creatures/entities.csv");
  auto lineOf = [&text](const std::string& start) {
    const auto at = text.find("\n" + start);
    EXPECT_NE(at, std::string::npos) << start;
    int line = 2;
    for (std::size_t i = 0; i < at; ++i) line += text[i] == '\n';
    return line;
  };
  auto edit = [&text](const std::string& start, int column, const std::string& value) {
    const auto at = text.find("\n" + start) + 1;
    std::size_t from = at;
    for (int c = 1; c < column; ++c) from = text.find(',', from) + 1;
    text.replace(from, text.find_first_of(",\r", from) - from, value);
  };
  const int oolaseph = lineOf("Oolaseph,"), farwick = lineOf("Farwick,"),
            garrett = lineOf("Garrett,");
  edit("Oolaseph,", 9, "59");           // Lilith's walking sheet, cut as a standing figure
  edit("Farwick,", 24, "ACTION_CAST");  // the smith has no spell
  edit("Garrett,", 12, "5");            // a standing figure with more than 1 hit point
  edit("Maddock,", 1, "Madoc");
  const auto chancellor = text.find("\nChancellor Malcolm,89,");
  text.erase(chancellor + 1, text.find('\n', chancellor + 1) - chancellor);
  const std::string table = tmp / "entities.csv";
  qtest::WriteTextFile(table, text);

  const qtest::TRun run = Check(qtest::WorkDir(), "", table);
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
  const std::string at = table + ":";
  for (const std::string& line :
       {at + std::to_string(oolaseph) +
            ": Oolaseph (ID 77): shares sheet 59 with ID 59 but not its cut",
        at + std::to_string(farwick) +
            ": Farwick (ID 53): casts, but only IDs with a creature spell can",
        at + std::to_string(garrett) + ": Garrett (ID 56): a standing figure has 1 hit point",
        at + " no row for ID 89", at + " ID 89, which the game makes, has no row"})
    EXPECT_TRUE(Has(run.Out, line)) << line << "\n" << run.Out;
  EXPECT_TRUE(Has(run.Out, ": ID 51 must be named \"Maddock\"")) << run.Out;
}

// A map whose chest holds a name the sheet lacks, whose script gives another, and which
// places a creature the table lacks.
TEST(ContentCheck, MapNamingUnknownThingsIsReported) {
  qtest::TempDir tmp;
  std::string source = qtest::ReadTextFile(qtest::SourceDir() + "/content/maps/35.qmap");
  source.replace(source.find("key 35"), 6, "key bad");
  source +=
      "object 33 179\n  description Old Chest\n  item Torch\n  item Moonblade\n"
      "  script give_item (Star Key) ; give_item (Apple)\nend\ncreature 42 36 180 4\n";
  // A trigger whose line is longer than authored lines may be: 25 commands, 50 tokens.
  source += "object 34 179\n  script";
  for (int i = 0; i < 25; ++i) source += std::string(i ? " ;" : "") + " quest_step 5";
  source += "\nend\n";
  qtest::WriteTextFile(tmp / "bad.qmap", source);
  const qtest::TRun built = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build bad.qmap maps",
      tmp.Path());
  ASSERT_EQ(built.Status, 0) << built.Out << built.Err;

  const qtest::TRun run =
      qtest::RunCommand(qtest::ShellQuote(Checker()) + " " + qtest::ShellQuote(qtest::WorkDir()) +
                        " --maps " + qtest::ShellQuote(tmp / "maps"));
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
  const std::string map = tmp / "maps/bad.map";
  for (const std::string& line :
       {map + ": cell 17933 item 1 \"Moonblade\" is no row of the item sheet",
        map + ": the script of cell 17933 names \"Star Key\", which is no row of the item sheet",
        std::string("entities.csv: ID 42, which map \"bad\" makes, has no row"),
        map + ": cell 17934: its script has 50 tokens, more than 49"})
    EXPECT_TRUE(Has(run.Out, line)) << line << "\n" << run.Out;
  EXPECT_FALSE(Has(run.Out, "\"Apple\"")) << run.Out;
  EXPECT_FALSE(Has(run.Out, "\"Torch\"")) << run.Out;
}

// The small test sheet lacks most rows: the draws that would never end are named.
TEST(ContentCheck, SheetWithoutCoverageIsReported) {
  const qtest::TRun run =
      Check(qtest::WorkDir(), qtest::SourceDir() + "/content/items/fixture_item_sheet.csv");
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
  for (const char* line : {"trade group 2 has no row of grade 1 (a random draw would never end)",
                           "no alchemy ingredient of grade 1", "no row named \"Iron Short Sword\"",
                           "spell \"Supernova\" has 0 scrolls, 1 wanted"})
    EXPECT_TRUE(Has(run.Out, line)) << line << "\n" << run.Out;
}

// A pre-made that its class cannot have made: the file and the rule are named.
TEST(ContentCheck, BrokenPremadeIsReported) {
  qtest::TempDir tmp;
  fs::create_directories(tmp / "data");
  for (const char* f : {"fighter", "rogue", "magick", "healer", "ranger"})
    fs::copy_file(qtest::WorkDir() + "/data/" + f, tmp / ("data/" + std::string(f)));

  Register_Embedded_Files();
  Init_Text_Tables();
  Player = TEntity::New();
  Init_Player_Inventory();
  ASSERT_EQ(Player->Load(tmp / "data/healer"), 0);
  Player->ATTRIBUTE[6] = 9;  // too little Wisdom for the start scroll, and a point unspent
  Player->SKILL[19] = 7;     // more levels than 20 points buy
  Player->GROSS_HP = 99;
  Player_Inventory[70] = TItem::New();
  Player_Inventory[70]->Description = "Lost Thing";
  ASSERT_TRUE(Save_Character(tmp / "data/healer"));
  Player.reset();
  Init_Player_Inventory();
  fs::remove(tmp / "data/rogue");

  const qtest::TRun run = Check(tmp.Path());
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
  for (const char* line : {"data/healer: the start scroll needs attribute 6 of 10",
                           "data/healer: skills cost 24 points, 20 wanted",
                           "data/healer: skill Bludgeoning Weapons has more than 5 bought levels",
                           "data/healer: hit points 99 are not 2 x Endurance + Strength",
                           "data/healer: slot 70 must be empty", "data/rogue: missing"})
    EXPECT_TRUE(Has(run.Out, line)) << line << "\n" << run.Out;
  EXPECT_FALSE(Has(run.Out, "data/fighter")) << run.Out;
}

// A start chest that no longer lifts the weakest scholars to what their scrolls ask: a
// ring of one point of Intelligence in place of the hat, a torch in place of the ankh,
// and bread in place of the dagger. The weakest Magick User and Healer are named with
// what they reach; the classes whose kits ask only for the skill their class grants are
// not. The classes whose kit holds no weapon are named as left bare-handed.
TEST(ContentCheck, KitTheWeakestCannotUseIsReported) {
  qtest::TempDir tmp;
  qtest::Copy_Work_Folder(tmp.Path());
  std::string source = qtest::ReadTextFile(qtest::SourceDir() + "/content/maps/world/35.qmap");
  for (const auto& [from, to] : {std::pair<std::string, std::string>{
                                     "  item Apprentice Wizard's Hat\n", "  item Scholar's Ring\n"},
                                 {"  item Pilgrim's Ankh\n", "  item Torch\n"},
                                 {"  item Iron Dagger\n", "  item Bread\n"}}) {
    const auto at = source.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    source.replace(at, from.size(), to);
  }
  qtest::WriteTextFile(tmp / "35.qmap", source);
  const qtest::TRun built = qtest::RunCommand(
      qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build 35.qmap data",
      tmp.Path());
  ASSERT_EQ(built.Status, 0) << built.Out << built.Err;

  const qtest::TRun run = Check(tmp.Path());
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
  const std::string map = tmp / "data/35.map: cell 17332: the weakest ";
  for (const std::string& line :
       {map + "Magick User cannot use \"Scroll of Fire Dart\": Intelligence 8 with what the start "
              "chest holds, 10 wanted",
        map + "Healer cannot use \"Scroll of Fleshboil\": Wisdom 7 with what the start chest "
              "holds, 10 wanted"})
    EXPECT_TRUE(Has(run.Out, line)) << line << "\n" << run.Out;
  for (const char* cls : {"Fighter", "Rogue", "Ranger"})
    EXPECT_FALSE(Has(run.Out, std::string("the weakest ") + cls)) << run.Out;
  const std::string bare =
      tmp / "data/35.map: cell 17332: the start chest holds no weapon for the ";
  for (const char* cls : {"Rogue", "Magick User", "Healer"})
    EXPECT_TRUE(Has(run.Out, bare + cls)) << cls << "\n" << run.Out;
  for (const char* cls : {"Fighter", "Ranger"})
    EXPECT_FALSE(Has(run.Out, bare + cls)) << cls << "\n" << run.Out;
}

// A copy of the shipped world in which Omar and the Vault Master die without leaving
// what only they hand over, and a sheet whose Crux is unique again: a player who kills
// either before asking could never finish the story, and a unique Crux dropped from the
// hand is gone.
TEST(ContentCheck, BrokenStoryCopyIsReported) {
  qtest::TempDir tmp;
  fs::create_directories(tmp / "data");
  for (const auto& f : fs::directory_iterator(qtest::WorkDir() + "/data"))
    fs::copy_file(f.path(), tmp / ("data/" + f.path().filename().string()));
  for (const auto& f : fs::directory_iterator(qtest::WorkDir()))
    if (!f.is_directory()) fs::copy_file(f.path(), tmp / f.path().filename().string());
  for (const auto& [key, script] : std::vector<std::pair<std::string, std::string>>{
           {"43",
            " cond_not_quest 29 9 ; drop_item (Green Goblin Key) ; quest 29 9 ; kill_quest 49"},
           {"51",
            " cond_not_quest 8 9 ; drop_item (Gold Goblin Key) ; drop_item (Bloodstained "
            "Note) ; quest 8 9 ; quest 55 1 ; kill_quest 7 ; cond_not_quest 3 9 ; kill_quest 3"}}) {
    std::string source =
        qtest::ReadTextFile(qtest::SourceDir() + "/content/maps/world/" + key + ".qmap");
    const auto at = source.find(script);
    ASSERT_NE(at, std::string::npos) << key << ": the death script is not where it was";
    source.erase(at, script.size());
    qtest::WriteTextFile(tmp / (key + ".qmap"), source);
    const qtest::TRun built = qtest::RunCommand(
        qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " + key + ".qmap data",
        tmp.Path());
    ASSERT_EQ(built.Status, 0) << built.Out << built.Err;
  }
  std::string sheet =
      qtest::ReadTextFile(qtest::SourceDir() + "/content/items/master_item_sheet.csv");
  const std::string crux = "IC_QUEST,\"Crux of Ages\",20,0,8,";
  ASSERT_NE(sheet.find(crux), std::string::npos);
  sheet.replace(sheet.find(crux), crux.size(), "IC_QUEST,\"Crux of Ages\",20,0,9,");
  qtest::WriteTextFile(tmp / "sheet.csv", sheet);

  const qtest::TRun run = Check(tmp.Path(), tmp / "sheet.csv");
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
  for (const char* line : {"story: \"Green Goblin Key\": only person 86 hands it over; killed "
                           "first, nothing leaves it",
                           "story: \"Gold Goblin Key\": only person 68 hands it over",
                           "story: \"Bloodstained Note\": only person 68 hands it over",
                           "\"Crux of Ages\": a quest item (category 25) must not be unique"})
    EXPECT_TRUE(Has(run.Out, line)) << line << "\n" << run.Out;
  EXPECT_FALSE(Has(run.Out, "\"Blue Goblin Key\": only")) << run.Out;
  EXPECT_FALSE(Has(run.Out, "\"Giant Skull\": a quest item")) << run.Out;
}

// A copy of the world as it stood before its ways were mended, and a list of the
// story's places with faults of its own: every break is named with its place.
//  - "34": the path from the gate stops at the lodge's back, so no way from the east
//    edge reaches Lilith;
//  - "35": the signpost in Aridell sends the player west to the Owl's Roost, whose door
//    lies due south of it;
//  - "43": the signpost where the path to the Hive leaves the road does not name it,
//    and the one where the ways down from Loneloft's Wayfarer's Stone and the Whistling
//    Cave meet sends nobody on to the Hive;
//  - "22": no boardwalk over the marsh: nothing leads to the ferryman's hut;
//  - the list: a map the world lacks, a place without a name, a story place indoors,
//    and no line for the Vela Coast, which a signpost on "35" names;
//  - the story's steps: the Hive's errand sent toward the tomb of Lorus, which lies the
//    other way; a quest whose text says no way at all; one with no journal text; a
//    place the list lacks; no quest 0; and a step that names no place.
TEST(ContentCheck, BrokenWaysToTheStorysPlacesAreReported) {
  qtest::TempDir tmp;
  qtest::Copy_Work_Folder(tmp.Path());
  struct TEdit {
    const char* key;
    std::string from, to;
  };
  const TEdit edits[] = {
      {"34", "line path w3 61 54 63 57 66 60 66 78 58 78\n", ""},
      {"35", "west, Maddock's house, Grimmhold and Tangletree Forest; east, Abygale's magick shop;",
       "west, Maddock's house and the Owl's Roost; east, Abygale's magick shop;"},
      {"43", "Its arms read: east, the Hive; north, Loneloft", "Its arms read: north, Loneloft"},
      {"43", "south, Tangletree Forest, the Hive and the Timberland Plains.",
       "south, Tangletree Forest."},
      {"22", "line planks w3 18 81 18 100 16 103 16 117 22 117\n", ""},
  };
  std::map<std::string, std::string> sources;
  for (const TEdit& e : edits) {
    if (!sources.count(e.key))
      sources[e.key] =
          qtest::ReadTextFile(qtest::SourceDir() + "/content/maps/world/" + e.key + ".qmap");
    std::string& source = sources[e.key];
    const auto at = source.find(e.from);
    ASSERT_NE(at, std::string::npos) << e.key << ": " << e.from;
    source.replace(at, e.from.size(), e.to);
  }
  for (const auto& [key, source] : sources) {
    qtest::WriteTextFile(tmp / (key + ".qmap"), source);
    const qtest::TRun built = qtest::RunCommand(
        qtest::ShellQuote(qtest::BinaryDir() + "/tools/mapc/mapc") + " build " + key + ".qmap data",
        tmp.Path());
    ASSERT_EQ(built.Status, 0) << built.Out << built.Err;
  }
  std::string places = qtest::ReadTextFile(qtest::SourceDir() + "/content/text/story_places.txt");
  const std::string vela =
      "story 35 east    the Vela Coast -- the road to the marshes and Larrus: quest 21\n";
  ASSERT_NE(places.find(vela), std::string::npos);
  places.erase(places.find(vela), vela.size());
  const std::string hive = "journal 7   the Hive";
  ASSERT_NE(places.find(hive), std::string::npos);
  places.replace(places.find(hive), hive.size(), "journal 7   the tomb of Lorus");
  places += "journal 47 the heart of the wood\njournal 10 Lilith\njournal 22 the Spire\n";
  places += "journal 0 the Hive\njournal 5\n";
  places += "story 99 1,1 Nowhere\nplace 35 70,40\nstory to 75,185 the tomb's hall\n";
  const std::string list = tmp / "places.txt";
  qtest::WriteTextFile(list, places);
  // The list's name and the number of the line that starts with `start`.
  const auto at = [&](const std::string& start) {
    const std::size_t found = places.find("\n" + start);
    EXPECT_NE(found, std::string::npos) << start;
    return list + ":" +
           std::to_string(std::count(places.begin(), places.begin() + long(found), '\n') + 2);
  };

  const qtest::TRun run =
      qtest::RunCommand(qtest::ShellQuote(Checker()) + " " + qtest::ShellQuote(tmp.Path()) +
                        " --places " + qtest::ShellQuote(list));
  EXPECT_EQ(run.Status, 1) << run.Out << run.Err;
  for (const std::string& line :
       {std::string("map \"34\" cell 9060 (60,90): no street, road, planks, paving or gravel "
                    "runs from the east edge to within three cells of the heart of the wood"),
        std::string("map \"35\" cell 3570 (70,35): the signpost's arm \"west\" names the Owl's "
                    "Roost, which lies south of it on screen"),
        std::string("the way from the south edge to the Hive (its mouth; the Hive Queen (13) "
                    "inside holds the stinger for Lilith) parts here, and no signpost within three "
                    "cells names it (as \"the Hive\""),
        std::string("map \"22\" cell 11422 (22,114): no street, road, planks, paving or gravel "
                    "runs from the west edge to within three cells of the ferryman's hut"),
        std::string("map \"35\" cell 6767 (67,67): the signpost's arm \"east, the Vela Coast\" "
                    "names no place of the places list"),
        std::string("map \"43\" cell 8738 (38,87): the way from the stone of Loneloft to the Hive"),
        at("journal 7 ") +
            ": quest 7: \"north of Tangletree Forest\" leads to no place of the step: the tomb "
            "of Lorus lies south of it",
        at("journal 47 ") +
            ": quest 47: the journal text says nowhere which way the heart of the wood lies",
        at("journal 10 ") + ": quest 10: the quest has no journal text to lead the player",
        at("journal 22 ") + ": quest 22: \"the Spire\" names no place of the list",
        at("journal 0 ") + ": \"0\" is not a quest number, 1 to 100",
        at("journal 5\n") + ": the step names no place its journal text leads to",
        at("story 99 ") + ": \"99\" is not among the world's maps",
        at("place 35 70,40") + ": the place has no name",
        at("story to ") + ": map \"to\" lies indoors"})
    EXPECT_TRUE(Has(run.Out, line)) << line << "\n" << run.Out;
  // The maps left as they are keep to the rule.
  for (const char* key : {"\"44\"", "\"51\"", "\"52\"", "\"14\""})
    EXPECT_FALSE(Has(run.Out, std::string("map ") + key)) << key << "\n" << run.Out;
}

}  // namespace

}  // namespace contentcheck_test
