/*
 * Finds a sprite by name, loads it and keeps the result, so later lookups skip the disk.
 * find_sprite_source takes the cache from sources(), and on a miss runs load, which resolves the
 * file, fills a SpriteSource and settles its native size. An SVG keeps its document text for
 * rasterise_svg to draw at a requested size, while a PNG is decoded once into a shared surface.
 * The cache is tied to the resource generation and is emptied when that changes.
 */
#include "platform/render/sprite_source.h"

#include <SDL_image.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string_view>
#include <sstream>
#include <unordered_map>

#include "platform/core/log.h"
#include "platform/res/resources.h"

namespace eng {
namespace {

// Failed loads are stored too, with ok false, so a missing sprite is searched for and logged once
// per generation rather than on each lookup.
struct Entry {
  bool ok = false;
  SpriteSource src;
};

// The generation check runs on access, so a change takes effect at the next lookup. Clearing
// destroys the entries, and with them every SpriteSource pointer handed out earlier.
std::unordered_map<std::string, Entry>& sources() {
  static std::unordered_map<std::string, Entry> map;
  static unsigned generation = Resources::generation();
  if (generation != Resources::generation()) {
    map.clear();
    generation = Resources::generation();
  }
  return map;
}

// Ties SDL_FreeSurface to the last owner. A null surface becomes an empty pointer, so callers can
// test the result of a failed load directly.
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

// A length attribute of the <svg> tag in user units ("64", "64px"); false for other units.
bool svg_length(std::string_view tag, std::string_view name, float& out) {
  for (size_t at = tag.find(name); at != std::string_view::npos; at = tag.find(name, at + 1)) {
    // The name must follow whitespace, so searching for "width" passes over "stroke-width" and
    // goes on to the next match.
    if (at == 0 || !std::isspace(static_cast<unsigned char>(tag[at - 1]))) continue;
    size_t i = at + name.size();
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || tag[i] != '=') continue;
    ++i;
    while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
    if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return false;
    const char quote = tag[i++];
    const size_t end = tag.find(quote, i);
    if (end == std::string_view::npos) return false;
    std::string value(tag.substr(i, end - i));
    if (value.size() > 2 && value.compare(value.size() - 2, 2, "px") == 0) value.resize(value.size() - 2);
    char* stop = nullptr;
    const float v = std::strtof(value.c_str(), &stop);
    // The whole value must be a number: "64px" has lost its suffix and gives 64, but "100%" stops
    // at the percent sign and fails. Writing !(v > 0) also rejects NaN.
    if (stop == value.c_str() || *stop != '\0' || !(v > 0) || v > 16384) return false;
    out = v;
    return true;
  }
  return false;
}

// The native size an SVG rasterises at, read from its <svg> tag: width and height in user units,
// else the viewBox's size. False when the header does not say plainly.
bool svg_header_size(const std::string& doc, int& w, int& h) {
  const size_t open = doc.find("<svg");
  if (open == std::string::npos) return false;
  const size_t close = doc.find('>', open);
  if (close == std::string::npos) return false;
  const std::string_view tag(doc.data() + open, close - open);
  float fw = 0, fh = 0;
  // Both lengths are needed. With width="64", no height and viewBox="0 0 24 24", the viewBox
  // overwrites fw and the size is 24x24.
  if (!svg_length(tag, "width", fw) || !svg_length(tag, "height", fh)) {
    const size_t vb = tag.find("viewBox");
    if (vb == std::string_view::npos) return false;
    const size_t q = tag.find_first_of("\"'", vb);
    if (q == std::string_view::npos) return false;
    float x = 0, y = 0;
    // The skipped separators don't count towards the result, so four numbers give 4. The closing
    // quote ends the last one.
    if (std::sscanf(std::string(tag.substr(q + 1)).c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &fw, &fh) != 4 ||
        !(fw > 0) || !(fh > 0) || fw > 16384 || fh > 16384)
      return false;
  }
  // As SDL_image sizes a document at scale 1.
  w = static_cast<int>(std::ceil(fw));
  h = static_cast<int>(std::ceil(fh));
  return w > 0 && h > 0;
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
    // The size from the document's own header; only an SVG without a plain one is rasterised
    // to learn it.
    if (svg_header_size(out.bytes, out.w, out.h)) return true;
    // The stream reads out.bytes in place, and the SVG loader leaves it open, hence the explicit
    // close once the surface exists.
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
  // Set before the attempt, so a failed initialisation is logged once and not retried.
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
  // The pointer survives later insertions, since unordered_map doesn't move its elements, but not
  // a lookup made after the generation has changed.
  return it->second.ok ? &it->second.src : nullptr;
}

// Expects an SVG source, as load fills bytes only for that kind. Each call draws a new surface,
// which isn't cached here, and a failure is logged and returns null.
std::shared_ptr<SDL_Surface> rasterise_svg(const SpriteSource& src, int w, int h) {
  SDL_RWops* rw = SDL_RWFromConstMem(src.bytes.data(), static_cast<int>(src.bytes.size()));
  auto surface = own(rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr);
  if (rw) SDL_RWclose(rw);
  if (!surface) Log::error("sprite could not be rasterised: " + src.file + " at " + std::to_string(w) + "x" +
                           std::to_string(h) + ": " + IMG_GetError());
  return surface;
}

}  // namespace eng
