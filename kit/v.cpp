/*
 * Finds the scene's fixed nodes by name, path or tag and remembers them as handles in one shared
 * map. An accessor hands `cached` its own key and a search, and the searches chain: the window
 * layer asks for the UI root, which asks for the canvas. The font choice, the version text and the
 * store links sit beside this and don't use the map. `ClearComps` must run when nodes are replaced
 * by others that should be found instead.
 */
#include "kit/v.h"

#include <functional>
#include <unordered_map>
#include <vector>

#include "kit/config_sys.h"
#include "kit/kit_calls.h"
#include "kit/reset_registry.h"
#include "platform/app/app.h"
#include "platform/core/scene.h"
#include "platform/ui/animator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/label.h"

namespace game {
namespace {

// Handles, not raw pointers: once a node is gone its handle gives null and `cached` searches
// again.
std::unordered_map<std::string, eng::Ref<eng::GameObject>> comps;
int g_lookups = 0;

// `key` must be unique to its accessor, since two accessors sharing one would get each other's
// node. A search may call `cached` for a parent and insert into the map, so `it` is not used after
// `search()`.
eng::GameObject* cached(const char* key, const std::function<eng::GameObject*()>& search) {
  auto it = comps.find(key);
  if (it != comps.end())
    if (eng::GameObject* o = it->second.get()) return o;
  // Misses and nested searches count too: a first `trWindow()` on an empty map adds 3, for the
  // window, the UI root and the canvas.
  ++g_lookups;
  eng::GameObject* o = search();
  // A miss is not stored, so a node that appears later is still found.
  if (o) comps[key] = o->ref();
  return o;
}

eng::GameObject* below(eng::GameObject* parent, std::string_view path) { return parent ? parent->find(path) : nullptr; }
// The scene object with this name nearest the top, breadth first: a root, or a child of the
// scene template's container.
eng::GameObject* root(std::string_view name) {
  std::vector<eng::GameObject*> level;
  for (auto& r : eng::Scene::main().roots()) level.push_back(r.get());
  while (!level.empty()) {
    std::vector<eng::GameObject*> next;
    for (eng::GameObject* o : level) {
      // Skips the whole subtree of a node about to be destroyed, so a live node of the same name
      // can be found instead.
      if (o->pending_destroy()) continue;
      if (o->name() == name) return o;
      for (auto& c : o->children()) next.push_back(c.get());
    }
    level = std::move(next);
  }
  return nullptr;
}
eng::GameObject* tagged(std::string_view tag) { return eng::Scene::main().find_with_tag(tag); }

void reset() {
  comps.clear();
  g_lookups = 0;
  v::URL_PRIVACY = "https://korveland.example/privacy";
  v::URL_GOOGLE = "https://korveland.example/store/android";
  v::URL_APPLE = "https://korveland.example/store/ios";
}


}  // namespace

eng::GameObject* v::trCanvas() { return cached("trCanvas", [] { return root("canvas"); }); }
eng::GameObject* v::trUI() { return cached("trUI", [] { return below(trCanvas(), "ui"); }); }
eng::GameObject* v::trWindow() { return cached("trWindow", [] { return below(trUI(), "window"); }); }
eng::GameObject* v::trUI_layer_first() { return cached("trUI_layer_first", [] { return below(trUI(), "layer_first"); }); }
eng::GameObject* v::trUI_layer_dialog() {
  return cached("trUI_layer_dialog", [] { return below(trUI(), "layer_dialog"); });
}
eng::GameObject* v::trPrefabs() { return cached("trPrefabs", [] { return below(trUI(), "prefabs"); }); }
eng::GameObject* v::trHud() { return cached("trHud", [] { return below(trUI(), "hud_ingame"); }); }
eng::GameObject* v::trInstanceUI() { return cached("trInstanceUI", [] { return below(trHud(), "instanceUI"); }); }
eng::GameObject* v::trCamera() { return cached("trCamera", [] { return root("_camera"); }); }
eng::GameObject* v::trSystem() { return cached("trSystem", [] { return root("_system"); }); }
eng::GameObject* v::trIngame() { return cached("trIngame", [] { return root("ingame"); }); }
eng::GameObject* v::trFxs() { return cached("trFxs", [] { return below(trIngame(), "layout/fxs"); }); }
eng::GameObject* v::trUnits() { return cached("trUnits", [] { return below(trIngame(), "layout/units"); }); }
eng::GameObject* v::trPools() { return cached("trPools", [] { return below(trIngame(), "layout/pools"); }); }
eng::GameObject* v::trUIs() { return cached("trUIs", [] { return below(trIngame(), "layout/uis"); }); }
eng::GameObject* v::trResourceIdea() { return cached("trResourceIdea", [] { return tagged("hud_idea"); }); }
eng::GameObject* v::trResourceGem() { return cached("trResourceGem", [] { return tagged("hud_gem"); }); }
eng::GameObject* v::trResourceDiamond() { return cached("trResourceDiamond", [] { return tagged("hud_diamond"); }); }

eng::Canvas* v::canvas() {
  eng::GameObject* c = trCanvas();
  return c ? c->get_component<eng::Canvas>() : nullptr;
}

int v::lookups() { return g_lookups; }

// "en", "kr" and any code not listed fall through to the last font, which is also `font_num`.
std::string v::font() {
  const std::string lang = kit_calls::get().language();
  if (lang == "jp" || lang == "hk" || lang == "vn") return "_font/NotoSansTC-ExtraBold";
  if (lang == "es" || lang == "pt" || lang == "pl" || lang == "de" || lang == "fr" || lang == "ru")
    return "_font/Pangolin-Regular";
  return "_font/Maplestory";
}

// A demo build of version 1.2 with an empty market reads "v1.2e DEMO. DEV".
std::string v::strAppVersion() {
  std::string s = "v" + eng::App::version() + "e";
  if (config_sys::isDemoVersion()) s += " DEMO";
  if (config_sys::market.empty()) s += ". DEV";
  return s;
}

// Searches anew at each call and is counted nowhere; only the canvas itself comes from the cache.
eng::Ref<eng::GameObject> v::find_in_canvas(std::string_view path) {
  eng::GameObject* o = below(trCanvas(), path);
  return o ? o->ref() : eng::Ref<eng::GameObject>{};
}

eng::Label* v::label_at(eng::GameObject* from, std::string_view path) {
  eng::GameObject* o = below(from, path);
  return o ? o->get_component<eng::Label>() : nullptr;
}

void v::DisableAnimator(eng::GameObject* o) {
  if (!o) return;
  if (auto* animator = o->get_component<eng::Animator>()) animator->set_enabled(false);
}

// Leaves the lookup count and the links alone, which `Reset` sets back as well.
void v::ClearComps() { comps.clear(); }

void v::Reset() { reset(); }

}  // namespace game
