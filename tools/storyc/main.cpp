// storyc: the story texts and dialogue trees in their readable form and back.
//   storyc build SOURCE OUT   compiles a narrative or book source (".txt.src") or a
//                             dialogue source (".dlg", written as a ".tre") into OUT
//   storyc dump FILE          prints FILE (a ".tre" tree, else a text file) in source
//                             form; building that gives FILE again
#include <cstdio>
#include <string>
#include <vector>

#include "platform/stream.h"
#include "script/story_text.h"
#include "script/tree.h"

namespace {

int Usage() {
  std::fprintf(stderr, "usage: storyc build SOURCE OUT\n       storyc dump FILE\n");
  return 2;
}

int Fail(const std::string& text) {
  std::fprintf(stderr, "storyc: %s\n", text.c_str());
  return 1;
}

bool Read(const std::string& path, std::string& bytes) {
  plat::StreamPtr s = plat::ReadFile(path);
  if (!s) return false;
  const std::vector<uint8_t> data = plat::ReadAll(*s);
  plat::CloseFile(s);
  bytes.assign(data.begin(), data.end());
  return true;
}

bool Ends_With(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Compiles a dialogue source, writes it through the record writer and reads it back
// through the game's own reader before anything is written.
bool Build_Tree(const std::string& source, const std::string& name, std::string& out,
                std::string& why) {
  std::vector<TBranch> tree, back;
  if (!Compile_Dialogue_Source(source, name, tree, why)) return false;
  if (!Tree_Bytes(tree, out, why)) {
    why = name + ": " + why;
    return false;
  }
  if (!Load_Tree(out, back, why)) {
    why = name + ": the tree does not read back: " + why;
    return false;
  }
  if (back != tree) {
    why = name + ": the tree reads back differently";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "build") {
    std::string source, out, why;
    if (!Read(args[1], source)) return Fail("cannot read " + args[1]);
    if (Ends_With(args[1], ".dlg")) {
      if (!Build_Tree(source, args[1], out, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
      }
    } else {
      if (!Compile_Story_Source(source, args[1], out, why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
      }
      std::vector<TStoryEntry> back;
      if (!Load_Story_Texts(out, back, why)) return Fail("the result does not read back: " + why);
    }
    std::FILE* f = std::fopen(args[2].c_str(), "wb");
    if (!f) return Fail("cannot write " + args[2]);
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (std::fclose(f) != 0 || !ok) return Fail("cannot write " + args[2]);
    return 0;
  }
  if (args.size() == 2 && args[0] == "dump") {
    std::string bytes, source, why;
    if (!Read(args[1], bytes)) return Fail("cannot read " + args[1]);
    const bool ok = Ends_With(args[1], ".tre") ? Dump_Tree(bytes, source, why)
                                               : Dump_Story_Texts(bytes, source, why);
    if (!ok) return Fail(args[1] + ": " + why);
    std::fwrite(source.data(), 1, source.size(), stdout);
    return 0;
  }
  return Usage();
}
