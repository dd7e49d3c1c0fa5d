// contentcheck WORKDIR [--sheet FILE] [--creatures FILE] [--maps DIR]... [--places FILE]
//              [--curve] [--ways] [--sight] [--hidden] [--straight]
//
// Checks the game's content: the item sheet and the creature table compiled into the
// game (or the FILEs given), the maps of WORKDIR/data and of each DIR, the creature
// sheets of WORKDIR/gfx.pak, the pre-made characters of WORKDIR/data and the start
// kits, and the ways to the story's places (by the list FILE, the one beside the
// story's sources unless given). --curve prints the difficulty curve, --ways the length
// of the made way to each place of the list, --sight how much of the hero each outdoor
// map hides, --hidden each walkable cell there that hides half of him or more (KEY CELL
// PERCENT COVER), --straight the straight lines where two grounds of an outdoor map meet
// (KEY COUNT, then each). Prints one line per broken rule and exits
// with 1 when there is any, 2 when it cannot run.
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "core/text_tables.h"
#include "creatures/spells.h"
#include "items/item_sheet.h"
#include "platform/stream.h"
#include "resources/archives.h"
#include "tools/contentcheck/difficulty.h"
#include "tools/contentcheck/report.h"
#include "tools/contentcheck/story.h"

namespace {

cc::TSheetText SplitText(const std::string& name, const std::string& bytes) {
  cc::TSheetText t;
  t.file = name;
  std::string line;
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t lf = bytes.find('\n', i);
    std::string raw = bytes.substr(i, lf == std::string::npos ? std::string::npos : lf - i);
    const bool cr = !raw.empty() && raw.back() == '\r';
    if (lf != std::string::npos && !cr) t.crlf = false;
    std::string clean;
    for (char c : raw)
      if (c != '\r') clean.push_back(c);
    t.lines.push_back(clean);
    if (lf == std::string::npos) break;
    i = lf + 1;
  }
  t.blankEnd = !t.lines.empty() && t.lines.back().empty();
  return t;
}

std::string StreamBytes(plat::TStream& s) {
  const std::vector<uint8_t> all = plat::ReadAll(s);
  return std::string(all.begin(), all.end());
}

