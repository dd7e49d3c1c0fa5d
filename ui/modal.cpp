/*
 * Captures font, colour and alpha at construction and reapplies them at destruction.
 */
#include "ui/modal.h"

TModalState::TModalState() : font_(plat::GetImageFont()), alpha_(plat::GetAlpha()) {
  plat::GetColor(r_, g_, b_);
}

TModalState::~TModalState() {
  plat::SetImageFont(font_);
  plat::SetColor(r_, g_, b_);
  plat::SetAlpha(alpha_);
}
