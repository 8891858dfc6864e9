/*
 * Turns walkable and blocking polygons into a Recast navmesh and moves agents over it with a
 * Detour crowd. NavSurface::build makes the mesh and fills the one shared NavWorld, which holds
 * the mesh, its query, the crowd and the list of enabled agents. An agent takes part only while it
 * has a crowd index; it gets one when it is enabled or when a mesh is built, whichever comes
 * later. Navigation::update then runs once per step: it takes over positions changed by game code,
 * steps the crowd, writes positions back and settles arrivals. World (x, y) is Detour's (x, z),
 * with height 0.
 */
#include "platform/world/navigation.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/log.h"
#include "platform/ui/ui_props.h"

namespace eng {

// Declared ahead because params_of needs the setting before nav() is defined.
bool nav_avoidance();

// The one navmesh, its query and the crowd; the enabled agents in a swap-remove list.
struct NavWorld {
  // Mesh, query and crowd are set together by a successful build and are all null otherwise, so
  // testing one of them is enough.
  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtCrowd* crowd = nullptr;
  // The surface whose build made the current mesh. Another surface going away must not clear it.
  const NavSurface* owner = nullptr;
  // The default filter takes polygons with any flag bit set, which is why build gives walkable
  // ones flag 1 and the rest 0.
  dtQueryFilter filter;
  std::vector<NavAgent*> agents;

  // Indices belong to the crowd being freed, so they are dropped first. The agents stay listed
  // with their destinations, and the next build can seat them again. The crowd and query go before
  // the mesh they were started with.
  void free_mesh() {
    for (NavAgent* a : agents) a->index_ = -1;
    if (crowd) dtFreeCrowd(crowd);
    if (query) dtFreeNavMeshQuery(query);
    if (mesh) dtFreeNavMesh(mesh);
    crowd = nullptr;
    query = nullptr;
    mesh = nullptr;
    owner = nullptr;
  }

