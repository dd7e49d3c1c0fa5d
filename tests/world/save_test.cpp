// Saving and loading games: the "savename" header, slot swaps that survive a full
// disk at any step, and loads that refuse a damaged slot without touching the game.
#include "world/save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "core/system.h"
#include "core/volumes.h"
#include "creatures/creation.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/item.h"
#include "platform/audio.h"
#include "platform/filesys.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "support/bounded_run.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "ui/messages.h"
#include "view/automap.h"
#include "world/level.h"
#include "world/load_game.h"
#include "world/mapfile.h"
#include "world/tile.h"
#include "world/turn.h"

namespace save_test {

namespace fs = std::filesystem;

namespace {

std::string Bytes_Of(const std::vector<uint8_t>& v) {
  return std::string(v.begin(), v.end());
}

std::string File_Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream o;
  o << in.rdbuf();
  return o.str();
}

TMapData Field(const std::string& key) {
  TMapData d;
  d.Variant = TMapVariant::Data;
  d.Header.Key = key;
  d.Header.Name = "Field " + key;
  d.Header.Parallax = "EMPTY";
  d.Header.Start_Column = 40;
  d.Header.Start_Row = 60;
  d.Header.Outdoors = 1;
  d.Cells.assign(MAP_CELLS, TMapCell{});
  for (auto& c : d.Cells) c.Base = 10;
  TEntityRecord r;
  r.ID = 1;
  r.X = 45;
  r.Y = 70;
  r.Facing = 4;
  r.HomeTile = 7045;
  d.Creatures = {r};
  auto chest = std::make_shared<TTInfo>();
  chest->Tile = 4550;
  chest->Description = "Old Chest";
  for (auto& slot : chest->Item) slot = std::make_shared<TItem>();
  chest->Item[0]->Description = "Torch";
  d.Records = {chest};
  return d;
}

class Saving : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  void SetUp() override {
    qtest::Reset_World(0);
    plat::AudioInit("null");
    Wire_Map_Hooks();
    Init_Player_Inventory();
    plat::Fail_Write_Op(0);
    for (int k = 1; k <= SAVE_SLOTS; ++k) fs::create_directories(SavePath + Slot_Folder(k));
    for (const char* key : {"meadow", "hills", "bog"}) {
      std::string error;
      ASSERT_TRUE(Write_Map_Data(game_.Path() + "/data/", Field(key), error)) << error;
    }
  }
  void TearDown() override {
    plat::Fail_Write_Op(0);
    Entity_List.clear();
  }

  // A game that has been somewhere: three maps visited, a merchant's stock in "tmp",
  // a looted chest, a wounded creature, effects, quests and story.
  void Play_A_Game() {
    Player->Name = "Tamsin";
    Player->Alignment = ALIGN_PEACEFUL;  // as every loaded character
    Player->Class = "Fighter";
    Player->GROSS_HP = 30;
    Player->Current_HP = 25;
    Player->Gold = 77;
    for (int n = 1; n <= 34; ++n) {
      Player->Effect[n] = n % 3 == 0 ? n : 0;
      Player->Effect_Level[n] = n % 3 == 0 ? 2 : 0;
    }
    Player_Inventory[3] = TItem::New();
    Player_Inventory[3]->Description = "Iron Short Sword";
    ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
    ASSERT_EQ(Load_Dungeon_Level("hills", 1), 1);
    ASSERT_EQ(Load_Dungeon_Level("bog", 1), 1);
    ASSERT_EQ(Load_Dungeon_Level("meadow", 1), 1);
    Ext_Tile_List.front()->Item[0] = TItem::New();  // the torch taken
    Entity_List.front()->Current_HP = 1;
    qtest::WriteTextFile(SavePath + "tmp/erik.mer", "stock of the smith");
    Sys.TotalSecs = 5400;
    Sys.MilliStart = plat::MilliSecs();
    Sys.TGTurns = 345;
    Sys.TGDays = 2;
    Sys.GameOption[5] = 40;
    Sys.Quest[7] = 3;
    Sys.Narrative_Exp[0] = 9;
    Sys.Narrative_Exp[200] = 1;
    Sys.NPCHistory[49] = 1;
    Sys.QuickTravel = 6;
  }

