// What the effect and ailment tests read back: whole messages from the wrapped log,
// the particles asked for and the sounds asked for.
#pragma once
#include <string>
#include <vector>

#include "core/sound.h"
#include "ui/messages.h"
#include "view/effects.h"

namespace effecttest {

// The log's lines, oldest first.
inline std::vector<TextLinePtr> Lines() {
  return std::vector<TextLinePtr>(Message_List.rbegin(), Message_List.rend());
}

// Index (in the oldest-first lines) where a whole message of that text and style
// starts, -1 when the log holds none. Wrapped lines keep their blanks, so a message
// is the run of its lines put back together.
inline int Message_At(const std::string& text, int style) {
  const std::vector<TextLinePtr> lines = Lines();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::string joined;
    for (std::size_t j = i; j < lines.size() && lines[j]->style == style; ++j) {
      joined += lines[j]->TextLine;
      if (joined == text) return int(i);
      if (text.compare(0, joined.size(), joined) != 0) break;
    }
  }
  return -1;
}
inline bool Logged(const std::string& text, int style) {
  return Message_At(text, style) >= 0;
}

inline std::vector<std::string> Sounds() {
  std::vector<std::string> names;
  for (const TSoundElement& e : SoundCache) names.push_back(e.file);
  return names;
}

inline std::string Particles() {
  std::string s;
  for (const TEffectCall& c : Effect_Log())
    s += c.Kind + "@" + std::to_string(c.Tile) + ":" + std::to_string(c.Param) + ";";
  return s;
}

}  // namespace effecttest
