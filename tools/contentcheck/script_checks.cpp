// The lines of the event-script language the content carries: the game reads every
// token of a line, but authored lines keep to 49 tokens.
#include "items/item_sheet.h"
#include "script/script.h"
#include "tools/contentcheck/report.h"

namespace cc {

namespace {
constexpr std::size_t kMaxTokens = 49;

void Check_Line(const std::string& file, int row, const std::string& owner,
                const std::string& script, TReport& report) {
  if (script.empty()) return;
  const std::size_t n = Tokenize_Script(script).size();
  if (n > kMaxTokens)
    report.Fail(file, row,
                owner + ": its script has " + std::to_string(n) + " tokens, more than 49");
}
}  // namespace

void Check_Script_Lines(const std::string& sheetFile, const std::vector<TMapFile>& maps,
                        TReport& report) {
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r)
    if (Master_Item[r])
      Check_Line(sheetFile, r, "\"" + Master_Item[r]->Description + "\"", Master_Item[r]->Script,
                 report);
  for (const TMapFile& m : maps) {
    for (const TTInfoPtr& rec : m.data.Records)
      if (rec) Check_Line(m.path, 0, "cell " + std::to_string(rec->Tile), rec->Script, report);
    for (const TEntityRecord& c : m.data.Creatures)
      Check_Line(m.path, 0, "creature " + std::to_string(c.ID), c.Script, report);
  }
}

}  // namespace cc
