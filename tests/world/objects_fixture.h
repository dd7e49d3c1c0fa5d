// A small live map around the player at cell 10050 (row 100, even), an offscreen
// surface, silent audio with its play log, a virtual clock and the generated pictures
// and sounds, for the tests of map objects, traps, locks, bashing and area hazards.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "script/script.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/effects.h"
#include "view/render.h"
#include "world/geometry.h"
#include "world/mapfile.h"
#include "world/objects.h"
#include "world/tile.h"
#include "world/turn.h"

namespace objtest {

constexpr int kHome = 10050;  // the player's cell

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::Start_Headless_Game());
    plat::UseVirtualClock(50);
    plat::SeedRnd(1);
    TPointer::Create();
    Reset_Windows();
    Reset_Messages();
    Reset_Map_State();
    Reset_Geometry();
    Reset_Effect_Log();
    Reset_Script_Log();
    Reset_Stand_In_Log();
    Init_Player_Inventory();
    Entity_List.clear();
    Map_Filename = "10";
    for (TTile& t : Map_Tile) t.Base = 1;
    Sys.STAGE = STAGE_PLAYER;
    Player = TEntity::New();
    Player->RoundsPerTurn = 3;
    Player->GROSS_HP = Player->MAX_HP = Player->Current_HP = 500;
    Player->Action = ACTION_READY;
    Place_Player(kHome);
    HL_Tile = 0;
    Tile_Shake = {0, 0};
  }
  void TearDown() override {
    Player.reset();
    Entity_List.clear();
    Reset_Map_State();
    Reset_Windows();
    Reset_Messages();
    Pointer.reset();
    plat::Harness_Reset();
    plat::ResetInput();
    plat::ResetGraphics();
    plat::UseRealClock();
  }

  static void Place_Player(int tile) {
    Player->Tile = tile;
    Player->X = tile % 100;
    Player->Y = tile / 100;
    Player->UpdateZones();
    Global_Map_HandleX = Player->X - 8;
    Global_Map_HandleY = Player->Y - 18;
  }

  // A listed record on `tile` with eight empty slots and the cell's kind and image.
  static TTInfoPtr Object(int tile, int code, int obj, int state = 0) {
    auto r = std::make_shared<TTInfo>();
    r->Tile = tile;
    r->State = state;
    r->Condition = 100;
    for (auto& slot : r->Item) slot = TItem::New();
    Map_Tile[tile].Tile_Code = code;
    Map_Tile[tile].Obj = obj;
    Ext_Tile_List.push_back(r);
    return r;
  }

  static EntityPtr Creature(int tile) {
    EntityPtr e = TEntity::New();
    e->ID = 3;
    e->Tile = tile;
    e->X = tile % 100;
    e->Y = tile / 100;
    e->Action = ACTION_READY;
    e->MAX_HP = e->Current_HP = 500;
    Map_Tile[tile].Flag |= 1 << TFLAG_ENTITY;
    Entity_List.push_back(e);
    return e;
  }

  // The message log, oldest line first.
  static std::vector<std::string> Log() {
    std::vector<std::string> out;
    for (const TextLinePtr& line : Message_List) out.insert(out.begin(), line->TextLine);
    return out;
  }
  static bool Logged(const std::string& text) {
    for (const std::string& line : Log())
      if (line.find(text) != std::string::npos) return true;
    return false;
  }
  static int Count_Logged(const std::string& text) {
    int n = 0;
    for (const std::string& line : Log()) n += line.find(text) != std::string::npos;
    return n;
  }

  // The sounds started so far by file name without folder and extension, in order.
  static std::vector<std::string> Sounds() {
    std::vector<std::string> out;
    for (const plat::TAudioLogEntry& e : plat::AudioLog()) {
      std::string n = e.Name;
      if (const auto slash = n.find_last_of("/\\"); slash != std::string::npos)
        n = n.substr(slash + 1);
      if (const auto dot = n.rfind('.'); dot != std::string::npos) n = n.substr(0, dot);
      out.push_back(n);
    }
    return out;
  }
  // How often a sound was started, its name matched without regard to letter case as
  // the sound files are.
  static int Played(const std::string& name) {
    int n = 0;
    for (const std::string& s : Sounds()) n += Lower(s) == Lower(name);
    return n;
  }
  static std::string Lower(std::string s) {
    for (char& ch : s) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  }
  static int Effects(const std::string& kind, int tile) {
    int n = 0;
    for (const TEffectCall& c : Effect_Log()) n += c.Kind == kind && c.Tile == tile;
    return n;
  }

  // Drives the following frames from an input script.
  static void Script(const std::string& text, int maxFrames = 2000) {
    std::string error;
    ASSERT_TRUE(qtest::Drive_Script(text, maxFrames, &error)) << error;
    plat::UseVirtualClock(50);
  }
};

}  // namespace objtest