  // The game in play as a save holds it (the date left out), and every file of "tmp"
  // but the header and the character, which are compared as they would be written.
  using TDigest = std::map<std::string, std::string>;
  static TDigest Digest() {
    TDigest d;
    TSaveHeader h = Capture_Save_Header("");
    h.Date = h.Time = "";
    d["header"] = Bytes_Of(Encode_Save_Header(h));
    auto bank = std::make_shared<plat::TBank>();
    plat::StreamPtr s = plat::CreateBankStream(bank);
    if (Player) Player->Write_Character(*s);
    d["character"] = Bytes_Of(bank->Data);
    const TMapData map = Capture_Map_Data();
    d["map"] = Bytes_Of(Encode_Map_File(map));
    d["creatures"] = Bytes_Of(Encode_Ent_File(map));
    for (const auto& [name, bytes] : qtest::File_Tree(SavePath + "tmp")) {
      if (name == "savename" || name == "char" || name.rfind(Map_Filename + ".", 0) == 0) continue;
      d["tmp/" + name] = bytes;
    }
    return d;
  }
  // Names the parts that differ and where, rather than printing binary files.
  static std::string Differences(const TDigest& a, const TDigest& b) {
    std::string out;
    for (const auto& [name, bytes] : a) {
      auto it = b.find(name);
      if (it == b.end()) {
        out += name + " missing; ";
      } else if (it->second != bytes) {
        std::size_t i = 0;
        while (i < bytes.size() && i < it->second.size() && bytes[i] == it->second[i]) ++i;
        out += name + " differs at byte " + std::to_string(i) + "; ";
      }
    }
    for (const auto& [name, bytes] : b)
      if (!a.count(name)) out += name + " added; ";
    return out;
  }

  static bool Logged(const std::string& text) {
    return std::any_of(Message_List.begin(), Message_List.end(),
                       [&](const TextLinePtr& l) { return l->TextLine == text; });
  }
  static bool Logged_Prefix(const std::string& text) {
    return std::any_of(Message_List.begin(), Message_List.end(),
                       [&](const TextLinePtr& l) { return l->TextLine.rfind(text, 0) == 0; });
  }

  qtest::TScratchGame game_;
};

TEST(SaveHeader, EncodesTheFieldsInOrderAndReadsThemBack) {
  TSaveHeader h;
  h.Name = "At the ford";
  h.Date = "03 Mar 2026";
  h.Time = "17:04:05";
  h.Map = "35";
  h.TotalSecs = 5400;
  h.TGTurns = SAVE_CLOCK_LIMIT;  // the largest clock a saved game may hold
  h.GameOption[9] = 20;
  h.Narrative_Exp[0] = 4;
  h.Narrative_Exp[255] = 1;
  h.Quest[100] = 2;
  h.NPCHistory[49] = 1;
  h.Has_QuickTravel = true;
  h.QuickTravel = 1 << 8;
  const std::vector<uint8_t> bytes = Encode_Save_Header(h);
  const std::string lines = "At the ford\r\n03 Mar 2026\r\n17:04:05\r\n35\r\n";
  ASSERT_EQ(bytes.size(), lines.size() + 4 * 419);
  EXPECT_EQ(Bytes_Of(bytes).substr(0, lines.size()), lines);
  EXPECT_EQ(bytes[lines.size()], 0x18) << "5400 little-endian";
  EXPECT_EQ(bytes[lines.size() + 1], 0x15);

  TSaveHeader back;
  std::string error;
  ASSERT_TRUE(Decode_Save_Header(bytes, back, error)) << error;
  EXPECT_EQ(Encode_Save_Header(back), bytes);

  // An older header ends after the dialogue history: quick travel is then not given.
  std::vector<uint8_t> older(bytes.begin(), bytes.end() - 4);
  ASSERT_TRUE(Decode_Save_Header(older, back, error)) << error;
  EXPECT_FALSE(back.Has_QuickTravel);
  EXPECT_EQ(back.NPCHistory[49], 1);
}

TEST(SaveHeader, AFileCutAnywhereBeforeItsEndIsRefused) {
  TSaveHeader h;
  h.Name = "QuickSave";
  h.Map = "35";
  h.Has_QuickTravel = true;
  const std::vector<uint8_t> bytes = Encode_Save_Header(h);
  const std::size_t lines = 9 + 2 + 2 + 2 + 2 + 2 + 2;  // "QuickSave", "", "", "35"
  // Cut inside each line, at each field's start, inside a number, and one byte short.
  for (std::size_t cut :
       {std::size_t(0), std::size_t(4), std::size_t(10), std::size_t(12), lines - 1, lines,
        lines + 2, lines + 16, lines + 16 + 36, lines + 16 + 36 + 1024,
        lines + 16 + 36 + 1024 + 400, bytes.size() - 4 - 196 + 5, bytes.size() - 1}) {
    TSaveHeader out;
    std::string error;
    EXPECT_FALSE(
        Decode_Save_Header({bytes.begin(), bytes.begin() + std::ptrdiff_t(cut)}, out, error))
        << "cut at " << cut;
  }
}

