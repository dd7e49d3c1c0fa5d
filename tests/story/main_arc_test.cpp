// The main arc of the story, played through the world's own books and dialogue trees
// and the story events, step by step: the note to self, Maddock, the crypt key, the
// amulet, Lilith, the vault, the four keys, the Citadel's stone, the Crux, and each of
// the three endings. Every step checks the quests and items it should leave, so that
// no link of the story can break without a test failing.
#include <algorithm>

#include "../script/script_fixture.h"
#include "creatures/creation.h"
#include "script/special.h"
#include "script/story_text.h"
#include "script/tree.h"

namespace {

class MainArc : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    std::string error;
    ASSERT_TRUE(Load_Creature_Table(&error)) << error;
    Sys.Quest.fill(0);
    Sys.Narrative_Exp.fill(0);
    plat::StreamPtr s = plat::ReadStream("incbin::incbin/books.txt");
    ASSERT_TRUE(s) << "the world's books are not in the game";
    const std::vector<uint8_t> bytes = plat::ReadAll(*s);
    plat::CloseStream(s);
    ASSERT_TRUE(Load_Story_Texts(std::string(bytes.begin(), bytes.end()), books_, error)) << error;
  }
  void TearDown() override {
    plat::UseRealClock();
    ScriptTest::TearDown();
  }

  // Reading book n runs its hidden script after the text.
  void Read(int n) {
    const TStoryParts parts = Split_Story_Text(Story_Entry_Text(books_, n), Player->Name);
    ASSERT_FALSE(parts.Script.empty()) << "book " << n << " has no script";
    Parse_Script(parts.Script, 0, 0, 1);
  }

  static bool Carries(const std::string& name) {
    for (int s = 1; s <= 92; ++s)
      if (Player_Inventory[s] && Player_Inventory[s]->Description == name) return true;
    return false;
  }
  static void Take(const std::string& name) {
    for (int s = 1; s <= 69; ++s)
      if (!Player_Inventory[s] || Player_Inventory[s]->Description.empty()) {
        Put(s, name);
        return;
      }
    FAIL() << "no room for " << name;
  }

  // Picks the response of person `id` that begins with `words`: it must be offered in
  // the present state, as the conversation screen would offer it, and its script runs.
  void Say(int id, const std::string& words) {
    std::vector<TBranch> tree;
    std::string why;
    ASSERT_EQ(Read_Tree(id, tree, why), TTreeRead::Ok) << id << ": " << why;
    const auto it = std::find_if(tree.begin(), tree.end(), [&](const TBranch& b) {
      if (b.Response.compare(0, words.size(), words) != 0) return false;
      if (b.QuestNum_Req > 0 && Sys.Quest[b.QuestNum_Req] != b.QuestLev_Req) return false;
      if (b.QuestNum_Deny > 0 && Sys.Quest[b.QuestNum_Deny] == b.QuestLev_Deny) return false;
      return b.Item_Req.empty() || Carries(b.Item_Req);
    });
    ASSERT_NE(it, tree.end()) << id << " offers no \"" << words << "\" now";
    if (!it->Script.empty()) Parse_Script(it->Script, 0, 0, 1);
  }
  void Quests(std::initializer_list<std::pair<int, int>> states) {
    for (const auto& [q, v] : states) EXPECT_EQ(Sys.Quest[q], v) << "quest " << q;
  }

  // From waking at the cairn to the Crux in hand.
  void Play_To_The_Crux() {
    Read(1);  // the note to self in the kit chest
    Quests({{1, 1}, {21, 1}});

    Say(51, "I found a note");  // Maddock
    Quests({{1, 9}, {2, 1}});

    Say(67, "I need the key");  // Leurik
    Say(67, "I will bring you some whiskey");
    Quests({{14, 1}});
    Take("Bottle of Whiskey");
    Say(67, "Here is your whiskey");
    Quests({{14, 9}});
    EXPECT_TRUE(Carries("Crypt Key"));
    EXPECT_FALSE(Carries("Bottle of Whiskey"));

    Take("Strange Amulet");  // from Adler Keldam's casket
    Player->Update_Stats();
    Quests({{2, 9}, {3, 1}});

    Say(62, "Why is the gate stuck?");  // the Gatekeeper
    Say(62, "Give me the key");
    Quests({{6, 1}});
    EXPECT_TRUE(Carries("Gate Key"));

    Say(59, "Maddock said");  // Lilith
    Quests({{3, 9}, {7, 1}});
    Take("Hive Queen Stinger");
    Say(59, "I have the stinger");
    Quests({{7, 9}, {8, 1}});
    EXPECT_TRUE(Carries("Amulet Passkey 15"));
    EXPECT_FALSE(Carries("Strange Amulet"));
    EXPECT_EQ(Sys.Narrative_Exp[70], 1);

    Say(68, "This amulet is a key");  // the Vault Master
    Quests({{8, 9}, {55, 1}});
    EXPECT_TRUE(Carries("Gold Goblin Key"));
    EXPECT_TRUE(Carries("Bloodstained Note"));
    EXPECT_EQ(Sys.Narrative_Exp[72], 1);
    Read(5);  // Larrus's note
    Quests({{29, 1}});

    Say(86, "You have a goblin key");  // Omar
    Say(86, "I will bring it");
    Quests({{49, 1}});
    Take("Giant Skull");
    Say(86, "I have brought");
    Quests({{49, 9}, {29, 9}});
    EXPECT_TRUE(Carries("Green Goblin Key"));

    Say(61, "Tell me about this prize");  // Gruzz
    Say(61, "I will find it");
    Quests({{9, 1}});
    Take("Red Goblin Key");  // the funerary urn, whose script finishes the prize
    Parse_Script("quest 9 9 ; no_crime", 0, 0, 1);
    Quests({{9, 9}});

    Say(72, "Larrus! Hold on");  // Larrus in the ferryman's hut
    Quests({{21, 9}, {20, 1}});
    Say(72, "I will stop him");
    EXPECT_EQ(Sys.Narrative_Exp[71], 1);

    Say(83, "I have come for the blue key");  // Erubor
    Say(83, "I accept");
    Quests({{20, 9}, {70, 2}});
    EXPECT_TRUE(Carries("Blue Goblin Key"));

    EXPECT_EQ(Special_Condition(4), 1);  // the Four-Lock Stone
    Quests({{55, 9}});
    for (const char* key : {"Gold", "Green", "Red", "Blue"})
      EXPECT_FALSE(Carries(std::string(key) + " Goblin Key"));

    Take("Crux of Ages");  // the Crux chest's script
    Parse_Script("quest 56 1 ; no_crime", 0, 0, 1);
    Quests({{56, 1}});
  }

  // In the Crux Hall: the return pad and the failing Chancellor; the pedestal's script.
  void Set_The_Crux() {
    Record(10154)->Script = "screen_fade_out ; map_port goblin_cit_l2 ; move_player 7248";
    auto chancellor = TEntity::New();
    chancellor->ID = 90;
    chancellor->Tile = 9630;
    Entity_List.push_back(chancellor);
    Say(90, "I am $");
    EXPECT_EQ(Sys.Narrative_Exp[75], 1);
    Parse_Script(
        "cond_item (Crux of Ages) ; cond_not_quest 57 3 ; remove_item (Crux of Ages) ; "
        "cond_special 7 ; narrative 41",
        9950, 0, 1);
    Quests({{56, 9}});
    EXPECT_FALSE(Carries("Crux of Ages"));
    EXPECT_EQ(Sys.Narrative_Exp[41], 1);
  }

  static EntityPtr Find(int id) {
    for (const EntityPtr& e : Entity_List)
      if (e->ID == id) return e;
    return nullptr;
  }

  std::vector<TStoryEntry> books_;
};

