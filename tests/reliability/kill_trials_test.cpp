// Kill trials: a child process saves while it is killed by SIGKILL, either after the
// n-th step of writing (every n) or after a random delay; each file must then hold
// the complete old or the complete new contents, and the next save must go through
// whatever staging files the dead one left.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>
#include <thread>

#include "core/system.h"
#include "core/volumes.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "items/merchant.h"
#include "platform/audio.h"
#include "platform/filesys.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "resources/quendral_launcher.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "view/automap.h"
#include "world/level.h"
#include "world/load_game.h"
#include "world/mapfile.h"
#include "world/save.h"

namespace kill_trials_test {

namespace {

using Bytes = std::vector<uint8_t>;

Bytes FileBytes(const std::string& path) {
  plat::StreamPtr s = plat::ReadFile(path);
  if (!s) return {};
  Bytes b = plat::ReadAll(*s);
  plat::CloseFile(s);
  return b;
}

// One kind of file the game saves: the files it writes and a way to write the old
// and the new version of them.
struct TSubject {
  const char* Name;
  std::vector<std::string> Files;
  std::function<bool(bool newer)> Save;
};

// Runs `save` in a child that is stopped after `steps` file steps (0: never) or
// killed by the parent after `delayUs` microseconds (negative: never). True when
// the child was killed.
bool RunChild(const std::function<bool(bool)>& save, bool newer, int steps, int delayUs) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    plat::Stop_After_File_Steps(steps);
    // A child killed by delay keeps saving until it is stopped.
    do {
      save(newer);
    } while (delayUs >= 0);
    plat::Stop_After_File_Steps(0);
    _exit(0);
  }
  if (delayUs >= 0) {
    std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    kill(pid, SIGKILL);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

class KillTrials : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    Player = TEntity::New();
    Init_Player_Inventory();
  }
  void TearDown() override {
    Player.reset();
    SavePath = kept_save_path;
    Reset_Map_Files();
  }

  TSubject Subject(const std::string& name) {
    if (name == "character") {
      const std::string path = dir / "character";
      return {"character", {path}, [path](bool newer) {
                Player->Name = newer ? "Newer" : "Older";
                Player->Gold = newer ? 5000 : 7;
                Player->ATTRIBUTE[1] = newer ? 20 : 10;
                Player_Inventory[10] = TItem::New();
                Player_Inventory[10]->Description = newer ? "Silver Key" : "";
                return Save_Character(path);
              }};
    }
    if (name == "config") {
      const std::string path = dir / "quendral.cfg";
      return {"config", {path}, [path](bool newer) {
                return Write_Config(
                    path, newer ? TVideoConfig{2, 16, 2, 75} : TVideoConfig{2, 32, 1, 60});
              }};
    }
    if (name == "merchant") {
      // A stock file lives in the working folder of the save folder.
      SavePath = dir / "";
      std::filesystem::create_directories(SavePath + "tmp");
      return {"merchant", {Stock_Path("farwick")}, [](bool newer) {
                Merchant = std::make_shared<TMerchant>();
                Merchant->Gold = newer ? 1900 : 1300;
                for (int k = 1; k <= (newer ? 40 : 3); ++k) {
                  Merchant->item[k] = TItem::New();
                  Merchant->item[k]->Description = newer ? "Iron Short Sword" : "Arrow";
                  Merchant->item[k]->Quantity = k;
                }
                const bool saved = Save_Stock("farwick", newer ? 9 : 2);
                Merchant.reset();
                return saved;
              }};
    }
    // The map trio of a visited map.
    TMapData shipped;
    std::string error;
    EXPECT_TRUE(Load_Map_Data(std::string(QUENDRAL_BINARY_DIR) + "/test-data/maps/", "fixture",
                              TMapVariant::Data, shipped, error))
        << error;
    auto data = std::make_shared<TMapData>(std::move(shipped));
    data->Variant = TMapVariant::Tmp;
    const std::string folder = dir / "";
    const std::string base = folder + data->Header.Key;
    return {"map", {base + ".map", base + ".ent", base + ".opq"}, [data, folder](bool newer) {
              data->Header.Name = newer ? "Newer" : "Older";
              data->Automap = plat::CreatePixmap(AUTOMAP_WIDTH, AUTOMAP_HEIGHT);
              data->Automap->WritePixel(1, 1, newer ? 0xFF00FF00u : 0xFF0000FFu);
              data->Creatures.assign(newer ? 3 : 1, TEntityRecord{});
              std::string why;
              return Write_Map_Data(folder, *data, why);
            }};
  }