TEST_F(Saving, AGameComesBackAsItWasSavedOneMinuteOn) {
  Play_A_Game();
  ASSERT_TRUE(Save_Slot(4, "Before the bog"));
  EXPECT_TRUE(
      Logged("Game 'Before the bog' successfully saved. Total time played with this "
             "character: 1.5 hours."));
  EXPECT_TRUE(fs::exists(SavePath + "slot4/erik.mer"));
  EXPECT_TRUE(fs::exists(SavePath + "slot4/hills.map"));
  EXPECT_TRUE(fs::exists(SavePath + "slot4/bog.ent"));

  plat::SeedRnd(11);
  EndOfTurn(1);
  const TDigest saved = Digest();

  // The game moves on and changes before the load.
  Sys.Quest[7] = 5;
  Sys.QuickTravel = 0;
  Player->Gold = 1;
  ASSERT_EQ(Load_Dungeon_Level("hills", 1), 1);
  qtest::WriteTextFile(SavePath + "tmp/siam.mer", "later stock");

  plat::SeedRnd(11);
  std::string error;
  ASSERT_TRUE(Load_Slot(4, &error)) << error;
  EXPECT_EQ(Differences(Digest(), saved), "");
  EXPECT_FALSE(fs::exists(SavePath + "tmp/siam.mer")) << "the later game's files are gone";
  EXPECT_TRUE(
      Logged("Game 'Before the bog' has loaded successfully. Total play time with this "
             "character: 1.5 hours."));
  EXPECT_FALSE(Logged_Prefix("Entering")) << "the log starts again";
  EXPECT_EQ(Sys.STAGE, 1);
  EXPECT_EQ(Player->Action, ACTION_READY);

  // The same through a quick save.
  ASSERT_TRUE(Save_Slot(1, "QuickSave"));
  plat::SeedRnd(12);
  EndOfTurn(1);
  const TDigest quick = Digest();
  Player->Gold = 2;
  plat::SeedRnd(12);
  ASSERT_TRUE(Load_Slot(1, &error)) << error;
  EXPECT_EQ(Differences(Digest(), quick), "");
}

// A full disk at any one write of a save: the slot keeps the older game byte for
// byte, nothing is left half made, and the player is told. The next save succeeds.
// What the player has mapped stays mapped: when the map is left and entered again, and
// when the game is saved and loaded; the panel shows the loaded picture at once.
TEST_F(Saving, TheExploredAutomapSurvivesAReturnAndALoad) {
  ASSERT_EQ(Load_Dungeon_Level("meadow", 0), 1);
  ASSERT_TRUE(AutoMap_Pixmap);
  const plat::PixmapPtr blank = AutoMap_Pixmap->Copy();
  Player->SKILL[SKILL_CARTOGRAPHY] = 20;
  Player->Update_Stats();
  AutoMapUpdate();
  const plat::PixmapPtr explored = AutoMap_Pixmap->Copy();
  ASSERT_NE(explored->Pixels, blank->Pixels) << "the cells in sight are painted";

  ASSERT_EQ(Load_Dungeon_Level("hills", 1), 1);
  EXPECT_EQ(AutoMap_Pixmap->Pixels, blank->Pixels) << "a map never entered starts blank";
  ASSERT_EQ(Load_Dungeon_Level("meadow", 1), 1);
  EXPECT_EQ(AutoMap_Pixmap->Pixels, explored->Pixels) << "back on a visited map";

  ASSERT_TRUE(Save_Slot(3, "Mapped"));
  ASSERT_EQ(Load_Dungeon_Level("bog", 1), 1);
  const plat::ImagePtr shown_before = AutoMap_Image;
  std::string error;
  ASSERT_TRUE(Load_Slot(3, &error)) << error;
  ASSERT_EQ(Map_Filename, "meadow");
  ASSERT_TRUE(AutoMap_Pixmap);
  EXPECT_EQ(AutoMap_Pixmap->Pixels, explored->Pixels) << "after the load";
  EXPECT_TRUE(AutoMap_Image);
  EXPECT_NE(AutoMap_Image, shown_before) << "the panel still shows the map left";
}

