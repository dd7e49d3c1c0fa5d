// Picture makers, registered by the name the game asks for.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "canvas.h"
#include "manifest.h"

namespace cg {

using ImageFn = std::function<Canvas(const Asset&)>;

class ImageRegistry {
 public:
  void Add(const std::string& name, ImageFn fn);
  // nullptr when no maker knows the name.
  const ImageFn* Find(const std::string& name) const;
  // A label for frame `frame` of a picture, for the contact sheet ("" when none).
  void Label(const std::string& name, std::function<std::string(int)> fn);
  std::string FrameLabel(const std::string& name, int frame) const;

 private:
  std::map<std::string, ImageFn> makers_;
  std::map<std::string, std::function<std::string(int)>> labels_;
};

void AddTileArt(ImageRegistry& r);    // ground, decals, objects, trees, water, fire
void AddFigureArt(ImageRegistry& r);  // player, overlays, creatures, persons
void AddItemArt(ImageRegistry& r);    // item icons
void AddUiArt(ImageRegistry& r);      // windows, panels, buttons, pointers
void AddScreenArt(ImageRegistry& r);  // intro, menu, endings, portraits, texts
void AddEffectArt(ImageRegistry& r);  // particles, stars, projectiles

// Rows of the item sheet, from which the icon strip draws what each row is.
struct ItemRow {
  int cat = 0;  // item category number
  std::string name;
  int skill = 0;  // 2 or 3 for a scroll's realm skill, else 0
  int icon = 0;
  std::string script;
};
bool ReadItemRows(const std::string& path, std::vector<ItemRow>& rows, std::string& error);
void SetItemRows(std::vector<ItemRow> rows);
const ItemRow* ItemRowForIcon(int icon);  // the first row that names the icon, or none
void DrawItemRow(Canvas& c, const ItemRow& r, int icon);
// Every row of the sheet: its icon cut from the strip, its name under it.
bool DrawItemContactSheet(const std::string& stripPath, const std::string& outPath);

// Shared palette of the world.
namespace pal {
const Col Ink = C(24, 18, 14);       // outlines
const float Outline = 0.45f;         // strength of the inner outline of every sprite and icon
const Col Parch = C(222, 200, 156);  // parchment
const Col ParchDark = C(170, 140, 96);
const Col Wood = C(122, 82, 46);
const Col WoodDark = C(78, 50, 28);
const Col Stone = C(128, 124, 116);
const Col StoneDark = C(84, 80, 76);
const Col Iron = C(110, 114, 122);
const Col Brass = C(196, 156, 72);
const Col Gold = C(232, 196, 84);
const Col Grass = C(84, 124, 52);
const Col Leaf = C(58, 104, 44);
const Col Earth = C(116, 86, 56);
const Col Sand = C(206, 184, 132);
const Col Water = C(40, 84, 124);
const Col Blood = C(140, 16, 16);
const Col Panel = C(44, 36, 30);  // HUD and window body
const Col PanelLight = C(92, 76, 58);
const Col Text = C(238, 226, 196);
}  // namespace pal

}  // namespace cg
