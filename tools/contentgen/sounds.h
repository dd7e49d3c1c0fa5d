// Sound effects and ambience loops, made from recipes chosen by the sound's name.
#pragma once
#include <string>

#include "manifest.h"
#include "synth.h"

namespace cg {
Sound MakeSound(const Asset& a);
// Music pieces (Ogg Vorbis, or WAV when the name asks for it).
Sound MakeMusic(const Asset& a);
bool WriteOgg(const Sound& s, const std::string& path, uint32_t serial);
}  // namespace cg
