#include "platform/world/navigation.h"

#include "platform/ui/ui_props.h"

namespace eng {

bool NavSurface::build() { return false; }
void NavSurface::configure(const nlohmann::json& j) {}
void NavSurface::OnDestroy() {}

NavAgent::NavAgent() = default;
NavAgent::~NavAgent() = default;
bool NavAgent::set_destination(Vec2 p) { return false; }
void NavAgent::reset_path() { has_path_ = false; }
void NavAgent::set_stopped(bool s) { stopped_ = s; }
Vec2 NavAgent::velocity() const { return {}; }
float NavAgent::remaining_distance() const { return 0; }
bool NavAgent::warp(Vec2 p) { return false; }
void NavAgent::set_speed(float s) { speed_ = s; }
void NavAgent::set_radius(float r) { radius_ = r; }
void NavAgent::set_stopping_distance(float d) { stopping_distance_ = d; }
void NavAgent::set_acceleration(float a) { acceleration_ = a; }
void NavAgent::configure(const nlohmann::json& j) {
  props::read(j, "speed", speed_, *this);
  props::read(j, "radius", radius_, *this);
  props::read(j, "stopping_distance", stopping_distance_, *this);
  props::read(j, "acceleration", acceleration_, *this);
}
void NavAgent::OnEnable() {}
void NavAgent::OnDisable() {}

bool Navigation::has_mesh() { return false; }
std::optional<Vec2> Navigation::sample_position(Vec2 p, float max_distance) { return std::nullopt; }
std::vector<Vec2> Navigation::find_path(Vec2 from, Vec2 to) { return {}; }
void Navigation::update(float dt) {}
void Navigation::clear() {}
size_t Navigation::agent_count() { return 0; }

}  // namespace eng