TEST_F(Saving, AFullDiskAtAnyStepLeavesTheOldSlotWhole) {
  Play_A_Game();
  ASSERT_TRUE(Save_Slot(3, "Older"));
  const auto old_slot = qtest::File_Tree(SavePath + "slot3");
  Sys.Quest[7] = 4;

  plat::Fail_Write_Op(0);
  const int before = plat::Write_Ops_Counted();
  ASSERT_TRUE(Save_Slot(2, "Count"));
  const int ops = plat::Write_Ops_Counted() - before;
  ASSERT_GT(ops, 10);

  // A failure at each of the first writes, then at every 17th (the character and map
  // files are written in thousands of small writes), then at each of the last, where
  // the files are synced and the folders swapped: one failing save for every write
  // would make the test quadratic in the save's size.
  std::set<int> steps;
  for (int n = 1; n <= ops; n += n < 64 ? 1 : 17) steps.insert(n);
  for (int n = std::max(1, ops - 40); n <= ops; ++n) steps.insert(n);
  for (int n : steps) {
    Message_List.clear();
    plat::Fail_Write_Op(n);
    EXPECT_FALSE(Save_Slot(3, "Newer")) << "failing write " << n;
    plat::Fail_Write_Op(0);
    EXPECT_EQ(Differences(qtest::File_Tree(SavePath + "slot3"), old_slot), "")
        << "failing write " << n;
    EXPECT_FALSE(fs::exists(SavePath + "slot3.new")) << n;
    EXPECT_FALSE(fs::exists(SavePath + "slot3.old")) << n;
    EXPECT_FALSE(Logged_Prefix("Game 'Newer' successfully saved")) << n;
    EXPECT_TRUE(Logged("ERROR WHEN ATTEMPTING TO SAVE GAME!!") ||
                Logged_Prefix("ERROR SAVING GAME! The system encountered an error."))
        << n;
  }
  Message_List.clear();
  ASSERT_TRUE(Save_Slot(3, "Newer"));
  EXPECT_NE(Differences(qtest::File_Tree(SavePath + "slot3"), old_slot), "");
  EXPECT_TRUE(Logged_Prefix("Game 'Newer' successfully saved"));
}

TEST_F(Saving, AStopMidSwapIsRepairedAtTheNextStart) {
  Play_A_Game();
  ASSERT_TRUE(Save_Slot(5, "Kept"));
  const auto kept = qtest::File_Tree(SavePath + "slot5");
  // Stopped after the old slot was moved aside, before the new one took its place.
  fs::rename(SavePath + "slot5", SavePath + "slot5.old");
  fs::create_directories(SavePath + "slot5.new");
  Repair_Save_Slots();
  EXPECT_EQ(Differences(qtest::File_Tree(SavePath + "slot5"), kept), "");
  EXPECT_FALSE(fs::exists(SavePath + "slot5.old"));
  EXPECT_FALSE(fs::exists(SavePath + "slot5.new"));
  // Stopped after the swap: the new slot stands, the old copy goes.
  fs::create_directories(SavePath + "slot5.old");
  Repair_Save_Slots();
  EXPECT_EQ(Differences(qtest::File_Tree(SavePath + "slot5"), kept), "");
  EXPECT_FALSE(fs::exists(SavePath + "slot5.old"));
}

// A slot that cannot be read whole is refused with its reason, and neither the game in
// play nor the working folder changes.
// Overwrites the 32-bit little-endian number at byte `at` of a file.
void Patch_Int(const std::string& path, std::size_t at, int32_t v) {
  std::string bytes = qtest::ReadTextFile(path);
  ASSERT_LE(at + 4, bytes.size());
  for (int i = 0; i < 4; ++i) bytes[at + std::size_t(i)] = char(uint32_t(v) >> (8 * i));
  qtest::WriteTextFile(path, bytes);
}

TEST_F(Saving, ADamagedSlotChangesNothing) {
  Play_A_Game();
  ASSERT_TRUE(Save_Slot(6, "Good"));
  const std::string slot = SavePath + "slot6/";
  const auto good = qtest::File_Tree(slot);
  const std::string header = good.at("savename"), character = good.at("char");

  struct TCase {
    const char* What;
    std::function<void()> Damage;
  };
  const std::size_t lines = header.find("meadow\r\n") + 8;
  const TCase cases[] = {
      {"no header", [&] { fs::remove(slot + "savename"); }},
      {"header cut in a line",
       [&] { qtest::WriteTextFile(slot + "savename", header.substr(0, 5)); }},
      {"header cut at the numbers",
       [&] { qtest::WriteTextFile(slot + "savename", header.substr(0, lines)); }},
      {"header cut in the quests",
       [&] { qtest::WriteTextFile(slot + "savename", header.substr(0, lines + 4 * 270)); }},
      {"header cut inside quick travel",
       [&] { qtest::WriteTextFile(slot + "savename", header.substr(0, header.size() - 2)); }},
      {"no character", [&] { fs::remove(slot + "char"); }},
      {"character cut",
       [&] { qtest::WriteTextFile(slot + "char", character.substr(0, character.size() / 2)); }},
      {"saved map missing", [&] { fs::remove(slot + "meadow.map"); }},
      {"map key climbing out",
       [&] {
         std::string h = header;
         h.replace(h.find("meadow\r\n"), 6, "../x");
         qtest::WriteTextFile(slot + "savename", h);
       }},
      {"blank row", [&] { fs::remove_all(slot); }},
      // Numbers no play reaches: each would overflow on the first turn, the next save
      // or the next counting step.
      {"turns at the int limit", [&] { Patch_Int(slot + "savename", lines + 4, INT32_MAX); }},
      {"days at the int limit", [&] { Patch_Int(slot + "savename", lines + 8, INT32_MAX); }},
      {"time played at the int limit", [&] { Patch_Int(slot + "savename", lines, INT32_MAX); }},
      {"negative turns", [&] { Patch_Int(slot + "savename", lines + 4, -1); }},
      {"quest 7 at the int limit",
       [&] { Patch_Int(slot + "savename", lines + 16 + 36 + 1024 + 4 * 6, INT32_MAX); }},
      {"quest 7 below removed",
       [&] { Patch_Int(slot + "savename", lines + 16 + 36 + 1024 + 4 * 6, -2); }},
      {"map key with a NUL",
       [&] {
         std::string h = header;
         h.replace(h.find("meadow\r\n"), 6, std::string("mea\0ow", 6));
         qtest::WriteTextFile(slot + "savename", h);
       }},
      {"map key with a control character",
       [&] {
         std::string h = header;
         h.replace(h.find("meadow\r\n"), 6, "mea\x01ow");
         qtest::WriteTextFile(slot + "savename", h);
       }},
  };
  for (const TCase& c : cases) {
    fs::remove_all(slot);
    fs::create_directories(slot);
    for (const auto& [name, bytes] : good) qtest::WriteTextFile(slot + name, bytes);
    c.Damage();
    const TDigest game = Digest();
    const auto tmp = qtest::File_Tree(SavePath + "tmp");
    const auto inventory = Player_Inventory;
    std::string error;
    EXPECT_FALSE(Load_Slot(6, &error)) << c.What;
    EXPECT_FALSE(error.empty()) << c.What;
    EXPECT_EQ(Differences(Digest(), game), "") << c.What;
    EXPECT_EQ(Differences(qtest::File_Tree(SavePath + "tmp"), tmp), "") << c.What;
    EXPECT_EQ(Player_Inventory, inventory) << c.What;
    EXPECT_FALSE(fs::exists(SavePath + "tmp.load")) << c.What;
  }
}

