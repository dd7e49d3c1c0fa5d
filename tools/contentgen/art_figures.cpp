// Figures: the player body in 8 facings with every pose, the 23 equipment
// overlays drawn from the same poses (so they sit on the body frame by frame),
// the cloak, and the creature and person sheets. A figure is a small 3D model of
// rods and balls, turned to its facing, posed per frame and drawn far to near.
#include <algorithm>
#include <cmath>

#include "art.h"
#include "iso.h"

namespace cg {

namespace {

// Draws the sprite sheets of the player, the equipment and the creatures. A frame number becomes a
// Pose, Solve turns the pose into joints, and Humanoid, AddGear or Beast place rods, balls and
// quads on them in a Scene, which Render projects through a Cam and paints into one cell. Body and
// equipment frames are built from the same pose and joints, so a change to PlayerPose or Solve
// moves both together. Each frame gets a fresh Scene, and Strip joins the finished cells.
// AddFigureArt registers the makers, which draw when they are called.
const float kPi = 3.14159265f;

// One unit is one pixel across the screen and one pixel up it; distance along the ground is halved
// on the way up or down the screen by Cam::P.
struct V3 {
  float x, y, z;  // model space: x right, y forward, z up
};
V3 operator+(V3 a, V3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
V3 operator*(V3 a, float k) {
  return {a.x * k, a.y * k, a.z * k};
}
V3 operator-(V3 a, V3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// Render stores these values per pixel in a byte where 255 means that no part owns the pixel, so
// no layer may take that value.
enum Layer { BODY = 0, OVERLAY = 1 };

// The meaning of the fields depends on `kind`. A rod runs from a to b with radius r0 at a and r1
// at b; a ball sits at a with half-width r0 and half-height r1; a quad uses all four points as
// corners in order; a glow sits at a with radius r0. The numbers match the switch in Render.
struct Part {
  int kind;  // 0 rod, 1 ball, 2 flat quad, 3 glow
  V3 a, b, c, d;
  float r0, r1;
  Col col;
  int layer;
  // Added to the part's depth before sorting, so a positive value draws it later, over its
  // neighbours. Parts are sorted whole by their middle, and small biases settle cases where that
  // alone would put a thin part under a thick one.
  float bias = 0;  // depth nudge
};

// Parts may be added in any order, since Render sorts them; the order only decides between equal
// depths. Balls and glows store their centre in both a and b so that the midpoint Render takes is
// the centre itself.
struct Scene {
  std::vector<Part> parts;
  void Rod(V3 a, V3 b, float r0, float r1, Col c, int layer = BODY, float bias = 0) {
    parts.push_back({0, a, b, {}, {}, r0, r1, c, layer, bias});
  }
  void Ball(V3 a, float rx, float rz, Col c, int layer = BODY, float bias = 0) {
    parts.push_back({1, a, a, {}, {}, rx, rz, c, layer, bias});
  }
  void Quad(V3 a, V3 b, V3 c2, V3 d, Col c, int layer = BODY, float bias = 0) {
    parts.push_back({2, a, b, c2, d, 0, 0, c, layer, bias});
  }
  void Glow(V3 a, float r, Col c, int layer = BODY) {
    // The bias of 10 makes a glow cover parts up to 10 units nearer to the viewer than its centre.
    parts.push_back({3, a, a, {}, {}, r, r, c, layer, 10});
  }
};

// Camera: facing 1 looks up the screen (north), then clockwise in 45° steps.
struct Cam {
  float fx, fy, rx, ry;  // forward and right on the ground (screen x, "depth" y)
  float ox, oy;          // screen point of the model's origin (the feet)
  float fall = 0;        // 0 upright .. 1 lying on the back
  float lift = 0;        // extra height (flyers)
  // Turns the model on the ground, halves the ground depth and subtracts the height, because
  // screen y grows downwards. At facing 1 a point 10 units in front of the feet lands 5 pixels
  // above the origin, and a point 10 units up lands 10 pixels above it.
  Pt P(V3 m) const {
    V3 w = Tilt(m);
    float X = w.x * rx + w.y * fx, Y = w.x * ry + w.y * fy;
    return {ox + X, oy + Y * 0.5f - w.z};
  }
  // Larger means nearer to the viewer. Height hardly counts: 10 units of it add 0.2, enough to
  // draw the higher of two parts last when they stand on the same spot.
  float Depth(V3 m) const {
    V3 w = Tilt(m);
    return w.x * ry + w.y * fy + w.z * 0.02f;
  }
  // At fall 1 the angle is 90 degrees: y becomes -z and z becomes y + 2, so a head 30 units up
  // ends 30 units behind the feet with the face upwards. The extra 2 raises the lying body a
  // little. The lift is added after the turn and so stays a plain vertical shift.
  V3 Tilt(V3 m) const {
    if (fall <= 0) return {m.x, m.y, m.z + lift};
    float g = fall * kPi / 2;
    return {m.x, m.y * std::cos(g) - m.z * std::sin(g),
            m.y * std::sin(g) + m.z * std::cos(g) + 2 * fall + lift};
  }
};

// Facings count from 1. Facing 1 gives forward (0,-1), up the screen; facing 3 gives (1,0), to the
// right. The caller sets fall and lift afterwards where it needs them.
Cam MakeCam(int facing, float ox, float oy) {
  float phi = (facing - 1) * kPi / 4;
  Cam c;
  c.fx = std::sin(phi);
  c.fy = -std::cos(phi);
  c.rx = std::cos(phi);
  c.ry = std::sin(phi);
  c.ox = ox;
  c.oy = oy;
  return c;
}

// Draws the scene; only parts of layer `want` are kept in the result, but every
// part hides what lies behind it, so an overlay comes out exactly as it shows
// over the body.
Canvas Render(const Scene& s, const Cam& cam, int w, int h, int want, bool shadow) {
  std::vector<std::pair<float, std::size_t>> order;
  for (std::size_t i = 0; i < s.parts.size(); ++i) {
    const Part& p = s.parts[i];
    // A quad is sorted by the mean of its four corners, the other kinds by the middle of a and b.
    // One depth stands for the whole part, so a long rod is either entirely in front of another
    // part or entirely behind it.
    V3 mid = p.kind == 2 ? (p.a + p.b + p.c + p.d) * 0.25f : (p.a + p.b) * 0.5f;
    order.push_back({cam.Depth(mid) + p.bias, i});
  }
  // Ascending depth puts the farthest part first. The index in each pair settles equal depths in
  // the order the parts were added.
  std::stable_sort(order.begin(), order.end());
  Canvas out(w, h), scratch(w, h);
  std::vector<uint8_t> owner(std::size_t(w) * h, 255);
  if (shadow && want == BODY) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) (void)x, (void)y;
  }
  for (auto& [d, idx] : order) {
    const Part& p = s.parts[idx];
    // The copy loop below takes every non-empty pixel as this part's, so nothing may remain from
    // the part before.
    std::fill(scratch.Px.begin(), scratch.Px.end(), 0u);
    Pt a = cam.P(p.a), b = cam.P(p.b);
    switch (p.kind) {
      case 0:
        scratch.Rod(a.x, a.y, b.x, b.y, p.r0, p.r1, p.col);
        break;
      case 1:
        scratch.Ball(a.x, a.y, p.r0, p.r1, p.col, 0.2f);
        break;
      case 2: {
        Pt c = cam.P(p.c), dd = cam.P(p.d);
        scratch.FillPoly({a, b, c, dd}, p.col);
        break;
      }
      case 3:
        scratch.Glow(a.x, a.y, p.r0, p.col, 1.5f);
        break;
    }
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t v = scratch.Px[std::size_t(y) * w + x];
        if (!(v >> 24)) continue;
        out.Blend(x, y, Unpack(v));
        // Faint pixels tint the picture but do not take the pixel over. A glow pixel of alpha 60
        // over the body stays the body's and is missing from the overlay; over empty ground it has
        // no owner and appears in neither layer.
        if ((v >> 24) >= 100) owner[std::size_t(y) * w + x] = uint8_t(p.layer);
      }
  }
  Canvas res(w, h);
  for (std::size_t i = 0; i < out.Px.size(); ++i)
    if (owner[i] == want) res.Px[i] = out.Px[i];
  // Runs after the layers are separated, so an overlay is outlined along its own visible shape and
  // not along the body's.
  res.InnerOutline(pal::Ink, pal::Outline);
  return res;
}

// ---------- poses ----------
struct Pose {
  float walk = 0;  // phase 0..1 of the stride (0: no stride)
  bool walking = false;
  float lean = 0;            // torso pitch forward (+) or back (-)
  float armR = 0, armL = 0;  // shoulder pitch forward
  float elbowR = 0.3f, elbowL = 0.3f;
  float raiseR = 0;  // right arm lifted sideways/up
  float spreadL = 0.2f, spreadR = 0.2f;
  // Lowers the hips and, unless the figure is walking, bends the knees.
  float crouch = 0;
  // Solve ignores this; CreatureSheet hands it to the camera, which lays the whole model down.
  float fall = 0;
  float bob = 0;
  int bow = 0;  // 1..3 bow-shot frames (drawn by the body itself)
  bool cast = false;
};

// The player's 27 frames per facing.
Pose PlayerPose(int f) {
  Pose p;
  if (f <= 10) {
    p.walking = true;
    // Frame 10 wraps to phase 0 and repeats frame 0, while frame 5 is half a stride.
    p.walk = (f % 10) / 10.0f;
    float s = std::sin(p.walk * 2 * kPi);
    p.armR = -0.5f * s;
    p.armL = 0.5f * s;
    // Highest at phases 0 and 0.5, where the legs pass under the hips, and zero at 0.25 and 0.75,
    // where they are spread widest.
    p.bob = std::fabs(std::cos(p.walk * 2 * kPi)) * 0.8f;
    p.lean = 0.06f;
  } else if (f <= 12) {
    p.bob = f == 12 ? 0.5f : 0;
    p.armR = p.armL = 0.05f;
  } else if (f <= 17) {  // swing or throw: raise, then strike down and forward
    // One entry for each of the frames 13 to 17, indexed by k. Frame 14 raises the arm highest, at
    // 2.6, and the later entries bring it down in front. Changing the frame range means resizing
    // both tables.
    static const float arm[5] = {-0.6f, 2.6f, 2.0f, 0.9f, 0.2f},
                       el[5] = {0.9f, 0.6f, 0.2f, 0.1f, 0.3f};
    int k = f - 13;
    p.armR = arm[k];
    p.elbowR = el[k];
    p.lean = k >= 2 ? 0.2f : -0.05f;
    p.armL = 0.4f;
  } else if (f <= 19) {
    p.lean = f == 18 ? -0.25f : -0.15f;
    p.armR = p.armL = f == 18 ? 0.9f : 0.5f;
    p.elbowR = p.elbowL = 1.2f;
  } else if (f <= 23) {
    int k = f - 20;
    p.cast = true;
    // Both arms rise by 0.55 a frame, from 0.6 at frame 20 to 2.25 at frame 23, while the elbows
    // straighten from 0.4 to 0.16.
    p.armR = p.armL = 0.6f + k * 0.55f;
    p.elbowR = p.elbowL = 0.4f - k * 0.08f;
    p.spreadL = p.spreadR = 0.3f + k * 0.1f;
  } else {
    // Gives 1, 2, 3 for frames 24 to 26. The left arm stays almost straight and level while the
    // right elbow folds to 2.2 in the second frame and opens again in the third.
    p.bow = f - 23;
    p.armL = 1.5f;
    p.elbowL = 0.05f;
    p.armR = 1.45f;
    p.elbowR = f == 24 ? 1.0f : f == 25 ? 2.2f : 1.4f;
  }
  return p;
}

// Creature frames per facing: 0-1 stand, 2-8 walk, 9-11 attack, 12 flinch, 13 stunned, 14 dead.
Pose CreaturePose(int f) {
  Pose p;
  if (f <= 1) {
    p.bob = f ? 0.6f : 0;
    p.armR = p.armL = 0.1f;
  } else if (f <= 8) {
    p.walking = true;
    // Seven frames cover phases 0 to 6/7. Phase 1 is left out because it would repeat frame 2 when
    // the walk loops.
    p.walk = (f - 2) / 7.0f;
    float s = std::sin(p.walk * 2 * kPi);
    p.armR = -0.5f * s;
    p.armL = 0.5f * s;
    p.bob = std::fabs(std::cos(p.walk * 2 * kPi)) * 0.8f;
  } else if (f <= 11) {
    static const float arm[3] = {2.4f, 1.2f, 0.3f};
    p.armR = arm[f - 9];
    p.elbowR = f == 9 ? 0.6f : 0.1f;
    p.lean = f == 9 ? -0.05f : 0.2f;
    p.armL = 0.4f;
  } else if (f == 12) {
    p.lean = -0.3f;
    p.armR = p.armL = 0.8f;
    p.elbowR = p.elbowL = 1.2f;
  } else if (f == 13) {
    p.crouch = 0.35f;
    p.lean = 0.45f;
    p.armR = p.armL = -0.2f;
  } else {
    p.fall = 1;
    p.armR = p.armL = 1.4f;
  }
  return p;
}

// ---------- humanoids ----------
struct Look {
  float s = 1;  // size
  Col skin = C(222, 178, 140), hair = C(90, 60, 36), shirt = C(110, 100, 80), pants = C(84, 74, 64),
      boots = C(70, 50, 36);
  // Styles 2 and 5 add no part in Humanoid. The hood is painted in robeCol even when no robe is
  // worn.
  int hairStyle = 0;  // 0 short, 1 long, 2 bald, 3 hood, 4 horns, 5 skull
  bool robe = false, beard = false, ears = false, bones = false, thin = false;
  Col robeCol = C(90, 70, 120);
  int weapon = 0;  // held in the creature's own sheet: 0 none, 1 sword, 2 club, 3 bow, 4 staff, 5
                   // axe, 6 dagger, 7 spear
  Col eyes = C(30, 24, 20);
};

// Points in model space, with the right side at positive x. The foreDir vectors point along the
// forearms with a length close to 1, so multiplying one by a length places a weapon's tip that far
// from the hand.
struct Joints {
  V3 hip, neck, head, shoulderL, shoulderR, elbowL, elbowR, handL, handR, hipL, hipR, kneeL, kneeR,
      footL, footR;
  V3 foreDirL, foreDirR;
};

// Builds upwards from the hips to neck, head and shoulders, then hangs arms and legs from these.
// Standing at size 1 without bob or lean, the hips are 16 units up, the neck 27 and the head 31.5.
Joints Solve(const Pose& p, float s) {
  Joints j;
  float hipH = 16 * s * (1 - p.crouch * 0.4f) + p.bob * s;
  j.hip = {0, 0, hipH};
  // The direction of the spine: lean 0 points straight up and a positive lean tips it forward.
  // Neck, head and shoulders all follow it, while the legs do not.
  V3 up{0, std::sin(p.lean), std::cos(p.lean)};
  j.neck = j.hip + up * (11 * s);
  j.head = j.neck + up * (4.5f * s) + V3{0, 0.4f * s, 0};
  j.shoulderL = j.neck + V3{-4.8f * s, 0, -1.2f * s};
  j.shoulderR = j.neck + V3{4.8f * s, 0, -1.2f * s};
  // `side` is -1 for the left and 1 for the right, which mirrors the outward spread. The bow arm,
  // with pitch 1.5 and elbow 0.05, has its forearm at 1.55 and so points almost level forward.
  auto arm = [&](V3 sh, float pitch, float elbow, float spread, float side, V3& el, V3& hand,
                 V3& dir) {
    float L1 = 6.5f * s, L2 = 6 * s;
    V3 d1{side * std::sin(spread) * 0.6f, std::sin(pitch) * std::cos(spread),
          -std::cos(pitch) * std::cos(spread)};
    el = sh + d1 * L1;
    float p2 = pitch + elbow;
    V3 d2{side * std::sin(spread) * 0.4f, std::sin(p2), -std::cos(p2)};
    hand = el + d2 * L2;
    dir = d2;
  };
  arm(j.shoulderL, p.armL, p.elbowL, p.spreadL, -1, j.elbowL, j.handL, j.foreDirL);
  arm(j.shoulderR, p.armR, p.elbowR, p.spreadR, 1, j.elbowR, j.handR, j.foreDirR);
  j.hipL = j.hip + V3{-2.8f * s, 0, -0.5f * s};
  j.hipR = j.hip + V3{2.8f * s, 0, -0.5f * s};
  // The thigh swings up to 0.5 radians either way. The bend is kept at zero or more and subtracted
  // from the swing, so the shin folds backwards and never forwards past the thigh.
  auto leg = [&](V3 hp, float phase, V3& knee, V3& foot) {
    float swing = p.walking ? 0.5f * std::sin(phase * 2 * kPi) : 0;
    float bend =
        p.walking ? std::max(0.0f, 0.7f * std::sin(phase * 2 * kPi + 1.2f)) : p.crouch * 1.4f;
    float L1 = 8 * s, L2 = 8 * s;
    knee = hp + V3{0, std::sin(swing) * L1, -std::cos(swing) * L1};
    foot = knee + V3{0, std::sin(swing - bend) * L2, -std::cos(swing - bend) * L2};
    // Keeps the foot from sinking into the ground. At crouch 0.35 and size 1 the hip joint is
    // 13.26 up, the knee 5.26, and the shin would end near -1.8; it is set to 0.8 instead.
    if (foot.z < 0.8f * s) foot.z = 0.8f * s;
  };
  leg(j.hipL, p.walk, j.kneeL, j.footL);
  // Half a stride behind the left leg, so the two swing in opposite directions.
  leg(j.hipR, p.walk + 0.5f, j.kneeR, j.footR);
  return j;
}

// Builds the figure from the joints alone; the pose has already gone into them. All parts go to
// the BODY layer, including a creature's own weapon.
void Humanoid(Scene& sc, const Pose&, const Look& k, const Joints& j) {
  float s = k.s;
  // Narrows the torso and limbs but leaves head, hands and feet at full size.
  float limb = k.thin ? 0.7f : 1.0f;
  Col skin = k.bones ? C(224, 216, 190) : k.skin;
  // Legs.
  for (int side = 0; side < 2; ++side) {
    V3 hp = side ? j.hipR : j.hipL, kn = side ? j.kneeR : j.kneeL, ft = side ? j.footR : j.footL;
    sc.Rod(hp, kn, 2.3f * s * limb, 2.0f * s * limb, k.bones ? skin : k.pants);
    sc.Rod(kn, ft, 2.0f * s * limb, 1.7f * s * limb, k.bones ? skin : k.pants);
    sc.Ball(ft + V3{0, 1.2f * s, 0}, 2.2f * s, 1.5f * s, k.bones ? skin : k.boots);
  }
  // Body.
  if (k.bones) {
    sc.Rod(j.hip, j.neck, 1.2f * s, 1.2f * s, skin);
    for (int r = 0; r < 4; ++r) {
      // The ribs cross the spine at 45, 60, 75 and 90 percent of the way from hip to neck.
      V3 c = j.hip + (j.neck + j.hip * -1) * (0.45f + r * 0.15f);
      sc.Rod(c + V3{-3.5f * s, 0.5f, 0}, c + V3{3.5f * s, 0.5f, 0}, 0.9f * s, 0.9f * s, skin);
    }
    sc.Rod(j.hipL, j.hipR, 1.5f * s, 1.5f * s, skin);
  } else {
    sc.Rod(j.hip, j.neck, 4.2f * s * limb, 4.8f * s * limb, k.shirt);
    if (k.robe) {
      // The hem is fixed near the ground under the origin and does not follow the feet, so the
      // robe stays still while the legs stride inside it.
      V3 hem = V3{0, 0, 1.5f * s};
      sc.Quad(j.hip + V3{-5 * s, -1, 0}, j.hip + V3{5 * s, -1, 0}, hem + V3{7 * s, 1, 0},
              hem + V3{-7 * s, 1, 0}, k.robeCol, BODY, 0.5f);
      sc.Rod(j.hip + V3{0, 0, 2 * s}, hem + V3{0, 0.8f, 0}, 5 * s, 6.5f * s, k.robeCol);
    }
  }
  // Arms.
  for (int side = 0; side < 2; ++side) {
    V3 sh = side ? j.shoulderR : j.shoulderL, el = side ? j.elbowR : j.elbowL,
       hd = side ? j.handR : j.handL;
    sc.Rod(sh, el, 1.9f * s * limb, 1.6f * s * limb,
           k.bones ? skin : (k.robe ? k.robeCol : k.shirt));
    sc.Rod(el, hd, 1.6f * s * limb, 1.4f * s * limb, skin);
    sc.Ball(hd, 1.5f * s, 1.5f * s, skin);
  }
  // Head.
  sc.Ball(j.head, 3.7f * s, 4.0f * s, skin);
  V3 fwd{0, 1, 0};
  if (!k.bones || true) {
    // The eyes sit 3.3 units in front of the head's centre. On a figure facing the viewer they
    // sort after the head and show; on one turned away their depth is about -3 against the head's
    // 0, so the head is painted over them.
    sc.Ball(j.head + fwd * (3.3f * s) + V3{-1.3f * s, 0, 0.4f * s}, 0.55f * s, 0.6f * s, k.eyes,
            BODY, 0.3f);
    sc.Ball(j.head + fwd * (3.3f * s) + V3{1.3f * s, 0, 0.4f * s}, 0.55f * s, 0.6f * s, k.eyes,
            BODY, 0.3f);
  }
  switch (k.hairStyle) {
    case 0:
      // Set back and biased by -0.2, so from the front the hair is painted before the head and
      // frames the face, and from behind it is painted after the head and covers it.
      sc.Ball(j.head + V3{0, -0.8f * s, 1.3f * s}, 3.9f * s, 3.0f * s, k.hair, BODY, -0.2f);
      break;
    case 1:
      sc.Ball(j.head + V3{0, -1.0f * s, 1.0f * s}, 4.1f * s, 3.2f * s, k.hair, BODY, -0.2f);
      sc.Rod(j.head + V3{0, -2 * s, 0}, j.head + V3{0, -2.5f * s, -7 * s}, 3.4f * s, 2.6f * s,
             k.hair, BODY, -1);
      break;
    case 3:
      sc.Ball(j.head + V3{0, -0.8f * s, 0.6f * s}, 4.6f * s, 4.8f * s, k.robeCol, BODY, -0.3f);
      break;
    case 4:
      sc.Rod(j.head + V3{-2.5f * s, 0, 2 * s}, j.head + V3{-6 * s, 0.5f, 5 * s}, 1.1f * s, 0.3f * s,
             C(220, 210, 180));
      sc.Rod(j.head + V3{2.5f * s, 0, 2 * s}, j.head + V3{6 * s, 0.5f, 5 * s}, 1.1f * s, 0.3f * s,
             C(220, 210, 180));
      break;
    default:
      break;
  }
  if (k.ears) {
    sc.Rod(j.head + V3{-3 * s, 0, 0.5f * s}, j.head + V3{-6.5f * s, -0.5f, 2 * s}, 1.2f * s,
           0.3f * s, skin);
    sc.Rod(j.head + V3{3 * s, 0, 0.5f * s}, j.head + V3{6.5f * s, -0.5f, 2 * s}, 1.2f * s, 0.3f * s,
           skin);
  }
  if (k.beard) sc.Ball(j.head + V3{0, 2.4f * s, -2.2f * s}, 2.6f * s, 2.4f * s, k.hair, BODY, 0.4f);
  // Weapon of a creature's own sheet.
  V3 h = j.handR, d = j.foreDirR;
  // Swords, clubs, axes, daggers and spears point along the forearm and swing with it. The bow,
  // held in the left hand, and the staff stay upright whatever the arm does.
  switch (k.weapon) {
    case 1:
      sc.Rod(h, h + d * (13 * s), 0.9f * s, 0.5f * s, C(200, 200, 210));
      sc.Rod(h + V3{-2 * s, 0, 0}, h + V3{2 * s, 0, 0}, 0.7f * s, 0.7f * s, pal::Brass);
      break;
    case 2:
      sc.Rod(h, h + d * (11 * s), 1.0f * s, 2.0f * s, C(110, 76, 44));
      break;
    case 3: {
      V3 hl = j.handL;
      sc.Rod(hl + V3{0, 0, 8 * s}, hl, 0.7f * s, 0.7f * s, pal::Wood);
      sc.Rod(hl, hl + V3{0, 0, -8 * s}, 0.7f * s, 0.7f * s, pal::Wood);
      break;
    }
    case 4:
      sc.Rod(h + V3{0, 0, -10 * s}, h + V3{0, 0, 14 * s}, 0.8f * s, 0.8f * s, pal::Wood);
      sc.Ball(h + V3{0, 0, 15 * s}, 1.8f * s, 1.8f * s, C(120, 200, 255));
      break;
    case 5:
      sc.Rod(h, h + d * (12 * s), 0.8f * s, 0.8f * s, pal::WoodDark);
      sc.Quad(h + d * (9 * s), h + d * (13 * s), h + d * (13 * s) + V3{0, 4 * s, 0},
              h + d * (9 * s) + V3{0, 4 * s, 0}, C(180, 180, 190));
      break;
    case 6:
      sc.Rod(h, h + d * (6 * s), 0.7f * s, 0.3f * s, C(210, 210, 220));
      break;
    case 7:
      sc.Rod(h - d * (8 * s), h + d * (16 * s), 0.7f * s, 0.7f * s, pal::Wood);
      sc.Rod(h + d * (16 * s), h + d * (19 * s), 1.0f * s, 0.1f * s, C(200, 200, 210));
      break;
    default:
      break;
  }
}

// ---------- the player and the equipment ----------
Look PlayerLook() {
  Look k;
  k.skin = C(226, 184, 146);
  k.hair = C(96, 62, 34);
  k.shirt = C(170, 156, 120);
  k.pants = C(96, 80, 62);
  k.boots = C(84, 58, 38);
  return k;
}

// G_NONE stands for the bare body: PlayerFrame adds no gear for it and keeps the body layer
// instead of the overlay.
enum Gear {
  G_NONE,
  G_HELM,
  G_COIF,
  G_WIZHAT,
  G_LJERK,
  G_LHAUBERK,
  G_CJERK,
  G_TPLATE,
  G_CLEGS,
  G_PLEGS,
  G_BOOTS,
  G_CLOAK,
  G_TORCH,
  G_LANTERN,
  G_LANTERN_OFF,
  G_SHIELD,
  G_SHIELD2,
  G_DAGGER,
  G_BOW,
  G_SWORD,
  G_BLUDGE,
  G_MACE,
  G_STAFF,
  G_SPEAR,
  G_CLEAVE
};

// Wraps gear round the joints Humanoid used. Clothing radii are a little larger than the body's,
// such as 4.6 to 5.2 for the leather jerkin over a torso of 4.2 to 4.8, and a small bias paints it
// after the limb it covers. New gear must pass OVERLAY, or its pixels count as body and are
// missing from its own sheet.
void AddGear(Scene& sc, Gear g, const Joints& j, const Pose& p, float s) {
  const Col steel = C(170, 176, 188), mail = C(128, 132, 140), leather = C(120, 78, 44),
            darkLeather = C(88, 56, 32);
  V3 hR = j.handR, dR = j.foreDirR, hL = j.handL;
  switch (g) {
    case G_HELM:
      sc.Ball(j.head + V3{0, -0.2f, 1.4f * s}, 4.3f * s, 3.4f * s, steel, OVERLAY, 0.1f);
      sc.Rod(j.head + V3{0, 4 * s, 1.5f * s}, j.head + V3{0, 4.2f * s, -1.2f * s}, 0.6f * s,
             0.6f * s, steel, OVERLAY, 0.5f);
      break;
    case G_COIF:
      // Larger than the head but set back with a negative bias. From the front the head is painted
      // over it and leaves a rim of mail round the face; from behind the mail covers the head.
      sc.Ball(j.head + V3{0, -0.4f, 0.6f * s}, 4.4f * s, 4.6f * s, mail, OVERLAY, -0.1f);
      sc.Rod(j.neck, j.neck + V3{0, 0, 2 * s}, 3.6f * s, 3.6f * s, mail, OVERLAY);
      break;
    case G_WIZHAT:
      sc.Ball(j.head + V3{0, 0, 2.6f * s}, 6.0f * s, 1.4f * s, C(50, 60, 140), OVERLAY, 0.2f);
      sc.Rod(j.head + V3{0, 0, 2.8f * s}, j.head + V3{0, -1.5f * s, 12 * s}, 3.6f * s, 0.4f * s,
             C(60, 70, 160), OVERLAY, 0.3f);
      break;
    case G_LJERK:
      sc.Rod(j.hip + V3{0, 0, 1 * s}, j.neck, 4.6f * s, 5.2f * s, leather, OVERLAY, 0.05f);
      break;
    case G_LHAUBERK:
      sc.Rod(j.hip + V3{0, 0, -3 * s}, j.neck, 5.2f * s, 5.3f * s, darkLeather, OVERLAY, 0.05f);
      for (int side = 0; side < 2; ++side)
        sc.Rod(side ? j.shoulderR : j.shoulderL, side ? j.elbowR : j.elbowL, 2.3f * s, 2.0f * s,
               darkLeather, OVERLAY, 0.05f);
      break;
    case G_CJERK:
      sc.Rod(j.hip + V3{0, 0, 0}, j.neck, 4.7f * s, 5.3f * s, mail, OVERLAY, 0.05f);
      for (int side = 0; side < 2; ++side)
        sc.Rod(side ? j.shoulderR : j.shoulderL, side ? j.elbowR : j.elbowL, 2.2f * s, 1.9f * s,
               mail, OVERLAY, 0.05f);
      break;
    case G_TPLATE:
      sc.Rod(j.hip + V3{0, 0, 0}, j.neck, 4.9f * s, 5.6f * s, steel, OVERLAY, 0.05f);
      sc.Ball(j.shoulderL + V3{0, 0, 0.8f * s}, 2.8f * s, 2.2f * s, steel, OVERLAY, 0.1f);
      sc.Ball(j.shoulderR + V3{0, 0, 0.8f * s}, 2.8f * s, 2.2f * s, steel, OVERLAY, 0.1f);
      break;
    case G_CLEGS:
    case G_PLEGS: {
      Col c = g == G_CLEGS ? mail : steel;
      for (int side = 0; side < 2; ++side) {
        sc.Rod(side ? j.hipR : j.hipL, side ? j.kneeR : j.kneeL, 2.6f * s, 2.3f * s, c, OVERLAY,
               0.05f);
        sc.Rod(side ? j.kneeR : j.kneeL, (side ? j.footR : j.footL) + V3{0, 0, 2 * s}, 2.3f * s,
               2.0f * s, c, OVERLAY, 0.05f);
      }
      break;
    }
    case G_BOOTS:
      for (int side = 0; side < 2; ++side) {
        V3 ft = side ? j.footR : j.footL, kn = side ? j.kneeR : j.kneeL;
        // The shaft reaches halfway from foot to knee and follows the shin as the leg bends.
        sc.Rod(ft + V3{0, 0, 1 * s}, ft + (kn + ft * -1) * 0.5f, 2.3f * s, 2.3f * s,
               C(110, 114, 122), OVERLAY, 0.08f);
        sc.Ball(ft + V3{0, 1.3f * s, 0}, 2.5f * s, 1.7f * s, C(110, 114, 122), OVERLAY, 0.08f);
      }
      break;
    case G_CLOAK: {
      // Hangs behind the back, so on a figure facing the viewer the body is painted over most of
      // it, and on one turned away it covers the body. While walking the hem trails 1.5 units
      // further back.
      V3 back{0, -3.2f * s, 0};
      V3 hem = V3{0, -3.5f * s - (p.walking ? 1.5f * s : 0), 4 * s};
      sc.Quad(j.shoulderL + back, j.shoulderR + back, hem + V3{6 * s, 0, 0}, hem + V3{-6 * s, 0, 0},
              C(110, 30, 34), OVERLAY, -0.3f);
      sc.Rod(j.neck + V3{-4 * s, 0, 0}, j.neck + V3{4 * s, 0, 0}, 1.2f * s, 1.2f * s,
             C(130, 36, 40), OVERLAY, 0.2f);
      break;
    }
    case G_TORCH:
      sc.Rod(hL + V3{0, 0, -2 * s}, hL + V3{0, 1 * s, 9 * s}, 0.9f * s, 1.2f * s, C(100, 70, 40),
             OVERLAY);
      sc.Ball(hL + V3{0, 1 * s, 10 * s}, 1.8f * s, 2.2f * s, C(255, 190, 70), OVERLAY, 0.2f);
      sc.Glow(hL + V3{0, 1 * s, 11 * s}, 6 * s, C(255, 170, 60, 160), OVERLAY);
      break;
    case G_LANTERN:
    case G_LANTERN_OFF: {
      // Lit and unlit lanterns share one shape below the hand; only the lit one has the bright
      // ball and the glow.
      V3 l = hL + V3{0, 0, -3.5f * s};
      sc.Rod(hL, l, 0.4f * s, 0.4f * s, C(60, 60, 60), OVERLAY);
      sc.Ball(l, 2.2f * s, 2.8f * s, g == G_LANTERN ? C(255, 220, 130) : C(70, 70, 60), OVERLAY,
              0.1f);
      sc.Rod(l + V3{0, 0, 2.6f * s}, l + V3{0, 0, 3.6f * s}, 1.8f * s, 0.8f * s, C(70, 70, 76),
             OVERLAY, 0.2f);
      if (g == G_LANTERN) sc.Glow(l, 6 * s, C(255, 200, 100, 150), OVERLAY);
      break;
    }
    case G_SHIELD:
      sc.Ball(hL + V3{-1.2f * s, 1 * s, 0}, 5.2f * s, 5.4f * s, C(130, 92, 52), OVERLAY, 0.4f);
      sc.Ball(hL + V3{-1.2f * s, 1.6f * s, 0}, 1.4f * s, 1.4f * s, C(170, 170, 180), OVERLAY, 0.6f);
      break;
    case G_SHIELD2:
      // Two quads share an upright edge one unit left of the hand. That edge reaches 7 units below
      // the hand while the outer edges stop at 2, which gives the shield its lower point.
      sc.Quad(hL + V3{-1 * s, 1 * s, 5 * s}, hL + V3{-1 * s, 1 * s, -7 * s},
              hL + V3{-5 * s, 1 * s, -2 * s}, hL + V3{-5 * s, 1 * s, 5 * s}, C(60, 70, 140),
              OVERLAY, 0.4f);
      sc.Quad(hL + V3{-1 * s, 1.2f * s, 5 * s}, hL + V3{-1 * s, 1.2f * s, -7 * s},
              hL + V3{3 * s, 1.2f * s, -2 * s}, hL + V3{3 * s, 1.2f * s, 5 * s}, C(170, 176, 188),
              OVERLAY, 0.4f);
      break;
    case G_DAGGER:
      sc.Rod(hR, hR + dR * (6 * s), 0.8f * s, 0.3f * s, C(214, 214, 224), OVERLAY, 0.2f);
      break;
    case G_BOW:
      sc.Rod(hL + V3{0, 0.5f * s, 9 * s}, hL, 0.7f * s, 0.8f * s, C(130, 90, 50), OVERLAY);
      sc.Rod(hL, hL + V3{0, 0.5f * s, -9 * s}, 0.8f * s, 0.7f * s, C(130, 90, 50), OVERLAY);
      break;
    case G_SWORD:
      sc.Rod(hR, hR + dR * (14 * s), 0.9f * s, 0.4f * s, C(210, 214, 226), OVERLAY, 0.2f);
      sc.Rod(hR + V3{-2 * s, 0, 0}, hR + V3{2 * s, 0, 0}, 0.7f * s, 0.7f * s, pal::Brass, OVERLAY,
             0.2f);
      break;
    case G_BLUDGE:
      sc.Rod(hR, hR + dR * (11 * s), 1.0f * s, 2.1f * s, C(110, 76, 44), OVERLAY, 0.2f);
      break;
    case G_MACE:
      sc.Rod(hR, hR + dR * (10 * s), 0.7f * s, 0.7f * s, C(90, 70, 50), OVERLAY, 0.2f);
      sc.Ball(hR + dR * (11 * s), 2.4f * s, 2.4f * s, C(150, 150, 160), OVERLAY, 0.3f);
      break;
    case G_STAFF:
      sc.Rod(hR - dR * (9 * s), hR + dR * (15 * s), 0.8f * s, 0.8f * s, C(120, 84, 48), OVERLAY,
             0.2f);
      break;
    case G_SPEAR:
      sc.Rod(hR - dR * (8 * s), hR + dR * (16 * s), 0.7f * s, 0.7f * s, C(120, 84, 48), OVERLAY,
             0.2f);
      sc.Rod(hR + dR * (16 * s), hR + dR * (20 * s), 1.1f * s, 0.1f * s, C(200, 204, 214), OVERLAY,
             0.3f);
      break;
    case G_CLEAVE:
      sc.Rod(hR, hR + dR * (12 * s), 0.8f * s, 0.8f * s, C(90, 64, 40), OVERLAY, 0.2f);
      // The blade lies along the haft and sticks out 3.5 units to the figure's right, so its
      // visible width changes with the facing.
      sc.Quad(hR + dR * (8 * s), hR + dR * (12.5f * s),
              hR + dR * (12.5f * s) + V3{0, 0, 0} + V3{3.5f * s, 0, 0},
              hR + dR * (7 * s) + V3{3.5f * s, 0, 0}, C(190, 194, 204), OVERLAY, 0.3f);
      break;
    default:
      break;
  }
  (void)p;
}

// One frame of the player sheet or of an overlay sheet.
Canvas PlayerFrame(int facing, int frame, Gear gear, int w, int h, float ox, float oy) {
  Pose p = PlayerPose(frame);
  const float s = 1.0f;
  Joints j = Solve(p, s);
  Scene sc;
  // Needed for overlays too: without the body in the scene, nothing would hide gear that is
  // carried behind it.
  Humanoid(sc, p, PlayerLook(), j);
  if (p.bow && (gear == G_NONE)) {
    // During the shot the bow belongs to the body (the weapon layer is not drawn then).
    V3 hl = j.handL;
    sc.Rod(hl + V3{0, 0.5f, 9}, hl, 0.7f, 0.8f, C(130, 90, 50));
    sc.Rod(hl, hl + V3{0, 0.5f, -9}, 0.8f, 0.7f, C(130, 90, 50));
    // The arrow shows in the first two frames of the shot and is gone in the third. It runs from 3
    // units behind the bow hand to 10 in front.
    if (p.bow < 3) sc.Rod(hl + V3{0, -3, 0}, hl + V3{0, 10, 0}, 0.35f, 0.35f, C(220, 210, 180));
  }
  if (gear != G_NONE) AddGear(sc, gear, j, p, s);
  Cam cam = MakeCam(facing, ox, oy);
  return Render(sc, cam, w, h, gear == G_NONE ? BODY : OVERLAY, true);
}

// Frames are listed facing by facing, so frame k of facing f has index (f - 1) * perFacing + k.
// With 20 per facing, the second facing starts at index 20. `ox` and `oy` give the feet's position
// inside the cell.
Canvas PlayerSheet(Gear gear, int perFacing, int cellW, int cellH, float ox, float oy,
                   bool bowCells = false) {
  std::vector<Canvas> frames;
  for (int f = 1; f <= 8; ++f)
    for (int k = 0; k < perFacing; ++k) {
      int frame = k;
      (void)bowCells;
      frames.push_back(PlayerFrame(f, frame, gear, cellW, cellH, ox, oy));
    }
  return Strip(frames, cellW, cellH);
}

// ---------- creatures ----------
enum Plan { HUMAN, LIZARD, RAPTOR, BAT, SLIME, GRUB, INSECT, QUEEN, EYE, SPIDER, GHOST };

// Beast reads size, main and accent. A HUMAN takes its size and colours from `look`, so changing
// `size` has no effect on one.
struct Kind {
  Plan plan;
  float size;
  Col main, accent;
  Look look;
};

// The persons of the creature table by their sheet: each dressed for what they are.
void PersonLook(int sheet, Look& l) {
  const Col white = C(226, 222, 206), black = C(40, 36, 40), grey = C(170, 170, 166);
  // Takes the beard away, so a robed person with a beard must have it set after this call.
  auto robe = [&](Col c) {
    l.robe = true;
    l.robeCol = c;
    l.beard = false;
  };
  // Puts on a robe and empties the hand, so a weapon or other clothing must be set after this
  // call.
  auto woman = [&](Col hair, Col dress) {
    l.hairStyle = 1;
    l.hair = hair;
    robe(dress);
    l.weapon = 0;
  };
  switch (sheet) {
    case 51:
      l.hair = grey, l.beard = true, l.robe = false, l.shirt = C(70, 90, 60), l.weapon = 1;
      break;  // old warden
    case 52:
      robe(white), l.hairStyle = 2, l.weapon = 0;
      break;  // priest
    case 53:
    case 66:
      l.robe = false, l.shirt = C(110, 70, 40), l.beard = true, l.hairStyle = sheet == 66 ? 2 : 0,
      l.weapon = 2;
      break;  // smiths in leather aprons
    case 54:
      woman(C(40, 28, 20), C(110, 60, 140));
      break;  // magick shop
    case 55:
      woman(grey, black);
      break;  // the widow
    case 56:
      l.robe = false, l.shirt = C(120, 110, 80), l.beard = true, l.weapon = 0;
      break;  // drunk
    case 57:
    case 85:
      l.robe = false, l.shirt = white, l.pants = C(90, 60, 40), l.weapon = 0;
      break;  // innkeepers
    case 58:
      robe(C(70, 110, 70)), l.hair = grey, l.hairStyle = 2, l.weapon = 0;
      break;  // old alchemist
    case 59:
      woman(C(30, 24, 20), C(50, 100, 50)), l.weapon = 4;
      break;  // forest witch
    case 61:
      l.s = 0.85f, l.skin = C(100, 140, 70), l.ears = true, l.robe = false, l.shirt = C(90, 70, 50),
      l.eyes = C(240, 200, 40), l.weapon = 6;
      break;  // exiled goblin
    case 63:
      robe(C(40, 120, 120)), l.hairStyle = 3, l.weapon = 0;
      break;  // curio dealer
    case 64:
      l.robe = false, l.shirt = C(150, 154, 164), l.beard = true, l.weapon = 1;
      break;  // armourer
    case 67:
      robe(C(60, 56, 50)), l.hairStyle = 3, l.weapon = 2;
      break;  // gravedigger
    case 68:
      robe(C(170, 140, 60)), l.hair = grey, l.weapon = 0;
      break;  // vault master
    case 69:
      l.robe = false, l.shirt = C(50, 70, 120), l.hair = grey, l.beard = true, l.weapon = 0;
      break;  // keeper
    case 70:
      break;  // the goblin shaman's own sheet
    case 72:
      l.robe = false, l.shirt = C(120, 50, 40), l.hairStyle = 1, l.weapon = 0;
      break;  // wounded brother
    case 73:
    case 93:
      woman(C(140, 80, 30), sheet == 73 ? C(120, 110, 90) : C(150, 60, 90));
      break;
    case 74:
      robe(C(50, 60, 150)), l.hairStyle = 3, l.weapon = 4;
      break;  // magick emporium
    case 75:
      robe(C(230, 210, 140)), l.hairStyle = 2, l.weapon = 0;
      break;  // temple priest
    case 76:
    case 88:
      robe(black), l.hairStyle = 3, l.weapon = 6;
      break;  // the Order's men
    case 79:
      l.robe = false, l.shirt = C(60, 50, 40), l.hairStyle = 3, l.weapon = 6;
      break;  // bandit chief
    case 80:
    case 84:
      robe(C(80, 80, 90)), l.hairStyle = 3, l.weapon = 4;
      break;  // novices of the Order
    case 83:
      robe(C(30, 50, 110)), l.hairStyle = 3, l.weapon = 4, l.eyes = C(140, 200, 255);
      break;  // frost prior
    case 90:
      robe(C(120, 30, 40)), l.hair = C(200, 200, 200), l.beard = true, l.thin = true;
      break;  // frail
    case 91:
      // The robe from woman() is taken off again at once, since it would cover the steel-coloured
      // shirt at the sleeves and below the waist.
      woman(C(200, 170, 100), C(0, 0, 0)), l.robe = false, l.shirt = C(150, 154, 164), l.weapon = 1;
      break;  // arena champion
    case 92:
      l.robe = false, l.shirt = C(110, 100, 90), l.beard = true, l.weapon = 0;
      break;  // prisoner
    case 94:
      robe(C(200, 110, 40)), l.hairStyle = 2, l.weapon = 4;
      break;  // sorcerer-merchant
    case 95:
      robe(C(140, 30, 40)), l.beard = true, l.hair = grey, l.weapon = 0;
      break;  // council head
    case 96:
      l.robe = false, l.shirt = C(210, 180, 60), l.hairStyle = 3, l.weapon = 0;
      break;  // beekeeper
    case 97:
      robe(C(80, 130, 90)), l.weapon = 0;
      break;  // apothecary
    default:
      break;
  }
}

// The first switch picks the beasts, which return before any clothing is chosen. The rest are
// people, with a fixed outfit for certain sheets and a seeded one for other numbers, so every
// sheet number yields a figure.
Kind CreatureKind(int sheet) {
  Kind k{HUMAN, 1, C(120, 120, 120), C(200, 60, 40), Look{}};
  Look& l = k.look;
  switch (sheet) {
    case 1:
      k = {LIZARD, 0.9f, C(190, 90, 40), C(240, 200, 80), l};
      break;
    case 2:
      k = {BAT, 0.8f, C(80, 40, 50), C(200, 40, 40), l};
      break;
    case 3:
      k = {RAPTOR, 1.6f, C(90, 120, 60), C(220, 200, 120), l};
      break;
    case 4:
      k = {LIZARD, 1.25f, C(60, 100, 90), C(200, 220, 90), l};
      break;
    case 5:
      k = {SLIME, 1.0f, C(110, 170, 60), C(200, 240, 120), l};
      break;
    case 7:
      k = {GRUB, 1.3f, C(190, 190, 110), C(120, 200, 60), l};
      break;
    case 12:
      k = {INSECT, 1.25f, C(200, 160, 40), C(40, 30, 20), l};
      break;
    case 13:
      k = {QUEEN, 1.8f, C(190, 140, 40), C(60, 40, 20), l};
      break;
    case 15:
      k = {EYE, 1.0f, C(220, 210, 200), C(60, 120, 220), l};
      break;
    case 16:
      k = {SPIDER, 1.0f, C(60, 50, 46), C(170, 40, 30), l};
      break;
    case 17:
      k = {SPIDER, 1.6f, C(80, 40, 60), C(230, 200, 60), l};
      break;
    case 20:
      k = {GHOST, 1.0f, C(220, 230, 240, 170), C(120, 200, 255), l};
      break;
    default:
      break;
  }
  if (k.plan != HUMAN) return k;
  // People and the humanlike: outfits by sheet.
  l = Look{};
  switch (sheet) {
    case 6:
      l.skin = C(140, 150, 120);
      l.shirt = C(90, 84, 70);
      l.pants = C(70, 64, 56);
      l.hairStyle = 1;
      l.hair = C(60, 60, 50);
      l.eyes = C(200, 220, 80);
      break;  // walking corpse
    case 8:
      l.s = 1.6f;
      l.skin = C(200, 160, 120);
      l.shirt = C(110, 90, 60);
      l.hair = C(120, 80, 40);
      l.beard = true;
      l.weapon = 2;
      break;  // giant
    case 9:
    case 10:
    case 11:
    case 19:
      l.s = 0.8f;
      l.skin = C(110, 150, 70);
      l.ears = true;
      l.hairStyle = 2;
      l.shirt = C(100, 80, 50);
      l.pants = C(80, 64, 44);
      // Sheet 9 carries a sword, 10 a bow, 11 an axe and 19 a club.
      l.weapon = sheet == 10 ? 3 : sheet == 11 ? 5 : sheet == 19 ? 2 : 1;
      if (sheet == 11) {
        l.s = 0.9f;
        l.shirt = C(120, 120, 130);
        l.hairStyle = 4;
      }
      if (sheet == 19) l.shirt = C(140, 60, 40);
      l.eyes = C(230, 60, 30);
      break;
    case 14:
      l.shirt = C(80, 70, 60);
      l.pants = C(60, 56, 50);
      l.hair = C(40, 30, 24);
      l.beard = true;
      l.weapon = 2;
      break;  // thug
    case 18:
      l.bones = true;
      l.thin = true;
      l.hairStyle = 2;
      l.weapon = 1;
      l.eyes = C(10, 10, 10);
      break;  // skeleton
    case 21:
      l.s = 1.25f;
      l.shirt = C(130, 134, 144);
      l.pants = C(90, 70, 50);
      l.hair = C(150, 110, 60);
      l.weapon = 5;
      break;  // mercenary
    case 22:
      l.s = 1.35f;
      l.skin = C(120, 84, 60);
      l.hairStyle = 4;
      l.shirt = C(120, 84, 60);
      l.pants = C(80, 56, 36);
      l.weapon = 2;
      l.eyes = C(230, 60, 30);
      break;  // taurax
    case 60:
      l.shirt = C(60, 80, 140);
      l.pants = C(60, 60, 70);
      l.hairStyle = 0;
      l.weapon = 7;
      // The helmet is the short-hair cap of style 0, coloured as steel.
      l.hair = C(150, 154, 164);
      break;  // guard (helmeted)
    case 70:
      l.s = 0.85f;
      l.skin = C(100, 140, 70);
      l.ears = true;
      l.hairStyle = 3;
      l.robe = true;
      l.robeCol = C(70, 40, 90);
      l.weapon = 4;
      l.eyes = C(240, 200, 40);
      break;  // goblin shaman
    case 71:
      l.robe = true;
      l.robeCol = C(120, 30, 40);
      l.hair = C(200, 200, 200);
      l.beard = true;
      break;  // chancellor
    default: {
      // Townsfolk: a seeded outfit per sheet.
      Rng rng(uint64_t(sheet) * 2654435761ull);
      static const Col shirts[] = {C(150, 60, 50),  C(60, 90, 140),  C(90, 120, 60),
                                   C(160, 140, 90), C(110, 80, 120), C(140, 110, 70),
                                   C(70, 70, 80)};
      static const Col hairs[] = {C(40, 28, 20), C(110, 70, 30), C(200, 170, 100), C(160, 160, 160),
                                  C(140, 50, 20)};
      static const Col skins[] = {C(230, 190, 150), C(200, 150, 110), C(150, 100, 70),
                                  C(240, 210, 180)};
      l.shirt = shirts[rng.Int(0, 6)];
      l.pants = Lit(shirts[rng.Int(0, 6)], 0.6f);
      l.hair = hairs[rng.Int(0, 4)];
      l.skin = skins[rng.Int(0, 3)];
      // The second draw happens only when the first fails: 40 percent get long hair, 0.6 * 0.2 =
      // 12 percent a hood, and the remaining 48 percent short hair.
      l.hairStyle = rng.Chance(0.4) ? 1 : rng.Chance(0.2) ? 3 : 0;
      l.robe = rng.Chance(0.35);
      l.robeCol = Lit(l.shirt, 0.8f);
      l.beard = !l.robe && rng.Chance(0.3);
      l.weapon = rng.Chance(0.3) ? 4 : 0;
      // Comes last so that the named persons override the seeded outfit.
      PersonLook(sheet, l);
      break;
    }
  }
  return k;
}

// Builds everything that is not humanlike, in model units times `size`. The stride comes from the
// pose, and hovering, wing beats and attacks come from the frame number.
void Beast(Scene& sc, const Kind& k, const Pose& p, int frame) {
  float s = k.size;
  float ph = p.walk * 2 * kPi;
  // Gives 1/3, 2/3 and 1 for frames 9, 10 and 11 and zero otherwise, so a lunge grows through the
  // attack and disappears after it.
  float atk = (frame >= 9 && frame <= 11) ? (frame - 8) / 3.0f : 0;
  Col m = k.main, a = k.accent;
  switch (k.plan) {
    case LIZARD:
    case RAPTOR: {
      bool biped = k.plan == RAPTOR;
      float bodyH = biped ? 12 * s : 5 * s;
      V3 hip{0, -4 * s, bodyH}, chest{0, 5 * s, bodyH + (biped ? 4 * s : 0)};
      sc.Rod(hip, chest, 4 * s, 3.5f * s, m);
      V3 head = chest + V3{0, 5 * s + atk * 3 * s, biped ? 4 * s : 1 * s};
      sc.Rod(chest, head, 2.4f * s, 2 * s, m);
      sc.Ball(head + V3{0, 1.5f * s, 0}, 2.8f * s, 2.2f * s, m);
      sc.Rod(head + V3{0, 2 * s, -0.5f * s}, head + V3{0, 5 * s, -1 * s - atk * s}, 1.4f * s,
             0.6f * s, Lit(m, 0.9f));
      sc.Ball(head + V3{-1.3f * s, 2.5f * s, 1 * s}, 0.6f * s, 0.6f * s, C(240, 220, 60), BODY,
              0.5f);
      sc.Ball(head + V3{1.3f * s, 2.5f * s, 1 * s}, 0.6f * s, 0.6f * s, C(240, 220, 60), BODY,
              0.5f);
      // The offset cancels the body's height, leaving the tip 2 units above the ground on lizard
      // and raptor alike, swinging sideways with the stride.
      V3 tail = hip + V3{std::sin(ph) * 3 * s, -12 * s, -bodyH + 2 * s};
      sc.Rod(hip, tail, 3 * s, 0.5f * s, m);
      for (int i = 0; i < 4; ++i)
        sc.Ball(hip + V3{0, 2.0f * s * i, 3 * s}, 1.1f * s, 0.9f * s, a, BODY, 0.1f);
      int legs = biped ? 2 : 4;
      for (int i = 0; i < legs; ++i) {
        bool front = i >= 2;
        float side = (i % 2) ? 1.0f : -1.0f;
        V3 root = (front ? chest : hip) + V3{side * 3 * s, 0, -1 * s};
        // Even legs are left, odd ones right, and the last two are the front pair. The half-turn
        // offsets make diagonal legs swing together: leg 0 has offset 0 and leg 3 a full turn.
        float sw = p.walking ? 0.5f * std::sin(ph + (i % 2) * kPi + (front ? kPi : 0)) : 0;
        // The root lies one unit below the body's axis, so this drop brings the hind feet, and a
        // lizard's front feet, exactly to height 0.
        V3 foot = root + V3{side * (biped ? 1 : 3) * s, std::sin(sw) * bodyH, -bodyH + 1 * s};
        V3 knee = (root + foot) * 0.5f + V3{side * 1.5f * s, biped ? 2 * s : 0, biped ? 0 : 2 * s};
        sc.Rod(root, knee, 1.6f * s, 1.2f * s, Lit(m, 0.9f));
        sc.Rod(knee, foot, 1.2f * s, 0.9f * s, Lit(m, 0.85f));
      }
      if (biped) {
        sc.Rod(chest + V3{-2 * s, 2 * s, 0}, chest + V3{-2.5f * s, 5 * s + atk * 3 * s, -3 * s},
               0.8f * s, 0.6f * s, m);
        sc.Rod(chest + V3{2 * s, 2 * s, 0}, chest + V3{2.5f * s, 5 * s + atk * 3 * s, -3 * s},
               0.8f * s, 0.6f * s, m);
      }
      break;
    }
    case BAT:
    case INSECT:
    case QUEEN: {
      bool bat = k.plan == BAT, queen = k.plan == QUEEN;
      // Flyers hover about 16 units up and bob by 2; the queen sits at a constant 6.
      float alt = queen ? 6 * s : 16 * s + std::sin(ph + frame) * 2 * s;
      V3 body{0, 0, alt};
      if (queen) {
        sc.Ball(body + V3{0, -7 * s, 0}, 7 * s, 6 * s, m);  // abdomen
        for (int i = 0; i < 3; ++i)
          sc.Ball(body + V3{0, -7 * s + i * 2.5f * s - 2 * s, 0}, 7.1f * s - i, 1.0f * s, a, BODY,
                  0.2f);
      } else {
        sc.Rod(body + V3{0, -5 * s, bat ? 0 : -1 * s}, body + V3{0, 3 * s, 0},
               bat ? 3 * s : 2.4f * s, 2.4f * s, m);
        if (!bat)
          for (int i = 0; i < 2; ++i)
            sc.Ball(body + V3{0, -3 * s + i * 2.5f * s, -0.5f * s}, 2.5f * s, 0.8f * s, a, BODY,
                    0.2f);
      }
      V3 head = body + V3{0, (queen ? 2 : 4) * s + atk * 2 * s, queen ? 3 * s : 0};
      sc.Ball(head, 2.6f * s, 2.4f * s, bat ? m : a);
      sc.Ball(head + V3{-1.2f * s, 2 * s, 0.6f * s}, 0.7f * s, 0.7f * s, C(230, 40, 30), BODY,
              0.3f);
      sc.Ball(head + V3{1.2f * s, 2 * s, 0.6f * s}, 0.7f * s, 0.7f * s, C(230, 40, 30), BODY, 0.3f);
      if (bat) {
        sc.Rod(head + V3{-1.5f * s, 0, 1.5f * s}, head + V3{-2.5f * s, -0.5f, 4 * s}, 0.9f * s,
               0.2f * s, m);
        sc.Rod(head + V3{1.5f * s, 0, 1.5f * s}, head + V3{2.5f * s, -0.5f, 4 * s}, 0.9f * s,
               0.2f * s, m);
      } else if (!queen) {
        sc.Rod(body + V3{0, -5 * s, -1 * s}, body + V3{0, -8 * s, -3 * s - atk * 2 * s}, 0.9f * s,
               0.1f * s, C(30, 20, 10));  // sting
      }
      // Steps of 2.1 radians a frame move the wings from 0 to about 0.78 between frames 0 and 1,
      // so neighbouring frames differ clearly. From frame 14, the dead one, they are held flat.
      float flap = (frame >= 14) ? 0.0f : std::sin(frame * 2.1f) * 0.9f;
      Col wing = bat ? Lit(m, 0.8f) : C(220, 230, 240, 140);
      float span = queen ? 10 * s : bat ? 12 * s : 8 * s;
      for (float side : {-1.0f, 1.0f}) {
        V3 root = body + V3{side * 2 * s, 0, 1 * s};
        V3 tip =
            root + V3{side * span * std::cos(flap * 0.6f), -2 * s, span * std::sin(flap) * 0.7f};
        V3 back = root + V3{side * span * 0.6f, -6 * s, span * std::sin(flap) * 0.4f};
        sc.Quad(root, tip, back, root + V3{0, -4 * s, 0}, wing, BODY, bat ? 0 : 0.3f);
      }
      if (queen)
        for (int i = 0; i < 6; ++i) {
          float side = (i % 2) ? 1.0f : -1.0f;
          // Integer division makes three rows, -1, 0 and 1, each with a left and a right leg.
          V3 r = body + V3{side * 3 * s, (i / 2 - 1) * 3 * s, -1 * s};
          sc.Rod(r, r + V3{side * 5 * s, 1 * s, -5 * s}, 0.8f * s, 0.5f * s, C(40, 30, 20));
        }
      break;
    }
    case SLIME: {
      float squash = 1 + 0.15f * std::sin(ph * 2 + frame);
      if (frame >= 9 && frame <= 11) squash = 0.8f + atk * 0.5f;
      if (frame == 14) squash = 0.35f;
      sc.Ball(V3{0, 0, 7 * s / squash}, 10 * s * std::sqrt(squash), 8 * s / squash, Alpha(m, 220));
      sc.Ball(V3{-2 * s, 3 * s, 10 * s / squash}, 1.2f * s, 1.4f * s, C(30, 40, 10), BODY, 0.5f);
      sc.Ball(V3{2 * s, 3 * s, 10 * s / squash}, 1.2f * s, 1.4f * s, C(30, 40, 10), BODY, 0.5f);
      sc.Ball(V3{-3 * s, 1 * s, 13 * s / squash}, 2 * s, 1.5f * s, Alpha(a, 160), BODY, 0.6f);
      break;
    }
    case GRUB: {
      for (int i = 0; i < 7; ++i) {
        // Runs from 0 at the tail to 1 at the front segment, placing the segments from 12 units
        // behind the origin to 8 in front and shifting the wave along the body.
        float t = i / 6.0f;
        float wave = std::sin(ph * 1 + t * 5) * 2.5f * s;
        float lift = (i == 6 ? 3 * s + atk * 5 * s : 0);
        sc.Ball(V3{wave, (t - 0.6f) * 20 * s, 4 * s + lift}, 4.2f * s * (1 - t * 0.3f),
                3.8f * s * (1 - t * 0.3f), i % 2 ? m : Lit(m, 0.9f));
      }
      // Uses the sideways wave and the lift of the last segment, where t is 1, so the mouth stays
      // attached to it. Changes to either formula above must be repeated here.
      V3 head{std::sin(ph + 5) * 2.5f * s, 9 * s, 7 * s + atk * 5 * s};
      sc.Ball(head + V3{0, 2 * s, 0}, 1.8f * s, 1.4f * s, a, BODY, 0.4f);
      break;
    }
    case EYE: {
      V3 c{0, 0, 20 * s + std::sin(frame * 0.9f) * 1.5f * s};
      for (int i = 0; i < 5; ++i) {
        // 1.256 radians is a fifth of a turn, which spaces the five tentacles evenly; the whole
        // ring turns by 0.3 a frame.
        float ang = i * 1.256f + frame * 0.3f;
        sc.Rod(c + V3{0, 0, -5 * s}, c + V3{std::cos(ang) * 4 * s, std::sin(ang) * 4 * s, -16 * s},
               1.3f * s, 0.3f * s, C(120, 60, 90));
      }
      sc.Ball(c, 8 * s, 8 * s, m);
      // Iris and pupil stand ever further out in front of the eyeball, so they sort after it when
      // it looks at the viewer and vanish behind it when it is turned away.
      sc.Ball(c + V3{0, 6 * s, 0}, 4 * s, 4 * s, a, BODY, 0.5f);
      sc.Ball(c + V3{0, 8 * s, 0}, 1.8f * s, 1.8f * s, C(10, 10, 20), BODY, 0.8f);
      break;
    }
    case SPIDER: {
      V3 body{0, -3 * s, 6 * s}, head{0, 4 * s + atk * 2 * s, 5 * s};
      for (int i = 0; i < 8; ++i) {
        float side = (i % 2) ? 1.0f : -1.0f;
        // Pairs of legs share a row, from -1.5 at the back to 1.5 at the front.
        float row = float(i / 2) - 1.5f;
        float sw = p.walking ? 0.35f * std::sin(ph + i * 1.3f) : 0;
        V3 root{side * 2.5f * s, row * 1.8f * s + 1 * s, 6 * s};
        V3 knee = root + V3{side * 6 * s, (row * 2 + sw * 4) * s, 5 * s};
        V3 foot = knee + V3{side * 4 * s, (row * 1.5f + sw * 3) * s, -11 * s};
        // The knees drop from 11 units to 9 and the feet turn inwards above them at 11, curling
        // the legs up before CreatureSheet tilts the dead body.
        if (frame == 14) {
          knee.z = 9 * s;
          foot = knee + V3{-side * 2 * s, 0, 2 * s};
        }
        sc.Rod(root, knee, 1.0f * s, 0.8f * s, Lit(m, 0.85f));
        sc.Rod(knee, foot, 0.8f * s, 0.4f * s, Lit(m, 0.8f));
      }
      sc.Ball(body + V3{0, -2 * s, 1 * s}, 6.5f * s, 5.5f * s, m);
      sc.Ball(body + V3{0, -3 * s, 4 * s}, 2.5f * s, 1.5f * s, a, BODY, 0.3f);
      sc.Ball(head, 3.5f * s, 3 * s, Lit(m, 1.1f));
      for (int e = -1; e <= 1; e += 2)
        sc.Ball(head + V3{e * 1.2f * s, 2.6f * s, 1 * s}, 0.6f * s, 0.6f * s, C(230, 30, 30), BODY,
                0.4f);
      break;
    }
    case GHOST: {
      V3 c{0, 0, 16 * s + std::sin(frame * 0.8f) * 2 * s};
      // The body parts are translucent but stay above the alpha of 100 that Render asks of a pixel
      // before a layer owns it.
      sc.Rod(c, c + V3{std::sin(ph) * 3 * s, -6 * s, -14 * s}, 6 * s, 1 * s, Alpha(m, 150));
      sc.Ball(c + V3{0, 0, 5 * s}, 5 * s, 5.5f * s, Alpha(m, 190));
      sc.Rod(c + V3{-4 * s, 0, 2 * s}, c + V3{-7 * s, 4 * s + atk * 4 * s, 0}, 1.6f * s, 0.6f * s,
             Alpha(m, 150));
      sc.Rod(c + V3{4 * s, 0, 2 * s}, c + V3{7 * s, 4 * s + atk * 4 * s, 0}, 1.6f * s, 0.6f * s,
             Alpha(m, 150));
      sc.Ball(c + V3{-1.8f * s, 4.5f * s, 6 * s}, 1 * s, 1.3f * s, C(20, 30, 60), BODY, 0.5f);
      sc.Ball(c + V3{1.8f * s, 4.5f * s, 6 * s}, 1 * s, 1.3f * s, C(20, 30, 60), BODY, 0.5f);
      break;
    }
    default:
      break;
  }
}

// The talking tree (a standing figure): a gnarled trunk with a face, swaying a little.
Canvas TreeFigure(int cellW, int cellH, int frame) {
  Canvas c(cellW, cellH);
  const float cx = cellW / 2.0f, ground = cellH - 13.0f, sway = (frame % 2) ? 1.0f : -1.0f;
  const Col bark = C(96, 70, 44), dark = C(60, 42, 26), leaf = C(60, 110, 44);
  c.FillPoly({{cx - 8, ground},
              {cx + 8, ground},
              {cx + 5 + sway, ground - 22},
              {cx - 5 + sway, ground - 22}},
             bark);
  c.Line(cx - 8, ground, cx - 14, ground + 3, 3, dark);
  c.Line(cx + 8, ground, cx + 14, ground + 3, 3, dark);
  // Four balls form the lower row and three the upper one, 6 pixels higher. Neighbours are 7
  // pixels apart, and every second ball is raised by 2.
  for (int k = 0; k < 7; ++k)
    c.Ball(cx + sway * 1.5f + (k % 4 - 1.5f) * 7, ground - 24 - (k / 4) * 6 - (k % 2) * 2, 7, 5.5f,
           Lit(leaf, 0.85f + k * 0.05f), 0.3f);
  c.FillEllipse(cx - 3 + sway, ground - 15, 1.6f, 2, dark);  // eyes
  c.FillEllipse(cx + 3 + sway, ground - 15, 1.6f, 2, dark);
  c.FillEllipse(cx + sway, ground - 9, 3, 1.5f, dark);  // mouth
  c.InnerOutline(pal::Ink, pal::Outline);
  return c;
}

Canvas CreatureSheet(int sheet, int cellW, int cellH, int frames) {
  if (sheet == 77) {
    std::vector<Canvas> out;
    for (int i = 0; i < frames; ++i) out.push_back(TreeFigure(cellW, cellH, i));
    return Strip(out, cellW, cellH);
  }
  Kind k = CreatureKind(sheet);
  std::vector<Canvas> out;
  // With 120 frames or more each facing gets all 15 poses. Smaller sheets divide their frames
  // among 8 facings, with at least one each: 16 frames give the two standing poses per facing, and
  // 4 frames give one pose in only four facings.
  int perFacing = frames >= 120 ? 15 : std::max(1, frames / 8);
  int facings = frames / perFacing;
  for (int f = 1; f <= facings; ++f)
    for (int i = 0; i < perFacing; ++i) {
      Pose p = CreaturePose(i);
      Scene sc;
      if (k.plan == HUMAN) {
        Joints j = Solve(p, k.look.s);
        Humanoid(sc, p, k.look, j);
      } else {
        Beast(sc, k, p, i);
      }
      // Feet on the cell's ground point: the creature's cell is drawn with its
      // bottom 26 rows over the ground diamond.
      Cam cam = MakeCam(f, cellW / 2.0f, cellH - 13.0f);
      // Tilts the camera for the dead frame, which lays down the finished model without a separate
      // set of joints. Slime and grub are left upright.
      if (p.fall > 0 && k.plan != SLIME && k.plan != GRUB) {
        cam.fall = p.fall;
        if (k.plan == BAT || k.plan == INSECT || k.plan == EYE || k.plan == GHOST)
          cam.lift = -12 * k.size;
      }
      Canvas fr = Render(sc, cam, cellW, cellH, BODY, false);
      // Overlapping parts build up more alpha than each has alone, so the ghost is capped once it
      // is painted: 190 becomes 150, while 120 stays as it is.
      if (sheet == 20)
        for (auto& v : fr.Px)
          if (v >> 24)
            v = (v & 0x00FFFFFFu) | (uint32_t(std::min(150u, v >> 24)) << 24);  // see-through
      out.push_back(fr);
    }
  return Strip(out, cellW, cellH);
}

}  // namespace

