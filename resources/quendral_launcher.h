// The configuration file "quendral.cfg" (video settings only) and the launcher
// window that lets the player choose them before the game's surface opens.
#pragma once
#include <cstddef>
#include <string>

// The four video settings as the configuration file holds them.
struct TVideoConfig {
  int Renderer = 0;   // 1 DirectX, 2 OpenGL
  int BitDepth = 0;   // 16 or 32 in full screen
  int Screen = 0;     // 1 full screen, 2 windowed
  int RefreshHz = 0;  // refresh rate
};

// The whole number at the start of a value line (after blanks, optional sign); 0 when none.
int Config_Value(const std::string& line);
// The longest line the configuration file may hold; its own are under 80 bytes.
inline constexpr std::size_t CONFIG_LINE_LIMIT = 1024;
// Reads the eight lines into `cfg`; values the file lacks read as 0. False when the
// file cannot be opened or read (not a regular file, a line over CONFIG_LINE_LIMIT), and
// then `cfg` is left as it was and `why` says why (empty when the file is not there).
bool Read_Config(const std::string& path, TVideoConfig& cfg, std::string* why = nullptr);
// Writes the eight lines with CR LF endings (through a staging file).
bool Write_Config(const std::string& path, const TVideoConfig& cfg);

// The launcher window: runs until the player clicks the launch area, then writes
// savePath + "quendral.cfg". Closing the window ends the program.
void Launcher(const std::string& savePath, int usePak);

// Hit zone of the launcher at pointer height y: 0 none, 1..3 the rows, 4 launch.
int Launcher_Row(int y);