bool ReadFileText(const std::string& path, std::string& out) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::stringstream ss;
  ss << f.rdbuf();
  out = ss.str();
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string workDir, sheetFile, creatureFile;
  std::string placesFile = QUENDRAL_STORY_PLACES;
  std::vector<std::string> mapDirs;
  bool curve = false, ways = false, sight = false, hidden = false, straight = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--sheet" && i + 1 < argc)
      sheetFile = argv[++i];
    else if (a == "--creatures" && i + 1 < argc)
      creatureFile = argv[++i];
    else if (a == "--places" && i + 1 < argc)
      placesFile = argv[++i];
    else if (a == "--maps" && i + 1 < argc)
      mapDirs.push_back(argv[++i]);
    else if (a == "--curve")
      curve = true;
    else if (a == "--sight")
      sight = true;
    else if (a == "--hidden")
      hidden = true;
    else if (a == "--ways")
      ways = true;
    else if (a == "--straight")
      straight = true;
    else if (!a.empty() && a[0] != '-' && workDir.empty())
      workDir = a;
    else {
      std::fprintf(stderr,
                   "usage: contentcheck WORKDIR [--sheet FILE] [--creatures FILE] [--maps DIR]... "
                   "[--places FILE] [--curve] [--ways] [--sight] [--hidden] [--straight]\n");
      return 2;
    }
  }
  if (workDir.empty()) {
    std::fprintf(stderr,
                 "usage: contentcheck WORKDIR [--sheet FILE] [--creatures FILE] [--maps DIR]... "
                 "[--places FILE] [--curve] [--ways] [--sight] [--hidden] [--straight]\n");
    return 2;
  }
  Register_Embedded_Files();
  Init_Text_Tables();
  Load_Spell_Table();

  cc::TReport report;
  std::string error;
  std::string bytes;
  std::string sheetName = "master_item_sheet.csv";
  if (sheetFile.empty()) {
    if (plat::StreamPtr s = plat::ReadStream(ITEM_SHEET_URL)) {
      bytes = StreamBytes(*s);
      plat::CloseStream(s);
    }
    if (!Load_Item_Sheet(&error)) report.Fail(sheetName, 0, "the sheet does not load: " + error);
  } else {
    if (!ReadFileText(sheetFile, bytes)) {
      std::fprintf(stderr, "contentcheck: cannot read %s\n", sheetFile.c_str());
      return 2;
    }
    sheetName = sheetFile;
    auto bank = std::make_shared<plat::TBank>(std::vector<uint8_t>(bytes.begin(), bytes.end()));
    if (!Read_Item_Sheet(*plat::CreateBankStream(bank), &error))
      report.Fail(sheetName, 0, "the sheet does not load: " + error);
  }
  const std::vector<cc::TMapFile> maps = cc::Load_Maps(workDir, mapDirs, report);
  if (Total_Items > 0) {
    cc::Check_Item_Sheet(SplitText(sheetName, bytes), report);
    cc::Check_Item_Names(maps, report);
    cc::Check_Item_Media(sheetName, workDir, report);
  }
  cc::Check_Script_Lines(sheetName, maps, report);
  std::string creatures;
  std::string creatureName = "entities.csv";
  if (creatureFile.empty()) {
    if (plat::StreamPtr s = plat::ReadStream("incbin::incbin/entities.csv")) {
      creatures = StreamBytes(*s);
      plat::CloseStream(s);
    } else {
      report.Fail(creatureName, 0, "the creature table is not in the game");
    }
  } else if (!ReadFileText(creatureFile, creatures)) {
    std::fprintf(stderr, "contentcheck: cannot read %s\n", creatureFile.c_str());
    return 2;
  } else {
    creatureName = creatureFile;
  }
  cc::Check_Creatures(creatureName, creatures, workDir, maps, report);
  cc::TEntries entries;
  cc::Check_Maps(workDir, maps, creatures, report, &entries);
  std::vector<std::string> sightLines, hiddenCells;
  cc::Check_World_Sight(workDir, maps, creatures, &entries, report, sight ? &sightLines : nullptr,
                        hidden ? &hiddenCells : nullptr);
  for (const std::string& l : sightLines) std::printf("sight: %s\n", l.c_str());
  for (const std::string& l : hiddenCells) std::printf("hidden: %s\n", l.c_str());
  std::vector<std::string> wayLines;
  cc::Check_Places(placesFile, workDir, maps, report, ways ? &wayLines : nullptr);
  for (const std::string& l : wayLines) std::printf("way: %s\n", l.c_str());
  cc::Check_Ground_Seams(workDir, maps, report);
  std::vector<std::string> straightLines;
  cc::Check_Straight_Edges(workDir, maps, report, straight ? &straightLines : nullptr);
  for (const std::string& l : straightLines) std::printf("straight: %s\n", l.c_str());
  cc::Check_Premades(workDir, report);
  if (Total_Items > 0) cc::Check_Kits(workDir, maps, report);
  cc::Check_Story_Content(workDir, sheetName, creatures, maps, report);
  std::vector<std::string> table;
  if (Total_Items > 0) cc::Check_Difficulty(workDir, maps, creatures, report, &table);
  if (curve)
    for (const std::string& l : table) std::printf("curve: %s\n", l.c_str());

  for (const std::string& l : report.Lines()) std::printf("%s\n", l.c_str());
  if (report.Failures() > 0) {
    std::printf("%d broken rule%s\n", report.Failures(), report.Failures() == 1 ? "" : "s");
    return 1;
  }
  std::printf("content OK\n");
  return 0;
}
