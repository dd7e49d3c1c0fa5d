// Portal Recall to an anchor on another map: the map left is stored, the anchor's map
// is entered with the player on the anchor cell, and the arrival is marked there.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/sound.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "platform/audio.h"
#include "resources/archives.h"
#include "support/test_support.h"
#include "support/world_fixture.h"
#include "view/effects.h"
#include "view/render.h"
#include "world/level.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace portal_recall_test {

namespace {

TEST(PortalRecall, ToAnotherMapStoresThisOneAndArrivesOnTheAnchor) {
  Register_Embedded_Files();
  qtest::Reset_World(0);
  plat::AudioInit("null");
  Sound_Folder = qtest::BinaryDir() + "/game/";
  Wire_Map_Hooks();
  qtest::TScratchGame game;
  Load_Spell_Table();
  ASSERT_EQ(Load_Dungeon_Level("35", 0), 1);
  const int anchor = 16827;
  Player->Portal_Tile[3] = anchor;
  Player->Portal_MapFile[3] = "fixture";
  Player->Portal_MapName[3] = "The Cairn";
  Player->Current_MP = 100;
  Reset_Effect_Log();

  auto cast = std::make_shared<TSpell>();
  cast->Name = "Portal Recall";
  cast->Level = 3;
  cast->Difficulty = 5;
  Casting_Spell = cast;
  Cast_Spell(0);

  EXPECT_EQ(Map_Filename, "fixture");
  EXPECT_EQ(Player->Tile, anchor);
  EXPECT_EQ(Map_Tile[anchor].Barrier, BARRIER_PLAYER);
  EXPECT_TRUE(std::filesystem::exists(game.Tmp("35.map")));
  EXPECT_EQ(Player->Current_MP, 70);
  bool port = false;
  for (const TEffectCall& c : Effect_Log()) port |= c.Kind == "Port" && c.Tile == anchor;
  EXPECT_TRUE(port);
  EXPECT_FALSE(Casting_Spell);
  Entity_List.clear();
  Sound_Folder.clear();
}

}  // namespace

}  // namespace portal_recall_test
