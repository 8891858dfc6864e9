/*
 * Destroys the sprite renderer on Awake, or else the UI image, and leaves the object and its
 * children in place.
 */
#include "battle/SpriteHider.h"

#include "platform/core/scene.h"
#include "platform/ui/image.h"
#include "platform/world/sprite_renderer.h"

namespace game {

void SpriteHider::Awake() {
  if (auto* sr = get_component<eng::SpriteRenderer>())
    eng::Scene::main().destroy(sr);
  else if (auto* img = get_component<eng::Image>())
    eng::Scene::main().destroy(img);
}

}  // namespace game
