// Recording of drawing calls: kept with their state, rasterised only by a replay.
#include "platform/gfx_internal.h"

namespace plat {
namespace gfx {

bool g_Recording = false;

namespace {
std::vector<TDrawCall> g_Calls;
}  // namespace

void Record(TDrawCall&& call) {
  const TDrawState& st = State();
  call.R = st.R;
  call.G = st.G;
  call.B = st.B;
  call.ClsR = st.ClsR;
  call.ClsG = st.ClsG;
  call.ClsB = st.ClsB;
  call.Alpha = st.Alpha;
  call.Blend = st.Blend;
  call.ScaleX = st.ScaleX;
  call.ScaleY = st.ScaleY;
  call.Rotation = st.Rotation;
  call.OriginX = st.OriginX;
  call.OriginY = st.OriginY;
  if (st.FullViewport) {
    call.VW = call.VH = -1;
  } else {
    call.VX = st.VX;
    call.VY = st.VY;
    call.VW = st.VW;
    call.VH = st.VH;
  }
  g_Calls.push_back(std::move(call));
}

}  // namespace gfx

void StartRecording() {
  gfx::g_Calls.clear();
  gfx::g_Recording = true;
}

std::vector<TDrawCall> StopRecording() {
  gfx::g_Recording = false;
  return std::move(gfx::g_Calls);
}

bool IsRecording() {
  return gfx::g_Recording;
}

void ReplayDrawCalls(const std::vector<TDrawCall>& calls) {
  int vx = 0, vy = 0, vw = -2, vh = -2;
  for (const TDrawCall& c : calls) {
    SetColor(c.R, c.G, c.B);
    SetClsColor(c.ClsR, c.ClsG, c.ClsB);
    SetAlpha(c.Alpha);
    SetBlend(c.Blend);
    SetScale(c.ScaleX, c.ScaleY);
    SetRotation(c.Rotation);
    SetOrigin(c.OriginX, c.OriginY);
    if (c.VX != vx || c.VY != vy || c.VW != vw || c.VH != vh) {
      vx = c.VX;
      vy = c.VY;
      vw = c.VW;
      vh = c.VH;
      if (c.VW < 0)
        SetViewport(0, 0, GraphicsWidth(), GraphicsHeight());
      else
        SetViewport(c.VX, c.VY, c.VW, c.VH);
    }
    switch (c.Kind) {
      case TDrawCall::CLS:
        Cls();
        break;
      case TDrawCall::IMAGE:
        DrawImage(c.Img, c.X, c.Y, c.Frame);
        break;
      case TDrawCall::IMAGE_RECT:
        DrawImageRect(c.Img, c.X, c.Y, c.X2, c.Y2, c.Frame);
        break;
      case TDrawCall::RECT:
        DrawRect(c.X, c.Y, c.X2, c.Y2);
        break;
      case TDrawCall::LINE:
        DrawLine(c.X, c.Y, c.X2, c.Y2, c.LastPixel);
        break;
      case TDrawCall::PLOT:
        Plot(c.X, c.Y);
        break;
      case TDrawCall::OVAL:
        DrawOval(c.X, c.Y, c.X2, c.Y2);
        break;
      case TDrawCall::PIXMAP:
        DrawPixmap(c.Pix, int(c.X), int(c.Y));
        break;
      case TDrawCall::TEXT: {
        FontPtr keep = GetImageFont();
        SetImageFont(c.Font);
        DrawText(c.Text, c.X, c.Y);
        SetImageFont(keep);
        break;
      }
    }
  }
}

}  // namespace plat