  // Kept outside the mesh's lifetime: it survives free_mesh and applies to agents that join later.
  bool avoidance = true;
  // The crowd keeps its own copy of these values, so a changed field takes effect only once
  // update_params sends it again.
  static void params_of(const NavAgent& a, dtCrowdAgentParams& p) {
    p = {};
    p.radius = a.radius_;
    p.height = 1;
    p.maxAcceleration = a.acceleration_;
    p.maxSpeed = a.speed_;
    // Neighbours and walls within four radii: enough to steer round the next body, and it keeps the
    // proximity-grid queries of a dense crowd short.
    p.collisionQueryRange = std::max(0.5f, a.radius_ * 4);
    p.pathOptimizationRange = std::max(1.0f, a.radius_ * 30);
    // No separation steering: it would hold agents off destinations packed closer than its range.
    p.separationWeight = 0;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | (nav_avoidance() ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
    p.obstacleAvoidanceType = 0;
    p.queryFilterType = 0;
    p.userData = const_cast<NavAgent*>(&a);
  }

  // Looks in a box reaching `half` to each side of p. Detour reports success even when the box
  // holds no polygon, leaving ref at 0, so both are checked. ref and out are meaningful only when
  // this returns true.
  bool nearest(Vec2 p, float half, dtPolyRef& ref, float out[3]) const {
    if (!query) return false;
    const float c[3] = {p.x, 0, p.y};
    const float ext[3] = {half, 1, half};
    ref = 0;
    if (dtStatusFailed(query->findNearestPoly(c, ext, &filter, &ref, out)) || !ref) return false;
    return true;
  }

  // Looks the polygon up again instead of keeping a ref, since refs do not carry over to a rebuilt
  // mesh.
  void request(NavAgent& a) {
    if (!crowd || a.index_ < 0) return;
    dtPolyRef ref;
    float pt[3];
    if (nearest(a.destination_, kDestinationReach, ref, pt)) crowd->requestMoveTarget(a.index_, ref, pt);
  }

  // Gives the agent a place in the crowd, moving its object onto the nearest mesh point. An agent
  // that finds no mesh, or no room, keeps index_ at -1 and is tried again only at the next build
  // or enable.
  void join(NavAgent& a) {
    if (!crowd || a.index_ >= 0) return;
    dtPolyRef ref;
    float pt[3];
    const Vec2 at = a.game_object().world_position();
    if (!nearest(at, kPlacementReach, ref, pt)) {
      Log::warn("NavAgent on '" + a.game_object().path() + "': no navmesh near (" + std::to_string(at.x) + ", " +
                std::to_string(at.y) + ")");
      return;
    }
    dtCrowdAgentParams p;
    params_of(a, p);
    a.index_ = crowd->addAgent(pt, &p);
    if (a.index_ < 0) {
      Log::warn("NavAgent on '" + a.game_object().path() + "': the crowd is full");
      return;
    }
    // Recording the snapped point as written_ keeps the next update from taking this move for one
    // made by game code.
    a.written_ = {pt[0], pt[2]};
    a.game_object().set_world_position(a.written_);
    // An agent that was walking when the mesh was replaced, or when it was disabled, picks its way
    // up again.
    if (a.has_path_ && !a.stopped_ && !a.arrived_) request(a);
  }

  // Drops the agent's move target and its speed at once.
  void halt(NavAgent& a) {
    // Dropping the target alone would let the agent brake over several steps at its acceleration,
    // so both velocities are zeroed too.
    if (!crowd || a.index_ < 0) return;
    crowd->resetMoveTarget(a.index_);
    dtCrowdAgent* ag = crowd->getEditableAgent(a.index_);
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
  }

  void leave(NavAgent& a) {
    if (crowd && a.index_ >= 0) crowd->removeAgent(a.index_);
    a.index_ = -1;
  }

  static constexpr float kDestinationReach = 2.0f;  // a destination snaps to the mesh within this
  static constexpr float kPlacementReach = 2.0f;    // an agent joins where the mesh is this close
  static constexpr float kArrival = 0.05f;          // standing this close to the end counts as there
  static constexpr float kRejoin = 0.25f;           // pushed this much further away, it walks back
};

namespace {

NavWorld& nav() {
  static NavWorld* w = new NavWorld;  // never destroyed: agents may outlive static teardown
  return *w;
}

// Even-odd test: counts the edges crossed by a ray from the point towards +x. For a square from 0
// to 4, the point (1, 2) has only the edge at x = 4 to its right, one crossing, so it is inside;
// (5, 2) has none. Comparing the two ends with > on both sides skips horizontal edges, so the
// division is never by zero, and counts a shared corner once.
bool inside(const Polygon2& poly, float x, float y) {
  bool in = false;
  const size_t n = poly.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const Vec2 a = poly[i], b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

float dist2d(const float* a, const float* b) {
  const float dx = a[0] - b[0], dz = a[2] - b[2];
  return std::sqrt(dx * dx + dz * dz);
}

// Owns the intermediate Recast objects so that each early return in build frees them. An
// allocation may fail, so build checks the pointers before using them.
struct RecastBuild {
  rcContext ctx{false};
  rcHeightfield* hf = rcAllocHeightfield();
  rcCompactHeightfield* chf = rcAllocCompactHeightfield();
  rcContourSet* cset = rcAllocContourSet();
  rcPolyMesh* pmesh = rcAllocPolyMesh();
  rcPolyMeshDetail* dmesh = rcAllocPolyMeshDetail();
  ~RecastBuild() {
    rcFreeHeightField(hf);
    rcFreeCompactHeightfield(chf);
    rcFreeContourSet(cset);
    rcFreePolyMesh(pmesh);
    rcFreePolyMeshDetail(dmesh);
  }
};

// Polygons of a surface in world space (the node's position and scale apply).
std::vector<Polygon2> to_world(const std::vector<Polygon2>& polys, const GameObject& o) {
  const Vec2 p = o.world_position(), s = o.world_scale();
  std::vector<Polygon2> out;
  for (const Polygon2& poly : polys) {
    // Fewer than three points enclose no area. Dropping them here also guarantees that build can
    // read walk[0][0] once the list is not empty.
    if (poly.size() < 3) continue;
    Polygon2 w;
    for (Vec2 v : poly) w.push_back(p + v * s);
    out.push_back(std::move(w));
  }
  return out;
}

// Three or more [x, y] points, or nothing.
std::optional<Polygon2> parse_polygon(const nlohmann::json& pj) {
  if (!pj.is_array()) return std::nullopt;
  Polygon2 poly;
  for (const auto& vj : pj) {
    Vec2 v;
    // One bad point voids the whole polygon, since leaving it out would change the shape.
    if (!props::parse_vec2(vj, v)) return std::nullopt;
    poly.push_back(v);
  }
  if (poly.size() < 3) return std::nullopt;
  return poly;
}

// A missing key keeps the current list. A present one replaces it, and a malformed polygon is
// skipped with a warning while the others are kept.
bool read_polygons(const nlohmann::json& j, const char* key, std::vector<Polygon2>& out, const Component& who) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  if (!it->is_array()) {
    props::warn(who, std::string("'") + key + "' should be a list of polygons");
    return false;
  }
  out.clear();
  for (const auto& pj : *it) {
    if (std::optional<Polygon2> poly = parse_polygon(pj))
      out.push_back(std::move(*poly));
    else
      props::warn(who, std::string("a polygon of '") + key + "' needs three or more [x, y] points");
  }
  return true;
}

}  // namespace

NavSurface::~NavSurface() {
  if (nav().owner == this) Navigation::clear();
}

// Works on local data until the new mesh data is ready, so a failure up to there leaves the
// previous mesh and its agents running. A failure after free_mesh leaves no mesh at all.
bool NavSurface::build() {
  NavWorld& w = nav();
  const std::string where = "NavSurface on '" + game_object().path() + "'";
  const std::vector<Polygon2> walk = to_world(walkable, game_object());
  std::vector<Polygon2> block = to_world(blockers, game_object());
  // Blockers are collected from everything under the parent, not just under this surface, and each
  // footprint is placed by its own object's position and scale.
  if (const GameObject* map = game_object().parent())
    for (const NavBlocker* b : map->get_components_in_children<NavBlocker>()) {
      std::vector<Polygon2> footprint = to_world({b->footprint}, b->game_object());
      block.insert(block.end(), footprint.begin(), footprint.end());
    }
  if (walk.empty()) {
    Log::error(where + ": no walkable polygon");
    return false;
  }
  // Guards against a cell set directly, without passing through configure.
  const float cs = cell > 0.01f ? cell : 0.1f;
  const float ch = 0.1f;
  float bmin[3] = {walk[0][0].x, -1, walk[0][0].y}, bmax[3] = {walk[0][0].x, 1, walk[0][0].y};
  for (const Polygon2& poly : walk)
    for (Vec2 v : poly) {
      bmin[0] = std::min(bmin[0], v.x);
      bmin[2] = std::min(bmin[2], v.y);
      bmax[0] = std::max(bmax[0], v.x);
      bmax[2] = std::max(bmax[2], v.y);
    }
  // Adds a frame two cells wide around the walkable polygons; its cells come out unwalkable, so
  // the mesh's outline lies within the grid.
  bmin[0] -= 2 * cs;
  bmin[2] -= 2 * cs;
  bmax[0] += 2 * cs;
  bmax[2] += 2 * cs;
  int gw = 0, gh = 0;
  rcCalcGridSize(bmin, bmax, cs, &gw, &gh);
  // The limit is on the cell count: at 0.1 per cell, 16 million cells cover about 400 by 400
  // units.
  if (gw <= 0 || gh <= 0 || static_cast<long>(gw) * gh > 16'000'000) {
    Log::error(where + ": the walkable area is too large for cells of " + std::to_string(cs));
    return false;
  }

  RecastBuild b;
  constexpr int kWalkableHeight = 2, kWalkableClimb = 1;
  // From here each step runs only if the ones before it worked, and a failure is reported once,
  // after the last step.
  bool ok = b.hf && b.chf && b.cset && b.pmesh && b.dmesh && rcCreateHeightfield(&b.ctx, *b.hf, gw, gh, bmin, bmax, cs, ch);
  // One flat quad over the bounds; the polygons decide per cell what is walkable.
  const float verts[12] = {bmin[0], 0, bmin[2], bmin[0], 0, bmax[2], bmax[0], 0, bmax[2], bmax[0], 0, bmin[2]};
  const int tris[6] = {0, 1, 2, 0, 2, 3};
  const unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
  ok = ok && rcRasterizeTriangles(&b.ctx, verts, 4, tris, areas, 2, *b.hf, kWalkableClimb);
  ok = ok && rcBuildCompactHeightfield(&b.ctx, kWalkableHeight, kWalkableClimb, *b.hf, *b.chf);
  if (ok) {
    rcCompactHeightfield& chf = *b.chf;
    for (int z = 0; z < chf.height; ++z)
      for (int x = 0; x < chf.width; ++x) {
        // A cell is judged by its centre alone, so gaps or blockers thinner than a cell can be
        // missed. Blockers are applied after all walkable polygons and therefore win wherever the
        // two overlap, whatever their order in the lists.
        const float wx = chf.bmin[0] + (x + 0.5f) * cs, wy = chf.bmin[2] + (z + 0.5f) * cs;
        bool in = false;
        for (const Polygon2& p : walk) in = in || inside(p, wx, wy);
        for (const Polygon2& p : block) in = in && !inside(p, wx, wy);
        const rcCompactCell& c = chf.cells[x + z * chf.width];
        for (unsigned i = c.index, n = c.index + c.count; i < n; ++i) chf.areas[i] = in ? RC_WALKABLE_AREA : RC_NULL_AREA;
      }
    // Shrinks the walkable area by the agent's radius so that an agent's centre can follow the
    // mesh edge without its body crossing it. Rounded up to whole cells: a radius of 0.25 with
    // cells of 0.1 takes off 3.
    const int erode = static_cast<int>(std::ceil(std::max(0.0f, agent_radius) / cs));
    if (erode > 0) ok = rcErodeWalkableArea(&b.ctx, std::min(erode, 254), chf);
  }
  ok = ok && rcBuildDistanceField(&b.ctx, *b.chf);
  // Regions are grown from the distance field, so that must be built first. The sizes are in
  // cells: isolated regions under 8 cells are dropped, and those under 400 are merged into
  // neighbours where possible.
  ok = ok && rcBuildRegions(&b.ctx, *b.chf, 0, 8, 400);
  // The edge limit is counted in cells, so dividing by cs keeps it near 8 world units: 32 cells
  // when cs is 0.25.
  ok = ok && rcBuildContours(&b.ctx, *b.chf, cs * 1.3f, static_cast<int>(8 / cs), *b.cset);
  ok = ok && rcBuildPolyMesh(&b.ctx, *b.cset, DT_VERTS_PER_POLYGON, *b.pmesh);
  ok = ok && rcBuildPolyMeshDetail(&b.ctx, *b.pmesh, *b.chf, cs * 6, ch, *b.dmesh);
  if (!ok || b.pmesh->npolys == 0) {
    Log::error(where + ": nothing walkable came out of the navmesh build");
    return false;
  }
  for (int i = 0; i < b.pmesh->npolys; ++i) b.pmesh->flags[i] = b.pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params{};
  params.verts = b.pmesh->verts;
  params.vertCount = b.pmesh->nverts;
  params.polys = b.pmesh->polys;
  params.polyAreas = b.pmesh->areas;
  params.polyFlags = b.pmesh->flags;
  params.polyCount = b.pmesh->npolys;
  params.nvp = b.pmesh->nvp;
  params.detailMeshes = b.dmesh->meshes;
  params.detailVerts = b.dmesh->verts;
  params.detailVertsCount = b.dmesh->nverts;
  params.detailTris = b.dmesh->tris;
  params.detailTriCount = b.dmesh->ntris;
  // Recast took these heights as cell counts; Detour wants world units.
  params.walkableHeight = kWalkableHeight * ch;
  params.walkableRadius = agent_radius;
  params.walkableClimb = kWalkableClimb * ch;
  rcVcopy(params.bmin, b.pmesh->bmin);
  rcVcopy(params.bmax, b.pmesh->bmax);
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    Log::error(where + ": the navmesh data could not be made");
    return false;
  }

