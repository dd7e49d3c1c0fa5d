#include "resources/quendral_launcher.h"

#include <cctype>
#include <cstdio>

#include "platform/audio.h"
#include "platform/filesys.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "resources/tw_framework.h"

namespace {

const char* const kComments[4] = {
    "; Renderer - [1] DirectX, [2] OpenGL",
    "; Color Depth - [16] 16-bit, [32] 32-bit",
    "; Screen Mode - [1] Full-screen, [2] Windowed",
    "; Screen Refresh Rate (Hz) -- 60Hz is recommended for best performace!",
};

const char* const kChoice[3][2] = {
    {"DirectX", "OpenGL"},
    {"16-bit (Thousands of colors)", "32-bit (Millions of colors)"},
    {"Full Screen 800 x 600", "Windowed"},
};

const int kRowTop[3] = {219, 278, 335};

}  // namespace

int Config_Value(const std::string& line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  bool negative = false;
  if (i < line.size() && (line[i] == '-' || line[i] == '+')) negative = line[i++] == '-';
  long long value = 0;
  while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i]))) {
    // Guard: a huge number must not overflow; clamp to what an int holds.
    if (value < 2147483648LL) value = value * 10 + (line[i] - '0');
    ++i;
  }
  if (negative) value = -value;
  if (value > 2147483647LL) value = 2147483647LL;
  if (value < -2147483648LL) value = -2147483648LL;
  return int(value);
}

bool Read_Config(const std::string& path, TVideoConfig& cfg, std::string* why) {
  if (why) why->clear();
  plat::StreamPtr f = plat::ReadFile(path);
  if (!f) {
    // A file that is not there is the first start, nothing to tell.
    if (why && plat::FileType(path) != plat::FILETYPE_NONE) *why = "is not a regular file";
    return false;
  }
  int values[4] = {0, 0, 0, 0};
  try {
    // Guard: a line runs to its LF, and a file without one (a gigabyte of zeros) was
    // read whole into memory; no line of the file is near this long.
    for (int i = 0; i < 4; ++i) {
      if (plat::Eof(*f)) break;
      plat::ReadLine(*f, CONFIG_LINE_LIMIT);  // comment
      if (plat::Eof(*f)) break;
      values[i] = Config_Value(plat::ReadLine(*f, CONFIG_LINE_LIMIT));
    }
  } catch (const plat::TStreamReadException&) {
    plat::CloseFile(f);
    if (why) *why = "has a line longer than " + std::to_string(CONFIG_LINE_LIMIT) + " bytes";
    return false;
  }
  plat::CloseFile(f);
  cfg.Renderer = values[0];
  cfg.BitDepth = values[1];
  cfg.Screen = values[2];
  cfg.RefreshHz = values[3];
  return true;
}

bool Write_Config(const std::string& path, const TVideoConfig& cfg) {
  const int values[4] = {cfg.Renderer, cfg.BitDepth, cfg.Screen, cfg.RefreshHz};
  return plat::WriteFileStaged(path, [&](plat::TStream& f) {
    for (int i = 0; i < 4; ++i) {
      plat::WriteLine(f, kComments[i]);
      plat::WriteLine(f, std::to_string(values[i]));
    }
  });
}

int Launcher_Row(int y) {
  if (y > 207 && y < 247) return 1;
  if (y > 266 && y < 304) return 2;
  if (y > 321 && y < 362) return 3;
  if (y > 382) return 4;
  return 0;
}

void Launcher(const std::string& savePath, int usePak) {
  plat::ImagePtr background = plat::LoadImage(usePak ? "pak::linux_launch.png"
                                                     : "resources/packedgraphics/linux_launch.png");
  plat::FontPtr font = plat::LoadImageFont("incbin::incbin/f1.ttf", 16, true);
  plat::AppTitle("Launch Menu");
  // Without its picture the window still needs room for the rows and the launch area.
  int w = background ? plat::ImageWidth(background) : 330;
  int h = background ? plat::ImageHeight(background) : 420;
  plat::Graphics(w, h, 0, 0);
  SetCornerIcon();

  TVideoConfig cfg{1, 32, 1, 60};
  std::string why;
  if (!Read_Config(savePath + "quendral.cfg", cfg, &why) && !why.empty())
    std::fprintf(stderr, "%squendral.cfg %s: the presets are used\n", savePath.c_str(),
                 why.c_str());
  cfg.Renderer = 2;

  plat::SoundPtr click = plat::LoadSound("sound/MouseClick.wav");
  plat::SoundPtr launch = plat::LoadSound("sound/launch.wav");
  plat::ChannelPtr launchChannel = launch ? plat::PlaySound(launch) : nullptr;

  int shown[3] = {cfg.Renderer == 1 ? 0 : 1, cfg.BitDepth == 16 ? 0 : 1, cfg.Screen == 1 ? 0 : 1};
  plat::SetImageFont(font);
  plat::SetBlend(plat::ALPHABLEND);

  auto playClick = [&] {
    if (click) plat::PlaySound(click);
  };
  bool done = false;
  while (!done) {
    int row = Launcher_Row(plat::MouseY());
    // Guard: the button is polled once a frame, and a press let go within the frame (a
    // touchpad tap, a fast click) already reads up: the tap would choose nothing and the
    // launcher could not be left by one. The frame's press counts as well.
    if (plat::MouseDown(1) || plat::MousePressedThisFrame(1)) {
      plat::FlushMouse();
      switch (row) {
        case 1:
          playClick();
          break;
        case 2:
          cfg.BitDepth = shown[1] == 0 ? 32 : 16;
          shown[1] = 1 - shown[1];
          playClick();
          break;
        case 3:
          cfg.Screen = shown[2] == 0 ? 2 : 1;
          shown[2] = 1 - shown[2];
          playClick();
          break;
        case 4:
          done = true;
          playClick();
          break;
        default:
          break;
      }
    }
    plat::Cls();
    plat::SetColor(255, 255, 255);
    if (background) plat::DrawImage(background, 0, 0);
    for (int r = 0; r < 3; ++r) {
      if (row == r + 1)
        plat::SetColor(100, 255, 100);
      else
        plat::SetColor(255, 255, 255);
      const std::string text = kChoice[r][shown[r]];
      plat::DrawText(text, float(165 - plat::TextWidth(text) / 2), float(kRowTop[r]));
    }
    plat::Flip();
    plat::Delay(5);
    if (plat::AppTerminate()) plat::End(0);
  }
  plat::SetColor(255, 255, 255);
  if (!Write_Config(savePath + "quendral.cfg", cfg))
    plat::Notify("Error: Unable to write " + savePath + "quendral.cfg", true);
  if (launchChannel) plat::StopChannel(launchChannel);
}
