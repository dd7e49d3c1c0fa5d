/*
 * Turns UTF-8 strings into blended glyph pixels and pixel widths through FreeType. Drawing and
 * measuring share Render, which only measures when its canvas is null, so both follow the same
 * advances and kerning. DrawString and StringWidth take g_mutex themselves, and centring and
 * wrapping are built on those two. The mutex is not recursive, so code that already holds it must
 * not call them.
 */
#include "text.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <sstream>
#include <vector>

namespace cg {

namespace {
std::mutex g_mutex;  // FreeType faces are shared by the generator's threads
std::string g_dir = "fonts";
FT_Library g_lib = nullptr;
std::map<Face, FT_Face> g_faces;

// Call with g_mutex held. A face is opened on first use and kept; a failed open is kept too, as
// null, so it is reported once and not retried.
FT_Face GetFace(Face f) {
  if (!g_lib && FT_Init_FreeType(&g_lib)) return nullptr;
  auto it = g_faces.find(f);
  if (it != g_faces.end()) return it->second;
  const char* file = f == Face::Text ? "f1.ttf" : f == Face::Label ? "kelt.ttf" : "celtic.ttf";
  FT_Face face = nullptr;
  std::string path = g_dir + "/" + file;
  if (FT_New_Face(g_lib, path.c_str(), 0, &face)) {
    std::fprintf(stderr, "contentgen: cannot open font %s\n", path.c_str());
    face = nullptr;
  }
  g_faces[f] = face;
  return face;
}

// Decodes UTF-8 (the texts are ours: plain Latin with a few typographic marks).
std::vector<uint32_t> Decode(const std::string& s) {
  std::vector<uint32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char c = s[i];
    uint32_t cp = c;
    int n = 0;
    // The lead byte tells how many 6-bit continuation bytes follow. C3 A9 gives 3 with n = 1, then
    // (3 << 6) | 41 = 233, which is é.
    if (c >= 0xF0)
      cp = c & 7, n = 3;
    else if (c >= 0xE0)
      cp = c & 15, n = 2;
    else if (c >= 0xC0)
      cp = c & 31, n = 1;
    ++i;
    // The size check ends a sequence cut off by the end of the string.
    for (int k = 0; k < n && i < s.size(); ++k, ++i) cp = (cp << 6) | (uint8_t(s[i]) & 63);
    out.push_back(cp);
  }
  return out;
}

// Inclusive pixel bounds. They start inverted, so the first inked pixel sets all four and Any() is
// false until then.
struct Ink {
  int X0 = 1 << 30, Y0 = 1 << 30, X1 = -(1 << 30), Y1 = -(1 << 30);
  bool Any() const { return X1 >= X0; }
};

// Returns the rounded advance, or 0 when the face can't be opened. Ink is gathered only while
// drawing.
int Render(Canvas* c, Face face, int px, float x, float y, const std::string& text, Col colour,
           Ink* ink = nullptr) {
  FT_Face f = GetFace(face);
  if (!f) return 0;
  FT_Set_Pixel_Sizes(f, 0, FT_UInt(px));
  // FreeType metrics are in 1/64 pixel, hence the shift here and the divisions by 64 below. The
  // ascender leads from the line's top, y, down to the baseline.
  int asc = int(f->size->metrics.ascender >> 6);
  float pen = x;
  FT_UInt prev = 0;
  for (uint32_t cp : Decode(text)) {
    FT_UInt gi = FT_Get_Char_Index(f, cp);
    if (prev && gi && FT_HAS_KERNING(f)) {
      FT_Vector k;
      FT_Get_Kerning(f, prev, gi, FT_KERNING_DEFAULT, &k);
      pen += k.x / 64.0f;
    }
    // A glyph that fails to load adds no advance and leaves prev as it was.
    if (FT_Load_Glyph(f, gi, FT_LOAD_RENDER)) continue;
    FT_GlyphSlot g = f->glyph;
    if (c) {
      // bitmap_top counts upwards from the baseline while canvas rows count down: y 100, asc 15
      // and a top of 12 start the glyph at row 103.
      int ox = int(std::lround(pen)) + g->bitmap_left,
          oy = int(std::lround(y)) + asc - g->bitmap_top;
      for (unsigned r = 0; r < g->bitmap.rows; ++r)
        for (unsigned q = 0; q < g->bitmap.width; ++q) {
          uint8_t v = g->bitmap.buffer[r * unsigned(g->bitmap.pitch) + q];
          if (!v) continue;
          c->Blend(ox + int(q), oy + int(r), colour, v / 255.0f);
          if (ink) {
            ink->X0 = std::min(ink->X0, ox + int(q));
            ink->X1 = std::max(ink->X1, ox + int(q));
            ink->Y0 = std::min(ink->Y0, oy + int(r));
            ink->Y1 = std::max(ink->Y1, oy + int(r));
          }
        }
    }
    pen += g->advance.x / 64.0f;
    prev = gi;
  }
  return int(std::lround(pen - x));
}
}  // namespace

// Affects only faces not yet requested, since GetFace keeps the earlier ones.
void SetFontDir(const std::string& dir) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_dir = dir;
}

int DrawString(Canvas& c, Face face, int px, float x, float y, const std::string& text, Col colour,
               bool shadow) {
  std::lock_guard<std::mutex> lock(g_mutex);
  Ink ink;
  // The shadow goes first so the text covers it, and shares the Ink so that the label box encloses
  // both.
  if (shadow) Render(&c, face, px, x + 1, y + 1, text, C(0, 0, 0, colour.a * 0.7f), &ink);
  const int advance = Render(&c, face, px, x, y, text, colour, &ink);
  // Both bounds are inclusive, hence the + 1: columns 10 to 19 are 10 wide. Blank text records no
  // label.
  if (ink.Any()) c.AddLabel({ink.X0, ink.Y0, ink.X1 - ink.X0 + 1, ink.Y1 - ink.Y0 + 1, text});
  return advance;
}

int StringWidth(Face face, int px, const std::string& text) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return Render(nullptr, face, px, 0, 0, text, Col{});
}

void DrawCentred(Canvas& c, Face face, int px, float cx, float y, const std::string& text,
                 Col colour, bool shadow) {
  int w = StringWidth(face, px, text);
  DrawString(c, face, px, cx - w / 2.0f, y, text, colour, shadow);
}

// Fills each line greedily. Runs of whitespace, newlines included, count as one space, and a "|"
// standing alone forces a break; two in a row leave an empty line.
float DrawWrapped(Canvas& c, Face face, int px, float x, float y, float width,
                  const std::string& text, Col colour, float lineGap, bool centred) {
  std::istringstream words(text);
  std::string word, line;
  float lh = px * lineGap;
  auto flush = [&](const std::string& l) {
    if (centred)
      DrawCentred(c, face, px, x + width / 2, y, l, colour);
    else
      DrawString(c, face, px, x, y, l, colour);
    y += lh;
  };
  while (words >> word) {
    if (word == "|") {
      flush(line);
      line.clear();
      continue;
    }
    std::string test = line.empty() ? word : line + " " + word;
    // The empty-line test lets a word wider than the paragraph take a line of its own, without a
    // blank line before it.
    if (!line.empty() && StringWidth(face, px, test) > width) {
      flush(line);
      line = word;
    } else {
      line = test;
    }
  }
  if (!line.empty()) flush(line);
  return y;
}

}  // namespace cg
