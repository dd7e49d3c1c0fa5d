/*
 * Converts dialogue trees between three forms: the binary file, a list of TBranch records and a
 * readable source text. Loading checks the size, then decodes record after record until the stream
 * ends; writing puts the fields back in the same order, so reader and writer must change together.
 * The compiler turns source lines into records. The dump does the reverse, then compiles and
 * writes its own result to prove that it gives the same bytes. The loader and the compiler build
 * their list locally and hand it over on success.
 */
#include "script/tree.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "script/story_text.h"

namespace {

// Returns false so that a caller can report and leave in one statement. `why` may be null, as it
// is when LoadBranch is called without one.
bool Fail(std::string* why, const std::string& text) {
  if (why) *why = text;
  return false;
}

// A text line: the bytes up to LF, NUL or the end; CR dropped wherever it stands.
// `ended` tells whether an LF or NUL closed it.
std::string Read_Text_Line(plat::TStream& s, bool& ended) {
  std::string line;
  ended = false;
  uint8_t c = 0;
  while (s.Read(&c, 1) == 1) {
    if (c == '\n' || c == 0) {
      ended = true;
      break;
    }
    // A line closed by CR LF loses both bytes, but so does a CR in the middle of a line. Such a
    // file still loads, and Dump_Tree then finds that its bytes differ.
    if (c != '\r') line += static_cast<char>(c);
  }
  return line;
}

// Reads four bytes, lowest first, whatever the byte order of the machine: 05 01 00 00 gives 261
// and FF FF FF FF gives -1. `v` keeps its value when fewer than four bytes are left.
bool Read_Int(plat::TStream& s, int& v) {
  int32_t raw = 0;
  uint8_t b[4];
  if (s.Read(b, 4) != 4) return false;
  // Each byte is widened to unsigned before the shift, because a top byte of 128 or more would
  // overflow a signed int.
  raw = static_cast<int32_t>(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 |
                             uint32_t(b[3]) << 24);
  v = raw;
  return true;
}

// Guard: a length is a count the file claims; below 0 or past the bytes left it would
// allocate or read what is not there, so the record is refused instead.
bool Read_Text(plat::TStream& s, std::string& text, const char* what, std::string* why) {
  int n = 0;
  if (!Read_Int(s, n))
    return Fail(why, std::string("the file ends inside the ") + what + " length");
  if (n < 0) return Fail(why, std::string("the ") + what + " length is " + std::to_string(n));
  const int64_t pos = s.Pos(), size = s.Size();
  // A negative position or size counts as unknown. The test against the bytes left is then
  // skipped, and the size cap and the short-read test below still hold.
  const bool known = pos >= 0 && size >= 0;
  // With 100 bytes in the file and the position at 90, a length of 10 passes and 11 is refused.
  // The cast is sound because negative lengths have already been turned away.
  if ((known && n > size - pos) || static_cast<size_t>(n) > TREE_FILE_MAX_BYTES) {
    return Fail(why, std::string("the ") + what + " length " + std::to_string(n) +
                         " runs past the end of the file");
  }
  text.assign(static_cast<size_t>(n), '\0');
  if (n > 0 && s.Read(text.data(), text.size()) != text.size()) {
    return Fail(why, std::string("the ") + what + " length " + std::to_string(n) +
                         " runs past the end of the file");
  }
  return true;
}

}  // namespace

