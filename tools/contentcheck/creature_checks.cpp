// Creature table rules: the rows every caller asks for, sheets shared only with equal
// cuts, attacks only where the game has a spell or a projectile for them, and the
// persons as the world places them.
#include <cstring>
#include <map>
#include <set>

#include "creatures/creation.h"
#include "resources/pakfile.h"
#include "tools/contentcheck/report.h"
#include "world/mapfile.h"
#include "world/tile.h"

namespace cc {

namespace {

struct TRow {
  int line = 0;
  std::vector<std::string> f;
  int Num(int column) const { return std::atoi(f[std::size_t(column - 1)].c_str()); }
  const std::string& Text(int column) const { return f[std::size_t(column - 1)]; }
};

// IDs the game itself makes: camp encounters, the special events, the shaman's death.
const int kCodeIds[] = {1, 2, 4, 9,  10, 14, 22, 17, 19, 23, 89, 90,
                        5, 6, 7, 15, 18, 20, 60, 78, 79, 87, 88, 96};
// The only IDs with a creature spell, and those whose missiles have a picture.
const std::set<int> kCasters = {15, 52, 75, 80, 83, 84, 87, 94};
const std::set<int> kShooters = {5, 10};

const char* const kPersons[] = {"Maddock",
                                "Michael",
                                "Farwick",
                                "Abygale",
                                "Eleanor",
                                "Garrett",
                                "Porter",
                                "Oswell",
                                "Lilith",
                                "Town Guard",
                                "Gruzz",
                                "Gatekeeper",
                                "Eeru",
                                "Erik",
                                "Darkford Guard",
                                "Gunther",
                                "Leurik",
                                "Vault Master",
                                "Paul",
                                "Krista",
                                "Gamfari",
                                "Larrus",
                                "Mary",
                                "Vekkar",
                                "Jonathon",
                                "Shady Character",
                                "Oolaseph",
                                "Vault Guard",
                                "Vidar the Knife",
                                "Walter",
                                "Azure Guard",
                                "Captain Morgan",
                                "Erubor",
                                "Shadowmirk Acolyte",
                                "Phillip",
                                "Omar",
                                "Gramuk",
                                "Shady Character",
                                "Chancellor Malcolm",
                                "Chancellor Malcolm",
                                "Sonya",
                                "Aaron",
                                "Penelope",
                                "Siam",
                                "William",
                                "Hesham"};

// The width and height of a PNG from its header; false when it is not one.
bool PngSize(const std::vector<uint8_t>& b, int& w, int& h) {
  static const uint8_t sig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (b.size() < 24 || std::memcmp(b.data(), sig, 8) != 0) return false;
  w = (b[16] << 24) | (b[17] << 16) | (b[18] << 8) | b[19];
  h = (b[20] << 24) | (b[21] << 16) | (b[22] << 8) | b[23];
  return true;
}

// IDs that the scripts of a map's records make ("drop_ent id tile").
void ScriptIds(const std::string& script, std::vector<int>& ids) {
  const std::string word = "drop_ent ";
  for (std::size_t at = script.find(word); at != std::string::npos; at = script.find(word, at + 1))
    ids.push_back(std::atoi(script.c_str() + at + word.size()));
}

}  // namespace

void Check_Creatures(const std::string& file, const std::string& text, const std::string& workDir,
                     const std::vector<TMapFile>& maps, TReport& report) {
  auto fail = [&](int line, const std::string& rule) { report.Fail(file, line, rule); };
  std::string error;
  if (!Check_Creature_Table(text, error)) fail(0, "the game refuses the table: " + error);

  std::map<int, TRow> byId;
  const std::vector<std::string> lines = Creature_Table_Lines(text);
  for (std::size_t i = 1; i < lines.size(); ++i) {
    TRow r;
    r.line = int(i) + 1;
    r.f = Split_Creature_Line(lines[i]);
    if (r.f.size() != CREATURE_FIELDS) continue;  // refused above
    byId[r.Num(2)] = r;
  }

  // The rows of the world: creatures 1-23 and persons 51-96, nothing else.
  std::set<int> want;
  for (int id = 1; id <= 23; ++id) want.insert(id);
  for (int id = 51; id <= 96; ++id) want.insert(id);
  for (int id : want)
    if (!byId.count(id)) fail(0, "no row for ID " + std::to_string(id));
  for (const auto& [id, r] : byId)
    if (!want.count(id))
      fail(r.line, "ID " + std::to_string(id) + " is not a creature or person of the world");
  for (int id = 51; id <= 96; ++id)
    if (byId.count(id) && byId[id].Text(1) != kPersons[id - 51])
      fail(byId[id].line,
           "ID " + std::to_string(id) + " must be named \"" + kPersons[id - 51] + "\"");

  // Every ID the game, the maps and their scripts ask for (an absent one hangs the look-up).
  std::map<int, std::string> asked;
  for (int id : kCodeIds) asked.emplace(id, "the game");
  for (const TMapFile& m : maps) {
    for (const TEntityRecord& c : m.data.Creatures) asked.emplace(c.ID, "map \"" + m.key + "\"");
    std::vector<int> ids;
    for (const TTInfoPtr& rec : m.data.Records)
      if (rec) ScriptIds(rec->Script, ids);
    for (const TEntityRecord& c : m.data.Creatures) ScriptIds(c.Script, ids);
    for (int id : ids) asked.emplace(id, "a script of map \"" + m.key + "\"");
  }
  for (const auto& [id, who] : asked)
    if (!byId.count(id))
      fail(0, "ID " + std::to_string(id) + ", which " + who + " makes, has no row");

  // Sheets: one cut per sheet (the first load decides it), a picture for each.
  std::map<int, const TRow*> firstOfSheet;
  std::map<std::string, std::vector<uint8_t>> pak;
  if (auto file = TPakFile::Create(workDir + "/gfx.pak"))
    for (auto& item : file->Items) pak[PakKey(item->Name)] = item->GetBinary();
  for (const auto& entry : byId) {
    // Named, not a structured binding: clang before 16 cannot capture one in a lambda.
    const int id = entry.first;
    const TRow& r = entry.second;
    const int gfx = r.Num(9);
    auto bad = [&](const std::string& rule) {
      fail(r.line, r.Text(1) + " (ID " + std::to_string(id) + "): " + rule);
    };
    if (gfx > 0) {
      auto [at, fresh] = firstOfSheet.emplace(gfx, &r);
      const TRow& first = *at->second;
      if (!fresh && (first.Num(4) != r.Num(4) || first.Num(5) != r.Num(5) ||
                     first.Num(6) != r.Num(6) || first.Num(7) != r.Num(7)))
        bad("shares sheet " + std::to_string(gfx) + " with ID " + first.Text(2) +
            " but not its cut");
      const std::string name = "MO" + std::to_string(gfx) + ".png";
      auto pic = pak.find(PakKey(name));
      int w = 0, h = 0;
      const int cw = 52 + r.Num(6), ch = 52 + r.Num(7);
      if (!pak.empty() && (pic == pak.end() || !PngSize(pic->second, w, h)))
        bad("its sheet " + name + " is not in the working folder");
      else if (!pak.empty() && (h < ch || w < cw * r.Num(4) * r.Num(5)))
        bad("its sheet " + name + " (" + std::to_string(w) + "x" + std::to_string(h) +
            ") is too small for " + std::to_string(r.Num(4) * r.Num(5)) + " cells of " +
            std::to_string(cw) + "x" + std::to_string(ch));
    }
    const std::string& action = r.Text(24);
    if (action == "ACTION_CAST" && !kCasters.count(id))
      bad("casts, but only IDs with a creature spell can");
    if ((action == "ACTION_RANGED" || action == "ACTION_BOW") && !kShooters.count(id))
      bad("shoots, but its missile has no picture");
    if (r.Num(5) == 2 && r.Num(4) != 1) bad("a standing figure faces one way (Dirs 1)");
    if (r.Num(5) == 2 && r.Num(12) > 4)
      bad("a standing figure has 1 hit point (4 for the Chancellor)");
    if (r.Num(5) != 2 && r.Num(5) != 15) bad("a figure has 15 cells a facing (2 standing)");
    if (id >= 51 && (r.Num(8) < -1 || r.Num(8) > 39)) bad("portrait " + r.Text(8) + " is not 0-39");
    if (id >= 51 && r.Num(8) < 0 && id != 84) bad("a person needs a portrait");
  }
}

}  // namespace cc
