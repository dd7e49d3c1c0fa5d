// The item loaders that hand an item's bytes to the platform's decoders.
#include <ft2build.h>
#include FT_FREETYPE_H

#include "resources/pakitem.h"

namespace {

// Made once, kept for the run.
FT_Library FreeTypeLibrary() {
  static FT_Library lib = nullptr;
  if (!lib && FT_Init_FreeType(&lib) != 0) lib = nullptr;
  return lib;
}

}  // namespace

plat::PixmapPtr TPakItem::GetPixmap() const {
  const plat::BankPtr& data = Data();
  if (data->Size() == 0) return nullptr;
  return plat::LoadPixmapPNG(data->Buf(), data->Size());
}

plat::ImagePtr TPakItem::GetImage(int flags) const {
  plat::PixmapPtr pixmap = GetPixmap();
  return pixmap ? plat::LoadImage(pixmap, flags) : nullptr;
}

plat::ImagePtr TPakItem::GetAnimImage(int cellW, int cellH, int first, int count, int flags) const {
  plat::PixmapPtr pixmap = GetPixmap();
  return pixmap ? plat::LoadAnimImage(pixmap, cellW, cellH, first, count, flags) : nullptr;
}

int TPakItem::FitFontSize(int size) const {
  FT_Library lib = FreeTypeLibrary();
  if (!lib || Data()->Size() == 0 || size < 1) return 0;
  // FreeType reads the face from this memory while the face is open.
  std::vector<uint8_t> buffer(Data()->Data);
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(lib, buffer.data(), FT_Long(buffer.size()), 0, &face) != 0) return 0;
  int fitted = 0;
  for (int s = size; s >= 1; --s) {
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(s)) == 0) {
      fitted = s;
      break;
    }
  }
  FT_Done_Face(face);
  return fitted;
}

plat::FontPtr TPakItem::GetImageFont(int size, int style) const {
  const int fitted = FitFontSize(size);
  if (fitted == 0) return nullptr;
  // The platform's image font keeps its own copy of the bytes and its own face.
  if (style & PAK_FONT_SMOOTH) return plat::LoadImageFont(Data()->Data, fitted, true);
  return plat::LoadImageFont(Data()->Data, fitted);
}

plat::SoundPtr TPakItem::GetSound(int flags) const {
  const plat::BankPtr& data = Data();
  if (data->Size() == 0) return nullptr;
  return plat::LoadSound(data->Data, flags);
}

plat::SoundPtr TPakItem::GetAudioSample() const {
  return GetSound(0);
}
