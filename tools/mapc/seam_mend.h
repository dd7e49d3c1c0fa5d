// Where a cell meets other grounds on several sides, one seam decal cannot soften
// every edge: a puddle of one cell, or a cell with another ground on three sides. This
// pass, run when the whole map is laid, gives each edge left bare a seam of its own:
// on whichever of its two cells can take one that faces every edge it still needs,
// and where neither can, it lets a cell of land take the ground round it, when the
// two grounds are walked on alike (the same barrier, both land, both good or both bad
// for a camp), so that no rule of play changes with it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tools/contentcheck/ground_edges.h"
#include "tools/mapc/ground_seam.h"
#include "world/mapfile.h"

namespace seam_mend {

// The edge neighbours' step directions and, for each, the side of the cell it lies on
// (as ground_seam::Faces numbers them).
constexpr std::array<int, 4> kSteps = {2, 4, 6, 8};

template <class TStep>
class TMender {
 public:
  TMender(std::vector<TMapCell>& cells, TStep step) : cells_(cells), step_(step) {}

  void Run() {
    for (int round = 0; round < 6; ++round) {
      for (int i = 0; i < 8 && Seam_Round(); ++i) {
      }
      if (!Smooth_Round()) break;
    }
    Verge_Round();
  }

 private:
  // A cell whose decal may be replaced by a seam: none, or a seam that draws a ground.
  bool Free(const TMapCell& c) const {
    if (ground_edges::Exempt(c)) return false;
    if (c.Base_Decal == 0) return true;
    const ground_seam::TBlock* b = ground_seam::Block_Of(c.Base_Decal);
    return b && !b->Rim;
  }
  ground_edges::TGround G(const TMapCell& c) const { return ground_edges::Ground_Of(c.Base); }

  // Whether the edge from `tile` on step `s` must be softened and is not yet.
  bool Bare(int tile, int s) const {
    const int n = step_(tile, s);
    if (n < 0) return false;
    const TMapCell& a = cells_[std::size_t(tile)];
    const TMapCell& b = cells_[std::size_t(n)];
    const auto ga = G(a), gb = G(b);
    if (!ground_edges::Must_Soften(ga, gb) || ground_edges::Exempt(a) || ground_edges::Exempt(b))
      return false;
    const int back = (s + 3) % 8 + 1;  // the step from n back to tile
    return !ground_edges::Softens(a.Base_Decal, s - 1) && !ground_edges::Softens(b.Base_Decal, back - 1);
  }
  // Whether the edge from `tile` on step `s` must be softened and only tile's own decal
  // does it.
  bool Needs(int tile, int s) const {
    const int n = step_(tile, s);
    if (n < 0) return false;
    const TMapCell& a = cells_[std::size_t(tile)];
    const TMapCell& b = cells_[std::size_t(n)];
    if (!ground_edges::Must_Soften(G(a), G(b)) || ground_edges::Exempt(b)) return false;
    const int back = (s + 3) % 8 + 1;
    return !ground_edges::Softens(b.Base_Decal, back - 1);
  }

  static const ground_seam::TBlock* Block_For(ground_edges::TGround g) {
    for (const ground_seam::TBlock& b : ground_seam::BLOCKS)
      if (!b.Rim && ground_edges::Ground_Of(b.Ground) == g) return &b;
    return nullptr;
  }

  // Gives every free cell with a bare edge a seam facing all the edges it must soften,
  // where those all face one ground that has seams and one decal can face them all.
  bool Seam_Round() {
    bool changed = false;
    for (int tile = 0; tile < int(cells_.size()); ++tile) {
      TMapCell& c = cells_[std::size_t(tile)];
      if (!Free(c)) continue;
      bool any_bare = false;
      for (int s : kSteps) any_bare = any_bare || Bare(tile, s);
      if (!any_bare) continue;
      std::array<bool, 4> need{};
      int ground = -1;
      bool one = true;
      for (int i = 0; i < 4; ++i) {
        need[std::size_t(i)] = Needs(tile, kSteps[std::size_t(i)]);
        if (!need[std::size_t(i)]) continue;
        const int g = G(cells_[std::size_t(step_(tile, kSteps[std::size_t(i)]))]);
        if (ground >= 0 && g != ground) one = false;
        ground = g;
      }
      if (!one || ground < 0) continue;
      const ground_seam::TBlock* block = Block_For(ground_edges::TGround(ground));
      if (!block) continue;
      const int dir = ground_seam::Direction(need[0], need[1], need[2], need[3]);
      const int shape = int((uint32_t(tile) * 0x9E3779B1u >> 7) & 1u);
      int decal = block->Decals[ground_seam::Index(dir, shape)];
      int mask = 0;
      bool covers = true;
      for (int i = 0; i < 4; ++i) {
        if (!need[std::size_t(i)]) continue;
        mask |= 1 << i;
        if (!ground_seam::Faces(decal, kSteps[std::size_t(i)] - 1)) covers = false;
      }
      // Opposite sides, three or four: the picture of that set of sides.
      if (!covers) decal = ground_seam::Multi_Decal(int(block - ground_seam::BLOCKS), mask);
      if (decal == 0 || decal == c.Base_Decal) continue;
      c.Base_Decal = decal;
      changed = true;
    }
    return changed;
  }

