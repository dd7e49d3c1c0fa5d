// storyc: the story texts in their readable form and back.
//   storyc build SOURCE OUT   compiles a narrative or book source (".txt.src") into OUT
//   storyc dump FILE          prints FILE in source form; building that gives FILE again
#include <cstdio>
#include <string>
#include <vector>

#include "platform/stream.h"
#include "script/story_text.h"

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

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "build") {
    std::string source, out, why;
    if (!Read(args[1], source)) return Fail("cannot read " + args[1]);
    if (!Compile_Story_Source(source, args[1], out, why)) {
      std::fprintf(stderr, "%s\n", why.c_str());
      return 1;
    }
    std::vector<TStoryEntry> back;
    if (!Load_Story_Texts(out, back, why)) return Fail("the result does not read back: " + why);
    std::FILE* f = std::fopen(args[2].c_str(), "wb");
    if (!f) return Fail("cannot write " + args[2]);
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    if (std::fclose(f) != 0 || !ok) return Fail("cannot write " + args[2]);
    return 0;
  }
  if (args.size() == 2 && args[0] == "dump") {
    std::string bytes, source, why;
    if (!Read(args[1], bytes)) return Fail("cannot read " + args[1]);
    if (!Dump_Story_Texts(bytes, source, why)) return Fail(args[1] + ": " + why);
    std::fwrite(source.data(), 1, source.size(), stdout);
    return 0;
  }
  return Usage();
}
