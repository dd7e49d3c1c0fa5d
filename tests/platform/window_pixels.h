// The picture a real window shows, read back from wherever the window keeps it: its
// own pixels (the frame drawn in memory) or its renderer (drawn by the renderer).
#pragma once
#include <cstdint>

#include "platform/gfx_internal.h"

namespace gtest_gfx {

// A pixel of the window's picture as the last Flip left it, 0xFFRRGGBB.
inline uint32_t Shown(int x, int y) {
  SDL_Window* win = plat::gfx::Surface().Window;
  SDL_Renderer* ren = SDL_GetRenderer(win);
  uint32_t px = 0;
  SDL_Rect one{x, y, 1, 1};
  if (!ren) {
    SDL_Surface* out = SDL_GetWindowSurface(win);
    if (!out || x < 0 || y < 0 || x >= out->w || y >= out->h) return 0;
    const auto* row = static_cast<const uint8_t*>(out->pixels) + std::ptrdiff_t(y) * out->pitch;
    SDL_ConvertPixels(1, 1, out->format->format, row + std::ptrdiff_t(x) * out->format->BytesPerPixel,
                      out->pitch, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    return px | 0xFF000000u;
  }
  SDL_Texture* frame = SDL_GetRenderTarget(ren);
  SDL_SetRenderTarget(ren, nullptr);
  SDL_RenderSetViewport(ren, nullptr);
  SDL_RenderReadPixels(ren, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
  if (frame) {
    SDL_SetRenderTarget(ren, frame);
    plat::gfx::ApplyClip();
  }
  return px | 0xFF000000u;
}

// Paints the whole window's picture one colour behind the game's back, as a lost or
// damaged picture would leave it.
inline void Scribble(int r, int g, int b) {
  SDL_Window* win = plat::gfx::Surface().Window;
  if (SDL_Renderer* ren = SDL_GetRenderer(win)) {
    SDL_Texture* frame = SDL_GetRenderTarget(ren);
    SDL_SetRenderTarget(ren, nullptr);
    SDL_RenderSetClipRect(ren, nullptr);
    SDL_SetRenderDrawColor(ren, uint8_t(r), uint8_t(g), uint8_t(b), 255);
    SDL_RenderClear(ren);
    if (frame) {
      SDL_SetRenderTarget(ren, frame);
      plat::gfx::ApplyClip();
    }
    return;
  }
  if (SDL_Surface* out = SDL_GetWindowSurface(win))
    SDL_FillRect(out, nullptr, SDL_MapRGB(out->format, uint8_t(r), uint8_t(g), uint8_t(b)));
}

}  // namespace gtest_gfx