  qtest::TempDir dir;
  const std::string kept_save_path = SavePath;
};

TEST_P(KillTrials, EveryFileIsWholeOldOrWholeNew) {
  TSubject s = Subject(GetParam());
  ASSERT_TRUE(s.Save(true));
  std::vector<Bytes> newer;
  for (const std::string& f : s.Files) newer.push_back(FileBytes(f));
  ASSERT_TRUE(s.Save(false));
  std::vector<Bytes> older;
  for (const std::string& f : s.Files) older.push_back(FileBytes(f));
  for (std::size_t i = 0; i < s.Files.size(); ++i) ASSERT_NE(older[i], newer[i]) << s.Files[i];

  auto check = [&](const std::string& how) {
    for (std::size_t i = 0; i < s.Files.size(); ++i) {
      const Bytes now = FileBytes(s.Files[i]);
      ASSERT_TRUE(now == older[i] || now == newer[i]) << s.Files[i] << " after " << how;
    }
  };
  // A stop after every one of the first steps, then after every 23rd (a character
  // file is written in thousands of small writes), and after every one of the last
  // steps, where the staging files are closed and renamed.
  int kills = 0;
  auto stopAt = [&](int n) {
    const bool killed = RunChild(s.Save, true, n, -1);
    check("a stop at step " + std::to_string(n));
    if (!killed) {
      for (std::size_t i = 0; i < s.Files.size(); ++i) EXPECT_EQ(FileBytes(s.Files[i]), newer[i]);
    } else {
      ++kills;
    }
    // The next save goes through whatever the stopped one left behind.
    EXPECT_TRUE(s.Save(false)) << "after a stop at step " << n;
    for (std::size_t i = 0; i < s.Files.size(); ++i) EXPECT_EQ(FileBytes(s.Files[i]), older[i]);
    return killed;
  };
  int end = 0;
  for (int n = 1; end == 0; n += n < 64 ? 1 : 23) {
    ASSERT_LT(n, 100000) << "the save never ended";
    if (!stopAt(n)) end = n;
  }
  for (int n = std::max(65, end - 40); n < end; ++n) stopAt(n);
  if (HasFailure()) return;

  // Kills after a random delay of a child that saves the new version over and over.
  std::mt19937 rng(28);
  for (int k = 0; k < 60; ++k) {
    RunChild(s.Save, k % 2 == 0, 0, int(rng() % 3000));
    check("a kill after a delay");
    ++kills;
  }
  EXPECT_GT(kills, 60);
  RecordProperty("kills", kills);
}

// A whole saved game: a slot of a game that has visited two maps is the old save or
// the new one, file for file, after a stop at any write and the next start's repair,
// and the next save goes through.
TEST(GameKillTrials, TheSlotIsWholeOldOrWholeNewAfterTheNextStart) {
  namespace fs = std::filesystem;
  Register_Embedded_Files();
  qtest::TScratchGame game;
  qtest::Reset_World(0);
  plat::AudioInit("null");
  plat::UseVirtualClock(16);  // the header's date and time stay the same in every save
  Wire_Map_Hooks();
  Init_Player_Inventory();
  for (int k = 1; k <= SAVE_SLOTS; ++k) fs::create_directories(SavePath + Slot_Folder(k));
  Player->Name = "Tamsin";
  ASSERT_EQ(Load_Dungeon_Level("fixture", 0), 1);
  ASSERT_EQ(Load_Dungeon_Level("35", 1), 1);
  auto save = [](bool newer) {
    Player->Gold = newer ? 5000 : 7;
    return Save_Slot(1, newer ? "Newer" : "Older");
  };
  const std::string slot = SavePath + Slot_Folder(1);
  ASSERT_TRUE(save(true));
  const auto newer = qtest::File_Tree(slot);
  ASSERT_TRUE(save(false));
  const auto older = qtest::File_Tree(slot);
  ASSERT_NE(older, newer);

  int kills = 0;
  auto stopAt = [&](int n) {
    const bool killed = RunChild(save, true, n, -1);
    Repair_Save_Slot(1);  // what the next start does
    const auto now = qtest::File_Tree(slot);
    EXPECT_TRUE(now == older || now == newer) << "a stop at step " << n;
    EXPECT_FALSE(fs::exists(slot + ".new") || fs::exists(slot + ".old")) << "step " << n;
    kills += killed;
    EXPECT_TRUE(save(false)) << "the save after a stop at step " << n;
    EXPECT_EQ(qtest::File_Tree(slot), older);
    return killed;
  };
  int end = 0;
  for (int n = 1; end == 0 && !HasFailure(); n += n < 64 ? 1 : 17) {
    ASSERT_LT(n, 200000) << "the save never ended";
    if (!stopAt(n)) end = n;
  }
  for (int n = std::max(65, end - 40); n < end && !HasFailure(); ++n) stopAt(n);
  std::mt19937 rng(28);
  for (int k = 0; k < 40 && !HasFailure(); ++k) {
    RunChild(save, k % 2 == 0, 0, int(rng() % 20000));
    Repair_Save_Slot(1);
    const auto now = qtest::File_Tree(slot);
    EXPECT_TRUE(now == older || now == newer) << "a kill after a delay";
    ++kills;
  }
  EXPECT_GT(kills, 100);
  RecordProperty("kills", kills);
  Entity_List.clear();
}

