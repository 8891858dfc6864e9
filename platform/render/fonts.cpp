/*
 * Opens font files through SDL_ttf and decides which face draws which part of a text. open_font
 * turns a style's font name into a file through the resource roots or an alias, falls back to the
 * system default, and returns a shared face paired with a wanted size. That size is set on the
 * face only when sized() asks for it, so users of one face take turns with it. font_runs builds on
 * this to split a text between the style's font and a fallback. Open faces, resolved names and
 * logged failures live in one process-wide table, partly reset when the resource generation
 * changes.
 */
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

}  // namespace

// `size` has to follow each TTF_SetFontSize call, since sized() relies on it to skip the call when
// nothing changes.
struct FontFace {
  std::unique_ptr<TTF_Font, FontCloser> font;
  int size = 0;  // the size it is set to now
  std::map<int, std::pair<int, int>> metrics;  // size -> height, line skip
};

namespace {

// FontAt keeps bare pointers to the faces in `open`; they stay good because std::map does not move
// its nodes and nothing here erases one.
struct Fonts {
  // Looked up by a view of the file name, so finding an open font copies no string.
  std::map<std::tuple<std::string, bool>, FontFace, std::less<>> open;
  // Also holds the markers "<default>" and "<fallback>", so a missing system font is logged once
  // too.
  std::set<std::string> failed;  // files or resource paths already logged
  // A name that is an alias maps to "<default>" or "<default-bold>" instead of a path.
  std::map<std::string, std::string> resolved;  // resource path -> file ("" when missing)
  unsigned generation = 0;
};

Fonts& fonts() {
  static Fonts f;
  // A new generation may resolve a name to another file, so names are looked up again and failed
  // files get another try. Open faces are kept, as FontAts may still point at them.
  if (f.generation != Resources::generation()) {
    f.resolved.clear();
    f.failed.clear();
    f.generation = Resources::generation();
  }
  return f;
}

bool ensure_ttf() {
  // TTF_Init counts its calls, so it is not repeated while the library is up. After a failure the
  // next call tries again, but only the first failure is logged.
  if (TTF_WasInit() > 0) return true;
  if (TTF_Init() == 0) return true;
  static bool logged = false;
  if (!logged) Log::error(std::string("SDL_ttf could not start: ") + TTF_GetError());
  logged = true;
  return false;
}

// The wanted size goes into the returned FontAt; a face that is already open is not resized here.
// `synth_bold` makes SDL_ttf embolden the glyphs itself, and matters only when the face is first
// opened.
FontAt open_file(Fonts& f, const std::string& file, int face, int size, bool bold, bool synth_bold) {
  if (auto it = f.open.find(std::tuple<std::string_view, bool>(file, bold)); it != f.open.end())
    return {&it->second, size};
  if (f.failed.count(file)) return {};
  TTF_Font* font = TTF_OpenFontIndex(file.c_str(), size, face);
  if (!font) {
    Log::error("font unreadable: " + file + ": " + TTF_GetError());
    f.failed.insert(file);
    return {};
  }
  if (synth_bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  FontFace& made = f.open[std::make_tuple(file, bold)];
  made.font.reset(font);
  made.size = size;
  return {&made, size};
}

std::string find_default_font(bool bold) {
  static const char* const kDirs[] = {"/usr/share/fonts/opentype/noto/", "/usr/share/fonts/noto-cjk/",
                                      "/usr/share/fonts/google-noto-cjk/"};
  const char* name = bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc";
  // With an error code, a directory that does not exist reads as "no file" instead of throwing.
  std::error_code ec;
  for (const char* dir : kDirs) {
    std::string p = std::string(dir) + name;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return "";
}

std::string find_fallback_font(bool bold) {
  static const char* const kDirs[] = {"/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/dejavu/",
                                      "/usr/share/fonts/TTF/"};
  const char* name = bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::error_code ec;
  for (const char* dir : kDirs) {
    std::string p = std::string(dir) + name;
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return "";
}

// Counts code points, not bytes. A broken sequence comes back as 0xFFFD and counts as missing, as
// does a real U+FFFD in the text.
int missing_glyphs(TTF_Font* font, const std::string& utf8) {
  int missing = 0;
  for (size_t i = 0; i < utf8.size();) {
    const Uint32 cp = decode_utf8(utf8, i);
    if (cp == 0xFFFD || !TTF_GlyphIsProvided32(font, cp)) ++missing;
  }
  return missing;
}

}  // namespace

const std::string& fallback_font_file(bool bold) {
  static const std::string found[2] = {[] { return find_fallback_font(false); }(), [] { return find_fallback_font(true); }()};
  return found[bold ? 1 : 0];
}

const std::string& default_font_file(bool bold) {
  // Looked up once per process: the system's fonts do not move while the game runs, and a look-up
  // on disk at every text would cost more than drawing it.
  static const std::string found[2] = {[] { return find_default_font(false); }(), [] { return find_default_font(true); }()};
  return found[bold ? 1 : 0];
}

// The handle is shared, so it has this size only until sized() is called for another size of the
// same face: use it before asking again.
TTF_Font* FontAt::sized() const {
  if (!face) return nullptr;
  if (face->size != size) {
    if (TTF_SetFontSize(face->font.get(), size) != 0) {
      Log::error(std::string("font size not set: ") + TTF_GetError());
      return nullptr;
    }
    face->size = size;
  }
  return face->font.get();
}

TTF_Font* FontAt::any_size() const { return face ? face->font.get() : nullptr; }

namespace {
// Only the first question for a size touches the face; later ones read the map. A size that could
// not be set is not stored, so it is tried again.
const std::pair<int, int>* metrics_of(const FontAt& f) {
  if (!f.face) return nullptr;
  auto it = f.face->metrics.find(f.size);
  if (it == f.face->metrics.end()) {
    TTF_Font* t = f.sized();
    if (!t) return nullptr;
    it = f.face->metrics.emplace(f.size, std::make_pair(TTF_FontHeight(t), TTF_FontLineSkip(t))).first;
  }
  return &it->second;
}
}  // namespace

int FontAt::height() const {
  const auto* m = metrics_of(*this);
  return m ? m->first : 0;
}

int FontAt::line_skip() const {
  const auto* m = metrics_of(*this);
  return m ? m->second : 0;
}

FontAt open_font(const std::string& font, int size, bool bold) {
  if (!ensure_ttf()) return {};
  Fonts& f = fonts();
  size = std::clamp(size, 1, 512);
  if (!font.empty()) {
    // A missing file is cached as "" as well, so its error is logged once and the disk is not
    // searched at each text.
    auto it = f.resolved.find(font);
    if (it == f.resolved.end()) {
      // A font name may stand for the default font: "font/<name>.alias" holds "noto" or
      // "noto-bold", so the names the game's texts use need no font files of their own.
      if (const std::string alias = Resources::resolve("font/" + font, {".alias"}); !alias.empty()) {
        const std::string target = fs::read(alias).value_or("");
        // A prefix test, so a line break after the word does no harm; an unreadable or empty alias
        // means the regular default.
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
    // An unreadable file gives an empty FontAt, and control drops through to the default font.
    if (!it->second.empty())
      if (FontAt t = open_file(f, it->second, 0, size, bold, bold)) return t;
  }
  const std::string& file = default_font_file(bold);
  // With no bold file installed, the regular one is opened under the bold key and emboldened by
  // SDL_ttf.
  if (file.empty() && bold) {
    const std::string& regular = default_font_file(false);
    if (!regular.empty()) return open_file(f, regular, kDefaultFontFace, size, true, true);
  }
  if (file.empty()) {
    if (f.failed.insert("<default>").second)
      Log::error("no default font: install fonts-noto-cjk (NotoSansCJK-Regular.ttc); text is not drawn");
    return {};
  }
  return open_file(f, file, kDefaultFontFace, size, bold, false);
}

// Leaves `out` empty when no font opens; otherwise the runs cover the text from first byte to last
// with no gaps. An empty text gives one empty run.
void font_runs(const std::string& font, int size, bool bold, const std::string& utf8, std::vector<FontRun>& out) {
  out.clear();
  const FontAt primary = open_font(font, size, bold);
  if (!primary) return;
  bool ascii = true;
  for (unsigned char c : utf8) ascii = ascii && c < 0x80;
  // Both faces have every ASCII letter; the common case asks nothing more.
  if (ascii || missing_glyphs(primary.any_size(), utf8) == 0) {
    out.push_back({0, utf8.size(), primary});
    return;
  }
  FontAt fallback;
  if (const std::string& file = fallback_font_file(bold); file.empty()) {
    if (fonts().failed.insert("<fallback>").second)
      Log::warn("no fallback font: install fonts-dejavu-core (DejaVuSans.ttf); some letters show as boxes");
  } else {
    fallback = open_file(fonts(), file, 0, std::clamp(size, 1, 512), bold, false);
  }
  std::string word;
  for (size_t i = 0; i < utf8.size();) {
    // Cutting at these ASCII bytes cannot split a UTF-8 sequence. Blanks stay in the primary face.
    const bool space = utf8[i] == ' ' || utf8[i] == '\n';
    size_t j = i;
    while (j < utf8.size() && (utf8[j] == ' ' || utf8[j] == '\n') == space) ++j;
    FontAt face = primary;
    if (!space && fallback) {
      word.assign(utf8, i, j - i);
      // The fallback must miss strictly fewer glyphs, so a tie keeps the style's font.
      const int missing = missing_glyphs(primary.any_size(), word);
      if (missing > 0 && missing_glyphs(fallback.any_size(), word) < missing) face = fallback;
    }
    // Neighbours in one face are joined. If the primary lacks only ł and the fallback has it, "ab
    // łó cd" becomes [0, 3) primary, [3, 7) fallback and [7, 10) primary, the two accented letters
    // taking two bytes each.
    if (!out.empty() && out.back().font.face == face.face)
      out.back().end = j;
    else
      out.push_back({i, j, face});
    i = j;
  }
}

}  // namespace eng