// The reason a slot is refused goes into the log and a message box: a map key's
// unprintable bytes show as "?" there, so a NUL cannot cut the text short.
TEST_F(Saving, ARefusedMapKeyIsShownPrintable) {
  Play_A_Game();
  ASSERT_TRUE(Save_Slot(6, "Good"));
  const std::string path = SavePath + "slot6/savename";
  const std::string header = File_Bytes(path);
  const struct {
    std::string Key, Shown;
  } cases[] = {
      {std::string("mea\0ow", 6), "mea?ow"},
      {"mea\x01ow", "mea?ow"},
      {"\x7f\x1b[2J", "??[2J"},
  };
  for (const auto& c : cases) {
    std::string h = header;
    h.replace(h.find("meadow\r\n"), 6, c.Key);
    qtest::WriteTextFile(path, h);
    std::string error;
    EXPECT_FALSE(Load_Slot(6, &error));
    EXPECT_EQ(error,
              "the saved game names the map '" + c.Shown + "', which is not a valid map key");
  }
}

TEST_F(Saving, OptionsOutsideTheirRangesAreTakenToTheNearest) {
  Play_A_Game();
  Sys.GameOption[5] = 250;
  Sys.GameOption[9] = -3;
  Sys.GameOption[1] = 7;
  ASSERT_TRUE(Save_Slot(7, "Odd options"));
  Sys.QuickTravel = 99;
  // An older header without quick travel keeps the value in force.
  std::string h = File_Bytes(SavePath + "slot7/savename");
  qtest::WriteTextFile(SavePath + "slot7/savename", h.substr(0, h.size() - 4));
  ASSERT_TRUE(Load_Slot(7));
  EXPECT_EQ(Sys.GameOption[5], 100);
  EXPECT_EQ(Sys.GameOption[9], 0);
  EXPECT_EQ(Sys.GameOption[1], 1);
  EXPECT_EQ(Sys.QuickTravel, 99);
}

// A slot someone has tampered with, and a working folder with strays in it. Only the
// files a saved game holds are copied, each within what its kind can hold and all
// within what a saved game can: a file of holes or of real bytes beyond that refuses
// the load (or the save) at once, before anything is copied; a link is never copied;
// other entries are left out with the reason. A plain file, pipe or link where the
// working folders go is cleared away. Each run is bounded, so a copy of gigabytes fails
// instead of filling the disk.
enum class TWay { Load, Save };
struct THostileSlotCase {
  const char* What;
  TWay Way;
  // Tampers with the slot (a load) or the working folder (a save); `outside` is a
  // folder outside the save folder holding "secret".
  std::function<void(const std::string& folder, const std::string& outside)> Put;
  bool Goes;         // the load or save goes through
  const char* Said;  // part of the refusal's reason, or of a line logged
  // After a load that goes: the player enters "bog" (which the slot does not hold) and
  // the game is saved into the slot again, which must go through.
  bool Then_Save = false;
  // The name the load list shows for the slot afterwards, when checked, and its state.
  const char* Listed = nullptr;
  TSlotState Listed_As = TSlotState::Saved;
};

