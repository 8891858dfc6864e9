// Building blocks of the sound generator: noise, oscillators, envelopes, filters and effects.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace sfxgen {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

using Buffer = std::vector<float>;

// Our own generator (splitmix64): the library distributions differ between standard libraries,
// and every clip must come out byte for byte the same wherever it is built.
class Rng {
 public:
  explicit Rng(uint64_t seed) : state_(seed) {}
  uint64_t next();
  double uniform();                      // [0, 1)
  double bipolar() { return 2.0 * uniform() - 1.0; }
  double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  int below(int n) { return static_cast<int>(uniform() * n); }

 private:
  uint64_t state_;
};

// A stable seed from a clip name, so each clip's randomness is independent of the render order.
uint64_t seed_of(std::string_view name, uint64_t salt = 0);

int samples_for(double seconds);
Buffer make_buffer(double seconds);
double note_hz(double midi);
inline double time_of(int i) { return static_cast<double>(i) / kRate; }

// Band-limited oscillators (polyBLEP) with their own phase, so a frequency sweep stays smooth.
class Osc {
 public:
  explicit Osc(double phase = 0.0) : phase_(phase) {}
  double sine(double hz);
  double saw(double hz);
  double square(double hz, double width = 0.5);
  double triangle(double hz);

 private:
  double advance(double hz);
  double phase_;
};

// Envelopes: t in seconds since the note began.
double exp_decay(double t, double tau);
// Linear attack to 1, then exponential decay with time constant tau.
double attack_decay(double t, double attack, double tau);
// Attack, decay to sustain, release after gate seconds; 0 once the release has run out.
double adsr(double t, double a, double d, double s, double r, double gate);
// A smooth hump rising from 0 to 1 at peak and back to 0 at length.
double hump(double t, double peak, double length);

// Topology-preserving state-variable filter; cutoff may change every sample.
class Svf {
 public:
  struct Out {
    double low, band, high;
  };
  Out run(double x, double cutoff_hz, double q);
  double low(double x, double hz, double q = 0.707) { return run(x, hz, q).low; }
  // Unity gain at the centre; higher q is narrower.
  double band(double x, double hz, double q = 1.0) { return run(x, hz, q).band / q; }
  double high(double x, double hz, double q = 0.707) { return run(x, hz, q).high; }

 private:
  double ic1_ = 0.0, ic2_ = 0.0;
};

class OnePole {
 public:
  double low(double x, double hz);
  double high(double x, double hz) { return x - low(x, hz); }

 private:
  double z_ = 0.0;
};

// Plucked string (Karplus-Strong); brightness 0..1 sets how fast the highs die away.
Buffer pluck(double hz, double seconds, double brightness, double decay_s, Rng& rng);

// Whole-buffer processing.
void add_into(Buffer& dst, const Buffer& src, long offset, double gain);
void scale(Buffer& b, double gain);
// Sets the peak to 1, then saturates: drive 1 is a gentle rounding, 3 a hard squash.
void soft_clip(Buffer& b, double drive);
void normalize(Buffer& b, double peak);
void fade(Buffer& b, double in_s, double out_s);
double peak_of(const Buffer& b);
double rms_of(const Buffer& b);
// Feedback echo, as from a distant wall.
void echo(Buffer& b, double delay_s, double feedback, double mix, double damp_hz);
// A small mono room (parallel combs and series all-passes); returns only the wet signal.
Buffer reverb(const Buffer& in, double room, double damp, double tail_s);
// Drops the trailing near-silence (below -60 dB of the peak) but keeps at least min_s.
void trim_tail(Buffer& b, double min_s);

}  // namespace sfxgen
