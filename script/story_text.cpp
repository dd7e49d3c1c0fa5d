#include "script/story_text.h"

#include <cctype>
#include <cstdio>

#include "script/script.h"

std::vector<std::string_view> Split_Source_Lines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

namespace {

std::string Without(const std::string& name, std::string_view drop) {
  std::string kept;
  for (char c : name) {
    if (drop.find(c) == std::string_view::npos) kept += c;
  }
  return kept;
}

bool Printable(std::string_view line) {
  for (unsigned char c : line) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

bool Number_Line(std::string_view line) {
  size_t digits = 0;
  while (digits < line.size() && std::isdigit(static_cast<unsigned char>(line[digits]))) ++digits;
  if (digits == 0) return false;
  for (size_t i = digits; i < line.size(); ++i) {
    if (line[i] != ' ') return false;
  }
  return true;
}

}  // namespace

bool Load_Story_Texts(std::string_view bytes, std::vector<TStoryEntry>& out, std::string& why) {
  if (bytes.size() > STORY_FILE_MAX_BYTES) {
    why = "the text file is " + std::to_string(bytes.size()) + " bytes, more than " +
          std::to_string(STORY_FILE_MAX_BYTES);
    return false;
  }
  const std::vector<std::string_view> lines = Split_Source_Lines(bytes);
  if (lines.size() % 2 != 0) {
    why = "entry " + std::string(lines.back()) + " on line " + std::to_string(lines.size()) +
          " has no text line";
    return false;
  }
  std::vector<TStoryEntry> entries;
  entries.reserve(lines.size() / 2);
  for (size_t i = 0; i < lines.size(); i += 2) {
    TStoryEntry e;
    e.NumberLine = lines[i];
    e.Number = Script_Number(e.NumberLine);
    e.Text = lines[i + 1];
    entries.push_back(std::move(e));
  }
  out = std::move(entries);
  return true;
}

std::string Story_Entry_Text(const std::vector<TStoryEntry>& entries, int number) {
  std::string text;
  for (const TStoryEntry& e : entries) {
    if (e.Number == number) text = e.Text;
  }
  return text;
}

std::string Read_Story_Entry(std::string_view bytes, const std::string& file, int number) {
  std::vector<TStoryEntry> entries;
  std::string why;
  if (!Load_Story_Texts(bytes, entries, why)) {
    // Guard: a damaged file used to leave every entry empty with no word of why.
    std::fprintf(stderr, "%s is damaged: %s\n", file.c_str(), why.c_str());
    std::fflush(stderr);
    return "";
  }
  return Story_Entry_Text(entries, number);
}

TStoryParts Split_Story_Text(const std::string& text, const std::string& playerName) {
  // Guard: putting the name in before splitting at "|" would let a typed name such as
  // "|add_gold 999" open a script part, or "x) ; add_gold" leave a parenthesis. Split
  // first; in a script the name loses the characters that would change its meaning.
  const std::string inParens = Without(playerName, "|()");
  const std::string asToken = Without(playerName, "|() ;\t");
  // Guard: whether a "$" lies inside parentheses follows the tokeniser's own rule, "("
  // switching verbatim text on and ")" off without nesting; counting depth took the
  // "$" of "((a) $)" for verbatim text where the tokeniser splits it into commands.
  // The script parts of one text form one line, so the state runs across them.
  TStoryParts parts;
  bool script = false;
  bool verbatim = false;
  for (char c : text) {
    if (c == '|') {
      script = !script;
    } else if (!script) {
      if (c == '$') {
        parts.Shown += playerName;
      } else {
        parts.Shown += c;
      }
    } else if (c == '$') {
      parts.Script += verbatim ? inParens : asToken;
    } else {
      if (c == '(') verbatim = true;
      if (c == ')') verbatim = false;
      parts.Script += c;
    }
  }
  return parts;
}

std::vector<std::string> Wrap_Story_Text(const std::string& shown,
                                         const std::function<int(const std::string&)>& width) {
  // Guard: a fixed table of 199 rows would be overrun by a long text; rows grow as the
  // text needs them.
  std::vector<std::string> rows(1);
  std::string word;
  auto place = [&](bool last) {
    const int w = width(rows.back() + word);
    if (w < STORY_WRAP_WIDTH || (last && w == STORY_WRAP_WIDTH)) {
      rows.back() += word;
    } else {
      rows.push_back(word);
    }
    word.clear();
  };
  for (char c : shown) {
    if (c == '*') {
      rows.resize(rows.size() + 2);
      word.clear();
      continue;
    }
    word += c;
    if (c == ' ') place(false);
  }
  place(true);
  return rows;
}

int Story_Pages(int rows) {
  return rows / STORY_PAGE_ROWS + (rows % STORY_PAGE_ROWS != 0 ? 1 : 0);
}

bool Compile_Story_Source(std::string_view source, const std::string& name, std::string& out,
                          std::string& why) {
  enum class Item { None, Text, Mark };
  struct Entry {
    std::string NumberLine, Text;
    int Line = 0, PendingMarks = 0;
    Item Last = Item::None;
  };
  std::vector<Entry> entries;
  const std::vector<std::string_view> lines = Split_Source_Lines(source);
  auto fail = [&](size_t line, const std::string& reason) {
    why = name + ":" + std::to_string(line) + ": " + reason;
    return false;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    const size_t at = i + 1;
    if (!line.empty() && line[0] == '#') continue;
    if (!Printable(line)) return fail(at, "a character outside printable ASCII");
    if (line.substr(0, 2) == "= ") {
      const std::string_view number = line.substr(2);
      if (!Number_Line(number)) return fail(at, "the entry number is not a whole number");
      entries.push_back({std::string(number), {}, static_cast<int>(at)});
      continue;
    }
    if (entries.empty()) {
      if (line.empty()) continue;
      return fail(at, "text before the first entry (\"= NUMBER\")");
    }
    Entry& e = entries.back();
    if (line.empty()) {
      // Held back: empty lines at the end of an entry only separate it from the next.
      ++e.PendingMarks;
      continue;
    }
    for (; e.PendingMarks > 0; --e.PendingMarks) {
      e.Text += " *";
      e.Last = Item::Mark;
    }
    if (line[0] == '|') {
      if (line.find('|', 1) != std::string_view::npos)
        return fail(at, "a \"|\" inside a script part");
      e.Text += "|" + std::string(line.substr(1)) + "|";
      e.Last = Item::None;
    } else if (line[0] == '\\') {
      e.Text += line.substr(1);
      e.Last = Item::None;
    } else {
      if (line.find('|') != std::string_view::npos) {
        return fail(at, "a \"|\" in text (script parts go on their own \"|\" line)");
      }
      if (e.Last == Item::Text) e.Text += ' ';
      e.Text += line;
      e.Last = Item::Text;
    }
  }
  out.clear();
  for (const Entry& e : entries) {
    int bars = 0;
    for (char c : e.Text) bars += c == '|';
    if (bars % 2 != 0) return fail(static_cast<size_t>(e.Line), "an unclosed script part");
    out += e.NumberLine + "\r\n" + e.Text + "\r\n";
  }
  return true;
}

namespace {

// One text in source lines; paragraph marks become empty lines.
std::string Dump_Text(const std::string& text) {
  std::string src;
  auto text_line = [&](const std::string& piece) {
    if (piece.empty()) return;
    const char c = piece[0];
    src += (c == '#' || c == '|' || c == '\\' || piece.substr(0, 2) == "= " ? "\\" : "") + piece +
           "\n";
  };
  size_t pos = 0;
  while (pos < text.size()) {
    if (text[pos] == '|') {
      const size_t close = text.find('|', pos + 1);
      if (close == std::string::npos) return {};
      src += "|" + text.substr(pos + 1, close - pos - 1) + "\n";
      pos = close + 1;
      continue;
    }
    size_t end = text.find('|', pos);
    if (end == std::string::npos) end = text.size();
    const std::string outside = text.substr(pos, end - pos);
    size_t from = 0;
    for (;;) {
      const size_t mark = outside.find(" *", from);
      text_line(outside.substr(from, mark == std::string::npos ? std::string::npos : mark - from));
      if (mark == std::string::npos) break;
      // A mark that ends the text would read as a separator: written as it stands.
      src += mark + 2 == outside.size() && end == text.size() ? "\\ *\n" : "\n";
      from = mark + 2;
    }
    pos = end;
  }
  return src;
}

}  // namespace

bool Dump_Story_Texts(std::string_view bytes, std::string& source, std::string& why) {
  std::vector<TStoryEntry> entries;
  if (!Load_Story_Texts(bytes, entries, why)) return false;
  std::string src;
  for (const TStoryEntry& e : entries) src += "= " + e.NumberLine + "\n" + Dump_Text(e.Text) + "\n";
  std::string again;
  if (!Compile_Story_Source(src, "dump", again, why)) {
    why = "the file cannot be written as a source: " + why;
    return false;
  }
  if (again != bytes) {
    why = "the file is not in the form the compiler writes (CR LF after every line)";
    return false;
  }
  source = std::move(src);
  return true;
}
