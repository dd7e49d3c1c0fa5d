// Dialogue trees: the records of a speaking character's ".tre" file, read in file
// order, the writer the story tool and the tests use, and the readable source form
// ("content/dialogue/ID.dlg", described in docs/dialogue-source.md).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/stream.h"

// One record: as a response it is offered under `NODE_ID`; as a statement it is what
// the character says while `BRANCH_ID` is the current branch.
struct TBranch {
  int BRANCH_ID = 0;
  int NODE_ID = 0;
  int Child_Node = 0;  // node offered after the statement; -n goes on at branch n
  std::string Response;
  std::string Statement;
  int QuestNum_Req = 0;
  int QuestLev_Req = 0;
  int QuestNum_Deny = 0;
  int QuestLev_Deny = 0;
  std::string Item_Req;
  std::string Script;

  // Reads one record at the stream's position. 0 when whole; -1 when the record is
  // damaged (a length below 0 or past the bytes left, or the file ends inside it),
  // with `why` saying which. Never tests for the end of the stream after the record.
  int LoadBranch(plat::TStream& s, std::string* why = nullptr);
  bool operator==(const TBranch&) const = default;
};

// Larger tree files are refused before they are read.
constexpr size_t TREE_FILE_MAX_BYTES = 1u << 20;

// "incbin::incbin/" + id + ".tre".
std::string Tree_URL(int id);

// A whole tree in file order. Empty files and damaged records refuse the file: `out`
// is left as it was and `why` says what is wrong.
bool Load_Tree(std::string_view bytes, std::vector<TBranch>& out, std::string& why);

enum class TTreeRead { Ok, Missing, Damaged };
// Opens the tree of character `id` and reads it whole.
TTreeRead Read_Tree(int id, std::vector<TBranch>& out, std::string& why);

// The record writer: the file order of the fields, texts ended by CR LF. Text lines
// (item, script) must hold no LF, CR or NUL; `why` names the field when one does.
bool Write_Branch(plat::TStream& s, const TBranch& b, std::string& why);
bool Tree_Bytes(const std::vector<TBranch>& tree, std::string& out, std::string& why);

// The readable source form: one block per record, headed by "branch N"; errors name
// `name`:line and the reason.
bool Compile_Dialogue_Source(std::string_view source, const std::string& name,
                             std::vector<TBranch>& out, std::string& why);
// A tree written back in source form; fails when the file is not in the form the
// writer makes (so that compiling the dump always gives the same bytes).
bool Dump_Tree(std::string_view bytes, std::string& source, std::string& why);
