// The creature table and making creatures from it.
#include "creatures/creation.h"

#include <gtest/gtest.h>

#include "creatures/entity.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "ui/messages.h"
#include "world/tile.h"

// Checks how creatures come out of the creature table: the values and placement Generate_Entity
// gives them, the late decoding of sprite sheets through Entity_Sheet, and the texts
// Check_Creature_Table refuses. The fixture registers the embedded files once for its suite and
// gives each test a fresh world with the player on tile 5060. A test that needs other rows joins
// HEADER with its own lines and passes them to Set_Creature_Table; TearDown replaces that text, so
// it does not reach the next test. The refusal tests need no world: they change one piece of
// GOOD_ROW and read the error.
void Register_Embedded_Files();

namespace creation_test {

namespace {

class Creation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Register_Embedded_Files(); }
  // Tiles count 100 to a row, tile = Y * 100 + X, so 5060 is column 60 of row 50, ten columns east
  // of the tile 5050 used below.
  void SetUp() override { qtest::Reset_World(5060); }
  void TearDown() override { Set_Creature_Table(""); }
  // The front of Message_List is the newest line. An empty log gives an empty string, so a search
  // in it fails its check instead of calling front() on an empty list.
  static std::string Newest() {
    return Message_List.empty() ? std::string() : Message_List.front()->TextLine;
  }
};

// Names 34 columns; the rows written in these tests carry their fields in the same order.
const char* HEADER =
    "Name,ID,Spec,Dirs,Frame,Xoff,Yoff,Port,Gfx,Align,Move,HP,AR,2H,Dam,XP,Spd,Rate,Abil,Res E,"
    "Res T,Res M,Res D,Attack Action,Rng,Door,Fly,Snd Idle,Snd Move,Attack Yelp,Snd Hurt,Snd "
    "Weapon,Snd Hit/Miss,Snd Death\r\n";
// Row() makes its variants from this text, so the fragments named in the bad tables below must
// stay in it.
const char* GOOD_ROW =
    "Salamander,1,1,8,15,0,0,-1,1,0,1,9,4,4,3,8,0.5,5,0,0,20,5,0,ACTION_MELEE,60,0,0,a,b,c,d,e,2,"
    "f\r\n";

// Our own table: it reads and checks.
TEST_F(Creation, TheTableCompiledIntoTheGameIsSound) {
  std::string error;
  ASSERT_TRUE(Load_Creature_Table(&error)) << error;
}

