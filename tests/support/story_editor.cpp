// A character made in the editor as a first-time player makes it: New Game on the main
// menu, the dice taken as they fall, an origin, an axiom and a class clicked in their
// rows, the name typed, the attribute points and the skill points clicked in, Done.
// What the clicks go by is what the editor shows: its window, its rows, the ten skills
// its list shows, the points left.
#include <string>

#include "core/text_tables.h"
#include "creatures/entity.h"
#include "platform/input.h"
#include "support/editor_clicks.h"
#include "support/map_reading.h"
#include "support/story_player.h"
#include "ui/char_editor.h"

namespace qtest {

using namespace map_reading;
namespace ec = editor_clicks;

namespace {

// The row (1..5) the editor shows `name` in, 0 when none.
int Row_Of(const char* const* rows, const std::string& name) {
  for (int k = 1; k <= 5; ++k)
    if (name == rows[k]) return k;
  return 0;
}

}  // namespace

void TStoryPlayer::Raise_In_Editor(int skill, int level) {
  const std::string name = skill >= 1 && skill <= SKILL_TOTAL ? Skill_Name[std::size_t(skill)] : "?";
  for (int clicks = 0; Player->SKILL[std::size_t(skill)] < level; ++clicks) {
    if (clicks > 8 || Player->Available_Skill_Points <= 0)
      Fail("the editor would not raise " + name + " to " + std::to_string(level));
    // The list shows ten skills from its top row: the wheel over it until this one shows.
    for (int turns = 0; skill < Editor.SkillTop || skill > Editor.SkillTop + 9; ++turns) {
      if (turns > 30) Fail("the skill list would not scroll to " + name);
      Move(ec::All_Skills_Row(4).X, ec::All_Skills_Row(4).Y);
      Next();
      plat::InjectWheel(skill < Editor.SkillTop ? 1 : -1);
      Wait(2);
    }
    const ec::TAt row = ec::All_Skills_Row(skill - Editor.SkillTop);
    Click(row.X, row.Y);
    Wait(2);
  }
}

void TStoryPlayer::Make_Character(const TMadeChoices& made) {
  const int origin = Row_Of(Editor_Origins, made.Origin), axiom = Row_Of(Editor_Axioms, made.Axiom),
            cls = Row_Of(Editor_Classes, made.Class);
  if (!origin || !axiom || !cls)
    Fail("the editor has no row for " + made.Origin + ", " + made.Axiom + " or " + made.Class);
  Click(ec::kNewGame.X, ec::kNewGame.Y);
  // The dice roll as the editor opens; what they show when they stop is taken.
  Until([] { return Window_Open("editor") && Editor.Rolling == 0; }, 1200, "the editor's dice");
  Wait(4);
  std::string roll;
  for (int a = 1; a <= 8; ++a)
    roll += (a > 1 ? " " : "") + std::to_string(Player->ATTRIBUTE[std::size_t(a)]);
  Fact("made_roll", roll);
  Shot("editor_roll");
  for (const ec::TAt at : {ec::Origin_Row(origin), ec::Axiom_Row(axiom), ec::Class_Row(cls)}) {
    Click(at.X, at.Y);
    Wait(2);
  }
  for (const char c : made.Name) Type(c);
  for (const int a : made.Points)
    for (int k = 0; k < 5; ++k) {
      Click(ec::Attribute_Plus(a).X, ec::Attribute_Plus(a).Y);
      Wait(1);
    }
  for (const auto& [skill, level] : made.Skills) Raise_In_Editor(skill, level);
  Shot("editor_made");
  if (Player->Available_Attribute_Points != 0 || Player->Available_Skill_Points != 0)
    Fail("points left in the editor: " + std::to_string(Player->Available_Attribute_Points) +
         " attribute, " + std::to_string(Player->Available_Skill_Points) + " skill");
  Click(ec::kDone.X, ec::kDone.Y);
  // Nothing is left to spend, so the one question is whether to leave: Yes. (A key
  // typed before the box shows would go into the name.)
  Until([this] { return Box_Shown("Ready to exit the Character Editor?"); }, 200,
        "the editor's last question");
  Wait(4);
  for (int answers = 0; Window_Open("editor"); ++answers) {
    if (answers > 5) Fail("the editor would not close");
    Type('y');
    Wait(8);
  }
}

}  // namespace qtest
