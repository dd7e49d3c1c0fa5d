// Where a cell meets other grounds on several sides, one seam decal cannot soften
// every edge: a puddle of one cell, or a cell with another ground on three sides. This
// pass, run when the whole map is laid, gives each edge left bare a seam of its own:
// on whichever of its two cells can take one that faces every edge it still needs,
// and where neither can, it lets a cell of land take the ground round it, when the
// two grounds are walked on alike (the same barrier, both land, both good or both bad
// for a camp), so that no rule of play changes with it. What it cannot mend stays
// bare, for the checker to name and the map's source to lay otherwise.
#pragma once
#include <algorithm>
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
    Foot_Round(false);
    Settle(false);
    // What is still bare lies where three grounds meet: a cell between two others
    // takes one of them, so the seam of the other can soften what is left.
    Foot_Round(true);
    Settle(true);
    for (int round = 0; round < 8 && Meet_Round(); ++round) {
    }
  }

 private:
  // A cell whose decal may be replaced by a seam: none, a small detail (flowers,
  // pebbles: they give way to a seam as they do in the sources), or a seam that draws
  // a ground.
  bool Free(const TMapCell& c) const {
    if (ground_edges::Exempt(c)) return false;
    const int d = c.Base_Decal;
    if (d == 0 || (d >= 31 && d <= 45) || (d >= 90 && d <= 98)) return true;
    const ground_seam::TBlock* b = ground_seam::Block_Of(c.Base_Decal);
    return b && !b->Rim;
  }
  ground_edges::TGround G(const TMapCell& c) const { return ground_edges::Ground_Of(c); }

  // Whether the edge from `tile` on step `s` must be softened and is not yet.
  bool Bare(int tile, int s) const {
    const int n = step_(tile, s);
    if (n < 0) return false;
    const TMapCell& a = cells_[std::size_t(tile)];
    const TMapCell& b = cells_[std::size_t(n)];
    if (!ground_edges::Must_Soften(a, b) || ground_edges::Exempt(a) || ground_edges::Exempt(b))
      return false;
    return !ground_edges::Soft(a, s - 1, b);
  }
  // Whether the edge from `tile` on step `s` must be softened and only tile's own decal
  // does it.
  bool Needs(int tile, int s) const {
    const int n = step_(tile, s);
    if (n < 0) return false;
    const TMapCell& a = cells_[std::size_t(tile)];
    const TMapCell& b = cells_[std::size_t(n)];
    if (!ground_edges::Must_Soften(a, b) || ground_edges::Exempt(b)) return false;
    const int back = (s + 3) % 8 + 1;
    return !ground_edges::Softens(b.Base_Decal, back - 1, G(a));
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
      std::array<int, ground_edges::OTHER + 1> sides{};
      for (int i = 0; i < 4; ++i) {
        need[std::size_t(i)] = Needs(tile, kSteps[std::size_t(i)]);
        if (need[std::size_t(i)])
          ++sides[std::size_t(G(cells_[std::size_t(step_(tile, kSteps[std::size_t(i)]))]))];
      }
      // The ground most of those edges face that has seams; where they face several,
      // or one decal cannot face them all, a cell whose decal softens none of them yet
      // takes the seam of as many as one decal can face, and the cells across the
      // others may take theirs.
      int ground = -1, grounds = 0;
      for (int g = 0; g <= ground_edges::OTHER; ++g) {
        if (!sides[std::size_t(g)]) continue;
        ++grounds;
        if (!Block_For(ground_edges::TGround(g))) continue;
        if (ground < 0 || sides[std::size_t(g)] > sides[std::size_t(ground)]) ground = g;
      }
      if (ground < 0) continue;
      bool softens_any = false;
      for (int i = 0; i < 4; ++i) {
        if (!need[std::size_t(i)]) continue;
        const int n = step_(tile, kSteps[std::size_t(i)]);
        softens_any = softens_any || ground_edges::Softens(c.Base_Decal, kSteps[std::size_t(i)] - 1,
                                                           G(cells_[std::size_t(n)]));
      }
      const bool partial_ok = !softens_any;
      if (grounds > 1 && !partial_ok) continue;
      for (int i = 0; i < 4; ++i)
        if (need[std::size_t(i)] &&
            G(cells_[std::size_t(step_(tile, kSteps[std::size_t(i)]))]) != ground)
          need[std::size_t(i)] = false;
      const ground_seam::TBlock* block = Block_For(ground_edges::TGround(ground));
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
      // Opposite sides, three or four: the picture of that set of sides, where the
      // ground has one; else the one decal's sides alone.
      if (!covers) {
        const int multi = ground_seam::Multi_Decal(int(block - ground_seam::BLOCKS), mask);
        if (multi)
          decal = multi;
        else if (!partial_ok)
          continue;
      }
      if (decal == 0 || decal == c.Base_Decal) continue;
      c.Base_Decal = decal;
      changed = true;
    }
    return changed;
  }

  // Land is one of the grounds a camp can be made on, or not (as the camp rule reads
  // the ground).
  static bool Camp_Ground(int base) {
    return !(base == 0 || base == 1 || (base > 82 && base != 124));
  }

  static bool Made_Way(ground_edges::TGround g) {
    return g == ground_edges::ROAD || g == ground_edges::COBBLE || g == ground_edges::PAVING;
  }

  void Settle(bool split) {
    for (int round = 0; round < 12; ++round) {
      for (int i = 0; i < 8 && Seam_Round(); ++i) {
      }
      if (!Smooth_Round(split)) break;
    }
  }

  // Soft ground (soil, meadow, grass) is where fireflies rise at night and footsteps
  // fall soft.
  static bool Soft_Ground(int base) {
    return (base >= 1 && base <= 12) || (base >= 79 && base <= 82);
  }

  // The grounds of a cell's bare edges: how many differ.
  int Bare_Grounds(int tile) const {
    std::array<bool, ground_edges::OTHER + 1> seen{};
    int n = 0;
    for (int s : kSteps)
      if (Bare(tile, s)) {
        const auto g = G(cells_[std::size_t(step_(tile, s))]);
        if (!seen[std::size_t(g)]) ++n;
        seen[std::size_t(g)] = true;
      }
    return n;
  }

  // A free cell of land with a bare edge that no seam can soften takes the ground of
  // the neighbour that most of its sides share, where the two are walked on alike.
  // With `split`, a cell whose bare edges meet two grounds or more, which no one seam
  // can face, takes one of them even on a single side.
  bool Smooth_Round(bool split) {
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
        // A made way (a road, a street, paving) keeps its cells and takes no others: the
        // ways to the story's places, their forks and the sight kept along them are laid
        // on them. Soft ground stays soft and hard ground hard: fireflies rise from the
        // one at night, and footsteps fall soft on it.
        if (Made_Way(G(c)) || Made_Way(g)) continue;
        if (Soft_Ground(o.Base) != Soft_Ground(c.Base)) continue;
        const bool many = split && Bare_Grounds(tile) >= 2;
        if (count[std::size_t(g)] < 2 && !many) continue;  // a single side a seam can take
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

  // The floor at a cliff's foot against open ground that has no seam of its own (moss,
  // gravel, cobbles, mud, sand) takes that ground, of the side it shows most on: the
  // rock stands on it as before, and only where the floor showed round its foot does
  // the picture change. Water stays water, and the seams then soften what is left.
  // With `any`, a foot still bare against two grounds or more takes one of them.
  void Foot_Round(bool any) {
    std::vector<std::pair<int, int>> hits;  // tile, the base it takes
    for (int tile = 0; tile < int(cells_.size()); ++tile) {
      const TMapCell& c = cells_[std::size_t(tile)];
      if (G(c) != ground_edges::CAVE || ground_edges::Exempt(c)) continue;
      std::array<int, ground_edges::OTHER + 1> count{};
      std::array<int, ground_edges::OTHER + 1> base{};
      for (int s : kSteps) {
        if (!Bare(tile, s)) continue;
        const TMapCell& o = cells_[std::size_t(step_(tile, s))];
        const auto g = G(o);
        if (g == ground_edges::WATER || g == ground_edges::CAVE || g == ground_edges::OTHER)
          continue;
        if (Block_For(g) && !(any && Bare_Grounds(tile) >= 2)) continue;
        ++count[std::size_t(g)];
        base[std::size_t(g)] = o.Base;
      }
      const auto most = std::max_element(count.begin(), count.end());
      if (*most > 0) hits.emplace_back(tile, base[std::size_t(most - count.begin())]);
    }
    for (const auto& [tile, b] : hits) {
      TMapCell& c = cells_[std::size_t(tile)];
      c.Base = b;
      if (ground_seam::Is_Seam(c.Base_Decal)) c.Base_Decal = 0;
    }
  }

  // Whether a cell's decal may give way to another seam in the last pass: a free cell,
  // or one carrying a picture of several sides of a ground.
  bool Free_Or_Multi(const TMapCell& c) const {
    if (Free(c)) return true;
    const ground_seam::TBlock* b = ground_seam::Multi_Of(c.Base_Decal);
    return b && !ground_edges::Exempt(c);
  }

  // The ground block a seam decal draws (of one side or of several), or nullptr.
  static const ground_seam::TBlock* Seam_Block(int decal) {
    const ground_seam::TBlock* b = ground_seam::Block_Of(decal);
    return b ? b : ground_seam::Multi_Of(decal);
  }

  // Whether a cell's ground lies behind tall pictures: walls, houses or trees stand on
  // both cells down the screen from it, whose pictures rise over it.
  bool Behind(int tile) const {
    for (int s : {4, 6}) {
      const int n = step_(tile, s);
      if (n < 0 || cells_[std::size_t(n)].Obj < 101) return false;
    }
    return true;
  }

  // How many of a cell's four edges are bare.
  int Bare_Count(int tile) const {
    int n = 0;
    for (int s : kSteps) n += Bare(tile, s) ? 1 : 0;
    return n;
  }

  // The grounds with a block that lie beside a cell (bits of TGround).
  int Grounds_Beside(int tile) const {
    int out = 0;
    for (int s : kSteps) {
      const int n = step_(tile, s);
      if (n >= 0 && Block_For(G(cells_[std::size_t(n)]))) out |= 1 << int(G(cells_[std::size_t(n)]));
    }
    return out;
  }

  // The sides of a cell that meet another ground (bits: up-right, down-right,
  // down-left, up-left).
  int Open_Sides(int tile) const {
    const TMapCell& c = cells_[std::size_t(tile)];
    int open = 0;
    for (int i = 0; i < 4; ++i) {
      const int n = step_(tile, kSteps[std::size_t(i)]);
      if (n < 0) continue;
      const TMapCell& o = cells_[std::size_t(n)];
      if (ground_edges::Must_Soften(c, o) && !ground_edges::Exempt(o)) open |= 1 << i;
    }
    return open;
  }

  // The seam of `block` over exactly the sides `mask`, or 0 where it has none.
  static int Seam_For(const ground_seam::TBlock* block, int mask, int tile) {
    if (!block || mask == 0) return 0;
    const int shape = int((uint32_t(tile) * 0x9E3779B1u >> 7) & 1u);
    const int dir = ground_seam::Direction(mask & 1, mask & 2, mask & 4, mask & 8);
    const int decal = block->Decals[ground_seam::Index(dir, shape)];
    bool exact = true;
    for (int i = 0; i < 4; ++i)
      exact = exact && ground_seam::Faces(decal, 2 * i + 1) == bool(mask >> i & 1);
    return exact ? decal : ground_seam::Multi_Decal(int(block - ground_seam::BLOCKS), mask);
  }

  // The seams a cell may take: of one of `grounds` (bits of TGround) other than its
  // own, over a set of its edges that all meet another ground (so no seam draws a
  // ground over its own ground's edge). The decal it has comes first.
  std::vector<int> Choices(int tile, int grounds) const {
    const TMapCell& c = cells_[std::size_t(tile)];
    std::vector<int> out = {c.Base_Decal};
    const int open = Open_Sides(tile);
    for (int g = 0; g < ground_edges::OTHER; ++g) {
      if (!(grounds >> g & 1) || g == int(G(c))) continue;
      const ground_seam::TBlock* block = Block_For(ground_edges::TGround(g));
      for (int mask = 1; mask < 16; ++mask) {
        if ((mask & open) != mask) continue;
        const int decal = Seam_For(block, mask, tile);
        if (decal != 0 && std::find(out.begin(), out.end(), decal) == out.end())
          out.push_back(decal);
      }
    }
    return out;
  }

  // What changing a cell's seam costs of what shows: a seam that keeps its ground and
  // only reaches further nothing, a new seam on a plain cell one, a seam that draws
  // another ground than it did two, and nothing on a cell hidden behind the pictures
  // standing in front of it. So where a wall stands between a room's floor and the
  // ground outside, the grounds meet behind the wall, not on the room's floor.
  int Cost(int tile, int was, int now) const {
    if (was == now || Behind(tile)) return 0;
    const ground_seam::TBlock* before = Seam_Block(was);
    if (!before) return 1;
    return Seam_Block(now) && Seam_Block(now)->Ground == before->Ground ? 0 : 2;
  }

  // A trial change of some cells' decals: how many bare edges it mends and what it
  // costs. The cells are set back after.
  struct TMove {
    std::vector<std::pair<int, int>> decals;  // tile, the decal it takes
    int gain = 0, cost = 0;
  };
  void Try(TMove& m) {
    // Each edge the changed cells touch, once.
    std::vector<std::pair<int, int>> edges;  // tile, step
    for (const auto& move : m.decals)
      for (int s : kSteps) {
        const int t = move.first, n = step_(t, s);
        if (n < 0) continue;
        const bool counted = std::any_of(m.decals.begin(), m.decals.end(),
                                         [&](const auto& o) { return o.first == n && n < t; });
        if (!counted) edges.push_back({t, s});
      }
    const auto bare = [&] {
      int k = 0;
      for (const auto& [t, s] : edges) k += Bare(t, s) ? 1 : 0;
      return k;
    };
    std::vector<int> was;
    for (const auto& [t, d] : m.decals) was.push_back(cells_[std::size_t(t)].Base_Decal);
    const int before = bare();
    for (const auto& [t, d] : m.decals) cells_[std::size_t(t)].Base_Decal = d;
    const int after = bare();
    for (std::size_t k = m.decals.size(); k-- > 0;)
      cells_[std::size_t(m.decals[k].first)].Base_Decal = was[k];
    m.gain = before - after;
    m.cost = 0;
    for (std::size_t k = 0; k < m.decals.size(); ++k)
      m.cost += Cost(m.decals[k].first, was[k], m.decals[k].second);
  }
  static bool Better(const TMove& a, const TMove& b) {
    return a.gain > b.gain || (a.gain == b.gain && a.cost < b.cost);
  }

  // What is still bare lies where three grounds meet. A cell with a bare edge takes
  // the seams that mend the most of them: with the neighbour across that edge (each
  // taking any seam of a ground beside either), or with every neighbour across its
  // edges (the cell one ground over all its open sides, each neighbour of another
  // ground that same ground over its side facing the cell), so that two seams of one
  // ground meet over the edge between a third ground and the others.
  bool Meet_Round() {
    bool changed = false;
    for (int tile = 0; tile < int(cells_.size()); ++tile) {
      if (!Free_Or_Multi(cells_[std::size_t(tile)]) || Bare_Count(tile) == 0) continue;
      TMove best;
      // Every neighbour across an open side, each one ground at a time.
      const int open = Open_Sides(tile);
      for (int g = 0; g < ground_edges::OTHER; ++g) {
        if (!(Grounds_Beside(tile) >> g & 1) || g == int(G(cells_[std::size_t(tile)]))) continue;
        const ground_seam::TBlock* block = Block_For(ground_edges::TGround(g));
        TMove m;
        const int own = Seam_For(block, open, tile);
        if (own == 0) continue;
        m.decals.push_back({tile, own});
        for (int i = 0; i < 4; ++i) {
          if (!(open >> i & 1)) continue;
          const int n = step_(tile, kSteps[std::size_t(i)]);
          const TMapCell& o = cells_[std::size_t(n)];
          if (int(G(o)) == g || !Free_Or_Multi(o)) continue;
          const int back = (i + 2) % 4;  // the side of n facing the cell
          int mask = 1 << back;
          const ground_seam::TBlock* has = Seam_Block(o.Base_Decal);
          if (has == block)
            for (int k = 0; k < 4; ++k)
              if (ground_seam::Faces(o.Base_Decal, 2 * k + 1)) mask |= 1 << k;
          const int theirs = Seam_For(block, mask & Open_Sides(n), n);
          if (theirs != 0) m.decals.push_back({n, theirs});
        }
        Try(m);
        if (m.gain > 0 && (best.decals.empty() || Better(m, best))) best = m;
      }
      // The cell and one neighbour, any seams of the grounds beside them.
      for (int s : kSteps) {
        if (!Bare(tile, s)) continue;
        const int n = step_(tile, s);
        const int grounds = Grounds_Beside(tile) | Grounds_Beside(n);
        const std::vector<int> mine = Choices(tile, grounds);
        const std::vector<int> theirs = Free_Or_Multi(cells_[std::size_t(n)])
                                            ? Choices(n, grounds)
                                            : std::vector<int>{cells_[std::size_t(n)].Base_Decal};
        for (int da : mine)
          for (int db : theirs) {
            TMove m;
            m.decals = {{tile, da}, {n, db}};
            Try(m);
            if (m.gain > 0 && (best.decals.empty() || Better(m, best))) best = m;
          }
      }
      for (const auto& [t, d] : best.decals) {
        changed = changed || cells_[std::size_t(t)].Base_Decal != d;
        cells_[std::size_t(t)].Base_Decal = d;
      }
    }
    return changed;
  }

  std::vector<TMapCell>& cells_;
  TStep step_;
};

template <class TStep>
void Mend(std::vector<TMapCell>& cells, TStep step) {
  TMender<TStep>(cells, step).Run();
}

}  // namespace seam_mend
