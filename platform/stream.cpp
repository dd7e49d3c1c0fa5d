#include "platform/stream.h"

#include <map>

namespace plat {

namespace {
struct IncbinEntry {
  const uint8_t* Data;
  std::size_t Size;
};
std::map<std::string, IncbinEntry>& Incbins() {
  static std::map<std::string, IncbinEntry> m;
  return m;
}
}  // namespace

void RegisterIncbin(const std::string& name, const uint8_t* data, std::size_t size) {
  Incbins().emplace(name, IncbinEntry{data, size});  // first registration wins
}

bool IncbinExists(const std::string& name) { return Incbins().count(name) != 0; }

}  // namespace plat