void Sparse(const std::string& path, std::uintmax_t bytes) {
  fs::remove(path);
  std::ofstream(path, std::ios::binary).flush();
  fs::resize_file(path, bytes);
}

void Pipe(const std::string& path) {
  fs::remove(path);
  ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
}

constexpr std::uintmax_t kGiB = std::uintmax_t(1) << 30, kMiB = std::uintmax_t(1) << 20,
                         kKiB = 1024;

// The slot's saved game renamed: the first line of its "savename" replaced.
void Rename_Save(const std::string& folder, const std::string& name) {
  const std::string h = File_Bytes(folder + "savename");
  qtest::WriteTextFile(folder + "savename", name + h.substr(h.find('\r')));
}

// A slot of the good save without "bog", whose other files hold `total` bytes together
// (holes making up the rest), "hills.map" and "hills.ent" as large as it takes.
void Slot_Of(const std::string& f, std::uintmax_t total) {
  for (const char* ext : {".map", ".ent", ".opq"}) fs::remove(f + "bog" + ext);
  fs::remove(f + "hills.map");
  fs::remove(f + "hills.ent");
  std::uintmax_t held = 0;
  for (const auto& e : fs::directory_iterator(f)) held += fs::file_size(e.path());
  const std::uintmax_t rest = total - held;
  Sparse(f + "hills.map", std::min<std::uintmax_t>(rest, 64 * kMiB));
  Sparse(f + "hills.ent", rest - std::min<std::uintmax_t>(rest, 64 * kMiB));
}

// The file of another game, on the same disk as the save folder but outside it.
std::string Other_Game_File(const std::string& name, const std::string& bytes) {
  const std::string dir = SavePath + "../other-game/";
  fs::create_directories(dir);
  qtest::WriteTextFile(dir + name, bytes);
  return dir + name;
}

