/*
 * Keeps the enabled colliders in a Box2D dynamic tree and answers point, circle and ray queries
 * from it. Each collider caches the centre and half extents it last gave the tree, and queries
 * test against that cache, so a moved object is found at its old place until refresh() runs,
 * through a setter or sync_transforms(). A query takes rough candidates from the tree by bounding
 * box, filters them by layer, tests the exact shape and sorts the hits, since the tree returns
 * them in no useful order.
 */
#include "platform/world/physics.h"

#include <box2d/b2_dynamic_tree.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/ui/ui_props.h"
#include "platform/world/world_internal.h"

namespace eng {
namespace {

// A collider is in both the tree and the list or in neither; its proxy_ and slot_ say where.
struct PhysicsState {
  b2DynamicTree tree;
  std::vector<Collider2D*> colliders;  // enabled, in no particular order
};

PhysicsState& state() {
  static PhysicsState* s = new PhysicsState;  // never destroyed: components may outlive static teardown
  return *s;
}

b2AABB aabb_of(Vec2 c, Vec2 half) {
  b2AABB a;
  a.lowerBound.Set(c.x - half.x, c.y - half.y);
  a.upperBound.Set(c.x + half.x, c.y + half.y);
  return a;
}

// Entry and exit distances of a ray against an axis-aligned box; false when it misses.
bool ray_box(Vec2 o, Vec2 d, Vec2 c, Vec2 half, float max_t, float& t_hit, Vec2& normal) {
  // [t0, t1] is the part of the ray inside the slabs tested so far. From (0, 0) along (1, 0), a
  // box at (5, 0) with half size (1, 1) gives 4 to 6 on x, so the hit is at 4 with normal (-1, 0).
  float t0 = 0, t1 = max_t;
  Vec2 n{};
  const float oc[2] = {o.x, o.y}, dc[2] = {d.x, d.y}, lo[2] = {c.x - half.x, c.y - half.y},
              hi[2] = {c.x + half.x, c.y + half.y};
  for (int axis = 0; axis < 2; ++axis) {
    // A ray parallel to this axis never crosses its slab, so it either lies within it or misses;
    // dividing would give infinities or NaN.
    if (std::fabs(dc[axis]) < 1e-12f) {
      if (oc[axis] < lo[axis] || oc[axis] > hi[axis]) return false;
      continue;
    }
    float ta = (lo[axis] - oc[axis]) / dc[axis], tb = (hi[axis] - oc[axis]) / dc[axis];
    float sign = -1;
    // A ray going the negative way enters by the high face, so the normal turns positive.
    if (ta > tb) {
      std::swap(ta, tb);
      sign = 1;
    }
    // With t0 starting at 0, a ray that begins inside keeps distance 0 and a zero normal.
    if (ta > t0) {
      t0 = ta;
      n = axis == 0 ? Vec2{sign, 0} : Vec2{0, sign};
    }
    t1 = std::min(t1, tb);
    if (t0 > t1) return false;
  }
  t_hit = t0;
  normal = n;
  return true;
}

// Solves the ray and circle equation for a unit-length `d`; another length would give wrong
// distances. From (0, 0) along (1, 0) to radius 1 at (5, 0): cc = 24, b = -5, disc = 1, so t = 5 -
// 1 = 4.
bool ray_circle(Vec2 o, Vec2 d, Vec2 c, float r, float max_t, float& t_hit, Vec2& normal) {
  const Vec2 m = o - c;
  const float cc = m.x * m.x + m.y * m.y - r * r;
  if (cc <= 0) {  // starts inside
    t_hit = 0;
    normal = {};
    return true;
  }
  const float b = m.x * d.x + m.y * d.y;
  // The origin is outside here, so a ray pointing away from the centre cannot hit.
  if (b > 0) return false;
  const float disc = b * b - cc;
  if (disc < 0) return false;
  const float t = -b - std::sqrt(disc);
  if (t > max_t) return false;
  t_hit = std::max(0.0f, t);
  const Vec2 p = o + d * t_hit - c;
  const float len = p.length();
  normal = len > 0 ? p * (1 / len) : Vec2{};
  return true;
}

struct Candidate {
  Collider2D* c;
  float key;
};

void sort_candidates(std::vector<Candidate>& v) {
  std::sort(v.begin(), v.end(), [](const Candidate& a, const Candidate& b) {
    if (a.key != b.key) return a.key < b.key;
    return a.c->creation_order() < b.c->creation_order();
  });
}

// Shared by the overlap queries to save allocations. Each clears it first, so one must not start
// while another is still using it.
std::vector<Candidate>& scratch() {
  static std::vector<Candidate> v;
  return v;
}

float dist(Vec2 a, Vec2 b) { return (a - b).length(); }

}  // namespace

Collider2D::Collider2D() : serial_(WorldDraw::next_serial()) {}
// The tree and the list hold raw pointers, so the collider must leave both before its memory goes;
// if already disabled, this returns at once.
Collider2D::~Collider2D() { OnDisable(); }

void Collider2D::set_circle(float r) {
  shape_ = ColliderShape::Circle;
  radius_ = std::max(0.0f, r);
  refresh();
}
void Collider2D::set_box(Vec2 s) {
  shape_ = ColliderShape::Box;
  size_ = {std::max(0.0f, s.x), std::max(0.0f, s.y)};
  refresh();
}
void Collider2D::set_offset(Vec2 o) {
  offset_ = o;
  refresh();
}
// No refresh is needed, as queries read the layer from the collider itself.
void Collider2D::set_layer(int l) { layer_ = std::clamp(l, 0, 31); }

Vec2 Collider2D::world_center() const {
  const GameObject& o = game_object();
  return o.world_position() + offset_ * o.world_scale();
}

// The larger axis wins so the shape stays a circle: radius 0.5 at scale (2, 3) gives 1.5.
float Collider2D::world_radius() const {
  const Vec2 s = game_object().world_scale();
  return radius_ * std::max(std::fabs(s.x), std::fabs(s.y));
}

Vec2 Collider2D::world_size() const {
  const Vec2 s = game_object().world_scale();
  return {size_.x * std::fabs(s.x), size_.y * std::fabs(s.y)};
}

bool Collider2D::contains(Vec2 p) const {
  const Vec2 d = p - synced_center_;
  if (shape_ == ColliderShape::Circle) return d.x * d.x + d.y * d.y <= synced_extent_.x * synced_extent_.x;
  return std::fabs(d.x) <= synced_extent_.x && std::fabs(d.y) <= synced_extent_.y;
}

// Moves the broadphase entry to the object's current place and shape.
void Collider2D::refresh() {
  if (proxy_ < 0) return;
  const Vec2 c = world_center();
  const Vec2 e = shape_ == ColliderShape::Circle ? Vec2{world_radius(), world_radius()} : world_size() * 0.5f;
  // An unmoved, unresized collider leaves the tree untouched.
  if (c == synced_center_ && e == synced_extent_) return;
  // Box2D uses the displacement to stretch the stored box ahead of the movement, so this must be
  // taken before the cached centre is overwritten.
  const Vec2 disp = c - synced_center_;
  synced_center_ = c;
  synced_extent_ = e;
  state().tree.MoveProxy(proxy_, aabb_of(c, e), b2Vec2(disp.x, disp.y));
}

void Collider2D::OnEnable() {
  if (proxy_ >= 0) return;
  game_object().set_world_watched(true);
  synced_center_ = world_center();
  synced_extent_ = shape_ == ColliderShape::Circle ? Vec2{world_radius(), world_radius()} : world_size() * 0.5f;
  proxy_ = state().tree.CreateProxy(aabb_of(synced_center_, synced_extent_), this);
  slot_ = static_cast<int>(state().colliders.size());
  state().colliders.push_back(this);
}

void Collider2D::OnDisable() {
  if (proxy_ < 0) return;
  game_object().set_world_watched(false);
  state().tree.DestroyProxy(proxy_);
  proxy_ = -1;
  auto& list = state().colliders;
  // The last collider fills the gap, so removal takes constant time: removing slot 1 of 0, 1, 2
  // moves slot 2 to 1. It may be this same collider, hence slot_ is reset only at the end.
  Collider2D* last = list.back();
  list[slot_] = last;
  last->slot_ = slot_;
  list.pop_back();
  slot_ = -1;
}

void Collider2D::configure(const nlohmann::json& j) {
  std::string shape;
  props::read(j, "shape", shape, *this);
  if (shape == "box")
    shape_ = ColliderShape::Box;
  else if (shape == "circle")
    shape_ = ColliderShape::Circle;
  else if (!shape.empty())
    props::warn(*this, "unknown shape '" + shape + "'");
  props::read(j, "radius", radius_, *this);
  props::read(j, "size", size_, *this);
  props::read(j, "offset", offset_, *this);
  props::read(j, "layer", layer_, *this);
  // The values were read straight into the fields, past the setters' clamps.
  radius_ = std::max(0.0f, radius_);
  size_ = {std::max(0.0f, size_.x), std::max(0.0f, size_.y)};
  if (layer_ < 0 || layer_ > 31) {
    props::warn(*this, "'layer' should be 0..31");
    layer_ = std::clamp(layer_, 0, 31);
  }
}

// The cast relies on type_name() being exactly "Collider2D"; a subclass returning another name
// would be passed over.
void Physics2D::sync_transforms() {
  // Only objects whose world transform went stale since the last sync can have moved colliders.
  for (GameObject* o : GameObject::take_moved())
    for (auto& c : o->components())
      if (!c->destroyed() && c->type_name() == std::string_view("Collider2D")) static_cast<Collider2D*>(c.get())->refresh();
}

size_t Physics2D::collider_count() { return state().colliders.size(); }

void Physics2D::overlap_point(Vec2 p, uint32_t mask, std::vector<Collider2D*>& out) {
  out.clear();
  auto& cand = scratch();
  cand.clear();
  struct Q {
    Vec2 p;
    uint32_t mask;
    std::vector<Candidate>* cand;
    bool QueryCallback(int32 id) {
      auto* c = static_cast<Collider2D*>(state().tree.GetUserData(id));
      // Mask 5 has bits 0 and 2 set, so it lets through layers 0 and 2.
      if ((mask >> c->layer()) & 1u && c->contains(p)) cand->push_back({c, dist(p, c->synced_center_)});
      // Returning true keeps the tree search going; false would end it early.
      return true;
    }
  } q{p, mask, &cand};
  state().tree.Query(&q, aabb_of(p, {0, 0}));
  sort_candidates(cand);
  for (auto& c : cand) out.push_back(c.c);
}

void Physics2D::overlap_circle(Vec2 center, float radius, uint32_t mask, std::vector<Collider2D*>& out) {
  out.clear();
  auto& cand = scratch();
  cand.clear();
  radius = std::max(0.0f, radius);
  struct Q {
    Vec2 p;
    float r;
    uint32_t mask;
    std::vector<Candidate>* cand;
    bool QueryCallback(int32 id) {
      auto* c = static_cast<Collider2D*>(state().tree.GetUserData(id));
      if (!((mask >> c->layer()) & 1u)) return true;
      const Vec2 cc = c->synced_center_, e = c->synced_extent_;
      bool hit;
      if (c->shape() == ColliderShape::Circle) {
        // Two circles touch when their centres are no further apart than the sum of their radii;
        // comparing squares saves the root.
        const float rr = r + e.x;
        const Vec2 d = p - cc;
        hit = d.x * d.x + d.y * d.y <= rr * rr;
      } else {
        // The box point nearest the centre: for (3, 0) and a box of half size 1 at the origin it
        // is (1, 0), so a radius of 2 just touches.
        const Vec2 q{std::clamp(p.x, cc.x - e.x, cc.x + e.x), std::clamp(p.y, cc.y - e.y, cc.y + e.y)};
        const Vec2 d = p - q;
        hit = d.x * d.x + d.y * d.y <= r * r;
      }
      // The key is the distance to the centre, so a large collider with a nearer edge can sort
      // after a small one.
      if (hit) cand->push_back({c, dist(p, cc)});
      return true;
    }
  } q{center, radius, mask, &cand};
  state().tree.Query(&q, aabb_of(center, {radius, radius}));
  sort_candidates(cand);
  for (auto& c : cand) out.push_back(c.c);
}

void Physics2D::raycast(Vec2 origin, Vec2 direction, float distance, uint32_t mask, std::vector<RaycastHit2D>& out) {
  out.clear();
  const float len = direction.length();
  // Written as negations so that NaN also takes the point query.
  if (!(distance > 0) || !(len > 0)) {
    std::vector<Collider2D*> inside;
    overlap_point(origin, mask, inside);
    for (Collider2D* c : inside) out.push_back({c, origin, {}, 0});
    return;
  }
  // With a unit direction, hit distances come out in world units.
  const Vec2 d = direction * (1 / len);
  const Vec2 end = origin + d * distance;
  b2AABB box;
  box.lowerBound.Set(std::min(origin.x, end.x), std::min(origin.y, end.y));
  box.upperBound.Set(std::max(origin.x, end.x), std::max(origin.y, end.y));
  struct Q {
    Vec2 o, d;
    float max_t;
    uint32_t mask;
    std::vector<RaycastHit2D>* out;
    bool QueryCallback(int32 id) {
      auto* c = static_cast<Collider2D*>(state().tree.GetUserData(id));
      if (!((mask >> c->layer()) & 1u)) return true;
      float t;
      Vec2 n;
      const bool hit = c->shape() == ColliderShape::Circle
                           ? ray_circle(o, d, c->synced_center_, c->synced_extent_.x, max_t, t, n)
                           : ray_box(o, d, c->synced_center_, c->synced_extent_, max_t, t, n);
      if (hit) out->push_back({c, o + d * t, n, t});
      return true;
    }
  } q{origin, d, distance, mask, &out};
  // The segment's box gathers candidates; each is tested exactly against the ray.
  state().tree.Query(&q, box);
  std::sort(out.begin(), out.end(), [](const RaycastHit2D& a, const RaycastHit2D& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->creation_order() < b.collider->creation_order();
  });
}

std::vector<Collider2D*> Physics2D::overlap_point(Vec2 p, uint32_t mask) {
  std::vector<Collider2D*> out;
  overlap_point(p, mask, out);
  return out;
}

std::vector<Collider2D*> Physics2D::overlap_circle(Vec2 c, float r, uint32_t mask) {
  std::vector<Collider2D*> out;
  overlap_circle(c, r, mask, out);
  return out;
}

std::vector<RaycastHit2D> Physics2D::raycast(Vec2 o, Vec2 d, float distance, uint32_t mask) {
  std::vector<RaycastHit2D> out;
  raycast(o, d, distance, mask, out);
  return out;
}

}  // namespace eng
