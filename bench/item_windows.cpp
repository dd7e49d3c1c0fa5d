// The backpack, equipment, statistics and container windows with an item panel, all
// open and full: the game's drawing into the offscreen frame against the floor, the
// same images and glyphs replayed with plain drawing calls.
#include <benchmark/benchmark.h>

#include "core/system.h"
#include "core/text_tables.h"
#include "creatures/entity.h"
#include "items/container_window.h"
#include "items/inventory.h"
#include "items/inventory_window.h"
#include "items/item_query.h"
#include "items/item_sheet.h"
#include "items/paperdoll.h"
#include "platform/graphics.h"
#include "resources/archives.h"
#include "ui/pointer.h"
#include "ui/windows.h"
#include "view/assets.h"
#include "world/tile.h"

// Declared at global scope because inside the unnamed namespace below it would name a different
// function, local to this file.
void Register_Embedded_Files();

namespace {

// Reads GFXpath at the time of the call, so the path must be set first.
plat::ImagePtr Strip(const char* name, int w, int h, int n) {
  return plat::LoadAnimImage(GFXpath + name, w, h, 0, n);
}

// Rebuilds the whole scene from a fresh Sys, so both benchmarks start from the same windows and
// items. The order matters: the item sheet is loaded before items are copied from it, and GFXpath
// is set before images are loaded.
void Open_Full_Windows() {
  plat::UseOffscreen(true);
  plat::ResetGraphics();
  plat::Graphics(800, 600, 0, 0);
  Sys = TSystem{};
  Register_Embedded_Files();
  Load_Item_Sheet();
  Init_Text_Tables();
  GFXpath = std::string(QUENDRAL_BINARY_DIR) + "/content-gfx/";
  GameFont = plat::LoadImageFont(std::string(QUENDRAL_BINARY_DIR) + "/fonts/f1.ttf", 12);
  LabelFont = plat::LoadImageFont(std::string(QUENDRAL_BINARY_DIR) + "/fonts/f1.ttf", 18);
  SmallFont = plat::LoadImageFont(std::string(QUENDRAL_BINARY_DIR) + "/fonts/f1.ttf", 10);
  Item_Icons = Strip("items_mastersheet.png", 42, 42, 240);
  plat::SetImageHandle(Item_Icons, 21, 21);
  combcorn = plat::LoadImage(GFXpath + "combcorn.png");
  Color_Bar = Strip("bar_colors.png", 88, 11, 10);
  Player = TEntity::New();
  Player->Maximum_Weight = 100;
  Player->Current_Weight = 60;
  Player->NET_SKILL[SKILL_LORE] = 40;
  Init_Player_Inventory();
  // Every backpack cell and equipment cell filled, stacks among them.
  for (int s = 1; s <= 92; ++s) {
    // The remainder runs from 0 to Total_Items - 2, so the row stays within 2 to Total_Items; with
    // 100 items, cell 1 takes row 9 and cell 92 row 2 + 644 % 99 = 52. Total_Items must be above
    // 1, or the division is by zero.
    const int row = 2 + (s * 7) % (Total_Items - 1);
    Player_Inventory[s] = TItem::Copy_Master(row);
    if (Player_Inventory[s]->Combinable) Player_Inventory[s]->Quantity = 12;
  }
  auto rec = std::make_shared<TTInfo>();
  for (int i = 0; i < TTINFO_ITEMS; ++i) rec->Item[i] = TItem::Copy_Master(40 + i);
  Selected_Ext_Tile = rec;
  TPointer::Create();
  Pointer->X = 200;
  Pointer->Y = 150;
  Pointer->Focus = FOCUS_INVENTORY;
  TInventory::Create();
  TPaperdoll::Create(15, 20);
  TStats::Create();
  TContainer::Create(CONTAINER_CHEST);
  GUI_Container->Item_Pointer = 2;
  // Past the pop-ups and the slides.
  for (int f = 0; f < 60; ++f) Draw_Open_Windows();
}

// One frame, shared by both benchmarks so that the floor replays just what the game draws. Cell 30
// is among the cells filled above, so the panel has an item to show.
void Draw_All() {
  Draw_Open_Windows();
  Attach_Query_To_Mouse(Player_Inventory[30], 0);
}

void BM_ItemWindowsOffscreen(benchmark::State& state) {
  Open_Full_Windows();
  for (auto _ : state) Draw_All();
}

// Records the drawing calls of a single frame, then times only their replay. The gap to
// BM_ItemWindowsOffscreen is what the game spends deciding what to draw.
void BM_ItemWindowsReplayFloor(benchmark::State& state) {
  Open_Full_Windows();
  plat::StartRecording();
  Draw_All();
  const auto calls = plat::StopRecording();
  state.counters["calls"] = double(calls.size());
  for (auto _ : state) plat::ReplayDrawCalls(calls);
}

}  // namespace

BENCHMARK(BM_ItemWindowsOffscreen)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ItemWindowsReplayFloor)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
