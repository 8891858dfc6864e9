// Voices of the sound generator: drums, tonal instruments and sound-design layers.
#include "tools/sfxgen/instruments.h"

#include <algorithm>
#include <cmath>

namespace sfxgen {
namespace {
// Converts an offset in hundredths of a semitone to a frequency ratio: 1200 gives 2.0, an octave
// up, and -5 gives about 0.9971. Callers multiply a note's frequency by it to detune one
// oscillator against another.
double cents(double c) { return std::pow(2.0, c / 1200.0); }

// Exponential glide between two frequencies, p in 0..1.
double glide(double a, double b, double p) { return a * std::pow(b / a, std::clamp(p, 0.0, 1.0)); }
}  // namespace

// The noise generator has a fixed seed, so the same tune and decay give the same samples on each
// call and no caller's random sequence moves on.
Buffer kick(double tune, double decay) {
  Buffer out = make_buffer(decay * 2.5);
  Osc body;
  Svf click;
  Rng rng(0x6b69636bull);
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // tune is a multiplier, not a pitch in Hz. At 1.0 the sine starts at 171 Hz, is near 92 Hz
    // after 32 ms and settles towards 46 Hz.
    double f = tune * (46.0 + 125.0 * std::exp(-t / 0.032));
    double v = body.sine(f) * attack_decay(t, 0.001, decay);
    v += click.high(rng.bipolar(), 1500.0) * std::exp(-t / 0.004) * 0.35;
    // Body and click are summed before tanh, which rounds off the peaks and keeps the result
    // within -1 to 1.
    out[i] = static_cast<float>(std::tanh(v * 1.6));
  }
  return out;
}

Buffer snare(Rng& rng, double tone_hz, double decay, double snappy) {
  // The added 0.05 s does not scale with decay. It leaves room for the tone layer, whose 55 ms and
  // 35 ms time constants stay the same however short the rattle is.
  Buffer out = make_buffer(decay * 5.0 + 0.05);
  Osc a, b;
  Svf hp, lp;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // The pitch starts 25% high and drops back with a 10 ms time constant, so a 200 Hz drum begins
    // at 250 Hz.
    double tone = a.sine(tone_hz * (1.0 + 0.25 * std::exp(-t / 0.01))) * std::exp(-t / 0.055) * 0.55;
    tone += b.sine(tone_hz * 1.62) * std::exp(-t / 0.035) * 0.25;
    // High-pass then low-pass leaves noise between roughly 1400 and 8000 Hz. Each stage needs its
    // own filter object because the state carries over from sample to sample.
    double n = lp.low(hp.high(rng.bipolar(), 1400.0), 8000.0);
    double rattle = n * attack_decay(t, 0.0015, decay) * snappy;
    out[i] = static_cast<float>(std::tanh((tone + rattle) * 1.4));
  }
  return out;
}

Buffer hat(Rng& rng, double decay) {
  // The ratios are not whole numbers, so the squares clash like metal instead of fusing into one
  // pitch. The count must match the osc array, the loop bound and the divisor below.
  static constexpr double kRatios[] = {1.0, 1.4826, 1.8003, 2.5461, 2.6304, 3.8969};
  Buffer out = make_buffer(decay * 5.0 + 0.02);
  Osc osc[6];
  Svf band, high;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    double m = 0.0;
    for (int k = 0; k < 6; ++k) m += osc[k].square(205.0 * 1.6 * kRatios[k]);
    double v = m / 6.0 * 0.6 + rng.bipolar() * 0.7;
    // The squares' fundamentals lie between 328 and about 1278 Hz, far below both filters, so
    // mainly their upper harmonics and the noise are heard.
    v = high.high(band.band(v, 8500.0, 0.9), 6500.0);
    out[i] = static_cast<float>(v * attack_decay(t, 0.0008, decay) * 1.6);
  }
  return out;
}

Buffer shaker(Rng& rng) {
  Buffer out = make_buffer(0.12);
  Svf band;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    double env = hump(t, 0.018, 0.11);
    out[i] = static_cast<float>(band.band(rng.bipolar(), 6200.0, 1.4) * env * 1.3);
  }
  return out;
}

