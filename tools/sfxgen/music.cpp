// The music loops: a small step sequencer and the five tracks written with it.
#include <cmath>
#include <functional>
#include <string>
#include <string_view>

#include "tools/sfxgen/clips.h"
#include "tools/sfxgen/instruments.h"

namespace sfxgen {
namespace {

// Text patterns become loops here: strings of notes, chords or hits are read in steps of a
// sixteenth of a bar, voices turn the sounding steps into samples, and a Song sums them. A track
// function builds its own Song, layers parts through drums, line and the chord helpers, which all
// end in Song::place, and calls render last. The parts share the Song's random generator, so
// adding, removing or reordering randomised parts changes the details of those that follow.
// Patterns shorter than the song repeat from their start.
constexpr int kStepsPerBar = 16;
// Room past the loop's end where late notes and reverb can ring out before render folds them back.
constexpr double kTailSeconds = 4.0;

// The views point into the caller's text, which must outlive them. Bar lines only separate tokens
// and are not checked, so "D5 - | A4" gives "D5", "-", "A4".
std::vector<std::string_view> tokens(std::string_view text) {
  std::vector<std::string_view> out;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '|' || text[i] == '\n')) ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ' && text[j] != '|' && text[j] != '\n') ++j;
    // Trailing separators leave j equal to i, and no empty token may reach the parsers, which read
    // s[0].
    if (j > i) out.push_back(text.substr(i, j - i));
    i = j;
  }
  return out;
}

int semitone_of(char letter) {
  switch (letter) {
    case 'C': return 0;
    case 'D': return 2;
    case 'E': return 4;
    case 'F': return 5;
    case 'G': return 7;
    case 'A': return 9;
    default: return 11;  // B
  }
}

// "C4" is MIDI 60; "F#3" and "Bb2" take one accidental.
double parse_note(std::string_view s) {
  int n = semitone_of(s[0]);
  size_t i = 1;
  if (i < s.size() && s[i] == '#') n += 1, ++i;
  else if (i < s.size() && s[i] == 'b') n -= 1, ++i;
  // Octave -1 starts at MIDI 0, hence the +1: "F#3" is 6 + 12 * 4 = 54 and "Bb2" is 10 + 12 * 3 =
  // 46. std::stoi throws if no octave number follows.
  int octave = std::stoi(std::string(s.substr(i)));
  return 12.0 * (octave + 1) + n;
}

// A chord symbol ("Em", "Bb", "A7", "Dsus4") as MIDI notes from the root in the given octave.
std::vector<double> parse_chord(std::string_view s, int octave) {
  size_t i = 1;
  int root = semitone_of(s[0]);
  if (i < s.size() && s[i] == '#') root += 1, ++i;
  else if (i < s.size() && s[i] == 'b') root -= 1, ++i;
  std::string_view q = s.substr(i);
  // A plain major triad is also what an unrecognised suffix gets. "A7" in octave 2 has base 45 and
  // yields 45, 49, 52, 55.
  std::vector<int> iv = {0, 4, 7};
  if (q == "m") iv = {0, 3, 7};
  else if (q == "7") iv = {0, 4, 7, 10};
  else if (q == "m7") iv = {0, 3, 7, 10};
  else if (q == "sus4") iv = {0, 5, 7};
  double base = 12.0 * (octave + 1) + root;
  std::vector<double> out;
  for (int v : iv) out.push_back(base + v);
  return out;
}

using Voice = std::function<Buffer(double midi, double gate, double vel)>;
using Drum = std::function<Buffer(Rng& rng, double vel)>;

// A loop of whole bars. Everything placed past the end, reverb tails included, wraps round to the
// start, so the file loops without a seam.
class Song {
 public:
  // A step is a quarter of a beat: at 100 bpm it lasts 0.15 s, so 8 bars make 128 steps and 19.2
  // s. Seeding from the name gives each track its own repeatable randomness.
  Song(std::string_view name, double bpm, int bars)
      : rng_(seed_of(name)), step_s_(60.0 / bpm / 4.0), steps_(bars * kStepsPerBar) {
    length_ = static_cast<size_t>(std::lround(steps_ * step_s_ * kRate));
    dry_.assign(length_ + static_cast<size_t>(samples_for(kTailSeconds)), 0.0f);
    send_ = dry_;
  }

