// The dialogue trees, walked the way the conversation screen walks them: from the two
// entries, statement by statement, with every combination of the states their filters
// test, so that no screen offers more than five responses or leaves the player stuck.
#include <map>
#include <set>

#include "platform/stream.h"
#include "tools/contentcheck/story.h"

namespace cc {

namespace {

// Loads the story texts and dialogue trees, then reports rules the trees break. Load_Story_Files
// fills a TStoryFiles and leaves out any tree it could not read, so Check_Trees, which must run on
// that result, covers just the trees that loaded. For each statement it reaches, Check_Trees
// gathers the responses of the next node, has Filter_States list the states their filters
// distinguish, and counts with Offered how many show in each. Problems go to the shared TReport
// and the work carries on after them.
constexpr int kMaxOffered = 5;

// One state of the world as the filters of a node see it.
struct TFilterState {
  std::map<int, int> quests;
  std::set<std::string> items;
};

// A filter whose quest number is zero or less, or whose item is empty, does not apply. Quest
// states must match exactly: requiring quest 66 at 2 rejects both 1 and 3. A quest absent from the
// state reads as -1.
bool Offered(const TBranch& b, const TFilterState& s) {
  auto quest = [&](int q) {
    const auto it = s.quests.find(q);
    return it == s.quests.end() ? -1 : it->second;
  };
  if (b.QuestNum_Req > 0 && quest(b.QuestNum_Req) != b.QuestLev_Req) return false;
  if (b.QuestNum_Deny > 0 && quest(b.QuestNum_Deny) == b.QuestLev_Deny) return false;
  if (!b.Item_Req.empty() && !s.items.count(b.Item_Req)) return false;
  return true;
}

// Every state the filters of `records` can tell apart: each quest they test at each
// state they name or at none of them, each item carried or not.
std::vector<TFilterState> Filter_States(const std::vector<const TBranch*>& records) {
  std::map<int, std::set<int>> quests;
  std::set<std::string> items;
  for (const TBranch* b : records) {
    if (b->QuestNum_Req > 0) quests[b->QuestNum_Req].insert(b->QuestLev_Req);
    if (b->QuestNum_Deny > 0) quests[b->QuestNum_Deny].insert(b->QuestLev_Deny);
    if (!b->Item_Req.empty()) items.insert(b->Item_Req);
  }
  // Starts from one empty state for the loops to extend. Without filters it is the whole result,
  // so the caller still counts once.
  std::vector<TFilterState> states(1);
  for (const auto& [q, values] : quests) {
    std::vector<TFilterState> next;
    for (const TFilterState& s : states) {
      for (int v : values) {
        TFilterState t = s;
        t.quests[q] = v;
        next.push_back(t);
      }
      TFilterState other = s;
      other.quests[q] = -1;  // a state no filter names
      next.push_back(other);
    }
    states = std::move(next);
    // Sixteen quests with one named state each give exactly 65536 and pass; a seventeenth doubles
    // that and stops the growth here, before items are added.
    if (states.size() > 65536) return states;  // more filters than any tree needs
  }
  for (const std::string& item : items) {
    std::vector<TFilterState> next;
    for (const TFilterState& s : states) {
      next.push_back(s);
      TFilterState t = s;
      t.items.insert(item);
      next.push_back(t);
    }
    states = std::move(next);
  }
  return states;
}

// Does not stop at the first match: among records sharing a branch number the last one wins. The
// pointer leads into `tree`, so it holds only while that vector is unchanged.
const TBranch* Last_Of_Branch(const std::vector<TBranch>& tree, int branch) {
  const TBranch* found = nullptr;
  for (const TBranch& b : tree)
    if (b.BRANCH_ID == branch) found = &b;
  return found;
}

std::string Text_Of(const std::string& s) {
  return s.size() > 40 ? "\"" + s.substr(0, 40) + "...\"" : "\"" + s + "\"";
}

// Compares the whole script, so a different space or an added command counts as missing.
bool Has_Script(const std::vector<TBranch>& tree, const std::string& script) {
  for (const TBranch& b : tree)
    if (b.Script == script) return true;
  return false;
}

}  // namespace

// Built once, on the first call: 46 numbers less the three skipped, 43 ids.
const std::vector<int>& Tree_Ids() {
  static const std::vector<int> ids = [] {
    std::vector<int> v;
    for (int id = 51; id <= 96; ++id)
      if (id != 60 && id != 78 && id != 84) v.push_back(id);
    return v;
  }();
  return ids;
}

// An empty `dir` reads the built-in files, otherwise files under `dir`. A missing or unreadable
// file is reported and loading goes on, so one run names them all.
TStoryFiles Load_Story_Files(const std::string& dir, TReport& report) {
  TStoryFiles story;
  auto read = [&](const std::string& name, std::string& bytes) {
    const std::string url = dir.empty() ? "incbin::incbin/" + name : dir + "/" + name;
    plat::StreamPtr s = dir.empty() ? plat::ReadStream(url) : plat::ReadFile(url);
    if (!s) return false;
    const std::vector<uint8_t> all = plat::ReadAll(*s);
    plat::CloseFile(s);
    bytes.assign(all.begin(), all.end());
    return true;
  };
  const std::string prefix = dir.empty() ? "" : dir + "/";
  story.narrativeName = prefix + "narrative.txt";
  story.booksName = prefix + "books.txt";
  story.treeDir = prefix;
  // `name` is what gets opened, `shown` is what the report prints. `have` is set only once the
  // file has been both read and parsed.
  auto texts = [&](const std::string& name, const std::string& shown, std::vector<TStoryEntry>& out,
                   bool& have) {
    std::string bytes, why;
    if (!read(name, bytes)) {
      report.Fail(shown, 0, "the text file is missing");
    } else if (!Load_Story_Texts(bytes, out, why)) {
      report.Fail(shown, 0, "the text file does not read: " + why);
    } else {
      have = true;
    }
  };
  texts("narrative.txt", story.narrativeName, story.narratives, story.haveNarratives);
  texts("books.txt", story.booksName, story.books, story.haveBooks);
  for (int id : Tree_Ids()) {
    const std::string name = std::to_string(id) + ".tre";
    std::string bytes, why;
    std::vector<TBranch> tree;
    if (!read(name, bytes))
      report.Fail(prefix + name, 0, "the dialogue tree is missing");
    else if (!Load_Tree(bytes, tree, why))
      report.Fail(prefix + name, 0, "the dialogue tree does not read: " + why);
    else
      story.trees[id] = std::move(tree);
  }
  return story;
}

void Check_Trees(const TStoryFiles& story, TReport& report) {
  for (const auto& [id, tree] : story.trees) {
    const std::string file = story.treeDir + std::to_string(id) + ".tre";
    const TBranch* entry0 = Last_Of_Branch(tree, 0);
    const TBranch* entry1 = Last_Of_Branch(tree, 1);
    if (!entry0 || entry0->NODE_ID != 0)
      report.Fail(file, 0, "branch 0: the first meeting's entry (branch 0, node 0) is missing");
    if (!entry1 || entry1->NODE_ID != 1)
      report.Fail(file, 0, "branch 1: the later meetings' entry (branch 1, node 1) is missing");

    // Walk from both entries; each statement is checked once.
    std::set<int> seen, nodes;
    // Used as a stack: the back is taken first, hence 0 is listed last.
    std::vector<int> todo = {1, 0};  // the first meeting first
    while (!todo.empty()) {
      int branch = todo.back();
      todo.pop_back();
      // Talks may loop back to earlier branches; this test is what ends the walk.
      if (!seen.insert(branch).second) continue;
      const TBranch* rec = Last_Of_Branch(tree, branch);
      if (!rec) {
        report.Fail(file, 0,
                    "branch " + std::to_string(branch) + ": reached, but no record carries it");
        continue;
      }
      int node = rec->Child_Node;
      // A negative child names a branch instead of a node: -12 means the statement and next node
      // come from branch 12. Only one such jump is followed.
      if (node < 0) {
        branch = -node;
        rec = Last_Of_Branch(tree, branch);
        if (!rec) {
          report.Fail(file, 0,
                      "branch " + std::to_string(branch) +
                          ": a response goes on there, but no record carries it");
          continue;
        }
        node = rec->Child_Node;
        seen.insert(branch);
      }
      const std::string where = "branch " + std::to_string(branch);
      // Must precede the negative-node test, since a record that ends the talk may hold any node
      // number.
      if (rec->Statement.empty() || rec->Statement[0] == '\n') continue;  // the talk ends
      if (node < 0) {
        report.Fail(file, 0,
                    where + ": its statement leads to a negative node, which is never followed");
        continue;
      }
      if (!nodes.insert(node).second) continue;  // its responses are checked already
      std::vector<const TBranch*> offered;
      for (const TBranch& b : tree)
        if (b.NODE_ID == node) offered.push_back(&b);
      // Filter_States returns at least one state, so both values are set by the loop. A node
      // without any records counts 0 and is reported as leaving no response.
      int most = 0, fewest = kMaxOffered + 1;
      for (const TFilterState& s : Filter_States(offered)) {
        int n = 0;
        for (const TBranch* b : offered) n += Offered(*b, s);
        most = std::max(most, n);
        fewest = std::min(fewest, n);
      }
      // The message spells out the 5, so it must change together with kMaxOffered.
      if (most > kMaxOffered)
        report.Fail(file, 0,
                    where + ": up to " + std::to_string(most) +
                        " responses offered at once under node " + std::to_string(node) +
                        ", more than 5");
      if (fewest == 0)
        report.Fail(file, 0,
                    where + ": " + Text_Of(rec->Statement) +
                        " can leave the player with no response but END (node " +
                        std::to_string(node) + ")");
      for (const TBranch* b : offered) {
        if (b->Response.empty())
          report.Fail(file, 0,
                      "branch " + std::to_string(b->BRANCH_ID) + ": offered under node " +
                          std::to_string(node) + " with an empty response");
        // Every response is followed, even if the filters met along the way could not all hold
        // together; filters are combined only within one node.
        todo.push_back(b->BRANCH_ID);
      }
    }
  }

  // The hooks the program calls through the trees.
  auto hook = [&](int id, const std::string& rule, bool ok) {
    if (story.trees.count(id) && !ok)
      report.Fail(story.treeDir + std::to_string(id) + ".tre", 0, rule);
  };
  auto tree = [&](int id) -> const std::vector<TBranch>& {
    // Static because the lambda returns a reference, which must outlive the call.
    static const std::vector<TBranch> none;
    const auto it = story.trees.find(id);
    return it == story.trees.end() ? none : it->second;
  };
  hook(79, "the toll response \"cond_special 2\" is missing",
       Has_Script(tree(79), "cond_special 2"));
  hook(89, "the good ending's response \"screen_fade_out ; cond_special 8\" is missing",
       Has_Script(tree(89), "screen_fade_out ; cond_special 8"));
  // Script and filter must sit on the same record; the right script under another filter does not
  // count.
  bool larvae = false;
  for (const TBranch& b : tree(96))
    larvae |= b.Script == "quest_step 66 ; cond_special 15 ; quest 65 9" && b.QuestNum_Req == 66 &&
              b.QuestLev_Req == 2;
  hook(96,
       "the larvae response \"quest_step 66 ; cond_special 15 ; quest 65 9\", offered only "
       "while quest 66 is 2, is missing",
       larvae);
  const std::pair<int, const char*> merchants[] = {
      {53, "farwick"}, {54, "abygale"}, {57, "porter"},  {63, "eeru"},   {64, "erik"},
      {66, "gunther"}, {70, "krista"},  {71, "gamfari"}, {74, "vekkar"}, {94, "siam"}};
  // Searches inside the script, so other commands may stand before or after the trade command.
  for (const auto& [id, key] : merchants) {
    bool found = false;
    for (const TBranch& b : tree(id))
      found |= b.Script.find(std::string("init_trade ") + key) != std::string::npos;
    hook(id, std::string("the trade response \"init_trade ") + key + "\" is missing", found);
  }
}

}  // namespace cc