// The creatures 1 to 23 as the world needs them; the strength of those the story
// requires follows the difficulty curve (docs/difficulty.md).
TEST_F(Creation, TheCreatureRowsHoldTheirValues) {
  // ToHit is the table's 2H column. Gfx is the sheet number, equal to the ID except for creature
  // 23, which is drawn from sheet 60. The blank at the end of "Dirachnid " belongs to the name.
  struct {
    int ID;
    const char* Name;
    int HP, AR, ToHit, Dam, XP, Gfx, Method, Range, Door, Fly;
    float Speed;
  } rows[] = {
      {1, "Fanged Salamander", 9, 4, 4, 3, 8, 1, ACTION_MELEE, 60, 0, 0, 0.5f},
      {2, "Bloodsipper", 17, 8, 7, 4, 25, 2, ACTION_MELEE, 60, 0, 1, 1.0f},
      {3, "Raptor", 95, 22, 24, 14, 110, 3, ACTION_MELEE, 60, 0, 0, 1.0f},
      {4, "Noximander", 22, 11, 7, 5, 45, 4, ACTION_MELEE, 60, 0, 0, 0.5f},
      {5, "Fungal Slime", 25, 6, 10, 4, 35, 5, ACTION_RANGED, 160, 0, 0, 0.75f},
      {6, "Walking Corpse", 40, 12, 11, 6, 85, 6, ACTION_MELEE, 60, 0, 0, 0.35f},
      {7, "Acid Grubb", 70, 24, 25, 12, 160, 7, ACTION_MELEE, 60, 0, 0, 0.5f},
      {8, "Timberland Giant", 140, 29, 28, 17, 300, 8, ACTION_MELEE, 60, 0, 0, 0.35f},
      {9, "Goblin Hacker", 38, 13, 13, 8, 55, 9, ACTION_MELEE, 60, 1, 0, 0.75f},
      {10, "Goblin Archer", 38, 15, 17, 6, 80, 10, ACTION_BOW, 325, 1, 0, 0.75f},
      {11, "Goblin Warlord", 75, 25, 23, 14, 250, 11, ACTION_MELEE, 60, 1, 0, 0.75f},
      {12, "Hive Drone", 40, 14, 12, 9, 60, 12, ACTION_MELEE, 60, 0, 1, 1.5f},
      {13, "Hive Queen", 30, 14, 12, 6, 500, 13, ACTION_MELEE, 60, 0, 1, 0.5f},
      {14, "Thug", 40, 13, 13, 7, 50, 14, ACTION_MELEE, 60, 0, 0, 0.75f},
      {15, "Dimensional Eye", 20, 10, 25, 12, 250, 15, ACTION_CAST, 275, 0, 1, 0.5f},
      {16, "Giant Arachnid", 70, 20, 22, 12, 150, 16, ACTION_MELEE, 60, 0, 0, 0.75f},
      {17, "Dirachnid ", 90, 22, 22, 14, 2500, 17, ACTION_MELEE, 75, 0, 0, 0.5f},
      {18, "Skeleton", 50, 17, 18, 10, 90, 18, ACTION_MELEE, 60, 1, 0, 0.75f},
      {19, "Goblin Bombthug", 15, 12, 21, 20, 60, 19, ACTION_MELEE, 60, 1, 0, 0.75f},
      {20, "Poltergeist", 60, 16, 19, 12, 190, 20, ACTION_MELEE, 60, 1, 1, 0.75f},
      {21, "Barrea Mercenary", 60, 16, 16, 9, 165, 21, ACTION_MELEE, 60, 0, 0, 1.0f},
      {22, "Taurax", 140, 29, 28, 16, 185, 22, ACTION_MELEE, 60, 0, 0, 0.75f},
      {23, "Spire Guard", 15, 8, 10, 3, 400, 60, ACTION_MELEE, 60, 1, 0, 0.75f},
  };
  // Raised by 2 before each use: creature 1 stands on 4022 and creature 23 on 4066, so no two
  // share a tile.
  int tile = 4020;
  for (const auto& r : rows) {
    EntityPtr e = Generate_Entity(r.ID, tile += 2);
    ASSERT_TRUE(e) << r.ID;
    EXPECT_EQ(e->Name, r.Name);
    EXPECT_EQ(e->MAX_HP, r.HP) << r.ID;
    EXPECT_EQ(e->NET_AR, r.AR) << r.ID;
    EXPECT_EQ(e->NET_ToHit, r.ToHit) << r.ID;
    EXPECT_EQ(e->Base_Damage, r.Dam) << r.ID;
    EXPECT_EQ(e->Award_XP, r.XP) << r.ID;
    EXPECT_EQ(e->GFX, r.Gfx) << r.ID;
    EXPECT_EQ(e->AttackMethod, r.Method) << r.ID;
    EXPECT_EQ(e->Range, r.Range) << r.ID;
    EXPECT_EQ(e->OpenDoors, r.Door) << r.ID;
    EXPECT_EQ(e->IsFlying, r.Fly) << r.ID;
    // Speeds such as 0.35 have no exact binary form, so they are compared with a small tolerance.
    EXPECT_FLOAT_EQ(e->MoveSpeed, r.Speed) << r.ID;
    EXPECT_EQ(e->Portrait, -1) << r.ID;
  }
}

// Facing counts 1 for north and 3 for east. AreaTile uses the same numbers, so AreaTile[3] of a
// creature on 5050 is 5051.
TEST_F(Creation, AGoblinArcherStandsReadyOnItsCellFacingThePlayer) {
  EntityPtr e = Generate_Entity(10, 5050);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->Name, "Goblin Archer");
  EXPECT_EQ(e->X, 50);
  EXPECT_EQ(e->Y, 50);
  EXPECT_EQ(e->Tile, 5050);
  EXPECT_EQ(e->HomeTile, 5050);
  // The table test expects ACTION_BOW for this same creature, so this also pins that constant to
  // 5.
  EXPECT_EQ(e->AttackMethod, 5);
  EXPECT_EQ(e->Range, 325);
  EXPECT_EQ(e->Current_HP, 38);
  EXPECT_EQ(e->Action, ACTION_READY);
  EXPECT_TRUE(e->Frame == 0 || e->Frame == 1);
  EXPECT_EQ(e->SND_WEAPON, "SFX_NPC_bow");
  EXPECT_EQ(e->SND_HURT, "");
  EXPECT_EQ(e->Facing, 3) << "the player stands to the east";
  EXPECT_EQ(e->AreaTile[3], 5051);
  // TFLAG_ENTITY is a bit number, not a mask, hence the shift.
  EXPECT_TRUE(Map_Tile[5050].Flag & (1 << TFLAG_ENTITY));
  EXPECT_TRUE(Entity_List.empty()) << "the caller lists it";
  // Must come before the call of Entity_Sheet, which decodes the sheet and fills this slot.
  EXPECT_FALSE(Entity_Sprite[10]) << "decoded when first drawn";
  ASSERT_TRUE(Entity_Sheet(10));
  EXPECT_EQ(Entity_Sprite[10]->FrameCount(), 120);
}

