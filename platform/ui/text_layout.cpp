/*
 * Lays out styled runs in stages: each run gets its final style and line height, its bytes are
 * split into atoms (words, spaces, newlines), the atoms are measured, words too long for a line
 * are cut, lines are filled greedily, and the atoms of each line are merged into positioned
 * pieces. Atoms and lines hold indices and byte offsets instead of text, so the runs must not
 * change during a call. Widths come through the metrics interface, so the same breaking rules
 * serve a real renderer and the headless estimate.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/utf8.h"

namespace eng {

namespace {

class RendererMetrics final : public TextMetrics {
 public:
  Renderer* r = nullptr;
  // The view is copied into a kept string, so measuring word after word can reuse one buffer.
  float width(std::string_view s, const TextStyle& st) override {
    scratch_.assign(s);
    return static_cast<float>(r->measure_text(scratch_, st).w);
  }
  float line_height(const TextStyle& st) override { return static_cast<float>(r->line_height(st)); }

 private:
  std::string scratch_;
};

class EstimateMetrics final : public TextMetrics {
 public:
  // Five code points at size 20 give 5 * 20 * 0.5 = 50 pixels.
  float width(std::string_view s, const TextStyle& st) override {
    return static_cast<float>(utf8::count(s)) * st.size * 0.5f;
  }
  float line_height(const TextStyle& st) override { return std::ceil(st.size * 1.2f); }
};

enum class AtomKind : uint8_t { Word, Space, Newline };

struct Atom {
  // Index of the run, which is also the index of its style and line height.
  size_t run;
  size_t begin, end;  // bytes in the run's text
  AtomKind kind;
  bool break_before = false;  // a line may start at this atom
  float w = 0;
};

struct Line {
  size_t first, last;  // atoms [first, last)
  float width = 0;     // without trailing spaces
  float full = 0;      // with them
  float height = 0;
};

// Appends the atoms of one run: "ab  c\n" gives Word [0,2), Space [2,4), Word [4,5) and Newline
// [5,6). A word that continues in the next run becomes two atoms, which the steps below treat as
// one.
void split_run(const RichRun& run, size_t ri, std::vector<Atom>& atoms) {
  const std::string_view s = run.text;
  size_t i = 0;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\r') {  // text from Windows-edited tables: the '\n' that follows breaks the line
      ++i;
      continue;
    }
    if (c == '\n') {
      atoms.push_back({ri, i, i + 1, AtomKind::Newline});
      ++i;
      continue;
    }
    if (c == ' ') {
      size_t j = i;
      while (j < s.size() && s[j] == ' ') ++j;
      atoms.push_back({ri, i, j, AtomKind::Space});
      i = j;
      continue;
    }
    const size_t n = utf8::seq_len(s, i);
    if (utf8::breaks_anywhere(utf8::decode(s, i))) {
      atoms.push_back({ri, i, i + n, AtomKind::Word, true});
      i += n;
      continue;
    }
    size_t j = i + n;
    while (j < s.size() && s[j] != ' ' && s[j] != '\n' && s[j] != '\r' && !utf8::breaks_anywhere(utf8::decode(s, j)))
      j += utf8::seq_len(s, j);
    atoms.push_back({ri, i, j, AtomKind::Word});
    i = j;
  }
}

// Working vectors kept between layouts, so a label whose text changes every frame (a counter, a
// damage number) lays out without allocating once they have grown.
struct Scratch {
  std::vector<TextStyle> styles;
  std::vector<float> heights;
  std::vector<Atom> atoms, cut;
  std::vector<Line> lines;
};

// The references layout_text takes from here stay in use until it returns, so a TextMetrics
// implementation must not start another layout on the same thread.
Scratch& scratch() {
  thread_local Scratch s;
  return s;
}

}  // namespace

TextMetrics& text_metrics(Renderer* r) {
  static RendererMetrics real;
  static EstimateMetrics estimate;
  if (!r) return estimate;
  real.r = r;
  return real;
}

void layout_text(const std::vector<RichRun>& runs, const TextParams& p, TextMetrics& m, TextLayout& out) {
  // The pieces and their strings are reused; everything else starts over.
  size_t used = 0;
  {
    // Moved out first, because assigning a fresh TextLayout would discard the pieces and their
    // string buffers.
    std::vector<TextPiece> pieces = std::move(out.pieces);
    out = TextLayout{};
    out.pieces = std::move(pieces);
  }
  Scratch& sc = scratch();
  std::vector<TextStyle>& styles = sc.styles;
  std::vector<float>& heights = sc.heights;
  styles.resize(runs.size());
  heights.resize(runs.size());
  for (size_t i = 0; i < runs.size(); ++i) {
    const RichRun& r = runs[i];
    TextStyle& st = styles[i];
    st = p.base;  // assigned in place: the font string keeps its buffer
    // A size tag of 24 at a scale of 1.5 gives 36; rounding never goes below 1.
    if (r.size > 0) st.size = std::max(1, static_cast<int>(std::lround(r.size * p.size_scale)));
    st.bold = p.base.bold || r.bold;
    if (r.has_color) st.color = r.color;
    heights[i] = m.line_height(st);
  }
  const float base_height = m.line_height(p.base);

  std::vector<Atom>& atoms = sc.atoms;
  atoms.clear();
  for (size_t i = 0; i < runs.size(); ++i) split_run(runs[i], i, atoms);
  // Testing the first character is enough, since split_run gives each such character an atom of
  // its own.
  auto is_cjk = [&](const Atom& a) {
    return a.kind == AtomKind::Word && utf8::breaks_anywhere(utf8::decode(runs[a.run].text, a.begin));
  };
  for (size_t i = 0; i < atoms.size(); ++i) {
    Atom& a = atoms[i];
    // In "ab cd" the atom "cd" gets the flag. A word split by a tag into "c" and "d" leaves "d"
    // unflagged, so both parts move to a new line together.
    if (i > 0 && (atoms[i - 1].kind == AtomKind::Space || is_cjk(atoms[i - 1]))) a.break_before = true;
    if (a.kind == AtomKind::Newline) continue;
    a.w = m.width(std::string_view(runs[a.run].text).substr(a.begin, a.end - a.begin), styles[a.run]);
  }

  // Words too long for a line are cut into characters that may break anywhere.
  if (p.wrap) {
    std::vector<Atom>& cut = sc.cut;
    cut.clear();
    size_t i = 0;
    while (i < atoms.size()) {
      if (atoms[i].kind != AtomKind::Word) {
        cut.push_back(atoms[i++]);
        continue;
      }
      size_t j = i + 1;
      float w = atoms[i].w;
      while (j < atoms.size() && atoms[j].kind == AtomKind::Word && !atoms[j].break_before) w += atoms[j++].w;
      // The small slack keeps float rounding in the summed widths from cutting a word that just
      // fits.
      if (w <= p.width + 0.01f) {
        cut.insert(cut.end(), atoms.begin() + i, atoms.begin() + j);
      } else {
        for (size_t k = i; k < j; ++k) {
          const std::string_view s = runs[atoms[k].run].text;
          for (size_t b = atoms[k].begin; b < atoms[k].end;) {
            const size_t n = utf8::seq_len(s, b);
            // Each character is flagged as a possible line start, so the filling step can wrap
            // before it.
            Atom c{atoms[k].run, b, b + n, AtomKind::Word, true};
            c.w = m.width(s.substr(b, n), styles[c.run]);
            cut.push_back(c);
            b += n;
          }
        }
      }
      i = j;
    }
    atoms.swap(cut);
  }

  // Greedy line filling.
  std::vector<Line>& lines = sc.lines;
  lines.clear();
  Line cur{0, 0};
  bool has_word = false;
  // The tallest run on the line decides, spaces included. A blank line has nothing to measure and
  // takes the height of the run holding its newline.
  auto line_height_of = [&](const Line& l, size_t style_hint) {
    float h = 0;
    for (size_t k = l.first; k < l.last; ++k)
      if (atoms[k].kind != AtomKind::Newline) h = std::max(h, heights[atoms[k].run]);
    if (h == 0) h = style_hint < heights.size() ? heights[style_hint] : base_height;
    return h;
  };
  auto end_line = [&](size_t at, size_t style_hint) {
    cur.last = at;
    cur.height = line_height_of(cur, style_hint);
    lines.push_back(cur);
    cur = Line{at, at};
    has_word = false;
  };
  size_t i = 0;
  while (i < atoms.size()) {
    const Atom& a = atoms[i];
    if (a.kind == AtomKind::Newline) {
      end_line(i, a.run);
      // The newline belongs to neither line; the next one starts after it.
      cur.first = cur.last = i + 1;
      ++i;
      continue;
    }
    if (a.kind == AtomKind::Space) {
      // Spaces before a soft break stay at the end of the earlier line, uncounted in its width.
      cur.full += a.w;
      ++i;
      continue;
    }
    size_t j = i + 1;
    float w = a.w;
    while (j < atoms.size() && atoms[j].kind == AtomKind::Word && !atoms[j].break_before) w += atoms[j++].w;
    // With width 100, a 60 wide word and a 10 wide space, a 35 wide word wraps (105) and a 30 wide
    // one stays (100). Requiring has_word keeps leading spaces from being ended as a line of their
    // own.
    if (p.wrap && has_word && cur.full + w > p.width + 0.01f) {
      end_line(i, a.run);
    }
    cur.full += w;
    cur.width = cur.full;
    has_word = true;
    i = j;
  }
  cur.last = atoms.size();
  cur.height = line_height_of(cur, runs.empty() ? 0 : runs.size() - 1);
  // Text ending in a newline gets a last empty line, so "a\n" counts as two; no atoms means no
  // lines.
  if (!atoms.empty()) lines.push_back(cur);

  // Placement.
  const float ax = align_x(p.align);
  float y = 0;
  out.left = p.width;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    // Without wrapping this can be negative: a 140 wide line centred in 100 starts at -20.
    const float x0 = (p.width - l.width) * ax;
    out.left = std::min(out.left, x0);
    out.width = std::max(out.width, l.width);
    float x = x0;
    TextPiece* piece = nullptr;
    size_t piece_run = SIZE_MAX;
    // Trailing spaces are not drawn.
    size_t draw_end = l.last;
    while (draw_end > l.first && atoms[draw_end - 1].kind != AtomKind::Word) --draw_end;
    for (size_t k = l.first; k < l.last; ++k) {
      const Atom& a = atoms[k];
      if (a.kind == AtomKind::Newline) continue;
      if (k < draw_end) {
        const std::string_view s = std::string_view(runs[a.run].text).substr(a.begin, a.end - a.begin);
        if (piece && piece_run == a.run) {
          piece->text.append(s);
        } else {
          // Growing the vector may move the pieces, but the piece pointer is set again below
          // before its next use.
          if (used == out.pieces.size()) out.pieces.emplace_back();
          TextPiece& np = out.pieces[used++];
          np.text.assign(s);
          np.x = x;
          // Shared bottom: a 20 high run on a 30 high line is placed 10 lower.
          np.y = y + (l.height - heights[a.run]);
          np.style = styles[a.run];
          np.color = styles[a.run].color;
          np.own_color = !runs[a.run].has_color;
          piece = &np;
          piece_run = a.run;
        }
      }
      x += a.w;
    }
    // Rewritten for each line, so the last one wins. Trailing spaces count here, so the caret
    // moves on after a typed space.
    out.caret = {x0 + l.full, y};
    out.caret_height = l.height;
    out.height = y + l.height;
    if (li + 1 < lines.size()) y += l.height * p.line_spacing;
  }
  if (used < out.pieces.size()) out.pieces.erase(out.pieces.begin() + static_cast<std::ptrdiff_t>(used), out.pieces.end());
  out.lines = static_cast<int>(lines.size());
  if (lines.empty()) {
    out.left = p.width * ax;
    out.caret = {p.width * ax, 0};
    out.caret_height = base_height;
  }
}

}  // namespace eng
