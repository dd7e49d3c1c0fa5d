// A fresh game state for the script tests: player, inventory, item sheet, spell
// table, map, log, the stand-in and effect records; a headless screen and silent
// audio with its play log for the commands that open boxes and pictures.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/sound.h"
#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/combat.h"
#include "creatures/entity.h"
#include "creatures/spells.h"
#include "items/inventory.h"
#include "items/item_sheet.h"
#include "platform/audio.h"
#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"
#include "resources/archives.h"
#include "script/quests.h"
#include "script/script.h"
#include "support/test_support.h"
#include "ui/messages.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "view/effects.h"
#include "world/tile.h"

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(qtest::Start_Headless_Game());
    GameFont = plat::LoadImageFont(qtest::BinaryDir() + "/fonts/f1.ttf", 12);
    ASSERT_TRUE(GameFont);
    TPointer::Create();
    Reset_Windows();
    Reset_Messages();
    Reset_Map_State();
    Reset_Script_Log();
    Reset_Stand_In_Log();
    Reset_Effect_Log();
    LowAlphaFlare = {};
    GUI_Journal = 0;
    Entity_List.clear();
    static bool sheet = [] {
      Register_Embedded_Files();
      Init_Text_Tables();
      Load_Spell_Table();
      return Load_Item_Sheet();
    }();
    ASSERT_TRUE(sheet);
    Init_Player_Inventory();
    Held_Item.reset();
    Player = TEntity::New();
    Player->Name = "Tamsin";
    Player->X = 50;
    Player->Y = 50;
    Player->Tile = 5050;
    Player->MAX_HP = Player->Current_HP = 40;
    Player->MAX_MP = Player->Current_MP = 20;
  }
  void TearDown() override {
    Entity_List.clear();
    Reset_Map_State();
    Reset_Windows();
    Reset_Messages();
    Player.reset();
    Pointer.reset();
    GameFont.reset();
    Held_Item.reset();
    plat::Harness_Reset();
    plat::ResetInput();
    plat::ResetGraphics();
  }

  // Drives the following frames from an input script, counted from 0 again.
  static void Input(const std::string& text, int maxFrames = 400) {
    std::string error;
    ASSERT_TRUE(qtest::Drive_Script(text, maxFrames, &error)) << error;
  }

  // Every log line, oldest first.
  static std::vector<std::string> Lines() {
    std::vector<std::string> out;
    for (auto it = Message_List.rbegin(); it != Message_List.rend(); ++it)
      out.push_back((*it)->TextLine);
    return out;
  }
  static std::vector<int> Styles() {
    std::vector<int> out;
    for (auto it = Message_List.rbegin(); it != Message_List.rend(); ++it)
      out.push_back((*it)->style);
    return out;
  }
  // Whether the log holds `part`, also across the lines a long message wraps into.
  static bool Logged(const std::string& part) {
    std::string all;
    for (auto it = Message_List.rbegin(); it != Message_List.rend(); ++it) {
      const std::string& t = (*it)->TextLine;
      if (t.find(part) != std::string::npos) return true;
      if (!all.empty() && all.back() != ' ') all += ' ';
      all += t;
    }
    return all.find(part) != std::string::npos;
  }
  // Sounds asked for by exact name.
  static int Asked(const std::string& name) {
    int n = 0;
    for (const TSoundElement& e : SoundCache) n += e.file == name;
    return n;
  }
  // Sounds started whose file name contains `part` (any case).
  static int Played(const std::string& part) {
    auto lower = [](std::string s) {
      for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
      return s;
    };
    int n = 0;
    for (const plat::TAudioLogEntry& e : plat::AudioLog())
      if (lower(e.Name).find(lower(part)) != std::string::npos) ++n;
    return n;
  }
  static int Stand_Ins(const std::string& what) {
    int n = 0;
    for (const TStandInCall& c : Stand_In_Log()) n += c.What == what;
    return n;
  }
  static ItemPtr Put(int slot, const std::string& name, int quantity = 1) {
    ItemPtr it = TItem::New();
    it->Description = name;
    it->Quantity = quantity;
    Player_Inventory[slot] = it;
    return it;
  }
  static TTInfoPtr Record(int tile) {
    auto rec = std::make_shared<TTInfo>();
    rec->Tile = tile;
    for (auto& i : rec->Item) i = TItem::New();
    Ext_Tile_List.push_back(rec);
    return rec;
  }
};