const THostileSlotCase kHostileSlots[] = {
    {"a picture of holes for another map", TWay::Load,
     [](const std::string& f, const std::string&) { Sparse(f + "hills.opq", kGiB); }, false,
     "hills.opq' holds 1073741824 bytes, more than an automap picture can"},
    {"a map of holes not in play", TWay::Load,
     [](const std::string& f, const std::string&) { Sparse(f + "hills.map", kGiB); }, false,
     "more than a map file can"},
    {"a stock of real bytes past its bound", TWay::Load,
     [](const std::string& f, const std::string&) {
       qtest::WriteTextFile(f + "erik.mer", std::string(5 * kMiB, 'x'));
     },
     false, "more than a merchant's stock can"},
    {"files past a saved game's bound together", TWay::Load,
     [](const std::string& f, const std::string&) {
       for (const char* m : {"hills.map", "bog.map", "bog.ent"}) Sparse(f + m, 60 * kMiB);
     },
     false, "more than a saved game can"},
    {"20,000 small files named as maps", TWay::Load,
     [](const std::string& f, const std::string&) {
       for (int n = 0; n < 20000; ++n) std::ofstream(f + "j" + std::to_string(n) + ".map");
     },
     true, "19992 more entries of '", true},
    {"20,000 small files named as maps in the working folder", TWay::Save,
     [](const std::string& f, const std::string&) {
       for (int n = 0; n < 20000; ++n) std::ofstream(f + "j" + std::to_string(n) + ".map");
     },
     true, "19992 more entries of '"},
    {"holes up to just under what a saved game may hold beyond its rooms", TWay::Load,
     [](const std::string& f, const std::string&) {
       for (const char* ext : {".map", ".ent", ".opq"}) fs::remove(f + "bog" + ext);
       Sparse(f + "hills.map", 34 * kMiB - 64 * kKiB);
     },
     true, "has loaded successfully", true},
    {"holes up to just under 128 MiB", TWay::Load,
     [](const std::string& f, const std::string&) { Slot_Of(f, 128 * kMiB - 64 * kKiB); }, false,
     "more than a saved game can", true},
    {"no character, and \"CHAR\" a link to another hero's", TWay::Load,
     [](const std::string& f, const std::string&) {
       fs::rename(f + "char", Other_Game_File("char", ""));
       fs::create_symlink(SavePath + "../other-game/char", f + "CHAR");
     },
     false, "CHAR' is named as a file of a saved game in other letters"},
    {"a visited map in other letters", TWay::Load,
     [](const std::string& f, const std::string&) { fs::rename(f + "hills.map", f + "hills.MAP"); },
     false, "hills.MAP' is named as a file of a saved game in other letters"},
    {"the map in play in other letters", TWay::Load,
     [](const std::string& f, const std::string&) {
       fs::rename(f + "meadow.map", f + "meadow.MAP");
     },
     false, "meadow.MAP' is named as a file of a saved game in other letters"},
    {"a map's picture a hard link to another game's file", TWay::Load,
     [](const std::string& f, const std::string&) {
       fs::remove(f + "bog.opq");
       fs::create_hard_link(Other_Game_File("bog.opq", "another game's"), f + "bog.opq");
     },
     false, "bog.opq' is a hard link to another file, and a saved game holds none"},
    {"a hard link in the working folder", TWay::Save,
     [](const std::string& f, const std::string&) {
       fs::remove(f + "hills.ent");
       fs::create_hard_link(Other_Game_File("hills.ent", "another game's"), f + "hills.ent");
     },
     false, "hills.ent' is a hard link to another file, and a saved game holds none"},
    {"the slot folder a link to another game's", TWay::Load,
     [](const std::string& f, const std::string&) {
       const std::string slot = f.substr(0, f.size() - 1);
       fs::remove_all(SavePath + "../other-slot");
       fs::rename(slot, SavePath + "../other-slot");
       fs::create_symlink(SavePath + "../other-slot", slot);
     },
     false, "slot3' is a link, and a saved game is a folder", false, "", TSlotState::Blank},
    {"the header a link to a local file", TWay::Load,
     [](const std::string& f, const std::string& outside) {
       fs::remove(f + "savename");
       fs::create_symlink(outside + "/secret", f + "savename");
     },
     false, "savename' is a link, and a saved game holds none", false, "UNREADABLE",
     TSlotState::Unreadable},
    {"a game saved under the name \"EMPTY\"", TWay::Load,
     [](const std::string& f, const std::string&) { Rename_Save(f, "EMPTY"); }, true,
     "Game 'EMPTY' has loaded successfully", false, "EMPTY"},
    {"a game saved under the name \"QuickSave\"", TWay::Load,
     [](const std::string& f, const std::string&) { Rename_Save(f, "QuickSave"); }, true,
     "Game 'QuickSave' has loaded successfully", false, "QuickSave"},
    {"a blank name line", TWay::Load,
     [](const std::string& f, const std::string&) { Rename_Save(f, ""); }, true,
     "Game '' has loaded successfully", false, ""},
    {"the character a link to a file outside", TWay::Load,
     [](const std::string& f, const std::string& outside) {
       fs::copy_file(f + "char", outside + "/char");
       fs::remove(f + "char");
       fs::create_symlink(outside + "/char", f + "char");
     },
     false, "char' is a link"},
    {"another map's picture a link to a file outside", TWay::Load,
     [](const std::string& f, const std::string& outside) {
       fs::remove(f + "bog.opq");
       fs::create_symlink(outside + "/secret", f + "bog.opq");
     },
     false, "bog.opq' is a link"},
    {"a relative link to a file outside", TWay::Load,
     [](const std::string& f, const std::string& outside) {
       fs::create_symlink(fs::relative(outside + "/secret", f), f + "id_rsa");
     },
     true, "id_rsa' is a link, and a saved game holds none: left out of the loaded game."},
    {"an extra file", TWay::Load,
     [](const std::string& f, const std::string&) { qtest::WriteTextFile(f + "notes.txt", "x"); },
     true, "notes.txt' is no part of a saved game: left out of the loaded game."},
    {"an extra folder", TWay::Load,
     [](const std::string& f, const std::string&) {
       fs::create_directories(f + "arena.map");
       qtest::WriteTextFile(f + "arena.map/inside", "x");
     },
     true, "arena.map' is a folder: left out of the loaded game."},
    {"a pipe for another map's picture", TWay::Load,
     [](const std::string& f, const std::string&) { Pipe(f + "hills.opq"); }, true,
     "hills.opq' is not a plain file: left out of the loaded game."},
    {"stray working folders: files and a pipe", TWay::Load,
     [](const std::string&, const std::string&) {
       fs::remove_all(SavePath + "tmp");
       qtest::WriteTextFile(SavePath + "tmp", "stray");
       qtest::WriteTextFile(SavePath + "tmp.load", "stray");
       Pipe(SavePath + "tmp.old");
     },
     true, "has loaded successfully"},
    {"stray working folders: links", TWay::Load,
     [](const std::string&, const std::string& outside) {
       fs::remove_all(SavePath + "tmp");
       fs::create_symlink(outside + "/gone", SavePath + "tmp");
       fs::create_symlink(outside, SavePath + "tmp.load");
       fs::create_symlink(outside, SavePath + "tmp.old");
     },
     true, "has loaded successfully"},
    {"a file of holes in the working folder", TWay::Save,
     [](const std::string& f, const std::string&) { Sparse(f + "hills.opq", kGiB); }, false,
     "The game could not be saved: '"},
    {"a link and an extra file in the working folder", TWay::Save,
     [](const std::string& f, const std::string& outside) {
       fs::create_symlink(outside + "/secret", f + "id_rsa");
       qtest::WriteTextFile(f + "notes.txt", "x");
     },
     true, "id_rsa' is a link, and a saved game holds none: left out of the save."},
    {"stray staging folders of the slot", TWay::Save,
     [](const std::string&, const std::string& outside) {
       qtest::WriteTextFile(SavePath + "slot3.new", "stray");
       fs::create_symlink(outside, SavePath + "slot3.old");
     },
     true, "successfully saved"},
};