  int steps() const { return steps_; }
  double step_s() const { return step_s_; }
  Rng& rng() { return rng_; }

  // The step may be fractional, and the position is rounded from the song's start each time, so
  // errors do not build up. The send level multiplies the gain: 0.5 with a send of 0.35 feeds the
  // reverb at 0.175.
  void place(const Buffer& b, double step, double gain, double send) {
    long at = std::lround(step * step_s_ * kRate);
    if (at < 0) at += static_cast<long>(length_);  // a hit pushed early off the first step
    add_into(dry_, b, at, gain);
    if (send > 0.0) add_into(send_, b, at, gain * send);
  }

  // One character per step, repeated to fill the song: X accent, x normal, o ghost, . rest.
  void drums(std::string_view pattern, const Drum& drum, double gain, double send) {
    // Spaces, bar lines and newlines are layout only. At least one step character must remain,
    // because the pattern length is the divisor below.
    std::string p;
    for (char c : pattern)
      if (c != ' ' && c != '|' && c != '\n') p.push_back(c);
    for (int s = 0; s < steps_; ++s) {
      char c = p[static_cast<size_t>(s) % p.size()];
      double vel = c == 'X' ? 1.0 : c == 'x' ? 0.72 : c == 'o' ? 0.4 : 0.0;
      // Rests leave before any random draw, so turning a rest into a hit shifts the random values
      // of everything after it.
      if (vel == 0.0) continue;
      vel *= 1.0 + 0.06 * rng_.bipolar();
      // The offset scales with tempo: 0.08 of a step is 10 ms at 120 bpm. The velocity goes to the
      // drum callback alone; place applies just the gain.
      place(drum(rng_, vel), s + 0.08 * rng_.bipolar(), gain, send);
    }
  }

  // One token per step, repeated to fill the song: a note ("A4", "F#3"; "!" after it accents),
  // "-" holds the note before, "." rests.
  void line(std::string_view notes, const Voice& voice, double gain, double send, double legato = 0.9) {
    auto t = tokens(notes);
    for (int s = 0; s < steps_; ++s) {
      std::string_view tok = t[static_cast<size_t>(s) % t.size()];
      // A hold was already counted into the length of its note, so it starts nothing; one that
      // follows a rest stays silent.
      if (tok == "-" || tok == ".") continue;
      // Counts the note's own step plus the holds after it, stopping at the song's end so that a
      // gate does not run into the repeat. "D5 - - -" at 100 bpm is 4 steps, and with legato 0.9
      // the gate is 0.54 s.
      int len = 1;
      while (len < steps_ - s && t[static_cast<size_t>(s + len) % t.size()] == "-") ++len;
      bool accent = tok.back() == '!';
      if (accent) tok.remove_suffix(1);
      double vel = (accent ? 1.0 : 0.78) * (1.0 + 0.04 * rng_.bipolar());
      place(voice(parse_note(tok), len * step_s_ * legato, vel), s, gain, send);
    }
  }

  // Reverb runs on the send buffer before the fold, so its tail wraps round with the dry notes.
  // The song's buffers are left unchanged.
  Buffer render(double room_wet, double room, double damp) {
    Buffer wet = reverb(send_, room, damp, 0.0);
    Buffer mix = dry_;
    add_into(mix, wet, 0, room_wet);
    Buffer out(mix.begin(), mix.begin() + static_cast<long>(length_));
    // Sample length_ + k lands on sample k, as if the previous pass were still ringing. The modulo
    // also covers a tail longer than the loop.
    for (size_t i = length_; i < mix.size(); ++i) out[i % length_] += mix[i];
    // Clipping and normalising come after the fold, since the added tail can raise peaks at the
    // start of the loop.
    soft_clip(out, 1.2);
    normalize(out, 0.8);
    return out;
  }

