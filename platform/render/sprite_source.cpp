#include "platform/render/sprite_source.h"

#include <SDL_image.h>

#include <fstream>
#include <sstream>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/res/resources.h"

namespace eng {
namespace {

struct Entry {
  bool ok = false;
  SpriteSource src;
};

std::unordered_map<std::string, Entry>& sources() {
  static std::unordered_map<std::string, Entry> map;
  static unsigned generation = Resources::generation();
  if (generation != Resources::generation()) {
    map.clear();
    generation = Resources::generation();
  }
  return map;
}

std::shared_ptr<SDL_Surface> own(SDL_Surface* s) {
  return s ? std::shared_ptr<SDL_Surface>(s, SDL_FreeSurface) : nullptr;
}

bool read_file(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  out = ss.str();
  return static_cast<bool>(in) || in.eof();
}

bool load(const std::string& sprite, SpriteSource& out) {
  ensure_image_support();
  const std::string file = Resources::resolve("sprite/" + sprite, {".svg", ".png"});
  if (file.empty()) {
    Log::error("sprite missing: \"" + sprite + "\" (no sprite/" + sprite + ".svg or .png under the resource roots)");
    return false;
  }
  out.file = file;
  const bool svg = file.size() > 4 && file.compare(file.size() - 4, 4, ".svg") == 0;
  if (svg) {
    out.kind = SpriteSource::Kind::Svg;
    if (!read_file(file, out.bytes)) {
      Log::error("sprite unreadable: \"" + sprite + "\" (" + file + ")");
      return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(out.bytes.data(), static_cast<int>(out.bytes.size()));
    auto native = own(rw ? IMG_LoadSVG_RW(rw) : nullptr);
    if (rw) SDL_RWclose(rw);
    if (!native || native->w <= 0 || native->h <= 0) {
      Log::error("sprite unreadable: \"" + sprite + "\" (" + file + "): " + IMG_GetError());
      return false;
    }
    out.w = native->w;
    out.h = native->h;
    return true;
  }
  out.kind = SpriteSource::Kind::Png;
  out.png = own(IMG_Load(file.c_str()));
  if (!out.png) {
    Log::error("sprite unreadable: \"" + sprite + "\" (" + file + "): " + IMG_GetError());
    return false;
  }
  out.w = out.png->w;
  out.h = out.png->h;
  return true;
}

}  // namespace

void ensure_image_support() {
  static bool done = false;
  if (done) return;
  done = true;
  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) Log::error(std::string("SDL_image has no PNG support: ") + IMG_GetError());
}

const SpriteSource* find_sprite_source(const std::string& sprite) {
  auto& map = sources();
  auto it = map.find(sprite);
  if (it == map.end()) {
    Entry e;
    e.ok = load(sprite, e.src);
    it = map.emplace(sprite, std::move(e)).first;
  }
  return it->second.ok ? &it->second.src : nullptr;
}

std::shared_ptr<SDL_Surface> rasterise_svg(const SpriteSource& src, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
  auto surface = own(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr);
  if (rw) SDL_RWclose(rw);
  if (!surface) Log::error("sprite could not be rasterised: " + src.file + " at " + std::to_string(w) + "x" +
                           std::to_string(h) + ": " + IMG_GetError());
  return surface;
}

}  // namespace eng