// Decodes into a local record and moves it into this object at the very end, so a failed read
// leaves the object as it was. The order of the reads is the file format: two integers, two
// length-prefixed texts, seven integers, four text lines.
int TBranch::LoadBranch(plat::TStream& s, std::string* why) {
  TBranch b;
  int reserved = 0;
  const auto ints = [&](std::initializer_list<int*> fields) {
    for (int* f : fields) {
      if (!Read_Int(s, *f)) return Fail(why, "the file ends inside a record");
    }
    return true;
  };
  if (!ints({&b.BRANCH_ID, &b.NODE_ID})) return -1;
  if (!Read_Text(s, b.Response, "response", why)) return -1;
  if (!Read_Text(s, b.Statement, "statement", why)) return -1;
  // Both reserved integers land in the same variable and are dropped.
  if (!ints({&b.QuestNum_Req, &b.QuestLev_Req, &b.QuestNum_Deny, &b.QuestLev_Deny, &reserved,
             &reserved, &b.Child_Node}))
    return -1;
  // Guard: a negative child is a redirect to the branch of its opposite, and the most
  // negative number has none.
  if (b.Child_Node == std::numeric_limits<int>::min())
    return Fail(why, "the child node " + std::to_string(b.Child_Node) + " names no branch"), -1;
  // The last text line of a file may lack its end; an earlier one may not, or the
  // file has ended inside the record.
  bool ended = false;
  b.Item_Req = Read_Text_Line(s, ended);
  if (!ended) return Fail(why, "the file ends inside a record"), -1;
  b.Script = Read_Text_Line(s, ended);
  if (!ended) return Fail(why, "the file ends inside a record"), -1;
  // The third and fourth lines are read to move the stream to the next record, and their text is
  // dropped. A file with text there loads, but Dump_Tree refuses it because the writer puts empty
  // lines in their place.
  Read_Text_Line(s, ended);
  if (!ended) return Fail(why, "the file ends inside a record"), -1;
  Read_Text_Line(s, ended);
  *this = std::move(b);
  return 0;
}

std::string Tree_URL(int id) {
  return "incbin::incbin/" + std::to_string(id) + ".tre";
}

