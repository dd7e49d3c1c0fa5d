// Saved games whose files are not what they seem: a named pipe, a link to an endless
// device or a sparse file of a gigabyte in place of the character, a map, its creatures
// or its automap picture. Loading such a slot must neither wait nor read on: it is
// refused with a reason (a picture that cannot be read starts blank, as a missing one
// does), and the game in play is left as it was. Each load runs in a bounded child, so
// the old waits and endless reads fail here instead of hanging the tests.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "support/bounded_run.h"
#include "support/test_support.h"
#include "view/automap.h"
#include "world/mapfile.h"

namespace hostile_files_test {

namespace {

namespace fs = std::filesystem;

enum class TFake { Pipe, LinkToZero, LinkToRandom, SparseAfterItsBytes, SparseOnly };

struct HostileCase {
  const char* Name;
  const char* File;  // "char", or the map file's ending
  TFake Fake;
  bool Loads;        // true: the slot still loads (a picture that starts blank)
};

// Puts the fake in the file's place.
void Fake(const std::string& path, TFake how) {
  constexpr std::uintmax_t kGiB = std::uintmax_t(1) << 30;
  switch (how) {
    case TFake::Pipe:
      fs::remove(path);
      ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
      break;
    case TFake::LinkToZero:
    case TFake::LinkToRandom:
      fs::remove(path);
      fs::create_symlink(how == TFake::LinkToZero ? "/dev/zero" : "/dev/urandom", path);
      break;
    case TFake::SparseAfterItsBytes:  // the file as written, then a hole of zeros
      fs::resize_file(path, fs::file_size(path) + kGiB);
      break;
    case TFake::SparseOnly:
      fs::resize_file(path, 0);
      fs::resize_file(path, kGiB);
      break;
  }
}

class HostileSlotFile : public ::testing::TestWithParam<HostileCase> {
 protected:
  void SetUp() override {
    Player = TEntity::New();
    Init_Player_Inventory();
    Player->Name = "Tamsin";
    Player_Inventory[3] = TItem::New();
    Player_Inventory[3]->Description = "Iron Short Sword";
    std::string error;
    ASSERT_TRUE(Save_Character(slot / "char", &error)) << error;
    TMapData map;
    ASSERT_TRUE(Load_Map_Data(qtest::BinaryDir() + "/test-data/maps/", "fixture", TMapVariant::Data,
                              map, error))
        << error;
    map.Variant = TMapVariant::Tmp;
    map.Automap = plat::CreatePixmap(AUTOMAP_WIDTH, AUTOMAP_HEIGHT);
    map.Automap->WritePixel(3, 3, 0xFF00FF00u);
    ASSERT_FALSE(map.Creatures.empty()) << "the fixture map has creatures to lose";
    ASSERT_TRUE(Write_Map_Data(slot / "", map, error)) << error;
  }
  void TearDown() override {
    Player.reset();
    Init_Player_Inventory();
  }

  qtest::TempDir slot;
};

TEST_P(HostileSlotFile, IsRefusedWithoutWaitingOrReadingOn) {
  const HostileCase& c = GetParam();
  const bool character = std::string(c.File) == "char";
  const std::string path = character ? slot / "char" : slot / (std::string("fixture") + c.File);
  Fake(path, c.Fake);
  // 0: as expected; 1: loaded when it should not; 2: refused when it should load (or
  // loaded with the picture); 3: refused without a reason; 4: the game in play changed.
  const qtest::TBoundedRun run = qtest::Run_Bounded(
      [&] {
        std::string error;
        if (character) {
          const auto loaded = TEntity::New();
          loaded->Name = "Before";
          const int read = loaded->Load(path, &error);
          if (read == 0) return 1;
          if (error.empty()) return 3;
          return loaded->Name == "Before" && Player_Inventory[3]->Description == "Iron Short Sword"
                     ? 0
                     : 4;
        }
        TMapData map;
        map.Header.Name = "Before";
        const bool loaded =
            Load_Map_Data(slot / "", "fixture", TMapVariant::Tmp, map, error);
        if (!c.Loads) {
          if (loaded) return 1;
          if (error.empty()) return 3;
          return map.Header.Name == "Before" ? 0 : 4;
        }
        return loaded && !map.Automap && !map.Creatures.empty() ? 0 : 2;
      },
      30);
  EXPECT_EQ(run.How, qtest::TBounded::Done) << run.What();
  EXPECT_EQ(run.Code, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileSlotFile,
    ::testing::Values(
        HostileCase{"CharacterIsAPipe", "char", TFake::Pipe, false},
        HostileCase{"CharacterIsDevZero", "char", TFake::LinkToZero, false},
        HostileCase{"CharacterIsDevUrandom", "char", TFake::LinkToRandom, false},
        HostileCase{"CharacterIsAGigabyteOfZeros", "char", TFake::SparseOnly, false},
        HostileCase{"MapIsAPipe", ".map", TFake::Pipe, false},
        HostileCase{"MapIsDevZero", ".map", TFake::LinkToZero, false},
        HostileCase{"MapIsDevUrandom", ".map", TFake::LinkToRandom, false},
        HostileCase{"MapIsFollowedByAGigabyte", ".map", TFake::SparseAfterItsBytes, false},
        // A missing ".ent" is a map without creatures; an unreadable one is no such map.
        HostileCase{"CreaturesArePipe", ".ent", TFake::Pipe, false},
        HostileCase{"CreaturesAreDevZero", ".ent", TFake::LinkToZero, false},
        HostileCase{"AutomapIsAPipe", ".opq", TFake::Pipe, true},
        HostileCase{"AutomapIsDevZero", ".opq", TFake::LinkToZero, true},
        HostileCase{"AutomapIsFollowedByAGigabyte", ".opq", TFake::SparseAfterItsBytes, true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace

}  // namespace hostile_files_test
