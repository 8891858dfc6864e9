// Voices of the sound generator: drums, tonal instruments and sound-design layers.
#pragma once
#include <vector>

#include "tools/sfxgen/dsp.h"

namespace sfxgen {

// Drums. Each returns one hit, starting at sample 0.
Buffer kick(double tune = 1.0, double decay = 0.22);
Buffer snare(Rng& rng, double tone_hz = 190.0, double decay = 0.12, double snappy = 1.0);
Buffer hat(Rng& rng, double decay);
Buffer shaker(Rng& rng);
Buffer tom(Rng& rng, double hz, double decay);
Buffer taiko(Rng& rng, double hz = 58.0, double decay = 0.45);
Buffer crash(Rng& rng, double seconds);

// Tonal voices: a MIDI note, the seconds the key is held and a velocity 0..1.
// The buffer includes the release after the gate.
Buffer bass(double midi, double gate, double vel);
Buffer brass(double midi, double gate, double vel);
Buffer strings(double midi, double gate, double vel, double tremolo_hz = 0.0);
Buffer pad(const std::vector<double>& chord, double gate, double vel);
Buffer marimba(double midi, double vel);
Buffer bell(double midi, double decay, double vel);
Buffer flute(double midi, double gate, double vel);
Buffer guitar(Rng& rng, double midi, double gate, double vel);

// Sound-design layers for effects.
// Band-passed noise whose centre glides f0 -> f_peak (at peak_s) -> f_end, shaped by a hump.
Buffer whoosh(Rng& rng, double seconds, double f0, double f_peak, double f_end, double q, double peak_s);
// A sine whose pitch falls from f_start towards f_end: the body of a drum, a boom or a blow.
Buffer thump(double f_start, double f_end, double sweep_tau, double decay_tau, double seconds);
// Noise band-limited to [hp_hz, lp_hz] with a fast attack and exponential decay.
Buffer noise_hit(Rng& rng, double seconds, double hp_hz, double lp_hz, double attack, double tau);
// Low noise whose cutoff closes from cutoff0 to cutoff1: the roll of an explosion.
Buffer rumble(Rng& rng, double seconds, double cutoff0, double cutoff1, double attack, double tau);
// Inharmonic ringing partials: blades, bells of metal, armour.
Buffer metal(Rng& rng, double base_hz, double decay, double seconds);
// Random short clicks through a band-pass: debris, gravel, fire crackle.
Buffer crackle(Rng& rng, double seconds, double per_second, double band_hz, double tau);

// A throat: a buzzing source through vowel formants, with jitter and vocal fry.
struct Throat {
  double seconds = 1.0;
  double f0 = 110.0, f1 = 80.0;         // pitch at start and end
  double sub = 0.4;                     // strength of the octave-down growl
  double breath = 0.3;                  // noise in the source
  double fry = 0.5;                     // depth of the irregular amplitude flutter
  double jitter = 0.04;                 // slow pitch wander, as a fraction
  double vowel0 = 0.0, vowel1 = 1.0;    // 0 = "aa", 1 = "oo", 2 = "uh": glided across the clip
  double attack = 0.12, release = 0.3;
  double size = 1.0;                    // > 1 lowers the formants: a bigger, deeper throat
};
Buffer throat(Rng& rng, const Throat& d);

}  // namespace sfxgen