 private:
  Rng rng_;
  double step_s_;
  int steps_;
  size_t length_ = 0;
  Buffer dry_, send_;
};

// Chords held a bar each, as a pad or as strings.
void chord_bars(Song& song, std::string_view symbols, int octave, const std::function<Buffer(const std::vector<double>&, double)>& voice,
                double gain, double send) {
  auto t = tokens(symbols);
  int bars = song.steps() / kStepsPerBar;
  for (int b = 0; b < bars; ++b) {
    auto chord = parse_chord(t[static_cast<size_t>(b) % t.size()], octave);
    // The gate stops just short of the bar: 1.94 s of 2 s at 120 bpm.
    song.place(voice(chord, kStepsPerBar * song.step_s() * 0.97), b * kStepsPerBar, gain, send);
  }
}

// Broken chords: each step names a chord tone by index (0 root, 1 third, 2 fifth; +3 an octave up).
void arpeggio(Song& song, std::string_view symbols, int octave, const std::vector<int>& shape, int step_len,
              const Voice& voice, double gain, double send) {
  auto t = tokens(symbols);
  for (int s = 0; s < song.steps(); s += step_len) {
    int bar = s / kStepsPerBar;
    auto chord = parse_chord(t[static_cast<size_t>(bar) % t.size()], octave);
    // The index counts slots from the start of the song, not of the bar. Eight entries fill one
    // bar at step_len 2 and half a bar at step_len 1.
    int idx = shape[static_cast<size_t>(s / step_len) % shape.size()];
    // A negative entry in the shape is a rest.
    if (idx < 0) continue;
    // Only the first three tones are used, so the seventh of an "A7" is not heard here. For G in
    // octave 3 (55, 59, 62), index 4 is the third an octave up, 71.
    double note = chord[static_cast<size_t>(idx % 3)] + 12.0 * (idx / 3);
    // Notes on the beat, every fourth step, are played harder.
    double vel = 0.7 + 0.1 * song.rng().bipolar() + ((s % 4) == 0 ? 0.15 : 0.0);
    song.place(voice(note, step_len * song.step_s() * 0.95, vel), s, gain, send);
  }
}

// The root of each bar's chord on a rhythm: one character per step, as for drums, with "O" an
// octave up.
void bass_line(Song& song, std::string_view symbols, int octave, std::string_view rhythm, double gate_steps,
               double gain) {
  auto t = tokens(symbols);
  std::string p;
  for (char c : rhythm)
    if (c != ' ' && c != '|') p.push_back(c);
  for (int s = 0; s < song.steps(); ++s) {
    char c = p[static_cast<size_t>(s) % p.size()];
    // Unlike in drums, only "." rests: any other character plays the root, with "F" raising it to
    // the fifth above.
    if (c == '.') continue;
    double root = parse_chord(t[static_cast<size_t>(s / kStepsPerBar) % t.size()], octave)[0];
    if (c == 'O') root += 12.0;
    if (c == 'F') root += 7.0;
    double vel = c == 'X' || c == 'O' ? 1.0 : 0.75;
    // The gate is the same for every hit, whatever the spacing of the rhythm. The zero send keeps
    // the bass out of the reverb.
    song.place(bass(root, gate_steps * song.step_s(), vel), s, gain, 0.0);
  }
}

// Fits pad to the two-argument callback of chord_bars, at full velocity.
Buffer pad_voice(const std::vector<double>& chord, double gate) { return pad(chord, gate, 1.0); }

