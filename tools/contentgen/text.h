// Text on pictures, rasterised with FreeType from the game's own fonts.
#pragma once
#include <string>

#include "canvas.h"

namespace cg {

enum class Face { Text, Label, Stat };  // f1.ttf, kelt.ttf, celtic.ttf
void SetFontDir(const std::string& dir);
// Draws text with its top-left at (x, y); returns the advance width.
int DrawString(Canvas& c, Face face, int px, float x, float y, const std::string& text, Col colour,
               bool shadow = true);
int StringWidth(Face face, int px, const std::string& text);
// Centred on x.
void DrawCentred(Canvas& c, Face face, int px, float cx, float y, const std::string& text,
                 Col colour, bool shadow = true);
// Word-wrapped paragraph; returns the y after the last line.
float DrawWrapped(Canvas& c, Face face, int px, float x, float y, float width,
                  const std::string& text, Col colour, float lineGap = 1.3f, bool centred = false);

}  // namespace cg