  // Land is one of the grounds a camp can be made on, or not (as the camp rule reads
  // the ground).
  static bool Camp_Ground(int base) { return !(base == 0 || base == 1 || (base > 82 && base != 124)); }

  // A free cell of land with a bare edge that no seam can soften takes the ground of
  // the neighbour that most of its sides share, where the two are walked on alike.
  bool Smooth_Round() {
    std::vector<std::pair<int, int>> hits;  // tile, the base it takes
    for (int tile = 0; tile < int(cells_.size()); ++tile) {
      const TMapCell& c = cells_[std::size_t(tile)];
      if (!Free(c) || G(c) == ground_edges::WATER || G(c) == ground_edges::OTHER) continue;
      bool any_bare = false;
      for (int s : kSteps) any_bare = any_bare || Bare(tile, s);
      if (!any_bare) continue;
      std::array<int, ground_edges::OTHER + 1> count{};
      for (int s : kSteps) {
        const int n = step_(tile, s);
        if (n >= 0) ++count[std::size_t(G(cells_[std::size_t(n)]))];
      }
      int best = -1, best_base = 0;
      for (int s : kSteps) {
        const int n = step_(tile, s);
        if (n < 0) continue;
        const TMapCell& o = cells_[std::size_t(n)];
        const auto g = G(o);
        if (g == G(c) || g == ground_edges::WATER || g == ground_edges::OTHER) continue;
        if (ground_edges::Exempt(o) || o.Barrier != c.Barrier) continue;
        if (Camp_Ground(o.Base) != Camp_Ground(c.Base)) continue;
        if (count[std::size_t(g)] < 2) continue;  // a single side a seam can take
        if (best < 0 || count[std::size_t(g)] > count[std::size_t(best)]) {
          best = g;
          best_base = o.Base;
        }
      }
      if (best >= 0) hits.emplace_back(tile, best_base);
    }
    for (const auto& [tile, base] : hits) {
      TMapCell& c = cells_[std::size_t(tile)];
      c.Base = base;
      if (ground_seam::Is_Seam(c.Base_Decal)) c.Base_Decal = 0;
    }
    return !hits.empty();
  }

  // What is left lies between grounds that have no seam of their own (mud, a road,
  // moss, cobbles and water): the land cell of such an edge frays into it with the
  // verge of its own kind of ground.
  void Verge_Round() {
    for (int tile = 0; tile < int(cells_.size()); ++tile) {
      TMapCell& c = cells_[std::size_t(tile)];
      if (!Free(c)) continue;
      const auto g = G(c);
      if (g == ground_edges::WATER || g == ground_edges::OTHER) continue;
      bool any_bare = false;
      for (int s : kSteps) any_bare = any_bare || Bare(tile, s);
      if (!any_bare) continue;
      const int first = (g == ground_edges::GRASS || g == ground_edges::MEADOW || g == ground_edges::MOSS)
                            ? 160
                        : (g == ground_edges::SAND || g == ground_edges::SHORE || g == ground_edges::PAVING)
                            ? 168
                            : 164;
      c.Base_Decal = first + int((uint32_t(tile) * 0x85EBCA77u >> 9) % 4u);
    }
  }

  std::vector<TMapCell>& cells_;
  TStep step_;
};

template <class TStep>
void Mend(std::vector<TMapCell>& cells, TStep step) {
  TMender<TStep>(cells, step).Run();
}

}  // namespace seam_mend
