// The whole story played by each class, step by step, from a new game on the cairn to
// each of the three endings: one test a step of each chain (story_steps.h), listed as
// SUITE.STEP (WholeStory.Arrival, WholeStoryRogue.DarkEnding). The fighter plays with
// the kit's sword, the rogue with its blade, the ranger with the kit's bow, the magick
// user and the healer with the attack spell of their kit's scroll while the mana lasts.
// Each step starts from the saved game of the step it comes after, which its listing
// names ("# GetParam() = after Crux"): CTest runs it after that one, and not at all when
// that one failed (tests/test_groups.cmake).
#include <gtest/gtest.h>

#include "wholestory/story_steps.h"

namespace whole_story_run_test {

namespace {

class TStoryStep : public ::testing::Test {
 public:
  TStoryStep(story_steps::TChain chain, std::string step)
      : chain_(std::move(chain)), step_(std::move(step)) {}
  void TestBody() override { story_steps::Play(chain_, step_); }

 private:
  story_steps::TChain chain_;
  std::string step_;
};

const bool kRegistered = [] {
  for (const story_steps::TChain& chain : story_steps::Chains())
    for (const story_steps::TStepName& step : story_steps::Steps()) {
      // The listing's note of the step a case starts from; none for a new game. (The
      // names and the note are copied by the registration.)
      const std::string after = "after " + step.After;
      ::testing::RegisterTest(chain.Suite.c_str(), step.Name.c_str(), nullptr,
                              step.After.empty() ? nullptr : after.c_str(), __FILE__, __LINE__,
                              [chain, step]() -> TStoryStep* {
                                return new TStoryStep(chain, step.Name);
                              });
    }
  return true;
}();

}  // namespace

}  // namespace whole_story_run_test