Buffer bgm_lobby() {
  Song song("bgm_lobby", 100.0, 8);
  const char* chords = "G D Em C G D C D";
  // The longer gate lets plucked notes overlap: 2 steps at 100 bpm give 0.285 s, stretched to
  // about 0.63 s.
  arpeggio(song, chords, 3, {0, 2, 3, 4, 5, 4, 3, 2}, 2,
           [&](double m, double g, double v) { return guitar(song.rng(), m, g * 2.2, v); }, 0.5, 0.35);
  chord_bars(song, chords, 4, pad_voice, 0.55, 0.5);
  bass_line(song, chords, 2, "x.....F.x.....F.", 4.5, 0.45);
  song.drums("x.......x.......", [](Rng&, double v) { return kick(1.0, 0.16); }, 0.45, 0.0);
  song.drums("....o.......o...", [](Rng& r, double v) { return snare(r, 240.0, 0.07, 0.6); }, 0.22, 0.3);
  song.drums("oxox oxXx oxox oxXx", [](Rng& r, double v) { return shaker(r); }, 0.16, 0.1);
  song.line(
      "D5 - - - B4 - D5 - E5 - D5 - B4 - - - | A4 - - - F#4 - A4 - D5 - - - - - - - |"
      "E5 - - - G5 - E5 - D5 - B4 - G4 - - - | E4 - G4 - C5 - - - B4 - A4 - G4 - - - |"
      "D5 - - - B4 - D5 - G5 - F#5 - E5 - D5 - | F#5 - - - E5 - D5 - A4 - - - - - - - |"
      "E5 - G5 - E5 - C5 - D5 - - - B4 - A4 - | A4 - - - - - - - . . . . . . . .",
      flute, 0.42, 0.45);
  // The bell enters in the fifth bar. Rests can follow its notes instead of holds because the
  // callback ignores the gate and uses a fixed decay.
  song.line(
      ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . . |"
      ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . . |"
      "B5 . . . . . . . . . . . . . . . | A5 . . . . . . . . . . . . . . . |"
      "G5 . . . . . . . . . . . . . . . | F#5 . . . . . . . D6 . . . . . . .",
      [](double m, double g, double v) { return bell(m, 0.5, v); }, 0.12, 0.6);
  return song.render(0.35, 0.7, 0.45);
}

Buffer bgm_battle() {
  Song song("bgm_battle", 120.0, 8);
  song.drums(
      "X.xoX.x.X.xoX.xx | X.xoX.x.X.xoX.xx | X.xoX.x.X.xoX.xx | X.x.X.x.XoxoXxxx |"
      "X.xoX.x.X.xoX.xx | X.xoX.x.X.xoX.xx | X.xoX.x.X.xoX.xx | X.x.X.x.XxxxXxXx",
      [](Rng& r, double v) { return snare(r, 230.0, 0.075, 0.9); }, 0.5, 0.35);
  // The decay follows velocity: before the random variation, "X" gets 0.5 and "x" 0.472.
  song.drums(
      "X.......x.x..... | X.......x.x..... | X.......x.x..... | X.......x.x.X... |"
      "X.......x.x..... | X.......x.x..... | X.......x.x..... | X...X...X.X.XXXX",
      [](Rng& r, double v) { return taiko(r, 56.0, 0.4 + 0.1 * v); }, 0.55, 0.4);
  song.drums("X.....x.X.......", [](Rng&, double v) { return kick(0.95, 0.2); }, 0.5, 0.0);
  song.drums(
      "................ | ................ | ................ | ............x.x. |"
      "................ | ................ | ................ | ........X.x.X.x.",
      [](Rng& r, double v) { return tom(r, 110.0, 0.2); }, 0.45, 0.3);
  song.drums("x.o.x.o.x.o.x.o.", [](Rng& r, double v) { return hat(r, 0.03); }, 0.16, 0.1);
  // The four literals join into one pattern of 64 steps, so the crash sounds in bars 1 and 5.
  song.drums("X..............." "................" "................" "................",
             [](Rng& r, double v) { return crash(r, 1.6); }, 0.16, 0.3);
  bass_line(song, "Dm Dm Dm Dm Dm Dm Bb C", 2, "X..x..x.X..x..x.", 2.5, 0.4);
  chord_bars(song, "Dm Dm Dm Dm Dm Dm Bb C", 3,
             [](const std::vector<double>& c, double g) {
               // Root and fifth only, leaving out the third, so the strings do not state major or
               // minor.
               Buffer out = strings(c[0], g, 0.5, 9.0);
               add_into(out, strings(c[2], g, 0.5, 9.0), 0, 1.0);
               return out;
             },
             0.2, 0.5);
  return song.render(0.3, 0.75, 0.4);
}