Buffer tom(Rng& rng, double hz, double decay) {
  Buffer out = make_buffer(decay * 4.0);
  Osc body;
  Svf skin;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // The bend is proportional to hz: a 100 Hz tom starts at 145 Hz and is near 117 Hz after 45
    // ms.
    double v = body.sine(hz * (1.0 + 0.45 * std::exp(-t / 0.045))) * attack_decay(t, 0.001, decay);
    v += skin.low(rng.bipolar(), 2200.0) * std::exp(-t / 0.018) * 0.35;
    out[i] = static_cast<float>(std::tanh(v * 1.3));
  }
  return out;
}

Buffer taiko(Rng& rng, double hz, double decay) {
  Buffer out = make_buffer(decay * 4.0);
  Osc body, over;
  Svf skin;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // The bent frequency is kept in f so that the overtone follows the same drop. With hz at 60
    // the body falls from 96 to 60 Hz and the overtone from about 221 to 138 Hz.
    double f = hz * (1.0 + 0.6 * std::exp(-t / 0.03));
    double v = body.sine(f) * attack_decay(t, 0.002, decay);
    v += over.sine(f * 2.3) * std::exp(-t / 0.06) * 0.25;
    v += skin.low(rng.bipolar(), 900.0) * std::exp(-t / 0.05) * 0.6;
    out[i] = static_cast<float>(std::tanh(v * 1.8));
  }
  return out;
}

Buffer crash(Rng& rng, double seconds) {
  static constexpr double kRatios[] = {1.0, 1.342, 1.761, 2.153, 2.611, 3.177, 3.593, 4.219};
  Buffer out = make_buffer(seconds);
  Osc osc[8];
  Svf high, tone;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    double m = 0.0;
    for (int k = 0; k < 8; ++k) m += osc[k].square(420.0 * kRatios[k]);
    double v = rng.bipolar() * 0.8 + m / 8.0 * 0.5;
    v = high.high(v, 3800.0);
    // The low-pass closes from 10000 Hz towards 4000 Hz while the high-pass stays at 3800 Hz, so
    // the wash narrows and darkens as it rings; after 0.4 s the cutoff is near 6200 Hz.
    v = tone.low(v, 4000.0 + 6000.0 * std::exp(-t / 0.4));
    out[i] = static_cast<float>(v * attack_decay(t, 0.0015, seconds * 0.28));
  }
  // The decay is tied to the length but need not have reached silence at the last sample, so the
  // final 50 ms are faded to avoid a click.
  fade(out, 0.0, 0.05);
  return out;
}

Buffer bass(double midi, double gate, double vel) {
  const double release = 0.06;
  // The buffer covers the held part plus the release, and the same release value goes to adsr
  // below. Change both together or the tail is cut off.
  Buffer out = make_buffer(gate + release);
  double f = note_hz(midi);
  Osc saw, sine;
  Svf filt;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    double v = saw.saw(f) * 0.6 + sine.sine(f) * 0.6;
    // Velocity sets how far the filter opens, not where it rests: the cutoff starts at 660 Hz for
    // velocity 0 and 2160 Hz for velocity 1, and both sink towards 160 Hz.
    double cutoff = 160.0 + (500.0 + 1500.0 * vel) * std::exp(-t / 0.11);
    v = filt.low(v, cutoff, 1.2);
    // The envelope is applied after tanh, so the amount of saturation does not change as the note
    // fades.
    out[i] = static_cast<float>(std::tanh(v * 1.5) * adsr(t, 0.004, 0.12, 0.75, release, gate) * (0.6 + 0.4 * vel));
  }
  return out;
}

Buffer brass(double midi, double gate, double vel) {
  const double release = 0.14;
  Buffer out = make_buffer(gate + release);
  double f = note_hz(midi);
  Osc a, b, lfo;
  Svf filt;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // Vibrato is absent for the first 0.18 s, then grows over 0.3 s to a depth of 0.4%, about 7
    // cents either way.
    double vib = 1.0 + 0.004 * std::min(1.0, std::max(0.0, t - 0.18) / 0.3) * lfo.sine(5.3);
    double v = a.saw(f * vib * cents(-5)) + b.saw(f * vib * cents(6));
    // Brightness rises linearly to 1 in 60 ms, then relaxes towards 0.65. Both branches give 1 at
    // 0.06 s, so the cutoff does not jump there.
    double blat = t < 0.06 ? t / 0.06 : 0.65 + 0.35 * std::exp(-(t - 0.06) / 0.12);
    // The cutoff is a multiple of the note frequency, which keeps the timbre similar across the
    // range. At full velocity it goes from 1.2 f to a peak of 8.2 f and settles near 5.75 f.
    double cutoff = f * (1.2 + (2.0 + 5.0 * vel) * blat);
    v = filt.low(v * 0.5, cutoff, 0.9);
    out[i] = static_cast<float>(v * adsr(t, 0.035, 0.15, 0.8, release, gate) * (0.5 + 0.5 * vel));
  }
  return out;
}

