// Building blocks of the sound generator.
#include "tools/sfxgen/dsp.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {

uint64_t Rng::next() {
  state_ += 0x9E3779B97F4A7C15ull;
  uint64_t z = state_;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and divides by 2^53, so the result
// stays below 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

uint64_t seed_of(std::string_view name, uint64_t salt) {
  uint64_t h = 1469598103934665603ull ^ salt;
  for (unsigned char c : name) {
    // Xor, then multiply, with wrap-around modulo 2^64. The salt enters the starting value, so
    // variants of one name get different seeds.
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// Rounds to the nearest sample, and negative times become 0: 0.5 s is 11025 samples.
int samples_for(double seconds) { return std::max(0, static_cast<int>(std::lround(seconds * kRate))); }

Buffer make_buffer(double seconds) { return Buffer(static_cast<size_t>(samples_for(seconds)), 0.0f); }

// Note 69 is 440 Hz and 12 steps double it, so 81 is 880 Hz.
double note_hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

namespace {
// The polyBLEP residual that rounds off a step at phase 0.
double blep(double t, double dt) {
  // Just after the wrap the residual climbs from -1 to 0 over one step; just before it, the branch
  // below climbs from 0 to 1. Subtracted in saw(), both sides of the jump meet at 0.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

double Osc::advance(double hz) {
  // The cap at 0.49 cycles per sample keeps the pitch under half the sample rate. Callers read
  // phase_ before advancing, so the first sample uses the starting phase.
  double dt = std::clamp(hz / kRate, 0.0, 0.49);
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= std::floor(phase_);
  return dt;
}

double Osc::sine(double hz) {
  double v = std::sin(kTwoPi * phase_);
  advance(hz);
  return v;
}

double Osc::saw(double hz) {
  double t = phase_;
  double dt = std::clamp(hz / kRate, 1e-9, 0.49);
  double v = 2.0 * t - 1.0 - blep(t, dt);
  advance(hz);
  return v;
}

double Osc::square(double hz, double width) {
  double t = phase_;
  double dt = std::clamp(hz / kRate, 1e-9, 0.49);
  double v = t < width ? 1.0 : -1.0;
  v += blep(t, dt);
  // Shifts the phase so the falling edge at width lands on 0, where blep expects a step: with
  // width 0.25, t = 0.25 gives t2 = 1, which wraps to 0.
  double t2 = t + 1.0 - width;
  v -= blep(t2 - std::floor(t2), dt);
  advance(hz);
  return v;
}

double Osc::triangle(double hz) {
  // Starts at 1, reaches -1 at half phase and returns; it has corners but no jumps, so no blep is
  // applied.
  double v = 4.0 * std::fabs(phase_ - 0.5) - 1.0;
  advance(hz);
  return v;
}

double exp_decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

double attack_decay(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

namespace {
double ads(double t, double a, double d, double s) {
  if (t < a) return t / a;
  if (t < a + d) return 1.0 - (1.0 - s) * (t - a) / d;
  return s;
}
}  // namespace

double adsr(double t, double a, double d, double s, double r, double gate) {
  if (t < 0.0) return 0.0;
  if (t < gate) return ads(t, a, d, s);
  // Release starts from the level reached at the gate, so a note let go mid-attack does not jump:
  // a = 0.1 and gate = 0.05 give 0.5. Squaring k leaves a quarter of that level halfway through
  // the release.
  double from = ads(gate, a, d, s);
  double k = 1.0 - (t - gate) / r;
  return k <= 0.0 ? 0.0 : from * k * k;
}

double hump(double t, double peak, double length) {
  if (t <= 0.0 || t >= length) return 0.0;
  if (t < peak) {
    double s = std::sin(0.5 * kPi * t / peak);
    return s * s;
  }
  double c = std::cos(0.5 * kPi * (t - peak) / (length - peak));
  return c * c;
}

Svf::Out Svf::run(double x, double cutoff_hz, double q) {
  // tan() shoots up towards half the sample rate, so the cutoff stops at 0.45 of the rate.
  double fc = std::clamp(cutoff_hz, 20.0, kRate * 0.45);
  double g = std::tan(kPi * fc / kRate);
  double k = 1.0 / std::max(q, 0.05);
  double a1 = 1.0 / (1.0 + g * (g + k));
  double a2 = g * a1;
  double a3 = g * a2;
  double v3 = x - ic2_;
  double v1 = a1 * ic1_ + a2 * v3;
  double v2 = ic2_ + a2 * ic1_ + a3 * v3;
  // The two integrator states carry over between calls, so one Svf should filter one continuous
  // signal.
  ic1_ = 2.0 * v1 - ic1_;
  ic2_ = 2.0 * v2 - ic2_;
  return {v2, v1, x - k * v1 - v2};
}

double OnePole::low(double x, double hz) {
  double a = 1.0 - std::exp(-kTwoPi * std::clamp(hz, 1.0, kRate * 0.49) / kRate);
  z_ += a * (x - z_);
  return z_;
}

Buffer pluck(double hz, double seconds, double brightness, double decay_s, Rng& rng) {
  Buffer out = make_buffer(seconds);
  double period = static_cast<double>(kRate) / hz;
  // The loop must last one period: len samples, half a sample from the averaging below, and frac
  // from the all-pass. The extra 0.1 keeps frac off zero. At 118 Hz the period is 186.86, so len =
  // 186, frac = 0.36 and c = 0.47.
  int len = std::max(2, static_cast<int>(std::floor(period - 0.5 - 0.1)));
  double frac = period - 0.5 - len;  // left for the all-pass to delay
  double c = (1.0 - frac) / (1.0 + frac);
  // Loss per trip round the loop, chosen so that hz * decay_s trips bring the level down to 0.001,
  // or -60 dB.
  double rho = std::pow(0.001, 1.0 / (hz * decay_s));

  std::vector<double> line(static_cast<size_t>(len));
  OnePole tone;
  double mean = 0.0;
  for (auto& v : line) {
    v = tone.low(rng.bipolar(), 400.0 + brightness * 9000.0);
    mean += v;
  }
  // The averaging in the loop passes a constant offset without loss, so it is removed from the
  // noise burst first.
  mean /= len;
  double big = 1e-9;
  for (auto& v : line) {
    v -= mean;
    big = std::max(big, std::fabs(v));
  }
  for (auto& v : line) v /= big;

  double prev = 0.0, ap_in = 0.0, ap_out = 0.0;
  size_t idx = 0;
  for (auto& o : out) {
    double x = line[idx];
    o = static_cast<float>(x);
    // Averaging neighbours damps high partials faster than low ones on each trip, as on a real
    // string.
    double avg = rho * 0.5 * (x + prev);
    prev = x;
    double y = c * avg + ap_in - c * ap_out;
    ap_in = avg;
    ap_out = y;
    line[idx] = y;
    idx = (idx + 1) % line.size();
  }
  return out;
}

void add_into(Buffer& dst, const Buffer& src, long offset, double gain) {
  for (size_t i = 0; i < src.size(); ++i) {
    long j = offset + static_cast<long>(i);
    // A negative offset cuts off the start of src, and whatever runs past the end is dropped; dst
    // is not resized.
    if (j < 0) continue;
    if (static_cast<size_t>(j) >= dst.size()) break;
    dst[static_cast<size_t>(j)] += static_cast<float>(src[i] * gain);
  }
}

void scale(Buffer& b, double gain) {
  for (auto& v : b) v = static_cast<float>(v * gain);
}

void soft_clip(Buffer& b, double drive) {
  // Normalizing first makes drive mean the same at any input level, and dividing by tanh(drive)
  // brings the peak back to 1.
  normalize(b, 1.0);
  double norm = std::tanh(drive);
  for (auto& v : b) v = static_cast<float>(std::tanh(v * drive) / norm);
}

double peak_of(const Buffer& b) {
  double p = 0.0;
  for (float v : b) p = std::max(p, static_cast<double>(std::fabs(v)));
  return p;
}

double rms_of(const Buffer& b) {
  if (b.empty()) return 0.0;
  double s = 0.0;
  for (float v : b) s += static_cast<double>(v) * v;
  return std::sqrt(s / b.size());
}

void normalize(Buffer& b, double peak) {
  double p = peak_of(b);
  // A buffer of near silence is left alone rather than divided by almost nothing.
  if (p > 1e-9) scale(b, peak / p);
}

void fade(Buffer& b, double in_s, double out_s) {
  size_t n_in = std::min(b.size(), static_cast<size_t>(samples_for(in_s)));
  size_t n_out = std::min(b.size(), static_cast<size_t>(samples_for(out_s)));
  for (size_t i = 0; i < n_in; ++i) b[i] = static_cast<float>(b[i] * (static_cast<double>(i) / n_in));
  for (size_t i = 0; i < n_out; ++i) {
    size_t j = b.size() - 1 - i;
    b[j] = static_cast<float>(b[j] * (static_cast<double>(i) / n_out));
  }
}

void echo(Buffer& b, double delay_s, double feedback, double mix, double damp_hz) {
  size_t d = static_cast<size_t>(std::max(1, samples_for(delay_s)));
  std::vector<double> line(d, 0.0);
  OnePole damp;
  size_t idx = 0;
  for (auto& v : b) {
    // The damping sits inside the feedback path, so each repeat is duller than the last. The
    // buffer keeps its length, so later repeats are cut off.
    double delayed = damp.low(line[idx], damp_hz);
    line[idx] = v + feedback * delayed;
    v = static_cast<float>(v + mix * delayed);
    idx = (idx + 1) % d;
  }
}

Buffer reverb(const Buffer& in, double room, double damp, double tail_s) {
  static constexpr int kCombs[] = {558, 594, 638, 678, 711, 745};
  static constexpr int kPasses[] = {278, 220, 170, 112};
  Buffer out(in.size() + static_cast<size_t>(samples_for(tail_s)), 0.0f);
  // Feedback runs from 0.7 to 0.98; staying below 1 is what lets the combs die away.
  double fb = 0.7 + 0.28 * std::clamp(room, 0.0, 1.0);
  std::vector<std::vector<double>> combs;
  std::vector<double> comb_z(std::size(kCombs), 0.0);
  for (int len : kCombs) combs.emplace_back(static_cast<size_t>(len), 0.0);
  std::vector<std::vector<double>> passes;
  for (int len : kPasses) passes.emplace_back(static_cast<size_t>(len), 0.0);
  std::vector<size_t> ci(std::size(kCombs), 0), pi(std::size(kPasses), 0);

  for (size_t n = 0; n < out.size(); ++n) {
    double x = n < in.size() ? in[n] * 0.2 : 0.0;
    double acc = 0.0;
    for (size_t c = 0; c < combs.size(); ++c) {
      double y = combs[c][ci[c]];
      comb_z[c] = y * (1.0 - damp) + comb_z[c] * damp;
      combs[c][ci[c]] = x + comb_z[c] * fb;
      ci[c] = (ci[c] + 1) % combs[c].size();
      acc += y;
    }
    for (size_t p = 0; p < passes.size(); ++p) {
      double buf = passes[p][pi[p]];
      double y = -acc + buf;
      passes[p][pi[p]] = acc + buf * 0.5;
      pi[p] = (pi[p] + 1) % passes[p].size();
      acc = y;
    }
    out[n] = static_cast<float>(acc);
  }
  return out;
}

void trim_tail(Buffer& b, double min_s) {
  double floor = peak_of(b) * 0.001;
  size_t last = 0;
  for (size_t i = 0; i < b.size(); ++i)
    if (std::fabs(b[i]) > floor) last = i;
  // The 10 ms kept after the last audible sample is the length of the fade-out in finish(), so the
  // fade falls on near silence.
  size_t keep = std::max(last + static_cast<size_t>(samples_for(0.01)), static_cast<size_t>(samples_for(min_s)));
  if (keep < b.size()) b.resize(keep);
}

}  // namespace sfxgen
