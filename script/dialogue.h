// Conversations with peaceful creatures: the refusals, the fixed lines of those
// without a tree, and the modal conversation screen that walks a dialogue tree.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "script/tree.h"

class TEntity;

// The modal conversation with a creature; returns when a statement is empty or
// "END" was clicked. Always 0.
int NPC_INTERACT(const std::shared_ptr<TEntity>& who);

// One statement and the responses offered under it, built afresh each time the
// current branch changes. `Branch` is the branch shown (after one redirect).
struct TStatement {
  int Branch = 0;
  int Node = 0;
  std::string Text;                    // the statement, "$" replaced
  std::vector<std::string> Responses;  // offered responses, "$" replaced, in tree order
  std::vector<int> Branches;           // BRANCH_ID of each offered response
  std::vector<std::string> Scripts;    // Script of each offered response
};
// Builds the statement of `branch` from the tree (one redirect at most) for the player
// named `name`, with the quest and item filters as the game stands.
TStatement Build_Statement(const std::vector<TBranch>& tree, int branch, const std::string& name);

// The statement and responses broken into display lines at 330 pixels by `width`:
// Lines[0] is unused, Lines[1] the first line; responses start at First; Heights[j]
// is the rows response j + 1 takes with its blank line.
struct TTalkLines {
  std::vector<std::string> Lines;
  int First = 1;
  std::vector<int> Heights;
};
constexpr int TALK_WRAP_WIDTH = 330;
template <class Width>
TTalkLines Break_Talk_Lines(const TStatement& s, Width width);

// What each frame of the conversation screen showed (tests); cleared by
// Reset_Talk_Log.
struct TTalkFrame {
  int Branch = 0;
  int Slide = 0;                       // portraits' offset drawn this frame
  std::vector<std::string> Statement;  // display lines of the statement
  std::vector<std::string> Responses;  // offered responses
  std::vector<int> RowTops;            // top of response rows 1..k+1
  int Hovered = 0;                     // response row under the pointer, 0 none
  bool End = false;                    // the "END" button is shown
  bool MusicPaused = false;  // the music channel is paused this frame
};
const std::vector<TTalkFrame>& Talk_Log();
void Reset_Talk_Log();

template <class Width>
TTalkLines Break_Talk_Lines(const TStatement& s, Width width) {
  // Guard: the display lines grow with the texts; a fixed table of 99 lines would be
  // overrun by a long statement with many responses.
  TTalkLines out;
  out.Lines.assign(2, std::string());
  size_t L = 1;
  std::string word;
  const auto fit = [&] {
    if (out.Lines.size() <= L) out.Lines.resize(L + 1);
    if (width(out.Lines[L] + word) > TALK_WRAP_WIDTH) {
      ++L;
      if (out.Lines.size() <= L) out.Lines.resize(L + 1);
      out.Lines[L] = word;
    } else {
      out.Lines[L] += word;
    }
    word.clear();
  };
  const auto lay = [&](const std::string& text) {
    for (char c : text) {
      if (c == '\n') {
        fit();
        ++L;
      } else {
        word += c;
        if (c == ' ') fit();
      }
    }
    fit();
    L += 2;
  };
  lay(s.Text);
  out.First = static_cast<int>(L);
  int used = 0;
  for (const std::string& r : s.Responses) {
    lay(r);
    const int h = static_cast<int>(L) - out.First - used;
    out.Heights.push_back(h);
    used += h;
  }
  if (out.Lines.size() <= L) out.Lines.resize(L + 1);
  return out;
}