// The entries of a folder with their sizes as the file system gives them, links not
// followed: what a copy left there, without reading a file of holes.
std::string Shallow_Listing(const std::string& folder) {
  std::error_code ec;
  std::set<std::string> entries;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    const bool link = e.is_symlink();
    const bool plain = !link && e.is_regular_file();
    entries.insert(e.path().filename().string() + (link ? "@" : "") + ":" +
                   std::to_string(plain ? fs::file_size(e.path()) : 0));
  }
  if (ec) return "(none)";
  std::string out;
  for (const std::string& e : entries) out += e + " ";
  return out;
}

TEST_F(Saving, AHostileSlotIsCopiedOnlyAsASavedGameHolds) {
  Play_A_Game();
  ASSERT_TRUE(Save_Slot(3, "Good"));
  const std::string slot = SavePath + "slot3/", tmp = SavePath + "tmp/";
  const auto good_slot = qtest::File_Tree(slot), good_tmp = qtest::File_Tree(tmp);
  ASSERT_TRUE(good_slot.count("bog.opq") && good_slot.count("hills.map"));
  qtest::TempDir outside;
  qtest::WriteTextFile(outside / "secret", "the key");

  for (const THostileSlotCase& c : kHostileSlots) {
    // The slot and the working folder as a good save left them.
    for (const std::string& f : {slot, tmp}) {
      fs::remove_all(f.substr(0, f.size() - 1));  // a file in the folder's place too
      fs::create_directories(f);
      for (const auto& [name, bytes] : f == slot ? good_slot : good_tmp)
        qtest::WriteTextFile(f + name, bytes);
    }
    for (const char* stray :
         {"tmp.load", "tmp.old", "slot3.new", "slot3.old", "../other-game", "../other-slot"})
      fs::remove_all(SavePath + stray);
    fs::remove(outside / "char");
    c.Put(c.Way == TWay::Load ? slot : tmp, outside.Path());
    const std::string before = Shallow_Listing(c.Way == TWay::Load ? tmp : slot);
    Message_List.clear();

    // 0: as expected; 1: went through when it should not, or the other way; 2: the
    // reason or the line is not there; 3: the refusal changed the folder it would
    // replace; 4: a link, a stray or a file past its bound was copied; 5: a save after
    // the load and one more map failed; 6: the load list shows the slot otherwise.
    const qtest::TBoundedRun run = qtest::Run_Bounded(
        [&] {
          std::string error;
          const bool went = c.Way == TWay::Load ? Load_Slot(3, &error) : Save_Slot(3, "Newer");
          for (const auto& l : Message_List) error += " | " + l->TextLine;
          const std::string into = c.Way == TWay::Load ? tmp : slot;
          const std::string after = Shallow_Listing(into);
          std::fprintf(stderr, "%s: %s\n  %s\n", c.What, error.c_str(), after.c_str());
          if (went != c.Goes) return 1;
          if (error.find(c.Said) == std::string::npos) return 2;
          if (c.Listed) {
            const TSlotRow row = Scan_Save_Slots(false)[3];
            if (row.Name != c.Listed || row.State != c.Listed_As) return 6;
          }
          if (!went) return after == before ? 0 : 3;
          for (const char* never :
               {"@", "id_rsa", "notes.txt", "arena.map", "tmp.load", "j0.map", "CHAR", "MAP"})
            if (after.find(never) != std::string::npos) return 4;
          for (const auto& [name, bytes] : good_slot)
            if (plat::FileSize(into + name) > int64_t(64 * kMiB)) return 4;
          if (fs::exists(SavePath + "tmp.load") || fs::exists(SavePath + "tmp.old")) return 4;
          if (c.Then_Save) {
            if (Load_Dungeon_Level("bog", 1) != 1) return 5;
            Message_List.clear();
            const bool saved = Save_Slot(3, "Later");
            for (const auto& l : Message_List) std::fprintf(stderr, "  then: %s\n", l->TextLine.c_str());
            if (!saved) return 5;
            if (Shallow_Listing(slot).find("j0.map") != std::string::npos) return 4;
          }
          return 0;
        },
        30);
    EXPECT_EQ(run.How, qtest::TBounded::Done) << c.What << ": " << run.What();
    EXPECT_EQ(run.Code, 0) << c.What;
    EXPECT_EQ(qtest::ReadTextFile(outside / "secret"), "the key") << c.What;
  }
}

}  // namespace

}  // namespace save_test