bool Load_Tree(std::string_view bytes, std::vector<TBranch>& out, std::string& why) {
  // Guard: the reader tests for the end only after a record, so an empty file would
  // be read as a record of nothing; it is refused like any other damaged tree.
  if (bytes.empty()) return Fail(&why, "the file is empty");
  if (bytes.size() > TREE_FILE_MAX_BYTES) {
    return Fail(&why, "the file is " + std::to_string(bytes.size()) + " bytes, more than " +
                          std::to_string(TREE_FILE_MAX_BYTES));
  }
  plat::StreamPtr s =
      plat::CreateStaticStream(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
  std::vector<TBranch> tree;
  // Each whole record takes at least 47 bytes, eleven integers and three closed lines, so the loop
  // always moves forward. A few stray bytes after the last record are taken for the start of
  // another one and make the load fail.
  do {
    TBranch b;
    std::string reason;
    if (b.LoadBranch(*s, &reason) != 0) {
      // Records are counted from 1 in messages: a fault after two good records is reported as
      // record 3.
      return Fail(&why, "record " + std::to_string(tree.size() + 1) + ": " + reason);
    }
    tree.push_back(std::move(b));
  } while (!s->Eof());
  out = std::move(tree);
  return true;
}

// Missing leaves `why` untouched, while Damaged comes with a reason. Once the stream is open, each
// way out closes it first.
TTreeRead Read_Tree(int id, std::vector<TBranch>& out, std::string& why) {
  plat::StreamPtr s = plat::ReadFile(Tree_URL(id));
  if (!s) return TTreeRead::Missing;
  // Tested before ReadAll so that an oversized file is not brought into memory. Load_Tree tests
  // the count of bytes again, which also covers a stream that reports a negative size.
  if (s->Size() > static_cast<int64_t>(TREE_FILE_MAX_BYTES)) {
    plat::CloseFile(s);
    why = "the file is larger than " + std::to_string(TREE_FILE_MAX_BYTES) + " bytes";
    return TTreeRead::Damaged;
  }
  const std::vector<uint8_t> bytes = plat::ReadAll(*s);
  plat::CloseFile(s);
  const std::string_view view(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return Load_Tree(view, out, why) ? TTreeRead::Ok : TTreeRead::Damaged;
}

// Checks both one-line fields before the first write, so a refused record puts nothing into the
// stream.
bool Write_Branch(plat::TStream& s, const TBranch& b, std::string& why) {
  const auto one_line = [&](const std::string& text, const char* field) {
    // The length 3 is given because a plain literal would end at its NUL. An LF or NUL inside a
    // field would end it early when read back and shift the fields after it; a CR would vanish.
    if (text.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) {
      return Fail(&why, std::string("the ") + field + " holds a line end or a NUL");
    }
    return true;
  };
  if (!one_line(b.Item_Req, "item") || !one_line(b.Script, "script")) return false;
  plat::WriteInt(s, b.BRANCH_ID);
  plat::WriteInt(s, b.NODE_ID);
  // Response and statement carry their length, so they may hold line feeds and NULs and need no
  // such check.
  plat::WriteInt(s, static_cast<int32_t>(b.Response.size()));
  plat::WriteString(s, b.Response);
  plat::WriteInt(s, static_cast<int32_t>(b.Statement.size()));
  plat::WriteString(s, b.Statement);
  // The two zeros fill the reserved places, which lie between the quest values and the child node
  // as LoadBranch expects.
  for (int v :
       {b.QuestNum_Req, b.QuestLev_Req, b.QuestNum_Deny, b.QuestLev_Deny, 0, 0, b.Child_Node})
    plat::WriteInt(s, v);
  plat::WriteLine(s, b.Item_Req);
  plat::WriteLine(s, b.Script);
  // LoadBranch reads four text lines per record. Without these two empty ones it would take the
  // start of the next record for text.
  plat::WriteLine(s, "");
  plat::WriteLine(s, "");
  return true;
}

// An empty list succeeds with empty bytes, which Load_Tree would refuse. `out` is assigned after
// the last record, so a failure leaves it alone.
bool Tree_Bytes(const std::vector<TBranch>& tree, std::string& out, std::string& why) {
  auto bank = std::make_shared<plat::TBank>();
  plat::StreamPtr s = plat::CreateBankStream(bank);
  for (size_t i = 0; i < tree.size(); ++i) {
    if (!Write_Branch(*s, tree[i], why)) {
      why = "record " + std::to_string(i + 1) + ": " + why;
      return false;
    }
  }
  out.assign(bank->Data.begin(), bank->Data.end());
  return true;
}

// ---- The source form ----

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// "\n" line feed, "\s" blank, "\\" backslash, "\xHH" any byte.
bool Unescape(std::string_view in, std::string& out, std::string& why) {
  out.clear();
  for (size_t i = 0; i < in.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    if (c < 32 && c != '\t') return Fail(&why, "a control character (write it as \\xHH)");
    // 127 is refused along with the bytes above it. The unsigned copy matters here, since a signed
    // char would make those bytes negative.
    if (c > 126) return Fail(&why, "a character outside printable ASCII (write it as \\xHH)");
    if (c != '\\') {
      out += static_cast<char>(c);
      continue;
    }
    if (i + 1 >= in.size()) return Fail(&why, "a \"\\\" at the end of the line");
    const char e = in[++i];
    if (e == 'n') {
      out += '\n';
    } else if (e == 's') {
      out += ' ';
    } else if (e == '\\') {
      out += '\\';
    } else if (e == 'x' && i + 2 < in.size() &&
               std::isxdigit(static_cast<unsigned char>(in[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(in[i + 2]))) {
      // Both digits were checked, so the conversion cannot throw: "\x0A" gives byte 10. With a
      // digit missing, as in "\x4", the text falls through to the unknown escape error.
      out += static_cast<char>(std::stoi(std::string(in.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      return Fail(&why, std::string("an unknown escape \"\\") + e + "\"");
    }
  }
  return true;
}

// The inverse of Unescape. A tab becomes "\x09" although Unescape also takes a bare one, because
// Trim would drop a bare tab at either end of a line.
std::string Escape(std::string_view text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else if (c < 32 || c > 126) {
      out += "\\x";
      // The high half of the byte comes first: 233 is 14 * 16 + 9 and becomes "\xE9".
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += static_cast<char>(c);
    }
  }
  // Blanks at either end of a source line are not kept: written as "\s".
  if (!out.empty() && out.front() == ' ') out.replace(0, 1, "\\s");
  // Looks at the text after the front was replaced. A single blank is by now "\s" and ends in "s",
  // so it is not replaced twice; two blanks become "\s\s".
  if (!out.empty() && out.back() == ' ') out.replace(out.size() - 1, 1, "\\s");
  return out;
}

// Accepts a minus sign but no plus, and refuses numbers that do not fit an int. The whole text
// must be used up: "12x" returns false although `v` already holds 12, so callers must discard the
// target on failure.
bool Parse_Int(std::string_view s, int& v) {
  s = Trim(s);
  if (s.empty()) return false;
  const char* end = s.data() + s.size();
  const auto r = std::from_chars(s.data(), end, v);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

// Works line by line with two pieces of state: the fields already given in the current record, and
// the text that an indented line would extend. The first error ends the compilation and the
// records read so far are dropped.
bool Compile_Dialogue_Source(std::string_view source, const std::string& name,
                             std::vector<TBranch>& out, std::string& why) {
  std::vector<TBranch> tree;
  std::vector<std::string> seen;     // fields given in the current record
  std::string* continued = nullptr;  // the text field indented lines add to
  size_t at = 0;
  const auto fail = [&](const std::string& reason) {
    // `reason` may be `why` itself, as after a failed Unescape. The right side is built in full
    // before the assignment, so the old text is still there to copy.
    why = name + ":" + std::to_string(at) + ": " + reason;
    return false;
  };
  const std::vector<std::string_view> lines = Split_Source_Lines(source);
  for (size_t i = 0; i < lines.size(); ++i) {
    at = i + 1;
    const std::string_view line = lines[i];
    // The mark counts in the first column only; after an indent it is ordinary text. A comment
    // line leaves `continued` alone, so it may stand between two lines of one response.
    if (!line.empty() && line[0] == '#') continue;
    if (Trim(line).empty()) {
      continued = nullptr;
      continue;
    }
    std::string text;
    if (line[0] == ' ' || line[0] == '\t') {
      if (!continued) return fail("an indented line that continues no response or statement");
      if (!Unescape(Trim(line), text, why)) return fail(why);
      // Pieces are joined with one blank: "Hello" and "there" give "Hello there". No blank is
      // added to an empty text or after a line feed, and Dump_Text relies on the latter to get its
      // pieces back unchanged.
      if (!continued->empty() && continued->back() != '\n') *continued += ' ';
      *continued += text;
      continue;
    }
    // `continued` points into the last record. It must be cleared before a new "branch" line grows
    // the list, which can move the records and leave the pointer dangling.
    continued = nullptr;
    const size_t gap = line.find_first_of(" \t");
    const std::string key(line.substr(0, gap));
    const std::string_view rest = gap == std::string_view::npos ? "" : Trim(line.substr(gap));
    if (key == "branch") {
      TBranch b;
      if (!Parse_Int(rest, b.BRANCH_ID)) return fail("\"branch\" needs a whole number");
      tree.push_back(std::move(b));
      // Each field may be given once per record, so the list starts afresh with each "branch"
      // line.
      seen.clear();
      continue;
    }
    static const std::vector<std::string> fields = {"node", "child",  "quest",    "deny",
                                                    "item", "script", "response", "statement"};
    if (std::find(fields.begin(), fields.end(), key) == fields.end()) {
      return fail("unknown field \"" + key + "\"");
    }
    if (tree.empty()) return fail("\"" + key + "\" before the first \"branch\" line");
    if (std::find(seen.begin(), seen.end(), key) != seen.end()) {
      return fail("\"" + key + "\" given twice in one record");
    }
    seen.push_back(key);
    TBranch& b = tree.back();
    if (key == "node" || key == "child") {
      if (!Parse_Int(rest, key == "node" ? b.NODE_ID : b.Child_Node)) {
        return fail("\"" + key + "\" needs a whole number");
      }
    } else if (key == "quest" || key == "deny") {
      const size_t sp = rest.find_first_of(" \t");
      int& num = key == "quest" ? b.QuestNum_Req : b.QuestNum_Deny;
      int& lev = key == "quest" ? b.QuestLev_Req : b.QuestLev_Deny;
      // The test for a missing blank must come first, since substr would throw at npos. "12 3"
      // gives number 12 and state 3; "12" alone and "12 3 4" are both refused.
      if (sp == std::string_view::npos || !Parse_Int(rest.substr(0, sp), num) ||
          !Parse_Int(rest.substr(sp), lev)) {
        return fail("\"" + key + "\" needs a quest number and a quest state");
      }
    } else {
      if (!Unescape(rest, text, why)) return fail(why);
      if (key == "item" || key == "script") {
        // Checked after the escapes are resolved, because "\n" or "\x00" can produce these bytes.
        // Write_Branch refuses the same three, but here the message can name the source line.
        if (text.find_first_of(std::string_view("\n\r\0", 3)) != std::string::npos) {
          return fail("a line end or NUL in \"" + key + "\", a one-line field");
        }
        (key == "item" ? b.Item_Req : b.Script) = text;
      } else {
        continued = key == "response" ? &b.Response : &b.Statement;
        *continued = text;
      }
    }
  }
  // The error for a source without records names its last line, or 0 when there are no lines.
  at = lines.size();
  if (tree.empty()) return fail("no records (a tree needs at least one \"branch\" block)");
  out = std::move(tree);
  return true;
}

namespace {

// A text written as a field: the first piece on the field's line, each piece after a
// run of line feeds on an indented line of its own.
void Dump_Text(std::string& src, const char* key, const std::string& text) {
  // A field that is left out compiles to an empty text, so nothing needs to be written.
  if (text.empty()) return;
  src += key;
  src += ' ';
  size_t pos = 0;
  bool first = true;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    // Moves past the whole run of line feeds, so a piece keeps its own at the end. "A\n\nB" is cut
    // into "A\n\n" and "B"; the compiler then adds no blank between them.
    end = end == std::string::npos ? text.size() : text.find_first_not_of('\n', end);
    if (end == std::string::npos) end = text.size();
    // The indent marks a continuation, and it also keeps a piece that starts with "#" or a field
    // name from being read as a comment or a field.
    if (!first) src += "    ";
    src += Escape(std::string_view(text).substr(pos, end - pos)) + "\n";
    first = false;
    pos = end;
  }
}

}  // namespace

bool Dump_Tree(std::string_view bytes, std::string& source, std::string& why) {
  std::vector<TBranch> tree;
  if (!Load_Tree(bytes, tree, why)) return false;
  std::string src;
  for (const TBranch& b : tree) {
    src += "branch " + std::to_string(b.BRANCH_ID) + "\n";
    // Zero numbers and empty texts are left out because they are the defaults of a new record.
    if (b.NODE_ID != 0) src += "node " + std::to_string(b.NODE_ID) + "\n";
    if (b.Child_Node != 0) src += "child " + std::to_string(b.Child_Node) + "\n";
    // Both values are written when either is set, since the compiler does not accept a "quest"
    // line with one number.
    if (b.QuestNum_Req != 0 || b.QuestLev_Req != 0) {
      src +=
          "quest " + std::to_string(b.QuestNum_Req) + " " + std::to_string(b.QuestLev_Req) + "\n";
    }
    if (b.QuestNum_Deny != 0 || b.QuestLev_Deny != 0) {
      src +=
          "deny " + std::to_string(b.QuestNum_Deny) + " " + std::to_string(b.QuestLev_Deny) + "\n";
    }
    if (!b.Item_Req.empty()) src += "item " + Escape(b.Item_Req) + "\n";
    if (!b.Script.empty()) src += "script " + Escape(b.Script) + "\n";
    Dump_Text(src, "response", b.Response);
    Dump_Text(src, "statement", b.Statement);
    src += "\n";
  }
  std::vector<TBranch> again;
  std::string file;
  if (!Compile_Dialogue_Source(src, "dump", again, why) || !Tree_Bytes(again, file, why)) {
    why = "the file cannot be written as a source: " + why;
    return false;
  }
  // Finds what loading silently drops: values in the reserved integers, text in the last two
  // lines, stray CRs and a missing final line end. `source` is set after this test has passed.
  if (file != bytes) {
    why =
        "the file is not in the form the writer makes (reserved fields 0 and empty, CR LF after "
        "every text line)";
    return false;
  }
  source = std::move(src);
  return true;
}