  w.free_mesh();
  w.mesh = dtAllocNavMesh();
  // DT_TILE_FREE_DATA hands the data block to the mesh, which frees it along with its tile.
  if (!w.mesh || dtStatusFailed(w.mesh->init(data, size, DT_TILE_FREE_DATA))) {
    if (w.mesh) dtFreeNavMesh(w.mesh);
    else dtFree(data);
    w.mesh = nullptr;
    Log::error(where + ": the navmesh could not be loaded");
    return false;
  }
  w.query = dtAllocNavMeshQuery();
  w.crowd = dtAllocCrowd();
  if (!w.query || dtStatusFailed(w.query->init(w.mesh, 4096)) || !w.crowd ||
      !w.crowd->init(Navigation::kMaxAgents, 1.0f, w.mesh)) {
    // Clears whatever part was started, keeping mesh, query and crowd all set or all null.
    w.free_mesh();
    Log::error(where + ": the navmesh query or crowd could not start");
    return false;
  }
  // A light avoidance setting: many agents, each looking at a few neighbours. The sample
  // directions are an odd number: with an even one, this Detour builds the last direction of each
  // ring into the wrong slot and samples a velocity read from uninitialised stack, so a crowd's
  // steps would differ from run to run with whatever the stack held.
  dtObstacleAvoidanceParams oa = *w.crowd->getObstacleAvoidanceParams(0);
  // Edited on a copy and stored back in slot 0, the slot params_of selects through
  // obstacleAvoidanceType.
  oa.velBias = 0.5f;
  oa.adaptiveDivs = 5;
  oa.adaptiveRings = 1;
  oa.adaptiveDepth = 1;
  w.crowd->setObstacleAvoidanceParams(0, &oa);
  w.owner = this;
  // Seats agents enabled before there was a mesh, as well as those that lost their index when the
  // old one was freed.
  for (NavAgent* a : w.agents) w.join(*a);
  return true;
}

// Only stores the settings; an existing mesh keeps its shape until build runs again.
void NavSurface::configure(const nlohmann::json& j) {
  read_polygons(j, "walkable", walkable, *this);
  read_polygons(j, "blockers", blockers, *this);
  props::read(j, "cell", cell, *this);
  props::read(j, "agent_radius", agent_radius, *this);
  if (!(cell > 0)) {
    props::warn(*this, "'cell' should be above 0");
    cell = 0.1f;
  }
  agent_radius = std::max(0.0f, agent_radius);
}

void NavBlocker::configure(const nlohmann::json& j) {
  auto it = j.find("footprint");
  if (it == j.end()) return;
  if (std::optional<Polygon2> poly = parse_polygon(*it))
    footprint = std::move(*poly);
  else
    props::warn(*this, "'footprint' needs three or more [x, y] points");
}

// Clearing resets the owner, so the same check in the destructor then does nothing.
void NavSurface::OnDestroy() {
  if (nav().owner == this) Navigation::clear();
}

NavAgent::NavAgent() = default;

// Takes the agent off the shared list, which would otherwise keep a dangling pointer. OnDisable
// does nothing harmful when the agent has already left.
NavAgent::~NavAgent() { OnDisable(); }

// The slot check keeps an agent from being listed twice. Without a mesh the agent is merely
// listed, and build seats it later.
void NavAgent::OnEnable() {
  NavWorld& w = nav();
  if (slot_ < 0) {
    slot_ = static_cast<int>(w.agents.size());
    w.agents.push_back(this);
  }
  w.join(*this);
}

// Removes in constant time by moving the last agent into the gap: taking B out of A, B, C, D gives
// A, D, C. slot_ is reset at the very end because the last agent may be this one. The path fields
// are kept, so enabling the agent again resumes its walk.
void NavAgent::OnDisable() {
  NavWorld& w = nav();
  w.leave(*this);
  if (slot_ < 0) return;
  NavAgent* last = w.agents.back();
  w.agents[slot_] = last;
  last->slot_ = slot_;
  w.agents.pop_back();
  slot_ = -1;
}

// Puts the fields back to their defaults, but only for an agent that is disabled, off the list and
// out of the crowd, since changing them here would not reach the crowd.
void NavAgent::renew() {
  if (enabled() || index_ >= 0 || slot_ >= 0) return;
  speed_ = kSpeed;
  radius_ = kRadius;
  stopping_distance_ = kStoppingDistance;
  acceleration_ = kAcceleration;
  has_path_ = stopped_ = arrived_ = false;
  destination_ = written_ = {};
}

// Stores the point snapped to the mesh, not the one passed in, and later distances are measured to
// it. On failure the earlier path stays as it was. While stopped, the destination is only
// remembered, and set_stopped(false) sends it to the crowd.
bool NavAgent::set_destination(Vec2 p) {
  NavWorld& w = nav();
  if (index_ < 0) return false;
  dtPolyRef ref;
  float pt[3];
  if (!w.nearest(p, NavWorld::kDestinationReach, ref, pt)) return false;
  destination_ = {pt[0], pt[2]};
  has_path_ = true;
  arrived_ = false;
  if (!stopped_) w.crowd->requestMoveTarget(index_, ref, pt);
  return true;
}

void NavAgent::reset_path() {
  has_path_ = false;
  arrived_ = false;
  nav().halt(*this);
}

void NavAgent::set_stopped(bool s) {
  if (s == stopped_) return;
  stopped_ = s;
  if (index_ < 0) return;
  if (stopped_)
    nav().halt(*this);
  else if (has_path_ && !arrived_)
    nav().request(*this);
}

Vec2 NavAgent::velocity() const {
  if (index_ < 0) return {};
  const dtCrowdAgent* ag = nav().crowd->getAgent(index_);
  return {ag->vel[0], ag->vel[2]};
}

// Adds up the path through the corners ahead: from (0, 0) by (3, 0) to (3, 4) it gives 3 + 4 = 7,
// not the straight 5. Without a usable path in the crowd it falls back to the straight distance,
// and without a destination it returns 0.
float NavAgent::remaining_distance() const {
  if (!has_path_) return 0;
  const Vec2 here = index_ >= 0 ? Vec2{nav().crowd->getAgent(index_)->npos[0], nav().crowd->getAgent(index_)->npos[2]}
                                : game_object().world_position();
  if (index_ < 0 || arrived_ || stopped_) return (destination_ - here).length();
  const dtCrowdAgent* ag = nav().crowd->getAgent(index_);
  if (ag->ncorners == 0 || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return (destination_ - here).length();
  float d = 0;
  const float* prev = ag->npos;
  for (int i = 0; i < ag->ncorners; ++i) {
    d += dist2d(prev, &ag->cornerVerts[i * 3]);
    prev = &ag->cornerVerts[i * 3];
  }
  // The crowd knows only the next few corners. When the last of them is not the end, the rest is
  // estimated as a straight line, so the result can fall short of the true length.
  if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += dist2d(prev, ag->corridor.getTarget());
  return d;
}

// Moves the agent within the crowd and keeps its index. Corridor, boundary, neighbours and corners
// describe the old place and must be cleared with it, or the next step would steer by them. This
// also drops the move target, so a path in progress is requested again at the end. With no mesh
// near p nothing changes.
bool NavAgent::warp(Vec2 p) {
  NavWorld& w = nav();
  if (index_ < 0) return false;
  dtPolyRef ref;
  float pt[3];
  if (!w.nearest(p, NavWorld::kPlacementReach, ref, pt)) return false;
  dtCrowdAgent* ag = w.crowd->getEditableAgent(index_);
  ag->corridor.reset(ref, pt);
  ag->boundary.reset();
  ag->partial = false;
  ag->topologyOptTime = 0;
  ag->targetReplanTime = 0;
  ag->nneis = 0;
  ag->ncorners = 0;
  dtVset(ag->dvel, 0, 0, 0);
  dtVset(ag->nvel, 0, 0, 0);
  dtVset(ag->vel, 0, 0, 0);
  dtVcopy(ag->npos, pt);
  ag->desiredSpeed = 0;
  ag->state = DT_CROWDAGENT_STATE_WALKING;
  ag->targetState = DT_CROWDAGENT_TARGET_NONE;
  written_ = {pt[0], pt[2]};
  game_object().set_world_position(written_);
  if (has_path_ && !stopped_ && !arrived_) w.request(*this);
  return true;
}

namespace {
void update_params(NavAgent& a, int index) {
  // An agent outside the crowd needs no update, as join reads its fields afresh.
  if (index < 0) return;
  dtCrowdAgentParams p;
  NavWorld::params_of(a, p);
  nav().crowd->updateAgentParameters(index, &p);
}
// A negative, infinite or NaN value is refused, and the setting keeps its former value.
float finite_non_negative(float v, float fallback) { return std::isfinite(v) && v >= 0 ? v : fallback; }
}  // namespace

void NavAgent::set_speed(float s) {
  speed_ = finite_non_negative(s, speed_);
  update_params(*this, index_);
}
void NavAgent::set_radius(float r) {
  radius_ = finite_non_negative(r, radius_);
  update_params(*this, index_);
}
void NavAgent::set_stopping_distance(float d) { stopping_distance_ = finite_non_negative(d, stopping_distance_); }
void NavAgent::set_acceleration(float a) {
  acceleration_ = finite_non_negative(a, acceleration_);
  update_params(*this, index_);
}

// Each value starts from the current one, so a missing key changes nothing, and goes through its
// setter for the range check.
void NavAgent::configure(const nlohmann::json& j) {
  float v = speed_;
  props::read(j, "speed", v, *this);
  set_speed(v);
  v = radius_;
  props::read(j, "radius", v, *this);
  set_radius(v);
  v = stopping_distance_;
  props::read(j, "stopping_distance", v, *this);
  set_stopping_distance(v);
  v = acceleration_;
  props::read(j, "acceleration", v, *this);
  set_acceleration(v);
}

bool nav_avoidance() { return nav().avoidance; }

void Navigation::set_avoidance(bool on) {
  NavWorld& w = nav();
  if (w.avoidance == on) return;
  w.avoidance = on;
  // The setting is part of each agent's update flags held by the crowd, so it has to be sent to
  // them one by one.
  for (NavAgent* a : w.agents) update_params(*a, a->index_);
}

bool Navigation::avoidance() { return nav().avoidance; }

bool Navigation::has_mesh() { return nav().mesh != nullptr; }

std::optional<Vec2> Navigation::sample_position(Vec2 p, float max_distance) {
  NavWorld& w = nav();
  if (!w.query || !(max_distance >= 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) return std::nullopt;
  dtPolyRef ref;
  float pt[3];
  // The floor keeps the search box from being empty when max_distance is 0.
  if (!w.nearest(p, std::max(max_distance, 1e-4f), ref, pt)) return std::nullopt;
  const Vec2 q{pt[0], pt[2]};
  // The search covers a box, not a circle: with a distance of 1, its corner is about 1.41 away.
  // Points beyond the true distance are turned down here.
  if ((q - p).length() > max_distance + 1e-5f) return std::nullopt;
  return q;
}

// Finds the chain of polygons first, then pulls a straight-cornered line through it. The list is
// empty when either end has no mesh within reach or the two are not connected.
std::vector<Vec2> Navigation::find_path(Vec2 from, Vec2 to) {
  NavWorld& w = nav();
  std::vector<Vec2> out;
  dtPolyRef a, b;
  float pa[3], pb[3];
  constexpr float kEndReach = 1.0f;
  if (!w.nearest(from, kEndReach, a, pa) || !w.nearest(to, kEndReach, b, pb)) return out;
  constexpr int kMaxPolys = 512;
  dtPolyRef polys[kMaxPolys];
  int n = 0;
  const dtStatus st = w.query->findPath(a, b, pa, pb, &w.filter, polys, &n, kMaxPolys);
  // When the goal can't be reached, Detour still returns a path to the closest polygon it found,
  // marked partial. Such a path is refused, as is one cut off before the goal's polygon.
  if (dtStatusFailed(st) || (st & DT_PARTIAL_RESULT) || n == 0 || polys[n - 1] != b) return out;
  constexpr int kMaxCorners = 256;
  float corners[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  int nc = 0;
  if (dtStatusFailed(w.query->findStraightPath(pa, pb, polys, n, corners, flags, refs, &nc, kMaxCorners))) return out;
  out.reserve(static_cast<size_t>(nc));
  for (int i = 0; i < nc; ++i) out.push_back({corners[i * 3], corners[i * 3 + 2]});
  return out;
}

// The order matters: moves by game code must reach the crowd before the step, or writing back
// would overwrite them with the crowd's older positions.
void Navigation::update(float dt) {
  NavWorld& w = nav();
  if (!w.crowd) return;
  // Objects moved by game code take their agents with them.
  for (NavAgent* a : w.agents) {
    if (a->index_ < 0) continue;
    const Vec2 at = a->game_object().world_position();
    // The tolerance keeps rounding in the object's position from counting as a move.
    if (std::fabs(at.x - a->written_.x) > 1e-4f || std::fabs(at.y - a->written_.y) > 1e-4f) a->warp(at);
  }
  // With a zero dt the step is skipped, while the passes around it still run.
  if (dt > 0 && std::isfinite(dt)) w.crowd->update(dt, nullptr);
  for (NavAgent* a : w.agents) {
    if (a->index_ < 0) continue;
    const dtCrowdAgent* ag = w.crowd->getAgent(a->index_);
    const Vec2 p{ag->npos[0], ag->npos[2]};
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
    if (p.x != a->written_.x || p.y != a->written_.y) {
      a->written_ = p;
      a->game_object().set_world_position(p);
    }
    // Within the stopping distance of the end of its path, an agent stands (its path kept); pushed
    // away by the crowd, it walks back.
    if (!a->has_path_ || a->stopped_) continue;
    // The floor lets an agent with no stopping distance arrive without having to hit the exact
    // point.
    const float stop = std::max(a->stopping_distance_, NavWorld::kArrival);
    if (a->arrived_) {
      // The extra margin keeps an agent from flickering between standing and walking: with no
      // stopping distance it arrives at 0.05 but sets off again only beyond 0.30.
      if ((p - a->destination_).length() > stop + NavWorld::kRejoin) {
        a->arrived_ = false;
        w.request(*a);
      }
      continue;
    }
    // Until the crowd has settled the new target, its corners may not belong to it, so arrival
    // isn't judged yet.
    if (ag->targetState != DT_CROWDAGENT_TARGET_VALID) continue;
    const bool last_leg = ag->ncorners == 0 || (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END);
    if (!last_leg || dist2d(ag->npos, ag->corridor.getTarget()) > stop) continue;
    // Being close in a straight line isn't enough, as the end may lie behind a wall: 0.4 away but
    // 6 along the path. The length through the corners must be within the stopping distance too.
    float left = 0;
    const float* prev = ag->npos;
    for (int i = 0; i < ag->ncorners; ++i) {
      left += dist2d(prev, &ag->cornerVerts[i * 3]);
      prev = &ag->cornerVerts[i * 3];
    }
    if (left > stop) continue;
    // halt drops the crowd's target while has_path_ and destination_ stay, which is what lets a
    // pushed agent be sent back by request.
    a->arrived_ = true;
    w.halt(*a);
  }
}

void Navigation::clear() { nav().free_mesh(); }

// Counts agents with a place in the crowd; those enabled but waiting for a mesh are left out.
size_t Navigation::agent_count() {
  size_t n = 0;
  for (NavAgent* a : nav().agents) n += a->index_ >= 0;
  return n;
}

}  // namespace eng