Buffer strings(double midi, double gate, double vel, double tremolo_hz) {
  const double release = 0.3;
  Buffer out = make_buffer(gate + release);
  double f = note_hz(midi);
  Osc a, b, c, trem, vib;
  Svf filt;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    double w = 1.0 + 0.003 * vib.sine(4.8);
    // All three saws share the vibrato factor w, so their detuning of -9, 0 and +8 cents stays
    // constant while the pitch moves.
    double v = (a.saw(f * w * cents(-9)) + b.saw(f * w) + c.saw(f * w * cents(8))) / 3.0;
    v = filt.low(v, 1600.0 + 1800.0 * vel, 0.6);
    double amp = adsr(t, 0.12, 0.2, 0.85, release, gate);
    // Tremolo swings the gain between 0.55 and 1.0. A rate of zero or less turns it off and leaves
    // the level steady.
    if (tremolo_hz > 0.0) amp *= 0.55 + 0.45 * (0.5 + 0.5 * trem.sine(tremolo_hz));
    out[i] = static_cast<float>(v * amp * (0.5 + 0.5 * vel));
  }
  return out;
}

Buffer pad(const std::vector<double>& chord, double gate, double vel) {
  const double release = 0.6;
  Buffer out = make_buffer(gate + release);
  // Each note is rendered over the full length and added to the buffer, which must therefore start
  // at zero. An empty chord skips the loop, and with it the division by chord.size(), and returns
  // silence of the usual length.
  for (size_t n = 0; n < chord.size(); ++n) {
    double f = note_hz(chord[n]);
    // Start phases depend on the note's position, so the voices do not begin aligned and their
    // filter sweeps drift apart; the third note gets 0.26, 0.82 and 0.5.
    Osc a(0.13 * n), b(0.41 * n), lfo(0.25 * n);
    Svf filt;
    for (size_t i = 0; i < out.size(); ++i) {
      double t = time_of(static_cast<int>(i));
      double v = a.saw(f * cents(-7)) + b.saw(f * cents(7));
      v = filt.low(v, 900.0 + 350.0 * lfo.sine(0.35), 0.7);
      out[i] += static_cast<float>(v * 0.3 * adsr(t, 0.35, 0.3, 0.8, release, gate) * vel / chord.size());
    }
  }
  return out;
}

Buffer marimba(double midi, double vel) {
  Buffer out = make_buffer(0.9);
  double f = note_hz(midi);
  Osc a, b, c;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    double v = a.sine(f) * attack_decay(t, 0.0015, 0.28);
    // The upper partials have their own much shorter decays, 45 ms and 8 ms, so the strike is
    // bright and only the fundamental rings on.
    v += b.sine(f * 3.93) * std::exp(-t / 0.045) * 0.35;
    v += c.sine(f * 9.8) * std::exp(-t / 0.008) * 0.12;
    out[i] = static_cast<float>(v * vel);
  }
  return out;
}

Buffer bell(double midi, double decay, double vel) {
  Buffer out = make_buffer(decay * 4.0);
  double f = note_hz(midi);
  Osc mod, car, over;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    double index = 1.8 * std::exp(-t / (decay * 0.35));
    // The modulator gives a frequency offset in Hz. With index near 1.8 at the start, f + m can
    // swing below zero, so the oscillator has to accept negative frequencies. As index decays the
    // tone settles to a plain sine.
    double m = mod.sine(f * 3.5) * index * f;
    double v = car.sine(f + m) * attack_decay(t, 0.001, decay);
    v += over.sine(f * 2.756) * std::exp(-t / (decay * 0.4)) * 0.25;
    out[i] = static_cast<float>(v * vel);
  }
  return out;
}