// Loading under kill: a load stopped at any write or killed at any moment leaves the
// slot exactly as it was, and the next load gives the whole saved game, with the
// working folder a copy of the slot and no staging folder left behind.
TEST(GameKillTrials, ALoadStoppedAnywhereLeavesTheSlotAndTheNextLoadIsWhole) {
  namespace fs = std::filesystem;
  Register_Embedded_Files();
  qtest::TScratchGame game;
  qtest::Reset_World(0);
  plat::AudioInit("null");
  plat::UseVirtualClock(16);
  Wire_Map_Hooks();
  Init_Player_Inventory();
  for (int k = 1; k <= SAVE_SLOTS; ++k) fs::create_directories(SavePath + Slot_Folder(k));
  Player->Name = "Tamsin";
  ASSERT_EQ(Load_Dungeon_Level("fixture", 0), 1);
  ASSERT_EQ(Load_Dungeon_Level("35", 1), 1);
  Player->Gold = 4321;
  ASSERT_TRUE(Save_Slot(1, "Before the load"));
  const std::string slot = SavePath + Slot_Folder(1);
  const auto saved = qtest::File_Tree(slot);
  // The game in play has moved on; each trial starts from it.
  Player->Gold = 9;
  auto load = [](bool) { return Load_Slot(1); };

  int kills = 0;
  auto afterStop = [&](const std::string& how) {
    EXPECT_EQ(qtest::File_Tree(slot), saved) << "the slot changed after " << how;
    Repair_Working_Folder();  // what the next start does
    EXPECT_FALSE(fs::exists(SavePath + "tmp.load") || fs::exists(SavePath + "tmp.old")) << how;
    if (!fs::exists(SavePath + "tmp")) fs::create_directories(SavePath + "tmp");
    std::string error;
    ASSERT_TRUE(Load_Slot(1, &error)) << how << ": " << error;
    EXPECT_EQ(Player->Gold, 4321) << how;
    EXPECT_EQ(qtest::File_Tree(SavePath + "tmp"), qtest::File_Tree(slot)) << how;
    EXPECT_FALSE(fs::exists(SavePath + "tmp.load") || fs::exists(SavePath + "tmp.old")) << how;
    Player->Gold = 9;
  };
  int end = 0;
  for (int n = 1; end == 0 && !HasFailure(); ++n) {
    ASSERT_LT(n, 100000) << "the load never ended";
    const bool killed = RunChild(load, true, n, -1);
    afterStop("a stop at step " + std::to_string(n));
    if (killed) ++kills;
    else end = n;
  }
  std::mt19937 rng(28);
  for (int k = 0; k < 40 && !HasFailure(); ++k) {
    RunChild(load, true, 0, int(rng() % 20000));
    afterStop("a kill after a delay");
    ++kills;
  }
  EXPECT_GT(kills, 40);
  RecordProperty("kills", kills);
  Entity_List.clear();
}

INSTANTIATE_TEST_SUITE_P(Saves, KillTrials, ::testing::Values("character", "config", "map", "merchant"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace

}  // namespace kill_trials_test
