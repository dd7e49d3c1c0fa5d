// The numbered narrative and book texts: the file the game reads ("narrative.txt",
// "books.txt": a number line, then one text line, each ended by CR LF), the markup
// inside a text, the page layout of the reading window, and the readable source form
// the story tool compiles.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TStoryEntry {
  std::string NumberLine;  // as written (digits, maybe trailing blanks)
  int Number = 0;          // the number line read as a script number
  std::string Text;        // the whole entry, markup included
};

// Larger files are refused before anything is read into entries.
constexpr size_t STORY_FILE_MAX_BYTES = 4u << 20;

// The lines of a text: each ends at LF, the CR before it dropped; a last line without
// its end counts.
std::vector<std::string_view> Split_Source_Lines(std::string_view bytes);

// Reads a whole text file into `out` in file order. On failure `out` is left as it
// was and `why` says what is wrong.
bool Load_Story_Texts(std::string_view bytes, std::vector<TStoryEntry>& out, std::string& why);

// The text of entry `number`, the later of two equal numbers winning; empty if none.
std::string Story_Entry_Text(const std::vector<TStoryEntry>& entries, int number);
// Entry `number` of the whole text file `file` (its name for the report): empty if
// none, and empty with the file, the line and the fault on the error stream when the
// file cannot be read.
std::string Read_Story_Entry(std::string_view bytes, const std::string& file, int number);

// A text split into what is shown and the script line its "|" parts carry, with
// every "$" standing for `playerName`.
struct TStoryParts {
  std::string Shown, Script;
};
TStoryParts Split_Story_Text(const std::string& text, const std::string& playerName);

// The rows of a reading window: the shown text word-wrapped at 335 pixels by
// `width`, "*" leaving one empty row. Rows.size() is the number of rows used.
constexpr int STORY_WRAP_WIDTH = 335;
constexpr int STORY_PAGE_ROWS = 21;
std::vector<std::string> Wrap_Story_Text(const std::string& shown,
                                         const std::function<int(const std::string&)>& width);
int Story_Pages(int rows);

// The readable source form: "= NUMBER" starts an entry; text lines of a paragraph
// join with one blank; an empty line is a paragraph mark (" *"), except at the end of
// an entry; "|script" adds a script part; "\text" adds text as it stands; "#" lines
// are comments. Compiling writes the game's file; errors name the source line.
bool Compile_Story_Source(std::string_view source, const std::string& name, std::string& out,
                          std::string& why);
// The file written back in source form; fails when the file is not in the form the
// compiler writes (so that compiling the dump always gives the same bytes).
bool Dump_Story_Texts(std::string_view bytes, std::string& source, std::string& why);