// The player is to the east here too, yet Facing stays 1: a figure with a two-picture sheet does
// not turn toward the player.
TEST_F(Creation, AStandingFigureKeepsFacingNorthOnItsSmallSheet) {
  EntityPtr e = Generate_Entity(89, 5050);
  ASSERT_TRUE(e);
  EXPECT_EQ(e->AttackMethod, 0);
  EXPECT_EQ(e->Range, 0);
  EXPECT_EQ(e->FrameCount, 2);
  EXPECT_EQ(e->Facing, 1);
  ASSERT_TRUE(Entity_Sheet(71));
  EXPECT_EQ(Entity_Sprite[71]->FrameCount(), 2);
  EXPECT_EQ(plat::ImageWidth(Entity_Sprite[71]), 52);
  EXPECT_EQ(plat::ImageHeight(Entity_Sprite[71]), 52);
}

TEST_F(Creation, SheetsAreCutByTheirRowsAndLoadedOnce) {
  ASSERT_TRUE(Generate_Entity(3, 4040));
  EXPECT_EQ(plat::ImageWidth(Entity_Sheet(3)), 104);
  EXPECT_EQ(plat::ImageHeight(Entity_Sheet(3)), 78);
  ASSERT_TRUE(Generate_Entity(23, 4042));
  // Held across the making of creature 60. Getting the same pointer back afterwards shows that the
  // sheet was not loaded a second time.
  const plat::ImagePtr guards = Entity_Sheet(60);
  ASSERT_TRUE(guards);
  ASSERT_TRUE(Generate_Entity(60, 4044));
  EXPECT_EQ(Entity_Sheet(60), guards);
  EXPECT_EQ(plat::ImageWidth(guards), 52);
  EXPECT_EQ(plat::ImageHeight(guards), 78);
  EXPECT_EQ(guards->FrameCount(), 120);
}

// One sheet serves a walking and a standing figure: whichever comes first, the sheet
// is cut for the walking one, so both draw.
TEST_F(Creation, ASheetCutTwoWaysServesBoth) {
  // Dirs 8 and Frame 15 cut sheet 54 into 8 * 15 = 120 pictures.
  const std::string walking =
      "Lilith,59,50,8,15,0,0,4,54,1,2,130,25,20,8,100,0.75,5,0,40,40,50,20,ACTION_MELEE,60,1,0,*,"
      "NPC_Step,*,*,*,1,*\r\n";
  // Dirs 1 and Frame 2 on the same sheet 54 would give only 2 pictures. The row follows ID 59
  // because IDs must rise through the table.
  const std::string standing =
      "Oolaseph,77,50,1,2,0,0,6,54,1,2,1,5,5,1,10,0.75,5,0,0,0,0,0,ACTION_MELEE,60,1,0,*,*,*,*,*,"
      "1,*\r\n";
  Set_Creature_Table(std::string(HEADER) + walking + standing);
  // The standing figure comes first on purpose: a cut made from the row that asks first would give
  // 2 pictures, not 120.
  ASSERT_TRUE(Generate_Entity(77, 4040));
  ASSERT_TRUE(Entity_Sheet(54));
  EXPECT_EQ(Entity_Sprite[54]->FrameCount(), 120);
  ASSERT_TRUE(Generate_Entity(59, 4044));
  EXPECT_EQ(Entity_Sheet(54)->FrameCount(), 120);
}

// A missing sheet ends the game where the creature is made; a damaged one, where it is
// first drawn.
TEST_F(Creation, ASheetThatCannotBeReadEndsTheGame) {
  qtest::TempDir gfx;
  GFXpath = gfx.Path() + "/";
  EXPECT_THROW(Generate_Entity(1, 5050), plat::TQuitRequest);
  // The file for sheet 2 now exists, which is enough to make the creature; its content is read
  // only when Entity_Sheet decodes it.
  qtest::WriteTextFile(gfx / "MO2.png", "not a picture");
  EntityPtr e = Generate_Entity(2, 5052);
  ASSERT_TRUE(e) << "made without decoding";
  EXPECT_THROW(Entity_Sheet(2), plat::TQuitRequest);
  // Numbers outside the range of sheets give null and do not end the game, unlike a sheet that
  // cannot be read.
  EXPECT_EQ(Entity_Sheet(0), nullptr);
  EXPECT_EQ(Entity_Sheet(100), nullptr);
}

