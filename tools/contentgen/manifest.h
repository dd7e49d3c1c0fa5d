// The generator's manifest (content/assets.tsv): every file the game reads, with
// its kind, frame size and count.
#pragma once
#include <string>
#include <vector>

namespace cg {

struct Asset {
  std::string Name;  // as the game asks for it, e.g. "player.png", "sound/Heart.wav"
  std::string Kind;  // image, strip, pixmap, sound, sound-looped, music, font, data
  int FrameW = 0, FrameH = 0, Frames = 1;
  std::string Handle, Constraints, Notes;
  bool IsPattern() const { return Name.find('<') != std::string::npos; }
  bool IsPicture() const { return Kind == "image" || Kind == "strip" || Kind == "pixmap"; }
  bool IsSound() const { return Kind == "sound" || Kind == "sound-looped" || Kind == "music"; }
  bool Loops() const;
};

// Reads the manifest; false with a message in `error` when it is unusable.
bool LoadManifest(const std::string& path, std::vector<Asset>& out, std::string& error);
std::string Lower(std::string s);
// The file a name is written to inside the working folder: sounds keep their folder
// (lower-cased), pictures go into the archive under their own name.
std::string OutputName(const Asset& a);

}  // namespace cg
