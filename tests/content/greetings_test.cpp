// A person who wanders is met wherever his walk has taken him: his greeting says where he
// stands only if he stays there. The people's trees, the creature table and the list of
// the story's places, as the sources hold them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "creatures/creation.h"
#include "support/test_support.h"

namespace greetings_test {

namespace {

std::string Lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

std::string Trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' '), b = s.find_last_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The IDs of the people (51 and up) whose table row makes them wander.
std::set<int> Wandering_People() {
  std::set<int> out;
  std::istringstream table(
      qtest::ReadTextFile(qtest::SourceDir() + "/content/creatures/entities.csv"));
  for (std::string line; std::getline(table, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const std::vector<std::string> f = Split_Creature_Line(line);
    if (f.size() < 11) continue;
    const int id = std::atoi(f[1].c_str());
    if (id >= 51 && std::atoi(f[10].c_str()) == 1) out.insert(id);
  }
  return out;
}

// Every name a place of the story's list with a cell of its own goes by (not the larger
// place it lies in).
std::vector<std::string> Place_Names() {
  std::vector<std::string> out;
  std::istringstream list(
      qtest::ReadTextFile(qtest::SourceDir() + "/content/text/story_places.txt"));
  for (std::string line; std::getline(list, line);) {
    std::istringstream words(line);
    std::string kind, map, where;
    if (!(words >> kind >> map >> where) || (kind != "story" && kind != "place")) continue;
    // A place on a cell of its own; a town or a way off the map is larger than a walk.
    if (where.find(',') == std::string::npos) continue;
    std::string names;
    std::getline(words, names);
    names = names.substr(0, names.find("--"));
    std::istringstream parts(names);
    for (std::string name; std::getline(parts, name, ';');) {
      name = Trim(name);
      if (!name.empty() && name.rfind("in ", 0) != 0) out.push_back(Lower(name));
    }
  }
  return out;
}

// The statements of branches 0 and 1 (the first meeting and every later one) of a tree
// source, each continued over its indented lines.
std::vector<std::string> Greetings(const std::string& source) {
  std::vector<std::string> out;
  std::istringstream in(source);
  int branch = -1;
  bool in_statement = false;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("branch ", 0) == 0) branch = std::atoi(line.c_str() + 7);
    if (in_statement && !line.empty() && line[0] == ' ') {
      out.back() += " " + Trim(line);
      continue;
    }
    in_statement = false;
    if ((branch == 0 || branch == 1) && line.rfind("statement ", 0) == 0) {
      out.push_back(line.substr(10));
      in_statement = true;
    }
  }
  return out;
}

// What the tree tells of the person, outside the words he says (in double quotes).
std::string Narration(const std::string& said) {
  std::string out;
  bool quoted = false;
  for (char c : said) {
    if (c == '"')
      quoted = !quoted;
    else if (!quoted)
      out += c;
  }
  return out;
}

TEST(Greetings, NoWanderingPersonIsGreetedAsStandingInAPlace) {
  const std::set<int> wanderers = Wandering_People();
  const std::vector<std::string> places = Place_Names();
  ASSERT_FALSE(wanderers.empty());
  ASSERT_FALSE(places.empty());
  EXPECT_TRUE(wanderers.count(67)) << "Leurik wanders";
  for (int id : wanderers) {
    const std::string source = qtest::ReadTextFile(qtest::SourceDir() + "/content/dialogue/" +
                                                   std::to_string(id) + ".dlg");
    for (const std::string& said : Greetings(source)) {
      const std::string text = Lower(Narration(said));
      for (const std::string& place : places)
        for (const char* at : {" in ", " at "})
          EXPECT_EQ(text.find(at + place), std::string::npos)
              << id << ".dlg greets a wanderer as standing" << at << place << ": " << said;
    }
  }
}

}  // namespace

}  // namespace greetings_test
