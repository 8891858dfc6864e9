// Navigation on one navmesh per battle (Recast/Detour) and one crowd (DetourCrowd) for its agents.
#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace eng {

using Polygon2 = std::vector<Vec2>;

// The walkable area of a map: simple polygons in the node's local space, minus blockers and the
// footprints of the active NavBlockers under the surface's parent (the map it belongs to).
class NavSurface : public Component {
 public:
  ~NavSurface() override;
  std::vector<Polygon2> walkable;
  std::vector<Polygon2> blockers;
  float cell = 0.1f;          // rasterisation cell in world units
  float agent_radius = 0.2f;  // the mesh keeps this far from every edge

  // Builds the navmesh of the battle from this surface (replacing any other), synchronously.
  // Agents already enabled join the new crowd. False, with a log line naming the node, when
  // nothing walkable comes out.
  bool build();

  // Keys: walkable, blockers ([[[x, y], ...], ...]), cell, agent_radius.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const override { return "NavSurface"; }
  // The mesh goes with the surface that built it.
  void OnDestroy() override;
};

// An obstacle's footprint, a simple polygon in its node's space. A surface leaves it out of the
// mesh it builds when both stand under the same parent, so an obstacle put on a map at run time
// counts from the surface's next build.
class NavBlocker : public Component {
 public:
  Polygon2 footprint;

  // Keys: footprint ([[x, y], ...], three or more points).
  void configure(const nlohmann::json& props) override;
  const char* type_name() const override { return "NavBlocker"; }
};

class NavAgent : public Component {
 public:
  NavAgent();
  ~NavAgent() override;

  // A path to the nearest mesh point to `p`; false when there is no mesh, the agent is off it, or
  // `p` is too far from the mesh.
  bool set_destination(Vec2 p);
  // Forgets the destination and stands.
  void reset_path();
  bool has_path() const { return has_path_; }
  Vec2 destination() const { return destination_; }
  // Stop and go: a stopped agent keeps its destination and goes on when released.
  bool is_stopped() const { return stopped_; }
  void set_stopped(bool stopped);
  // World units per second, (0, 0) while standing or without a crowd.
  Vec2 velocity() const;
  // Along the path still to walk; 0 without a path.
  float remaining_distance() const;
  // Moves the agent to the nearest mesh point to `p` at once; the path is kept.
  bool warp(Vec2 p);
  // True while the agent is in the crowd (a mesh exists and the agent is enabled).
  bool on_mesh() const { return index_ >= 0; }
  // A disabled agent back to the settings and state of a new one, so enabling it again walks as
  // adding a new agent would. Nothing happens to an enabled agent.
  void renew();

  float speed() const { return speed_; }
  float radius() const { return radius_; }
  float stopping_distance() const { return stopping_distance_; }
  float acceleration() const { return acceleration_; }
  void set_speed(float s);
  void set_radius(float r);
  void set_stopping_distance(float d);
  void set_acceleration(float a);

  // Keys: speed, radius, stopping_distance, acceleration.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const override { return "NavAgent"; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Navigation;
  friend struct NavWorld;
  static constexpr float kSpeed = 3.5f, kRadius = 0.26f, kStoppingDistance = 0, kAcceleration = 20;
  // What the crowd's step reads of every agent comes first, on the component's first cache line.
  bool has_path_ = false;
  bool stopped_ = false;
  bool arrived_ = false;
  int index_ = -1;      // crowd agent index while in the crowd
  Vec2 written_{};      // the position the crowd last wrote to the object
  float stopping_distance_ = kStoppingDistance;
  int slot_ = -1;       // index in the enabled list
  Vec2 destination_{};
  float speed_ = kSpeed;
  float radius_ = kRadius;
  float acceleration_ = kAcceleration;
};

class Navigation {
 public:
  // True once a surface has built a mesh (and until it is destroyed or cleared).
  static bool has_mesh();
  // The nearest point on the mesh within `max_distance` of `p`.
  static std::optional<Vec2> sample_position(Vec2 p, float max_distance);
  // The corners of a complete path from `from` to `to`, both ends included; empty when either end
  // is off the mesh or `to` cannot be reached.
  static std::vector<Vec2> find_path(Vec2 from, Vec2 to);
  // Moves the crowd by `dt` scaled seconds and writes the agents' object positions. The world
  // step calls it once per frame.
  static void update(float dt);
  // Drops the mesh and the crowd; agents wait for the next build.
  static void clear();
  static size_t agent_count();
  // Velocity-obstacle avoidance between agents (on by default). Off, agents only push each other
  // apart, which costs about a third less per agent in a big crowd.
  static void set_avoidance(bool on);
  static bool avoidance();
  // Capacity of the one crowd.
  static constexpr int kMaxAgents = 2048;
};

}  // namespace eng