Buffer flute(double midi, double gate, double vel) {
  const double release = 0.12;
  Buffer out = make_buffer(gate + release);
  double f = note_hz(midi);
  Osc a, b, lfo;
  Svf breath;
  // The seed comes from the pitch alone, so a repeated note has the same breath noise whatever its
  // gate or velocity.
  Rng rng(seed_of("flute", static_cast<uint64_t>(midi * 100)));
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    double vib = 1.0 + 0.005 * std::min(1.0, t / 0.35) * lfo.sine(5.0);
    double v = a.sine(f * vib) + 0.18 * b.sine(2.0 * f * vib);
    v += breath.band(rng.bipolar(), f * 2.0, 3.0) * 0.25;
    out[i] = static_cast<float>(v * adsr(t, 0.05, 0.1, 0.8, release, gate) * (0.5 + 0.5 * vel));
  }
  return out;
}

Buffer guitar(Rng& rng, double midi, double gate, double vel) {
  const double release = 0.08;
  Buffer out = pluck(note_hz(midi), gate + release, 0.35 + 0.4 * vel, 1.6, rng);
  Svf body;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // Full level until the gate ends, then a straight ramp to zero over the release: 40 ms past
    // the gate the factor is 0.5.
    double damp = t < gate ? 1.0 : std::max(0.0, 1.0 - (t - gate) / release);
    // The plucked string is processed in place, so out[i] is read for both the dry and the
    // resonant part before it is overwritten.
    double v = out[i] + 0.35 * body.band(out[i], 220.0, 1.5);
    out[i] = static_cast<float>(v * damp * vel);
  }
  fade(out, 0.0015, 0.0);  // a plectrum, not a click
  return out;
}

Buffer whoosh(Rng& rng, double seconds, double f0, double f_peak, double f_end, double q, double peak_s) {
  Buffer out = make_buffer(seconds);
  Svf band;
  OnePole pink;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // The two glides meet at f_peak, so the sweep is continuous at peak_s. glide divides by its
    // first frequency, so f0 and f_peak must not be zero. From 400 to 1600 Hz, halfway to the peak
    // gives 800 Hz.
    double fc = t < peak_s ? glide(f0, f_peak, t / peak_s) : glide(f_peak, f_end, (t - peak_s) / (seconds - peak_s));
    double n = rng.bipolar() * 0.6 + pink.low(rng.bipolar(), 1200.0) * 1.6;
    out[i] = static_cast<float>(band.band(n, fc, q) * hump(t, peak_s, seconds));
  }
  return out;
}

Buffer thump(double f_start, double f_end, double sweep_tau, double decay_tau, double seconds) {
  Buffer out = make_buffer(seconds);
  Osc osc;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // Decays from f_start towards f_end, in either direction: 200 to 50 Hz is at about 105 Hz
    // after one sweep_tau.
    double f = f_end + (f_start - f_end) * std::exp(-t / sweep_tau);
    out[i] = static_cast<float>(osc.sine(f) * attack_decay(t, 0.0015, decay_tau));
  }
  fade(out, 0.0, 0.01);
  return out;
}

Buffer noise_hit(Rng& rng, double seconds, double hp_hz, double lp_hz, double attack, double tau) {
  Buffer out = make_buffer(seconds);
  Svf hp, lp;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // hp_hz should lie below lp_hz; otherwise the two filters remove most of each other's band.
    double v = lp.low(hp.high(rng.bipolar(), hp_hz), lp_hz);
    out[i] = static_cast<float>(v * attack_decay(t, attack, tau));
  }
  fade(out, 0.0, 0.01);
  return out;
}

Buffer rumble(Rng& rng, double seconds, double cutoff0, double cutoff1, double attack, double tau) {
  Buffer out = make_buffer(seconds);
  Svf a, b;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    double fc = glide(cutoff0, cutoff1, t / seconds);
    // Two low-pass stages in series at the same cutoff give a steeper slope than one, which keeps
    // hiss out of the low noise.
    double v = b.low(a.low(rng.bipolar(), fc, 0.6), fc, 0.6);
    out[i] = static_cast<float>(v * attack_decay(t, attack, tau) * 2.0);
  }
  fade(out, 0.0, 0.03);
  return out;
}

