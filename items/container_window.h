// The container window: the eight item slots of the map object being searched
// (Selected_Ext_Tile), with the close and take-all buttons.
#pragma once
#include <array>
#include <memory>

#include "platform/graphics.h"

struct TTInfo;

enum : int { CONTAINER_CHEST = 1, CONTAINER_ROCK = 2 };
enum : int { XFER_TO_BACKPACK = 1, XFER_TO_HAND = 2 };

class TContainer {
 public:
  plat::ImagePtr Container_Window;
  int x = 0, y = 0;          // top-left corner
  int SLOTx = 0, SLOTy = 0;  // top-left of the slot grid
  int WIDE = 0, HIGH = 0;    // image width - 1 and height - 1
  std::array<int, 9> Sx{}, Sy{};
  int Item_Pointer = 99;           // slot 0..7 under the pointer, 99 none
  std::shared_ptr<TTInfo> Record;  // the object the window was opened on

  // Opens the window of `kind` over Selected_Ext_Tile, rolling its contents on the
  // first opening. Always 0.
  static int Create(int kind);
  // Removes an emptied object marked for removal, plays the closing sound and
  // empties GUI_Container and Selected_Ext_Tile; a held item stays held.
  static int Close();
  // Takes the item of container slot `slot` to the backpack (gold and torches to their
  // counts) or, with XFER_TO_HAND, onto the pointer. Always 0.
  int Xfer_Item(int mode, int slot);
  int Draw_Container();
  // The pointer over the window this frame: the slot under it and the clicks.
  int Do_Functions();
  // True when the object the window shows is no longer the one being searched (the
  // map was left or reloaded under it).
  bool Record_Gone() const;
};

// The object whose emptying, with its four ingredients, wakes the portal.
constexpr int ALEMBIC_TILE = 4215;
