// Pictures of a strip by number, each number given once. A strip draws one picture per
// number, so a second picture given under a number already taken would hide the first
// without a word (a door drawn as whatever came later). Give refuses it: the first stays,
// and the refusal is written into the faults, which stop the generator. A picture that
// takes a number over on purpose (a wall piece in a frame no map shows otherwise) says so
// with Take_Over.
#pragma once
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace cg {

template <class T>
class TNumbered {
 public:
  // `name` is what the picture is called in a fault.
  void Give(int n, const std::string& name, T value) {
    const auto [it, fresh] = table_.try_emplace(n, name, std::move(value));
    if (!fresh)
      faults_.push_back("picture " + std::to_string(n) + " is given twice: \"" + it->second.first +
                        "\", then \"" + name + "\"");
  }
  void Take_Over(int n, const std::string& name, T value) {
    table_.insert_or_assign(n, std::pair<std::string, T>(name, std::move(value)));
  }
  // The pictures by number, each with its name.
  const std::map<int, std::pair<std::string, T>>& Table() const { return table_; }
  const std::vector<std::string>& Faults() const { return faults_; }

 private:
  std::map<int, std::pair<std::string, T>> table_;
  std::vector<std::string> faults_;
};

}  // namespace cg