// Only registers makers; a sheet is drawn when its maker is called. All overlays put the feet on
// the same point as the body does, so a change to the body's cell or foot point has to be made for
// them as well.
void AddFigureArt(ImageRegistry& r) {
  // Body: cell 52 x 52, handle (0, 26) on the figure's drawing point (the player
  // stands on the ground point of the cell: 26 px right, 13 px below the handle).
  r.Add("player.png", [](const Asset&) { return PlayerSheet(G_NONE, 27, 52, 52, 26, 39); });
  struct G {
    // Looked up exactly as written, so the mixed upper and lower case in the table matters.
    const char* name;
    Gear gear;
    // How many of PlayerPose's frames the sheet holds: 27 is all of them, 20 ends before the
    // casting frames, and 18 ends with the swing.
    int perFacing;
    bool tall;
  };
  static const G gears[] = {
      {"OL_Cloak.png", G_CLOAK, 27, false},     {"ol_helm.png", G_HELM, 27, false},
      {"ol_coif.png", G_COIF, 27, false},       {"ol_wizhat.png", G_WIZHAT, 27, false},
      {"OL_LJerk.png", G_LJERK, 27, false},     {"OL_LHauberk.png", G_LHAUBERK, 27, false},
      {"OL_CJerk.png", G_CJERK, 27, false},     {"OL_TPlate.png", G_TPLATE, 27, false},
      {"OL_CLegs.png", G_CLEGS, 27, false},     {"OL_PLegs.png", G_PLEGS, 27, false},
      {"OL_Boots.png", G_BOOTS, 27, false},     {"ol_torch.png", G_TORCH, 20, false},
      {"ol_lantern.png", G_LANTERN, 20, false}, {"ol_lantern_off.png", G_LANTERN_OFF, 20, false},
      {"ol_shield.png", G_SHIELD, 20, false},   {"ol_shield2.png", G_SHIELD2, 20, false},
      {"ol_dagger.png", G_DAGGER, 20, false},   {"ol_bow.png", G_BOW, 18, false},
      {"ol_sword.png", G_SWORD, 20, true},      {"ol_bludge.png", G_BLUDGE, 20, true},
      {"ol_mace.png", G_MACE, 20, true},        {"ol_staff.png", G_STAFF, 20, true},
      {"ol_spear.png", G_SPEAR, 20, true},      {"ol_cleave.png", G_CLEAVE, 20, true},
  };
  for (const G& g : gears) {
    // Weapon cells of 52 x 78 sit 13 px left of and 26 px above the body cell.
    r.Add(g.name, [g](const Asset&) {
      // The feet go to (39, 65) in the tall cell. Once that cell is laid 13 pixels to the left and
      // 26 higher, they fall on 39 - 13 = 26 and 65 - 26 = 39, the body's own point.
      return g.tall ? PlayerSheet(g.gear, g.perFacing, 52, 78, 26 + 13, 39 + 26)
                    : PlayerSheet(g.gear, g.perFacing, 52, 52, 26, 39);
    });
  }
  for (int n = 1; n <= 99; ++n) {
    std::string name = "MO" + std::to_string(n) + ".png";
    // `n` is captured by value because the maker runs after the loop has ended. Cell size and
    // frame count come from the asset, so they are not fixed here.
    r.Add(name, [n](const Asset& a) { return CreatureSheet(n, a.FrameW, a.FrameH, a.Frames); });
  }
}

}  // namespace cg
