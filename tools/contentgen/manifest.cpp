/*
 * Reads a tab-separated table into Asset rows, which the generator then filters, draws and writes
 * under the name OutputName gives. A row lacking a name or kind ends the load, and the rows read
 * before it stay in the output list.
 */
#include "manifest.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace cg {

std::string Lower(std::string s) {
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool Asset::Loops() const {
  if (Kind == "sound-looped") return true;
  std::string c = Lower(Constraints);
  // Only a leading "looped" counts, so "not looped" does not make a sound loop.
  return c.rfind("looped", 0) == 0 || c.find("make it loop") != std::string::npos;
}

static int Num(const std::string& s) {
  // Text that does not start with a digit gives 0: "-5" gives 0, "16x" gives 16.
  if (s.empty() || !std::isdigit(static_cast<unsigned char>(s[0]))) return 0;
  return std::atoi(s.c_str());
}

bool LoadManifest(const std::string& path, std::vector<Asset>& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "cannot open " + path;
    return false;
  }
  std::string line;
  int lineNo = 0;
  out.clear();
  while (std::getline(f, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lineNo == 1 || line.empty()) continue;
    std::vector<std::string> cols;
    std::stringstream ss(line);
    std::string col;
    while (std::getline(ss, col, '\t')) cols.push_back(col);
    while (cols.size() < 8) cols.emplace_back();
    Asset a;
    a.Name = cols[0];
    a.Kind = cols[1];
    a.FrameW = Num(cols[2]);
    a.FrameH = Num(cols[3]);
    // At least one frame, so a blank count cannot turn main's wanted width, FrameW * Frames, into
    // zero.
    a.Frames = std::max(1, Num(cols[4]));
    a.Handle = cols[5];
    a.Constraints = cols[6];
    a.Notes = cols[7];
    if (a.Name.empty() || a.Kind.empty()) {
      error = path + ":" + std::to_string(lineNo) + ": a row needs a name and a kind";
      return false;
    }
    out.push_back(a);
  }
  if (out.empty()) {
    error = path + ": no rows";
    return false;
  }
  return true;
}

std::string OutputName(const Asset& a) {
  auto slash = a.Name.find('/');
  if (slash == std::string::npos) return a.Name;
  return Lower(a.Name.substr(0, slash)) + a.Name.substr(slash);
}

}  // namespace cg