TEST_F(Creation, AnAbsentIdOrACellOffTheMapMakesNoCreature) {
  EXPECT_EQ(Generate_Entity(24, 5050), nullptr);
  EXPECT_NE(Newest().find("no creature 24"), std::string::npos) << Newest();
  EXPECT_EQ(Message_List.front()->style, MSG_RED);
  EXPECT_EQ(Map_Tile[5050].Flag, 0);
  // One past the last tile and one before the first; 19999 below is the last tile that takes a
  // creature.
  for (int tile : {20000, -1}) {
    EXPECT_EQ(Generate_Entity(1, tile), nullptr) << tile;
    EXPECT_EQ(Message_List.front()->style, MSG_RED);
  }
  EXPECT_TRUE(Generate_Entity(1, 19999));
}

// Quotes do not protect a comma: "a,b" becomes two fields, so no field can hold one. Blanks are
// kept, and two commas alone give three empty fields.
TEST_F(Creation, LinesSplitAtEveryCommaAndDropQuotes) {
  EXPECT_EQ(Split_Creature_Line("\"Dirachnid \",17,\"a,b\""),
            (std::vector<std::string>{"Dirachnid ", "17", "a", "b"}));
  EXPECT_EQ(Split_Creature_Line(",,"), (std::vector<std::string>{"", "", ""}));
}

struct TBadTable {
  const char* What;
  std::string Text;
};
class BadTables : public ::testing::TestWithParam<TBadTable> {};
TEST_P(BadTables, AreRefusedWithTheLine) {
  std::string error;
  EXPECT_FALSE(Check_Creature_Table(GetParam().Text, error)) << GetParam().What;
  // rfind with position 0 can match only at the very start, so the error has to begin with "line
  // ".
  EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
}
// Replaces the first occurrence of the fragment. A fragment that GOOD_ROW does not contain makes
// replace throw std::out_of_range.
std::string Row(const std::string& replace_from, const std::string& to) {
  std::string row = GOOD_ROW;
  row.replace(row.find(replace_from), replace_from.size(), to);
  return row;
}
// Apart from the missing header and the tables without rows, each case breaks one rule. For
// example, "-1,1,0,1," covers Port, Gfx, Align and Move, so its variant changes only Gfx to 100;
// "walker without speed" keeps Move 1 and sets Spd to 0.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTables,
    ::testing::Values(
        TBadTable{"35 fields", std::string(HEADER) + Row(",f\r", ",f,g\r")},
        TBadTable{"33 fields", std::string(HEADER) + Row(",2,f\r", ",f\r")},
        TBadTable{"no header", std::string(GOOD_ROW)}, TBadTable{"empty", ""},
        TBadTable{"header only", std::string(HEADER)},
        TBadTable{"repeated ID", std::string(HEADER) + GOOD_ROW + GOOD_ROW},
        TBadTable{"falling ID", std::string(HEADER) + Row("Salamander,1,", "A,5,") + GOOD_ROW},
        TBadTable{"words for a number", std::string(HEADER) + Row(",9,4,4,", ",nine,4,4,")},
        TBadTable{"unknown attack", std::string(HEADER) + Row("ACTION_MELEE", "ACTION_BITE")},
        TBadTable{"sheet 100", std::string(HEADER) + Row("-1,1,0,1,", "-1,100,0,1,")},
        TBadTable{"rate 0", std::string(HEADER) + Row("0.5,5,", "0.5,0,")},
        TBadTable{"walker without speed", std::string(HEADER) + Row("0.5,5,", "0,5,")},
        TBadTable{"speed not a number", std::string(HEADER) + Row("0.5,5,", "fast,5,")}),
    [](const auto& info) {
      // GoogleTest takes only letters, digits and underscores in these names, so "35 fields"
      // becomes "35_fields". Two cases must not end up with the same name.
      std::string n = info.param.What;
      for (char& c : n)
        if (!isalnum(static_cast<unsigned char>(c))) c = '_';
      return n;
    });

// The counterpart of the refusals: since the unchanged row passes, a refused variant fails because
// of its edit.
TEST(CreationTable, AGoodRowPasses) {
  std::string error;
  EXPECT_TRUE(Check_Creature_Table(std::string(HEADER) + GOOD_ROW, error)) << error;
}

}  // namespace

}  // namespace creation_test
