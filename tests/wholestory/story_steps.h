// The story's steps, from the cairn to each ending, as every class plays them.
#pragma once
#include <string>

namespace story_steps {

// Whose story a chain of steps plays: the class, which names its tests' runs and saved
// games ("" for the fighter's, which came first), and the pre-made character it starts as.
struct TChain {
  std::string Class;
  std::string Premade;
};

// Plays the story's step `name` for `chain`, from the saved game the step before it left
// (the first step: a new game as the pre-made character); a step that ends well leaves
// its own saved game for the next.
void Play(const TChain& chain, const std::string& name);

}  // namespace story_steps
