// The scene roots found once and kept (UI root, window and dialog layers, HUD, camera, battle layer,
// "_system"), the language font, the version text, the store links and the colour constants.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/object.h"
#include "platform/core/types.h"

namespace eng {
class Canvas;
class Label;
}  // namespace eng

namespace game {


class v {
 public:
  // Each root is looked up on first use and kept; a miss is looked up again next time.
  static eng::GameObject* trCanvas();
  static eng::GameObject* trUI();
  static eng::GameObject* trWindow();
  static eng::GameObject* trUI_layer_first();
  static eng::GameObject* trUI_layer_dialog();
  static eng::GameObject* trPrefabs();
  static eng::GameObject* trHud();
  static eng::GameObject* trInstanceUI();
  static eng::GameObject* trCamera();
  static eng::GameObject* trSystem();
  static eng::GameObject* trIngame();
  static eng::GameObject* trFxs();
  static eng::GameObject* trUnits();
  static eng::GameObject* trPools();
  static eng::GameObject* trUIs();
  static eng::GameObject* trResourceIdea();
  static eng::GameObject* trResourceGem();
  static eng::GameObject* trResourceDiamond();
  static eng::Canvas* canvas();

  // How many searches of the scene the lookups have made (each root is searched for once).
  static int lookups();

  // The font for labels in the player's language.
  static std::string font();
  // The number font that labels marked as fixed keep.
  static constexpr const char* font_num = "_font/Maplestory";
  // "v" + app version + "e", then " DEMO" for a demo build and ". DEV" when the market is empty.
  static std::string strAppVersion();

  // Settings: the privacy page and the two store pages.
  static inline std::string URL_PRIVACY;
  static inline std::string URL_GOOGLE;
  static inline std::string URL_APPLE;

  static constexpr eng::Vec2 zero{0, 0};
  static constexpr eng::Vec2 one{1, 1};
  static constexpr eng::Color color_white{1, 1, 1, 1};
  static constexpr eng::Color color_whiteTrans{1, 1, 1, 0.25f};
  static constexpr eng::Color color_lightGray{150 / 255.0f, 150 / 255.0f, 150 / 255.0f, 1};
  static constexpr eng::Color color_darkGray{120 / 255.0f, 120 / 255.0f, 120 / 255.0f, 1};
  static constexpr eng::Color color_gray{73 / 255.0f, 78 / 255.0f, 96 / 255.0f, 1};
  static constexpr eng::Color color_lightGreen{0, 1, 0, 1};
  static constexpr eng::Color color_red{1, 0, 0, 1};
  static constexpr eng::Color color_orange{1, 127 / 255.0f, 0, 1};

  // A node below the canvas by slash path; null (silently) when absent.
  static eng::Ref<eng::GameObject> find_in_canvas(std::string_view path);
  // The label on the node at `path` below `from`; null when either is missing.
  static eng::Label* label_at(eng::GameObject* from, std::string_view path);
  // Turns off the animator on `o`, if it has one.
  static void DisableAnimator(eng::GameObject* o);

  // Forgets every cached lookup, so the next battle's nodes and components are found afresh.
  static void ClearComps();

  static void Reset();
};

}  // namespace game
