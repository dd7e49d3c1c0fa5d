// Image fonts: TrueType faces rendered by FreeType into one small image per
// character, made when the character is first drawn or measured.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

#include "platform/gfx_internal.h"

namespace plat {

class TImageFont {
 public:
  struct TGlyph {
    bool Loaded = false;
    int Advance = 0;
    ImagePtr Img;  // nullptr for a character with no ink (a space)
  };
  ~TImageFont() {
    if (Face) FT_Done_Face(Face);
  }
  const TGlyph& Glyph(unsigned char ch);

  FT_Face Face = nullptr;
  std::vector<uint8_t> Data;  // FreeType reads the face from here while the font lives
  bool Smooth = true;
  int Size = 0, Height = 0, Ascender = 0, Descender = 0;
  TGlyph Glyphs[256];
};

namespace {

FT_Library g_FreeType = nullptr;  // made once, kept for the run
FontPtr g_Font;                   // the font DrawText uses
FontPtr g_DefaultFont;            // the face used while no font is selected

TImageFont* Face() {
  return g_Font ? g_Font.get() : g_DefaultFont.get();
}

FT_Library Library() {
  if (!g_FreeType && FT_Init_FreeType(&g_FreeType) != 0) g_FreeType = nullptr;
  return g_FreeType;
}

}  // namespace

const TImageFont::TGlyph& TImageFont::Glyph(unsigned char ch) {
  TGlyph& g = Glyphs[ch];
  if (g.Loaded) return g;
  g.Loaded = true;
  FT_UInt index = FT_Get_Char_Index(Face, FT_ULong(ch));
  FT_Int32 load = FT_LOAD_RENDER |
                  (Smooth ? FT_LOAD_TARGET_NORMAL : (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME));
  if (FT_Load_Glyph(Face, index, load) != 0) return g;
  FT_GlyphSlot slot = Face->glyph;
  // Whole pixels from the face's own (unhinted) advance: a text's width is the plain
  // sum of its characters' advances, the same smoothed or not and whatever the
  // hinting of the FreeType at hand.
  g.Advance = int((slot->linearHoriAdvance + 0x8000) >> 16);
  const FT_Bitmap& bm = slot->bitmap;
  int w = int(bm.width), h = int(bm.rows);
  if (w < 1 || h < 1 || w > MAX_PIXMAP_SIDE || h > MAX_PIXMAP_SIDE) return g;
  auto pix = std::make_shared<TPixmap>(w, h);
  for (int y = 0; y < h; ++y) {
    const unsigned char* row = bm.buffer + std::ptrdiff_t(y) * bm.pitch;
    for (int x = 0; x < w; ++x) {
      unsigned a;
      if (bm.pixel_mode == FT_PIXEL_MODE_MONO)
        a = (row[x >> 3] & (0x80 >> (x & 7))) ? 255u : 0u;
      else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY)
        a = bm.num_grays > 1 ? unsigned(row[x]) * 255u / unsigned(bm.num_grays - 1) : 0u;
      else
        a = 0;
      pix->Pixels[std::size_t(y) * w + x] = (a << 24) | 0x00FFFFFFu;
    }
  }
  auto img = std::make_shared<TImage>();
  img->Width = w;
  img->Height = h;
  img->Flags = Smooth ? (FILTEREDIMAGE | MIPMAPPEDIMAGE) : 0;
  img->HandleX = float(-slot->bitmap_left);
  img->HandleY = float(-(Ascender - slot->bitmap_top));
  img->Frames.push_back(pix);
  g.Img = img;
  return g;
}

FontPtr LoadImageFont(const std::vector<uint8_t>& ttfBytes, int size, bool smooth) {
  if (size < 1 || ttfBytes.empty() || !Library()) {
    gfx::LastError = "no font data or size below 1";
    return nullptr;
  }
  auto font = std::make_shared<TImageFont>();
  font->Data = ttfBytes;
  font->Smooth = smooth;
  if (FT_New_Memory_Face(g_FreeType, font->Data.data(), FT_Long(font->Data.size()), 0,
                         &font->Face) != 0) {
    font->Face = nullptr;
    gfx::LastError = "not a font";
    return nullptr;
  }
  int s = size;
  while (s >= 1 && FT_Set_Pixel_Sizes(font->Face, 0, FT_UInt(s)) != 0) --s;
  if (s < 1) {
    gfx::LastError = "the font can't be drawn at any size up to the one asked for";
    return nullptr;
  }
  font->Size = s;
  const FT_Size_Metrics& m = font->Face->size->metrics;
  font->Height = int(m.height >> 6);
  font->Ascender = int(m.ascender >> 6);
  font->Descender = int(m.descender >> 6);
  gfx::LastError.clear();
  return font;
}

FontPtr LoadImageFont(const std::string& url, int size, bool smooth) {
  StreamPtr s = ReadStream(url);
  if (!s) {
    gfx::LastError = "can't open " + url;
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  try {
    if (!ReadAll(*s, gfx::MAX_PICTURE_FILE_BYTES, bytes)) {
      gfx::LastError = url + " is too large to be a font";
      return nullptr;
    }
  } catch (const std::exception& e) {
    gfx::LastError = e.what();
    return nullptr;
  }
  return LoadImageFont(bytes, size, smooth);
}

int FontHeight(const FontPtr& font) {
  return font ? font->Height : 0;
}
int FontAscender(const FontPtr& font) {
  return font ? font->Ascender : 0;
}
int FontDescender(const FontPtr& font) {
  return font ? font->Descender : 0;
}

void SetImageFont(const FontPtr& font) {
  g_Font = font;
}
void SetDefaultFont(const FontPtr& font) {
  g_DefaultFont = font;
}
FontPtr GetDefaultFont() {
  return g_DefaultFont;
}
FontPtr GetImageFont() {
  return g_Font;
}

int TextWidth(const std::string& text) {
  TImageFont* font = Face();
  if (!font) return 0;
  int w = 0;
  for (char c : text) w += font->Glyph(static_cast<unsigned char>(c)).Advance;
  return w;
}

int TextHeight(const std::string&) {
  TImageFont* font = Face();
  return font ? font->Height : 0;
}

void DrawText(const std::string& text, float x, float y) {
  if (gfx::g_Recording) {
    TDrawCall c{TDrawCall::TEXT};
    c.Font = GetImageFont();
    c.Text = text;
    c.X = x;
    c.Y = y;
    return gfx::Record(std::move(c));
  }
  TImageFont* font = Face();
  if (!font || !gfx::CanDraw()) return;
  const gfx::TDrawState& st = gfx::State();
  // Each character sits at its pen position carried through scale and rotation,
  // and is itself scaled and turned about that point.
  float rad = st.Rotation * float(M_PI) / 180.0f;
  float c = std::cos(rad), s = std::sin(rad);
  int pen = 0;
  for (char ch : text) {
    const TImageFont::TGlyph& g = font->Glyph(static_cast<unsigned char>(ch));
    if (g.Img) {
      float dx = float(pen) * st.ScaleX;
      gfx::DrawFrame(*g.Img, 0, x + dx * c, y + dx * s, 1.0f, 1.0f);
    }
    pen += g.Advance;
  }
}

namespace gfx {
void ResetFonts() {
  g_Font.reset();
  g_DefaultFont.reset();
}
}  // namespace gfx

}  // namespace plat
