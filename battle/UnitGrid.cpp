/*
 * Sorts the units inside the battlefield box into cells, one grid for team 0 and one for all other
 * teams, and searches those cells outward from a point. Both queries first call Ensure, which
 * rebuilds the shared grids when the frame or the registry's revision has changed or Invalidate
 * was called. The build fixes each unit's cell, while a search reads positions afresh, so a unit
 * pushed since then is measured where it now stands.
 */
#include "battle/UnitGrid.h"

#include <climits>
#include <cmath>
#include <limits>

#include "battle/Unit.h"
#include "battle/Units.h"
#include "kit/reset_registry.h"
#include "platform/core/time.h"

namespace game {
namespace {

// 26 by 11 cells of side 1 cover the box, x from -13 to 13 and y from -5.5 to 5.5. These three
// must change together with the bounds in UnitGrid.h.
constexpr float kCell = 1.0f;
constexpr int kW = 26;
constexpr int kH = 11;
// Movement within a frame after the grid was built (a push) stays below this.
constexpr float kPad = 0.25f;

struct Entry {
  Unit* unit;
  int id;
};

struct TeamGrid {
  std::vector<int> start;  // kW * kH + 1 offsets into entries
  std::vector<Entry> entries;
  std::vector<int> cells;  // cell of each unit while building
  std::vector<Entry> staged;
  int count = 0;
};

TeamGrid g_grid[2];
int64_t g_frame = -1;
unsigned g_revision = 0;
bool g_valid = false;

int cell_x(float x) {
  // Clamped, since a search point may lie outside the box and an x just under 13 can round up to
  // column 26 when 13 is added.
  int c = static_cast<int>(std::floor((x - UnitGrid::kMinX) / kCell));
  return c < 0 ? 0 : (c >= kW ? kW - 1 : c);
}
int cell_y(float y) {
  int c = static_cast<int>(std::floor((y - UnitGrid::kMinY) / kCell));
  return c < 0 ? 0 : (c >= kH ? kH - 1 : c);
}

void rebuild() {
  for (TeamGrid& g : g_grid) {
    g.staged.clear();
    g.cells.clear();
    g.start.assign(kW * kH + 1, 0);
  }
  const auto stage = [](int id, Unit* unit) {
    if (!unit || unit->destroyed()) return;
    eng::GameObject& o = unit->game_object();
    if (!o.active_in_hierarchy() || o.pending_destroy()) return;
    const int team = unit->teamId() != 0 ? 1 : 0;
    const eng::Vec2 p = o.world_position();
    if (!UnitGrid::inBox(p)) return;
    TeamGrid& g = g_grid[team];
    const int c = cell_y(p.y) * kW + cell_x(p.x);
    g.staged.push_back({unit, id});
    g.cells.push_back(c);
    // Counted one slot ahead, so that the running sum below turns counts into offsets: cells
    // holding 2, 0 and 1 units give 0, 2, 2, 3.
    ++g.start[c + 1];
  };
  // Registry order, which is id order: the flat list where it exists, the registry's tree otherwise.
  if (const std::vector<Unit*>* byId = Units::unitsById()) {
    for (size_t id = 0; id < byId->size(); ++id)
      if (Unit* u = (*byId)[id]) stage(static_cast<int>(id), u);
  } else {
    for (auto& [id, unit] : Units::all_units) stage(id, unit);
  }
  for (TeamGrid& g : g_grid) {
    for (int i = 0; i < kW * kH; ++i) g.start[i + 1] += g.start[i];
    g.entries.resize(g.staged.size());
    std::vector<int>& fill = g.cells;
    // Stable placement: within a cell entries keep registry order.
    static thread_local std::vector<int> cursor;
    cursor.assign(g.start.begin(), g.start.end() - 1);
    for (size_t i = 0; i < g.staged.size(); ++i) g.entries[static_cast<size_t>(cursor[fill[i]]++)] = g.staged[i];
    g.count = static_cast<int>(g.staged.size());
  }
}


}  // namespace

void UnitGrid::Invalidate() { g_valid = false; }

void UnitGrid::Ensure() {
  const int64_t frame = eng::Time::frame_count();
  if (g_valid && g_frame == frame && g_revision == Units::revision()) return;
  rebuild();
  g_valid = true;
  g_frame = frame;
  g_revision = Units::revision();
}

int UnitGrid::CountInBox(int team) {
  Ensure();
  return g_grid[team != 0 ? 1 : 0].count;
}

Unit* UnitGrid::Nearest(int team, eng::Vec2 p, float radius, bool strictRadius) {
  Ensure();
  const TeamGrid& g = g_grid[team != 0 ? 1 : 0];
  if (g.count == 0 || !(radius >= 0)) return nullptr;
  const int cx = cell_x(p.x), cy = cell_y(p.y);
  Unit* best = nullptr;
  float bestD2 = std::numeric_limits<float>::infinity();
  int bestId = INT_MAX;
  const float r2 = radius * radius;
  const int maxRing = kW > kH ? kW : kH;
  for (int r = 0; r <= maxRing; ++r) {
    // The least distance at which ring r can hold a unit, less the allowance for movement since
    // the build. With radius 0.5, ring 1 gives -0.25 and is searched; ring 2 gives 0.75 and ends
    // the search.
    const float lb = static_cast<float>(r - 1) * kCell - kPad;
    if (lb > 0) {
      if (lb > radius) break;
      // Strictly greater, so a ring that may hold an equally near unit with a lower id is still
      // searched.
      if (best && lb * lb > bestD2) break;
    }
    for (int y = cy - r; y <= cy + r; ++y) {
      if (y < 0 || y >= kH) continue;
      const bool edgeRow = (y == cy - r || y == cy + r);
      // Inner rows step by 2 * r to touch just the ring's left and right columns.
      for (int x = cx - r; x <= cx + r; x += (edgeRow ? 1 : 2 * r)) {
        if (x >= 0 && x < kW) {
          const int c = y * kW + x;
          for (int i = g.start[c]; i < g.start[c + 1]; ++i) {
            const Entry& e = g.entries[static_cast<size_t>(i)];
            const eng::Vec2 q = e.unit->game_object().world_position();
            if (!inBox(q)) continue;
            const float dx = q.x - p.x, dy = q.y - p.y;
            const float d2 = dx * dx + dy * dy;
            if (strictRadius ? !(std::sqrt(d2) < radius) : !(d2 <= r2)) continue;
            if (d2 < bestD2 || (d2 == bestD2 && e.id < bestId)) {
              best = e.unit;
              bestD2 = d2;
              bestId = e.id;
            }
          }
        }
        if (r == 0) break;
      }
    }
  }
  return best;
}

}  // namespace game
