#include "platform/render/fonts.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <tuple>

#include "platform/core/log.h"
#include "platform/io/files.h"
#include "platform/res/resources.h"

namespace eng {
namespace {

struct FontCloser {
  void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};

struct Fonts {
  // Looked up by a view of the file name, so finding an open font copies no string.
  std::map<std::tuple<std::string, int, bool>, std::unique_ptr<TTF_Font, FontCloser>, std::less<>> open;
  std::set<std::string> failed;  // files or resource paths already logged
  std::map<std::string, std::string> resolved;  // resource path -> file ("" when missing)
  unsigned generation = 0;
};

Fonts& fonts() {
  static Fonts f;
  if (f.generation != Resources::generation()) {
    f.resolved.clear();
    f.failed.clear();
    f.generation = Resources::generation();
  }
  return f;
}

bool ensure_ttf() {
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() == 0) return true;
  static bool logged = false;
  if (!logged) Log::error(std::string("SDL_ttf could not start: ") + TTF_GetError());
  logged = true;
  return false;
}

TTF_Font* open_file(Fonts& f, const std::string& file, int face, int size, bool bold, bool synth_bold) {
  if (auto it = f.open.find(std::tuple<std::string_view, int, bool>(file, size, bold)); it != f.open.end())
    return it->second.get();
  if (f.failed.count(file)) return nullptr;
  TTF_Font* font = TTF_OpenFontIndex(file.c_str(), size, face);
  if (!font) {
    Log::error("font unreadable: " + file + ": " + TTF_GetError());
    f.failed.insert(file);
    return nullptr;
  }
  if (synth_bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  f.open.emplace(std::make_tuple(file, size, bold), std::unique_ptr<TTF_Font, FontCloser>(font));
  return font;
}

std::string find_default_font(bool bold) {
  static const char* const kDirs[] = {"/usr/share/fonts/opentype/noto/", "/usr/share/fonts/noto-cjk/",
                                      "/usr/share/fonts/google-noto-cjk/"};
  const char* name = bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc";
  std::error_code ec;
  for (const char* dir : kDirs) {
    std::string p = std::string(dir) + name;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return "";
}

}  // namespace

const std::string& default_font_file(bool bold) {
  // Looked up once per process: the system's fonts do not move while the game runs, and a look-up
  // on disk at every text would cost more than drawing it.
  static const std::string found[2] = {[] { return find_default_font(false); }(), [] { return find_default_font(true); }()};
  return found[bold ? 1 : 0];
}

TTF_Font* open_font(const std::string& font, int size, bool bold) {
  if (!ensure_ttf()) return nullptr;
  Fonts& f = fonts();
  size = std::clamp(size, 1, 512);
  if (!font.empty()) {
    auto it = f.resolved.find(font);
    if (it == f.resolved.end()) {
      // A font name may stand for the default font: "font/<name>.alias" holds "noto" or
      // "noto-bold", so the names the game's texts use need no font files of their own.
      if (const std::string alias = Resources::resolve("font/" + font, {".alias"}); !alias.empty()) {
        const std::string target = fs::read(alias).value_or("");
        const bool alias_bold = target.rfind("noto-bold", 0) == 0;
        f.resolved.emplace(font, alias_bold ? "<default-bold>" : "<default>");
        return open_font("", size, bold || alias_bold);
      }
      std::string file = Resources::resolve("font/" + font, {".ttf", ".otf", ".ttc"});
      if (file.empty()) Log::error("font missing: \"" + font + "\" (no font/" + font +
                                   ".ttf, .otf or .ttc under the resource roots); using the default font");
      it = f.resolved.emplace(font, file).first;
    }
    if (it->second == "<default>" || it->second == "<default-bold>")
      return open_font("", size, bold || it->second == "<default-bold>");
    if (!it->second.empty())
      if (TTF_Font* t = open_file(f, it->second, 0, size, bold, bold)) return t;
  }
  const std::string& file = default_font_file(bold);
  if (file.empty() && bold) {
    const std::string& regular = default_font_file(false);
    if (!regular.empty()) return open_file(f, regular, kDefaultFontFace, size, true, true);
  }
  if (file.empty()) {
    if (f.failed.insert("<default>").second)
      Log::error("no default font: install fonts-noto-cjk (NotoSansCJK-Regular.ttc); text is not drawn");
    return nullptr;
  }
  return open_file(f, file, kDefaultFontFace, size, bold, false);
}

}  // namespace eng
