// The texts a player reads: journal entries, narrative passages and books.
#include <map>

#include "items/item_sheet.h"
#include "script/narrative.h"
#include "script/script.h"
#include "tools/contentcheck/story.h"

namespace cc {

namespace {

// The font's widest letter: a text that fits at this width fits on the page.
constexpr int kWidestLetter = 12;
constexpr int kMaxRows = 199;

int Code_Points(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

void Check_Journal(const std::string& journalName,
                   const std::array<std::string, QUEST_TOTAL + 1>& texts, TReport& report) {
  for (int q = 1; q <= QUEST_TOTAL; ++q) {
    const std::string opening = Quest_Opening(q);
    const std::string& text = texts[q];
    const std::string entry = "quest " + std::to_string(q) + ": ";
    if (opening.empty()) {
      if (!text.empty())
        report.Fail(journalName, q, entry + "a journal text for a quest without one");
      continue;
    }
    if (text.compare(0, opening.size(), opening) != 0)
      report.Fail(journalName, q, entry + "the text does not start with \"" + opening + "\"");
    const int n = Code_Points(text);
    if (n < 70 || n > 279)
      report.Fail(journalName, q,
                  entry + "the text is " + std::to_string(n) + " characters, not 70 to 279");
    // A blank left at either end of the words, or a doubled one, shows as a gap in the
    // journal window.
    if (!text.empty() && (text.front() == ' ' || text.back() == ' ' ||
                          text.find("  ") != std::string::npos))
      report.Fail(journalName, q, entry + "a blank at either end or two blanks in a row");
    for (char c : text)
      if (c == '*' || c == '|' || c == '$' || c == '\n' || c == '\r') {
        report.Fail(journalName, q, entry + "the text holds the markup character '" + c + "'");
        break;
      }
  }
}

void Check_Story_Texts(const std::string& sheetFile, const TStoryFiles& story, TReport& report) {
  const auto width = [](const std::string& s) { return kWidestLetter * int(s.size()); };
  auto rows = [&](const std::string& file, const std::vector<TStoryEntry>& entries) {
    for (const TStoryEntry& e : entries) {
      const TStoryParts parts = Split_Story_Text(e.Text, "Wwwwwwwwwwwwwwwwwwww");
      const int n = int(Wrap_Story_Text(parts.Shown, width).size());
      if (n > kMaxRows)
        report.Fail(file, 0,
                    "entry " + std::to_string(e.Number) + ": wraps to " + std::to_string(n) +
                        " rows, more than " + std::to_string(kMaxRows));
    }
  };
  if (story.haveNarratives) {
    rows(story.narrativeName, story.narratives);
    // A passage short enough for the message log goes there with its paragraph marks
    // drawn as they stand; with a short name the shortest texts reach the log.
    for (const TStoryEntry& e : story.narratives) {
      const TStoryParts parts = Split_Story_Text(e.Text, "");
      if (int(parts.Shown.size()) <= NARRATIVE_LOG_MAX &&
          parts.Shown.find('*') != std::string::npos)
        report.Fail(story.narrativeName, 0,
                    "entry " + std::to_string(e.Number) +
                        ": a passage for the message log holds a paragraph mark '*'");
    }
    for (int n : {2, 51, 52, 76, 77}) {
      bool found = false;
      for (const TStoryEntry& e : story.narratives) found |= e.Number == n && !e.Text.empty();
      if (!found)
        report.Fail(story.narrativeName, 0,
                    "entry " + std::to_string(n) + ": the program shows it, but it is missing");
    }
  }
  if (story.haveBooks) rows(story.booksName, story.books);

  // The skill books: each mark 30 to 44 taught by exactly one item, each with its own book.
  std::map<int, std::vector<int>> byMark;
  std::map<int, std::vector<int>> byBook;
  for (int r = 2; r <= Total_Items && r < MASTER_ITEM_SIZE; ++r) {
    if (!Master_Item[r]) continue;
    const std::vector<std::string> tok = Tokenize_Script(Master_Item[r]->Script);
    int book = 0, mark = 0;
    for (std::size_t i = 0; i + 1 < tok.size(); ++i) {
      if (tok[i] == "book") book = Script_Number(tok[i + 1]);
      if (tok[i] == "learn_book") mark = Script_Number(tok[i + 1]);
    }
    if (mark == 0) continue;
    byMark[mark].push_back(r);
    if (book == 0)
      report.Fail(sheetFile, r,
                  "\"" + Master_Item[r]->Description + "\": teaches mark " + std::to_string(mark) +
                      " without a book to read");
    else
      byBook[book].push_back(r);
  }
  for (int m = 30; m <= 44; ++m) {
    const auto it = byMark.find(m);
    if (it == byMark.end())
      report.Fail(sheetFile, 0, "skill book mark " + std::to_string(m) + ": no item teaches it");
    else if (it->second.size() > 1)
      report.Fail(sheetFile, it->second[1],
                  "skill book mark " + std::to_string(m) + ": taught by more than one item");
  }
  for (const auto& [book, items] : byBook)
    if (items.size() > 1)
      report.Fail(sheetFile, items[1],
                  "book " + std::to_string(book) + ": read by more than one skill book");
}

}  // namespace cc
