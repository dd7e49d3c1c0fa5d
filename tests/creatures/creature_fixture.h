// A fresh player, empty inventory, state record, message log and sound cache.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "core/sound.h"
#include "core/system.h"
#include "creatures/entity.h"
#include "items/inventory.h"
#include "ui/messages.h"
#include "view/assets.h"
#include "world/level.h"

class CreatureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sys = TSystem{};
    Player = TEntity::New();
    Entity_List.clear();
    Init_Player_Inventory();
    Reset_Messages();
    Reset_Sound_Effects();
    LowAlphaFlare = {};
    Wire_Core_Hooks();  // sounds heard from where the player stands, as in play
  }
  void TearDown() override {
    Player.reset();
    Reset_Messages();
    Reset_Sound_Effects();
  }

  static bool SoundAsked(const std::string& name) {
    for (const TSoundElement& e : SoundCache)
      if (e.file == name) return true;
    return false;
  }
  static std::string NewestMessage() {
    return Message_List.empty() ? std::string() : Message_List.front()->TextLine;
  }
};

// Puts a new item of that name into a player slot and returns it.
inline ItemPtr Put(int slot, const std::string& name) {
  ItemPtr it = TItem::New();
  it->Description = name;
  Player_Inventory[slot] = it;
  return it;
}
