// Opens the surface and draws a pointer at the mouse, a line of text and an image
// every frame until the window is closed or the harness ends the run. Headless:
//   QUENDRAL_VIDEO=offscreen QUENDRAL_INPUT=script QUENDRAL_FRAMES=N QUENDRAL_SHOTS=dir demo
// An optional argument names a TrueType font to use instead of the built-in one.
#include <cstdio>
#include <exception>
#include <string>

#include "platform/graphics.h"
#include "platform/harness.h"
#include "platform/input.h"
#include "platform/system.h"

void Register_Embedded_Files();

namespace {

constexpr uint32_t kPointerFill = 0xFFFF40C8u;  // (255, 64, 200)
constexpr uint32_t kPointerEdge = 0xFF000000u;

// An arrow 11 wide and 17 tall with its tip at the top-left pixel.
plat::ImagePtr MakePointer() {
  auto p = plat::CreatePixmap(11, 17);
  for (int y = 0; y < 17; ++y)
    for (int x = 0; x <= y && x < 11; ++x) {
      bool inside = y < 16 && x < y && x < 10;
      p->WritePixel(x, y, inside ? kPointerFill : kPointerEdge);
    }
  return plat::LoadImage(p, 0);
}

// A 64 x 64 green checkerboard with a transparent border of 4 pixels.
plat::ImagePtr MakePicture() {
  auto p = plat::CreatePixmap(64, 64);
  for (int y = 4; y < 60; ++y)
    for (int x = 4; x < 60; ++x)
      p->WritePixel(x, y, ((x / 8 + y / 8) & 1) ? 0xFF00C800u : 0xFF006400u);
  return plat::LoadImage(p);
}

int Run(int argc, char** argv) {
  plat::Harness_Init();
  Register_Embedded_Files();
  // Fonts and images are made before the surface exists, as the game does.
  std::string fontUrl = argc > 1 ? argv[1] : "incbin::incbin/f1.ttf";
  plat::FontPtr font = plat::LoadImageFont(fontUrl, 16);
  if (!font)
    std::fprintf(stderr, "demo: no font from %s: %s\n", fontUrl.c_str(),
                 plat::LastGraphicsError().c_str());
  plat::ImagePtr pointer = MakePointer(), picture = MakePicture();

  plat::AppTitle("Quendral drawing demo");
  if (!plat::Graphics(800, 600, 0, 60)) {
    std::fprintf(stderr, "demo: %s\n", plat::LastGraphicsError().c_str());
    return 1;
  }
  plat::HideMouse();
  plat::SetImageFont(font);
  while (!plat::AppTerminate()) {
    plat::SetClsColor(20, 24, 40);
    plat::Cls();
    plat::SetBlend(plat::ALPHABLEND);
    plat::SetColor(255, 255, 255);
    plat::DrawImage(picture, 500, 200);
    plat::SetColor(255, 230, 120);
    plat::DrawText("The quick brown fox jumps over the lazy dog", 40, 40);
    plat::SetColor(255, 255, 255);
    plat::DrawImage(pointer, float(plat::MouseX()), float(plat::MouseY()));
    plat::Flip();
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  int status = 0;
  try {
    status = Run(argc, argv);
  } catch (const plat::TQuitRequest& quit) {
    status = quit.Status;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 255;
  }
  plat::Harness_AtExit();
  plat::EndGraphics();
  return status;
}
