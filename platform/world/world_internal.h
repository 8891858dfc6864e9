// Shared storage of the world components: enabled lists with O(1) removal, creation serials.
#pragma once
#include <cstdint>
#include <vector>

namespace eng {
class SpriteRenderer;
class ParticleEmitter;
class Renderer;

class WorldDraw {
 public:
  static uint64_t next_serial();
  static void add(SpriteRenderer* s);
  static void remove(SpriteRenderer* s);
  static void add(ParticleEmitter* e);
  static void remove(ParticleEmitter* e);
  static void render(Renderer& r);
  static size_t sprite_count();
  static size_t drawn();
  static size_t culled();
};

}  // namespace eng
