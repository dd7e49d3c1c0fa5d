#include <functional>
#include <vector>

#include "creature_fixture.h"
#include "platform/filesys.h"
#include "platform/stream.h"
#include "support/bounds.h"
#include "support/test_support.h"

namespace character_file_test {

namespace {

std::vector<uint8_t> FileBytes(const std::string& path) {
  plat::StreamPtr s = plat::ReadFile(path);
  EXPECT_TRUE(s) << path;
  return s ? plat::ReadAll(*s) : std::vector<uint8_t>();
}

void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  plat::StreamPtr s = plat::WriteFile(path);
  ASSERT_TRUE(s);
  if (!bytes.empty()) plat::WriteBytes(*s, bytes.data(), bytes.size());
  plat::CloseFile(s);
}

// A character with every stored field set to something other than its default.
void FillEverything(TEntity& e) {
  e.ID = 7;
  e.Name = "Ayla Thorn";
  e.Sex = "Female";
  e.Origin = "Harbour";
  e.Axiom = "Virtuous";
  e.Class = "Magick User";
  e.Alignment = 2;
  for (int i = 1; i <= 8; ++i) e.ATTRIBUTE[i] = 10 + i;
  for (int i = 1; i <= 24; ++i) e.SKILL[i] = i % 7;
  e.GROSS_HP = 44;
  e.GROSS_MP = 33;
  e.Current_HP = 40;
  e.Current_MP = 30;
  e.Current_XP = 12345;
  e.Current_Level = 5;
  e.Gold = -12;
  e.Available_Attribute_Points = 2;
  e.Available_Skill_Points = 3;
  for (int i = 1; i <= 34; ++i) {
    e.Effect[i] = i * 3 - 40;
    e.Effect_Level[i] = i;
  }
  e.Effect[7] = 12;  // a worn-out amulet's flame would be put out on loading
  for (int i = 1; i <= 6; ++i) {
    e.Portal_Tile[i] = 1000 + i;
    e.Portal_MapFile[i] = "map_" + std::to_string(i);
    e.Portal_MapName[i] = "Place " + std::to_string(i);
  }
  e.Torches = 4;
  e.Torch_Time = 120;
  for (int i = 0; i <= 39; ++i) e.Spell[i] = (i % 3 == 0) ? 1 : 0;
  for (int i = 0; i < 10; ++i) {
    e.Readied_Spell[i] = i % 2 ? "Fire Dart" : "";
    e.Readied_Spell_Level[i] = i;
  }
  e.Facing = 3;
  e.X = 45;
  e.Y = 120;
  e.Light = (1 << LIGHT_TORCH) | (1 << LIGHT_CATS_EYES);
  e.Light_Falloff = 0.35f;
  e.LightR = 200;
  e.LightG = 150;
  e.LightB = 90;
  e.RoundsPerTurn = 2;
  e.Portrait = -1;
  e.FLAG_AILMENT = (1 << DISEASE_EYE_FUNGUS) | (1 << DISEASE_CURSED);
  for (int slot = 0; slot < INVENTORY_SLOTS; ++slot) {
    if (slot == 0 || slot == 70 || slot % 9 != 1) continue;
    ItemPtr it = Put(slot, "Item " + std::to_string(slot));
    it->Item_Category = slot % 26 + 1;
    it->Weight = 0.1 * slot;
    it->Quantity = slot % 4;
    it->Value = slot;
    it->Script = "Message(Slot " + std::to_string(slot) + ")";
    it->Spell = slot % 2 ? "Fireball" : "";
    it->Charges = slot * 2;
  }
  Put(SLOT_WEAPON, "Iron Long Sword")->Skill_Req = 23;
}

class CharacterFile : public CreatureTest {
 protected:
  qtest::TempDir dir;
};

TEST_F(CharacterFile, WriteReadWriteGivesIdenticalBytes) {
  FillEverything(*Player);
  const std::string first = dir / "char";
  std::string error;
  ASSERT_TRUE(Save_Character(first, &error)) << error;
  EXPECT_EQ(plat::FileType(first + ".new"), plat::FILETYPE_NONE);  // staging file renamed away
  const std::vector<uint8_t> bytes = FileBytes(first);

  Player = TEntity::New();
  Init_Player_Inventory();
  ASSERT_EQ(Player->Load(first, &error), 0) << error;
  // Loading always leaves the player peaceful and wandering, with derived values fresh.
  EXPECT_EQ(Player->Alignment, ALIGN_PEACEFUL);
  EXPECT_EQ(Player->Mobility, MOBILITY_WANDER);
  EXPECT_EQ(Player->FLAG_WEAPON_PEN, 0);
  EXPECT_GT(Player->MAX_HP, 0);
  EXPECT_EQ(Player->Name, "Ayla Thorn");
  EXPECT_EQ(Player->Effect[34], 34 * 3 - 40);
  EXPECT_EQ(Player->Spell[39], 1);
  EXPECT_EQ(Player_Inventory[SLOT_WEAPON]->Description, "Iron Long Sword");
  ASSERT_TRUE(Player_Inventory[0]);
  ASSERT_TRUE(Player_Inventory[70]);
  EXPECT_EQ(Player_Inventory[0]->Description, "");
  EXPECT_EQ(Player_Inventory[70]->Description, "");

  Player->Alignment = 2;  // what the file held, so the second write can match
  const std::string second = dir / "char2";
  ASSERT_TRUE(Save_Character(second, &error)) << error;
  EXPECT_EQ(FileBytes(second), bytes);
}

TEST_F(CharacterFile, FileWithoutTheLastSpellsKeepsThem) {
  FillEverything(*Player);
  const std::string path = dir / "char";
  ASSERT_TRUE(Save_Character(path));
  std::vector<uint8_t> bytes = FileBytes(path);
  bytes.resize(bytes.size() - 16);
  WriteBytes(path, bytes);

  Player = TEntity::New();
  Player->Spell[36] = 1;
  Player->Spell[37] = 0;
  ASSERT_EQ(Player->Load(path), 0);
  EXPECT_EQ(Player->Spell[36], 1);  // kept, although the full file said 0
  EXPECT_EQ(Player->Spell[37], 0);
  EXPECT_EQ(Player->Spell[33], 1);
}

TEST_F(CharacterFile, ShortOrMissingFileLeavesPlayerUntouched) {
  FillEverything(*Player);
  const std::string path = dir / "char";
  ASSERT_TRUE(Save_Character(path));
  const std::vector<uint8_t> full = FileBytes(path);

  // The current player, and what it looks like saved.
  FillEverything(*Player);
  Player->Name = "Current";
  Player->Gold = 999;
  Player_Inventory[5] = TItem::New();
  Player_Inventory[5]->Description = "Keepsake";
  const std::string before = dir / "before";
  ASSERT_TRUE(Save_Character(before));
  const std::vector<uint8_t> reference = FileBytes(before);
  const EntityPtr same = Player;

  // Cut inside the header, the effects, the item records and partway into the tail.
  for (std::size_t cut : {std::size_t{0}, std::size_t{3}, std::size_t{30}, std::size_t{400},
                          full.size() / 2, full.size() - 17, full.size() - 10}) {
    const std::string damaged = dir / "damaged";
    WriteBytes(damaged, std::vector<uint8_t>(full.begin(), full.begin() + cut));
    std::string error;
    EXPECT_EQ(Player->Load(damaged, &error), -1) << "cut at " << cut;
    EXPECT_NE(error.find("damaged or incomplete"), std::string::npos) << error;
    ASSERT_TRUE(Save_Character(before));
    EXPECT_EQ(FileBytes(before), reference) << "cut at " << cut;
    EXPECT_EQ(Player, same);
  }
  std::string error;
  EXPECT_EQ(Player->Load(dir / "no_such_file", &error), -1);
  EXPECT_NE(error.find("Unable to open"), std::string::npos) << error;
  EXPECT_EQ(Player->Name, "Current");
  EXPECT_EQ(Player_Inventory[5]->Description, "Keepsake");
}

TEST_F(CharacterFile, ValuesFarBeyondTheGameAreADamagedFile) {
  const std::string path = dir / "char";
  const struct {
    const char* What;
    std::function<void(TEntity&)> Set;
  } cases[] = {
      {"attribute", [](TEntity& e) { e.ATTRIBUTE[3] = 1936946035; }},
      {"skill", [](TEntity& e) { e.SKILL[24] = -2000000; }},
      {"hit points", [](TEntity& e) { e.GROSS_HP = 1000001; }},
      {"mana", [](TEntity& e) { e.Current_MP = -1000001; }},
      {"effect level", [](TEntity& e) { e.Effect_Level[34] = 2147483647; }},
      {"item modifier", [](TEntity&) { Player_Inventory[SLOT_WEAPON]->Damage_Mod = 1 << 30; }},
      {"item armour", [](TEntity&) { Player_Inventory[SLOT_WEAPON]->Base_AR = -(1 << 30); }},
      // Counted on every turn, priced by the temple or subtracted by the level screen.
      {"torches", [](TEntity& e) { e.Torches = INT32_MIN; }},
      {"torch time", [](TEntity& e) { e.Torch_Time = INT32_MAX; }},
      {"torch time past a torch", [](TEntity& e) { e.Torch_Time = 301; }},
      {"effect turns", [](TEntity& e) { e.Effect[3] = INT32_MAX; }},
      {"gold", [](TEntity& e) { e.Gold = INT32_MAX; }},
      {"experience", [](TEntity& e) { e.Current_XP = INT32_MIN; }},
      {"level", [](TEntity& e) { e.Current_Level = INT32_MIN; }},
      {"level past the top", [](TEntity& e) { e.Current_Level = LEVEL_TOP + 1; }},
      {"item value", [](TEntity&) { Player_Inventory[10]->Value = -2000; }},
      {"item stack", [](TEntity&) { Player_Inventory[10]->Quantity = -1; }},
      {"item charges", [](TEntity&) { Player_Inventory[10]->Charges = INT32_MIN; }},
  };
  for (const auto& c : cases) {
    FillEverything(*Player);
    c.Set(*Player);
    ASSERT_TRUE(Save_Character(path));
    FillEverything(*Player);
    Player->Name = "Current";
    std::string error;
    EXPECT_EQ(Player->Load(path, &error), -1) << c.What;
    EXPECT_NE(error.find("damaged"), std::string::npos) << c.What << ": " << error;
    EXPECT_EQ(Player->Name, "Current") << c.What;
  }
  // The largest values the game could plausibly hold still load.
  FillEverything(*Player);
  Player->ATTRIBUTE[1] = 1000000;
  Player->Current_HP = -1000000;
  Player->Effect[3] = qtest::kValueBound;
  Player->Gold = -qtest::kPurseBound;
  Player->Current_XP = INT32_MAX;  // experience stops at the int limit, not before
  Player->Torch_Time = 300;
  ASSERT_TRUE(Save_Character(path));
  EXPECT_EQ(Player->Load(path), 0);
}

// However often a character loses experience, what it then saves still loads.
TEST_F(CharacterFile, ExperienceLostPastTheFileBoundStillLoads) {
  const std::string path = dir / "char";
  const struct {
    int Start, Loss, Expected;
  } cases[] = {
      {-qtest::kPurseBound + 5, -100, -qtest::kPurseBound},
      {-qtest::kPurseBound, -1, -qtest::kPurseBound},
      {INT32_MIN + 1, -20, -qtest::kPurseBound},  // further out than a file holds: pulled back in
      {-20, -20, -40},
  };
  for (const auto& c : cases) {
    FillEverything(*Player);
    Player->Current_XP = c.Start;
    Player->Gain_Experience(c.Loss);
    EXPECT_EQ(Player->Current_XP, c.Expected) << c.Start;
    ASSERT_TRUE(Save_Character(path));
    std::string error;
    EXPECT_EQ(Player->Load(path, &error), 0) << c.Start << ": " << error;
  }
}

TEST_F(CharacterFile, SaveIntoAMissingFolderFailsAndSaysSo) {
  std::string error;
  EXPECT_FALSE(Save_Character(dir / "no_folder/char", &error));
  EXPECT_FALSE(error.empty());
}

TEST_F(CharacterFile, LineStopsAtZeroByte) {
  // A name holding a zero byte ends there; the rest of the line spills into the
  // next field, as the file reader has always done. (The sex line is taken out of
  // the file so that the numbers after the texts stay in step: shifted by a line,
  // they would be far out of range and the file refused as damaged.)
  FillEverything(*Player);
  Player->Name = std::string("Ay\0la", 5);
  Player->Sex = "X";
  const std::string path = dir / "char";
  ASSERT_TRUE(Save_Character(path));
  std::vector<uint8_t> bytes = FileBytes(path);
  const std::string text(bytes.begin(), bytes.end());
  const std::size_t sex = text.find("\nX\r\n");
  ASSERT_NE(sex, std::string::npos);
  bytes.erase(bytes.begin() + long(sex) + 1, bytes.begin() + long(sex) + 4);
  WriteBytes(path, bytes);
  ASSERT_EQ(Player->Load(path), 0);
  EXPECT_EQ(Player->Name, "Ay");
  EXPECT_EQ(Player->Sex, "la");
  EXPECT_EQ(Player->Origin, "Harbour");

  // Unchanged, the spill shifts every number after it: a damaged file.
  FillEverything(*Player);
  Player->Name = std::string("Ay\0la", 5);
  ASSERT_TRUE(Save_Character(path));
  EXPECT_EQ(Player->Load(path), -1);
}

// An item is worth at most a full purse (a billion gold pieces), as gold itself is
// bounded; a carried piece worth more is damage, since imbuing it would overflow.
TEST_F(CharacterFile, AnItemWorthMoreThanAFullPurseIsADamagedFile) {
  const std::string path = dir / "char";
  const struct {
    int Value, Loaded;
  } cases[] = {{1000000000, 0}, {1000000001, -1}, {INT32_MAX, -1}};
  for (const auto& c : cases) {
    FillEverything(*Player);
    Player_Inventory[4]->Value = c.Value;
    ASSERT_TRUE(Save_Character(path));
    EXPECT_EQ(Player->Load(path), c.Loaded) << c.Value;
  }
}

}  // namespace

}  // namespace character_file_test