Buffer bgm_battle_1() {
  Song song("bgm_battle_1", 132.0, 8);
  // The closing A7 sounds its seventh only in the string stabs, which play every chord tone.
  const char* chords = "Dm Bb C A Dm Bb C A7";
  bass_line(song, chords, 2, "X.x.x.O.x.x.O.x.", 1.6, 0.5);
  song.drums("X.....x.X.x.....", [](Rng&, double v) { return kick(1.0, 0.2); }, 0.6, 0.0);
  song.drums("....X.......X..o", [](Rng& r, double v) { return snare(r, 190.0, 0.12, 1.0); }, 0.45, 0.3);
  song.drums("x.X.x.X.x.X.x.Xo", [](Rng& r, double v) { return hat(r, 0.025); }, 0.14, 0.0);
  song.drums("X..............." "................" "................" "................",
             [](Rng& r, double v) { return crash(r, 1.6); }, 0.2, 0.3);
  arpeggio(song, chords, 4, {0, 2, 3, 2, 1, 2, 3, 2}, 1,
           [&](double m, double g, double v) { return guitar(song.rng(), m, g, v); }, 0.3, 0.25);
  // Syncopated string stabs on the chord.
  auto t = tokens(chords);
  static constexpr int kStabs[] = {0, 3, 6, 10, 12};
  // The bar count must match the Song's 8 bars and the eight symbols above, as the lookup does not
  // wrap.
  for (int bar = 0; bar < 8; ++bar) {
    auto chord = parse_chord(t[static_cast<size_t>(bar)], 4);
    for (int s : kStabs)
      for (double m : chord) song.place(strings(m, 1.6 * song.step_s(), 0.8), bar * kStepsPerBar + s, 0.12, 0.4);
  }
  song.line(
      ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . . |"
      ". . . . . . . . . . . . . . . . | . . . . . . . . . . . . . . . . |"
      "D5! - - - - - A4 - D5 - E5 - F5! - - - | F5 - - - E5 - D5 - D5 - - - - - - - |"
      "E5! - - - - - G5 - E5 - C5 - G4 - - - | A4! - - - - - - - C#5 - - - E5 - - -",
      brass, 0.45, 0.45);
  return song.render(0.3, 0.7, 0.4);
}

Buffer bgm_battle_2() {
  Song song("bgm_battle_2", 112.0, 8);
  const char* chords = "Em Em F Em Em G F B";
  chord_bars(song, chords, 3,
             [](const std::vector<double>& c, double g) {
               // Starts empty and grows to the longest tone before mixing. The weight of a third
               // keeps the sum of a triad level with one voice, and all chords of this track are
               // triads.
               Buffer out;
               for (double m : c) {
                 Buffer s = strings(m, g, 0.55, 12.0);
                 if (out.size() < s.size()) out.resize(s.size(), 0.0f);
                 add_into(out, s, 0, 1.0 / 3.0);
               }
               return out;
             },
             0.6, 0.5);
  arpeggio(song, chords, 3, {0, 2, 1, 2, 3, 2, 1, 2}, 1,
           [&](double m, double g, double v) { return guitar(song.rng(), m, g * 1.5, v * 0.8); }, 0.4, 0.35);
  // The gate of 7 steps nearly fills the 8 between hits.
  bass_line(song, chords, 1, "X.......x.......", 7.0, 0.4);
  song.drums("X..x..X...X.x...", [](Rng& r, double v) { return taiko(r, 52.0, 0.45); }, 0.5, 0.45);
  song.drums("X.........x.....", [](Rng&, double v) { return kick(0.85, 0.3); }, 0.45, 0.0);
  song.drums("..x...x...x...xo", [](Rng& r, double v) { return hat(r, 0.02); }, 0.1, 0.2);
  song.drums(
      "................ | ........o....... | ................ | ............x.x. |"
      "................ | ........o....... | ................ | ........x.x.XXXX",
      [](Rng& r, double v) { return tom(r, 95.0, 0.25); }, 0.45, 0.4);
  song.line(
      "B5 . . . . . . . . . . . . . . . | . . . . . . . . C6 . . . . . . . |"
      "C6 . . . . . . . . . . . . . . . | B5 . . . . . . . . . . . . . . . |"
      "B5 . . . . . . . G5 . . . . . . . | D6 . . . . . . . B5 . . . . . . . |"
      "C6 . . . . . . . A5 . . . . . . . | D#6 . . . . . . . F#5 . . . . . . .",
      [](double m, double g, double v) { return bell(m, 0.8, v * 0.7); }, 0.14, 0.8);
  return song.render(0.4, 0.8, 0.45);
}