Buffer metal(Rng& rng, double base_hz, double decay, double seconds) {
  static constexpr double kRatios[] = {1.0, 2.32, 2.76, 3.91, 5.40, 6.79, 8.93};
  Buffer out = make_buffer(seconds);
  for (size_t k = 0; k < std::size(kRatios); ++k) {
    double f = base_hz * kRatios[k] * (1.0 + 0.004 * rng.bipolar());
    // Partials close to half the sample rate are dropped, since above it they would fold back as
    // false lower tones. The detune has already been drawn by then but the start phase has not, so
    // a skipped partial uses fewer random numbers.
    if (f > kRate * 0.45) continue;
    Osc osc(rng.uniform());
    double amp = 1.0 / std::pow(k + 1.0, 0.7);
    // Higher partials die sooner: the first keeps the full decay, the seventh gets decay / 3.7.
    double tau = decay / (1.0 + 0.45 * k);
    for (size_t i = 0; i < out.size(); ++i) {
      double t = time_of(static_cast<int>(i));
      out[i] += static_cast<float>(osc.sine(f) * amp * attack_decay(t, 0.0008, tau));
    }
  }
  fade(out, 0.0, 0.02);
  return out;
}

Buffer crackle(Rng& rng, double seconds, double per_second, double band_hz, double tau) {
  Buffer out = make_buffer(seconds);
  Svf band;
  double p = per_second / kRate;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // p is the chance of a pop in one sample, and exp_decay thins the pops out over time. A pop is
    // a single-sample impulse of up to 4 either way, which the band filter turns into a short
    // ring.
    double x = rng.uniform() < p * exp_decay(t, tau) ? rng.bipolar() * 4.0 : 0.0;
    out[i] = static_cast<float>(band.band(x, band_hz * rng.range(0.8, 1.25), 1.2));
  }
  return out;
}

Buffer throat(Rng& rng, const Throat& d) {
  // Formants of "aa", "oo" and "uh" in a grown voice.
  static constexpr double kVowels[3][3] = {{730, 1090, 2440}, {300, 870, 2240}, {520, 1190, 2390}};
  // Blends neighbouring rows of kVowels by the fractional part of vowel, then divides by size, so
  // a larger size lowers the formants. Vowel 0.5 with k 0 and size 1 gives 515 Hz. Values outside
  // 0 to 2 hold the end vowels.
  auto formant = [&](double vowel, int k) {
    int a = std::clamp(static_cast<int>(std::floor(vowel)), 0, 2);
    int b = std::min(a + 1, 2);
    double w = std::clamp(vowel - a, 0.0, 1.0);
    return (kVowels[a][k] * (1.0 - w) + kVowels[b][k] * w) / d.size;
  };
  Buffer out = make_buffer(d.seconds);
  Osc src, low;
  Svf f1, f2, f3;
  OnePole wander, flutter;
  for (size_t i = 0; i < out.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    double p = t / d.seconds;
    // A 4 Hz low-pass leaves very little of the noise, so the factor 12 brings the slow pitch
    // drift back to a useful size before jitter scales it.
    double drift = wander.low(rng.bipolar(), 4.0) * 12.0 * d.jitter;
    double f = glide(d.f0, d.f1, p) * (1.0 + drift);
    double s = src.saw(f) + d.sub * low.saw(f * 0.5);
    s += d.breath * rng.bipolar();
    double rough = flutter.low(rng.bipolar(), 60.0) * 6.0;
    // Pulses the gain about 31 times a second between 1 and 1 - fry; a fry of 0.6 dips to 0.4. The
    // filtered noise in rough shifts the phase so the pulses are uneven.
    s *= 1.0 - d.fry * 0.5 * (1.0 + std::sin(kTwoPi * 31.0 * t + rough));
    double vowel = d.vowel0 + (d.vowel1 - d.vowel0) * p;
    double v = f1.band(s, formant(vowel, 0), 6.0) + 0.7 * f2.band(s, formant(vowel, 1), 8.0) +
               0.3 * f3.band(s, formant(vowel, 2), 10.0);
    // Attack and release are linear ramps multiplied together, so if they overlap the sound never
    // reaches full level: 0.15 s each in a 0.2 s sound peaks near 0.44.
    double env = std::min(1.0, t / d.attack) * std::min(1.0, std::max(0.0, d.seconds - t) / d.release);
    out[i] = static_cast<float>(std::tanh(v * 1.5) * env);
  }
  return out;
}

}  // namespace sfxgen
