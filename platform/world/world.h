// The world layer's frame hooks: component registration, the per-frame step and the world draw.
#pragma once
#include <cstddef>

namespace eng {

class Renderer;
class Scene;

// Adds SpriteRenderer, Camera, ParticleEmitter, Collider2D, NavSurface and NavAgent to
// ComponentRegistry under their template names.
void register_world_components();

struct WorldStats {
  size_t sprites = 0;        // sprite renderers enabled
  size_t drawn = 0;          // items drawn last frame (sprites and particles after culling)
  size_t culled = 0;         // items outside the camera's view last frame
  size_t colliders = 0;      // colliders in the broadphase
  size_t agents = 0;         // crowd agents
};

class World {
 public:
  // Runs step() in `scene`'s frame right after Update, before timers and LateUpdate.
  static void attach(Scene& scene);
  // Once per frame: the crowd moves its agents in scaled time and writes their objects' positions,
  // then colliders follow their objects into the broadphase.
  static void step();
  // Draws the world through the main camera: sprites and particles culled to its view, sorted by
  // sorting order then creation order, inside the camera's viewport. Nothing without a camera.
  static void render(Renderer& r);
  static WorldStats stats();
};

}  // namespace eng