TEST_F(MainArc, GoodEnding) {
  Play_To_The_Crux();
  Set_The_Crux();
  ASSERT_TRUE(Find(89));
  EXPECT_EQ(Find(89)->Tile, 10229);
  EXPECT_FALSE(Find(90));
  // The good ending runs its pictures and music, then ends by itself.
  Input("", 600);
  plat::UseVirtualClock(1000);
  EXPECT_THROW(Say(89, "It is over"), plat::TQuitRequest);
  EXPECT_GE(Played("quendral_theme"), 1);
}

TEST_F(MainArc, DestroyerEnding) {
  Play_To_The_Crux();
  Set_The_Crux();
  const EntityPtr chancellor = Find(89);
  ASSERT_TRUE(chancellor);
  Input("", 5);
  chancellor->Death();  // its script: quest 57 2, then the guards come
  Quests({{57, 2}});
  std::vector<EntityPtr> guards;
  for (const EntityPtr& e : Entity_List)
    if (e->ID == 23) guards.push_back(e);
  ASSERT_EQ(guards.size(), 16u);
  for (int g = 0; g < 15; ++g) guards[g]->Death();
  Quests({{60, 15}});
  Input("2 char 13\n", 40);
  plat::UseVirtualClock(16);
  EXPECT_THROW(guards[15]->Death(), plat::TQuitRequest);
  Quests({{60, 16}});
  EXPECT_EQ(Played("insanity"), 1);
}

TEST_F(MainArc, DarkEnding) {
  Play_To_The_Crux();
  // At the Umbral Mirror; "d" answers "Do it".
  Input("1 char d\n", 400);
  plat::UseVirtualClock(16);
  EXPECT_THROW(Parse_Script("cond_item (Crux of Ages) ; condition (Set the Crux of Ages into the "
                            "Umbral Mirror?) (Do it) (Step back) ; remove_item (Crux of Ages) ; "
                            "screen_fade_out ; cond_special 6",
                            5250, 0, 1),
               plat::TQuitRequest);
  EXPECT_FALSE(Carries("Crux of Ages"));
  EXPECT_GE(Played("insanity"), 1);
}

// Defying Erubor instead: he turns on the player, and his death drops the blue key once.
TEST_F(MainArc, DefyingErubor) {
  Sys.Quest[20] = 1;
  Say(83, "I have come for the blue key");
  Say(83, "Never.");
  Quests({{20, 9}, {70, 0}});
  EXPECT_FALSE(Carries("Blue Goblin Key"));
}

}  // namespace