Buffer bgm_battle_3() {
  Song song("bgm_battle_3", 144.0, 8);
  const char* chords = "Am F G E Am F G E";
  bass_line(song, chords, 2, "X.xxX.xxX.xxX.xO", 0.9, 0.45);
  song.drums("X.X...X.X.X...X.", [](Rng&, double v) { return kick(1.05, 0.16); }, 0.55, 0.0);
  song.drums("....X.......X...", [](Rng& r, double v) { return snare(r, 200.0, 0.11, 1.0); }, 0.45, 0.3);
  song.drums("x.x.x.x.x.x.x.x.", [](Rng& r, double v) { return hat(r, 0.03); }, 0.13, 0.0);
  // Harder hits are tuned lower: about 100 Hz for "X" and 105.6 Hz for "x".
  song.drums(
      "................ | ................ | ................ | ........X.x.X.xx |"
      "................ | ................ | ................ | X.x.X.x.X.xxXxXx",
      [](Rng& r, double v) { return tom(r, 120.0 - 20.0 * v, 0.18); }, 0.4, 0.3);
  song.drums("X..............." "................" "................" "................",
             [](Rng& r, double v) { return crash(r, 1.4); }, 0.2, 0.3);
  chord_bars(song, chords, 3, pad_voice, 0.6, 0.5);
  // Doubles the pad's chords an octave higher with strings.
  chord_bars(song, chords, 4,
             [](const std::vector<double>& c, double g) {
               Buffer out;
               for (double m : c) {
                 Buffer s = strings(m, g, 0.7);
                 if (out.size() < s.size()) out.resize(s.size(), 0.0f);
                 add_into(out, s, 0, 1.0 / 3.0);
               }
               return out;
             },
             0.3, 0.4);
  song.line(
      "A4! - - - E5 - - - A5! - - - G5 - E5 - | F5! - - - - - E5 - D5 - - - C5 - - - |"
      "D5! - - - - - G5 - - - F5 - E5 - D5 - | E5! - - - - - - - G#4 - - - B4 - - - |"
      "A4! - - - C5 - E5 - A5! - - - G5 - A5 - | F5! - - - A5 - - - C6 - - - A5 - - - |"
      "G5! - - - - - D5 - G5 - - - B5 - - - | B5! - - - - - - - G#5 - - - E5 - - -",
      brass, 0.45, 0.4);
  return song.render(0.3, 0.75, 0.4);
}

}  // namespace

// Each entry pairs a clip name, used for the output file and for --only, with a function that main
// calls later from worker threads. That works because a track builds its own Song. The name given
// to the Song inside it is separate and sets the random seed.
std::vector<Clip> music_clips() {
  return {
      {"bgm_lobby", bgm_lobby},
      {"bgm_battle", bgm_battle},
      {"bgm_battle_1", bgm_battle_1},
      {"bgm_battle_2", bgm_battle_2},
      {"bgm_battle_3", bgm_battle_3},
  };
}

}  // namespace sfxgen
