// The story's steps, from the cairn to each ending, as every class plays them, and the
// chains that play them.
#pragma once
#include <string>
#include <vector>

namespace story_steps {

// Whose story a chain of steps plays: the suite its tests are listed under, the name it
// keeps its runs and saved games under ("" for the fighter's, which came first), and the
// pre-made character it starts as, or the class (as the editor names it) of the
// character a first-time player makes in the editor (the curve's made character).
struct TChain {
  std::string Suite;
  std::string Class;
  std::string Premade;
  std::string Made;
};

// The chains the tests play, one a row.
const std::vector<TChain>& Chains();

// A step of the story and the step whose saved game it starts from ("": a new game).
struct TStepName {
  std::string Name;
  std::string After;
};
// The steps in the order they are played.
std::vector<TStepName> Steps();

// Plays the story's step `name` for `chain`, from the saved game the step before it left
// (the first step: a new game as the pre-made or the made character); a step that ends well leaves
// its own saved game for the next.
void Play(const TChain& chain, const std::string& name);

}  // namespace story_steps
