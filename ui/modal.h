// What a modal screen of this folder changes in the drawing state and puts back
// when it returns, however it returns (answer, Esc or a quit unwinding it).
#pragma once
#include "platform/graphics.h"

class TModalState {
 public:
  TModalState();
  ~TModalState();
  TModalState(const TModalState&) = delete;
  TModalState& operator=(const TModalState&) = delete;

 private:
  plat::FontPtr font_;
  int r_ = 255, g_ = 255, b_ = 255;
  float alpha_ = 1;
};
