// A UI image: a sprite (or a plain colour) with a tint and a fill amount.
#pragma once
#include <string>

#include "platform/ui/graphic.h"
#include "platform/ui/ui_element.h"

namespace eng {

class Image : public Graphic {
 public:
  // 0..1 of the image shown along fill_method, starting at fill_origin (see SpriteDraw).
  float fill_amount = 1;
  FillMethod fill_method = FillMethod::Horizontal;
  int fill_origin = 0;
  // Fits the sprite inside the rect at its native aspect, centred.
  bool preserve_aspect = false;

  const std::string& sprite() const { return sprite_; }
  // A sprite resource path ("icon/gem"); empty draws a plain rect of the colour.
  void set_sprite(std::string path);

  void draw(const DrawContext& dc, const Rect& px) override;
  // Keys: sprite, color, raycast_target, fill_amount, fill_method ("horizontal", "vertical",
  // "radial"), fill_origin, preserve_aspect.
  void configure(const nlohmann::json& props) override;
  const char* type_name() const final { return ui_type_name(UiKind::Image); }

 private:
  std::string sprite_;
  SpriteKeep keep_;  // the renderer's rasters of the last draw
  TextSize native_{};
  bool native_known_ = false;
};

}  // namespace eng
