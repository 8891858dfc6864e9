// The sound effects: interface sounds, pickups, weapons, impacts, zombies and short jingles.
#include <algorithm>
#include <cmath>

#include "tools/sfxgen/clips.h"
#include "tools/sfxgen/instruments.h"

namespace sfxgen {

// The order matters: trimming first puts the fade at the real end, and normalizing last makes the
// peak exact even if the fade touched the loudest sample. b is taken by value, so the caller's
// buffer is untouched.
Buffer finish(Buffer b, double peak, double min_s) {
  trim_tail(b, min_s);
  fade(b, 0.0005, 0.01);
  normalize(b, peak);
  return b;
}

void add_room(Buffer& b, double wet, double room, double damp, double tail_s) {
  Buffer r = reverb(b, room, damp, tail_s);
  // reverb() returns a longer, wet-only buffer and add_into() does not grow its target, so b is
  // padded with silence first. The dry sound keeps its level.
  b.resize(r.size(), 0.0f);
  add_into(b, r, 0, wet);
}

namespace {

// Layers a clip from parts placed at times in seconds; it grows to hold the longest part.
class Layers {
 public:
  explicit Layers(double seconds) : out_(make_buffer(seconds)) {}
  // Mixes b in at at_s and returns the object for chaining. Negative times are clamped to 0 by
  // samples_for. The clip grows but does not shrink: 8820 samples placed at 0.3 s (6615) need
  // 15435, so a 0.5 s clip of 11025 is extended.
  Layers& put(const Buffer& b, double at_s, double gain) {
    size_t at = static_cast<size_t>(samples_for(at_s));
    if (out_.size() < at + b.size()) out_.resize(at + b.size(), 0.0f);
    add_into(out_, b, static_cast<long>(at), gain);
    return *this;
  }
  // Gives access to the layer itself. Callers that bind a reference process it in place, while
  // those that write Buffer b work on a copy; both then hand the result to finish().
  Buffer& buffer() { return out_; }

 private:
  Buffer out_;
};

// ---- Guns and artillery -------------------------------------------------------------------------

struct Shot {
  // The four layers of a gunshot: crack, body, boom and tail. The bare names are mix gains, the
  // _tau values are in seconds, and the defaults make the rifle.
  double crack_hp = 2000.0, crack_tau = 0.007, crack = 1.0;
  double body_lp = 2000.0, body_tau = 0.04, body = 0.8;
  double boom_hz0 = 200.0, boom_hz1 = 70.0, boom_tau = 0.06, boom = 0.6;
  double tail_lp = 900.0, tail_tau = 0.18, tail = 0.22;
  double drive = 2.0;
  double seconds = 0.6;
};

// The noise layers draw from rng in turn, so reordering, adding or removing one changes the noise
// of those after it, even though mixing itself does not depend on order.
Buffer gunshot(Rng& rng, const Shot& s) {
  Layers l(s.seconds);
  l.put(noise_hit(rng, 0.08, s.crack_hp, 9500.0, 0.0002, s.crack_tau), 0.0, s.crack);
  // The length is six time constants, by which an exponential decay has fallen to about 0.0025.
  l.put(noise_hit(rng, s.body_tau * 6.0, 90.0, s.body_lp, 0.0006, s.body_tau), 0.0, s.body);
  l.put(thump(s.boom_hz0, s.boom_hz1, 0.025, s.boom_tau, s.boom_tau * 6.0), 0.0, s.boom);
  l.put(noise_hit(rng, s.seconds, 70.0, s.tail_lp, 0.012, s.tail_tau), 0.004, s.tail);
  // soft_clip() first sets the peak to 1, so the layer gains matter only relative to each other;
  // doubling all four would change nothing.
  soft_clip(l.buffer(), s.drive);
  return l.buffer();
}

Buffer shot_rifle() {
  // Seeding from the clip's own name gives the same noise on each render, whatever was rendered
  // before. Changing the string changes the sound.
  Rng rng(seed_of("shot_rifle"));
  Buffer b = gunshot(rng, {});
  // Before damping, the repeats come at 0.3, then 0.3 * 0.25 = 0.075 of the shot, 0.11 s apart.
  // The echo is added after the saturation in gunshot(), so it is not squashed, and before
  // finish(), which resets the peak it may have raised.
  echo(b, 0.11, 0.25, 0.3, 2500.0);
  return finish(b, 0.9);
}

Buffer shot_pistol() {
  Rng rng(seed_of("shot_pistol"));
  // Designated initializers must follow the order of the fields in Shot, and fields left out, such
  // as crack and drive, keep their defaults.
  Buffer b = gunshot(rng, {.crack_hp = 2400.0, .crack_tau = 0.005, .body_lp = 2600.0, .body_tau = 0.028,
                           .body = 0.7, .boom_hz0 = 280.0, .boom_hz1 = 95.0, .boom_tau = 0.04, .boom = 0.5,
                           .tail_lp = 1100.0, .tail_tau = 0.1, .tail = 0.15, .seconds = 0.45});
  echo(b, 0.085, 0.2, 0.25, 2500.0);
  return finish(b, 0.85);
}

Buffer shot_sniper() {
  Rng rng(seed_of("shot_sniper"));
  Shot s{.crack_hp = 2600.0, .crack_tau = 0.01, .crack = 1.2, .body_lp = 3200.0, .body_tau = 0.05,
         .boom_hz0 = 170.0, .boom_hz1 = 50.0, .boom_tau = 0.1, .boom = 0.8, .tail_lp = 800.0,
         .tail_tau = 0.45, .tail = 0.3, .drive = 2.4, .seconds = 1.4};
  Buffer b = gunshot(rng, s);
  // echo() does not lengthen the buffer; the 1.4 s clip has room for five repeats at 0.26 s, the
  // last starting at 1.3 s.
  echo(b, 0.26, 0.35, 0.45, 1800.0);
  return finish(b, 0.95);
}

Buffer shot_musket() {
  Rng rng(seed_of("shot_musket"));
  Layers l(1.1);
  // Flint strike and the pan flash before the charge goes off.
  l.put(noise_hit(rng, 0.02, 2500.0, 9000.0, 0.0002, 0.002), 0.0, 0.5);
  l.put(whoosh(rng, 0.045, 2000.0, 4000.0, 2500.0, 1.5, 0.02), 0.004, 0.5);
  Shot s{.crack_hp = 1200.0, .crack_tau = 0.012, .body_lp = 1300.0, .body_tau = 0.09, .body = 1.0,
         .boom_hz0 = 130.0, .boom_hz1 = 45.0, .boom_tau = 0.14, .boom = 0.9, .tail_lp = 650.0,
         .tail_tau = 0.35, .tail = 0.35, .drive = 2.2, .seconds = 1.0};
  // The charge goes off 40 ms after the flint. gunshot() returns a peak of 1, so it stands well
  // above the 0.5 gains of the ignition sounds, which are not saturated with it.
  l.put(gunshot(rng, s), 0.04, 1.0);
  l.put(crackle(rng, 0.8, 120.0, 1800.0, 0.25), 0.06, 0.25);
  Buffer b = l.buffer();
  echo(b, 0.15, 0.3, 0.35, 1500.0);
  return finish(b, 0.92);
}

Buffer shot_machinegun() {
  Rng rng(seed_of("shot_machinegun"));
  Layers l(0.7);
  Shot s{.crack_hp = 2100.0, .crack_tau = 0.005, .body_lp = 1900.0, .body_tau = 0.03, .body = 0.75,
         .boom_hz0 = 230.0, .boom_hz1 = 80.0, .boom_tau = 0.035, .boom = 0.55, .tail_lp = 800.0,
         .tail_tau = 0.09, .tail = 0.15, .seconds = 0.35};
  for (int k = 0; k < 3; ++k) {
    // Works on a copy, so the pitch change of up to 5% starts from the same base for each round
    // and does not build up.
    Shot v = s;
    v.boom_hz0 *= 1.0 + 0.05 * rng.bipolar();
    // Rounds are 75 ms apart, or 800 a minute, with up to 4 ms of jitter. The added 4 ms keeps the
    // first round from being placed before 0, and the middle one is 10% quieter.
    l.put(gunshot(rng, v), 0.075 * k + 0.004 * rng.bipolar() + 0.004, k == 1 ? 0.9 : 1.0);
    // The bolt cycling between rounds.
    l.put(noise_hit(rng, 0.015, 3000.0, 8000.0, 0.0002, 0.002), 0.075 * k + 0.05, 0.15);
  }
  Buffer b = l.buffer();
  echo(b, 0.1, 0.25, 0.3, 2200.0);
  return finish(b, 0.9);
}

// Builds both cannon sizes. A larger scale is longer and deeper: 1.35 gives a len of 1.89 s and a
// thump from about 85 to 30 Hz. The name seeds the noise, so the sizes also differ in texture.
// Inside this function the parameter hides the scale() function.
Buffer cannon(const char* name, double scale) {
  Rng rng(seed_of(name));
  double len = 1.4 * scale;
  Layers l(len + 0.2);
  l.put(thump(115.0 / scale, 40.0 / scale, 0.07, 0.17 * scale, len), 0.0, 0.9);
  l.put(noise_hit(rng, 0.5, 60.0, 2500.0, 0.001, 0.07 * scale), 0.0, 1.0);
  l.put(noise_hit(rng, 0.05, 1500.0, 8000.0, 0.0003, 0.006), 0.0, 0.5);
  l.put(rumble(rng, len, 1200.0, 140.0, 0.01, 0.35 * scale), 0.005, 1.0);
  l.put(crackle(rng, len * 0.7, 60.0, 1400.0, 0.3), 0.03, 0.2);
  Buffer& b = l.buffer();
  soft_clip(b, 2.5);
  // The echo delay grows with the gun: 0.18 s at scale 1 and 0.243 s at 1.35.
  echo(b, 0.18 * scale, 0.35, 0.4, 1200.0);
  return finish(b, 0.95);
}

Buffer shot_rocket() {
  Rng rng(seed_of("shot_rocket"));
  Layers l(1.1);
  l.put(noise_hit(rng, 0.06, 500.0, 4000.0, 0.0005, 0.015), 0.0, 0.7);
  l.put(thump(160.0, 70.0, 0.03, 0.08, 0.3), 0.0, 0.5);
  // The gain above 1 only makes the rush dominate the mix; soft_clip() and finish() bring the
  // level back in range.
  l.put(whoosh(rng, 1.0, 300.0, 2600.0, 900.0, 0.9, 0.35), 0.01, 1.4);
  l.put(rumble(rng, 0.9, 1600.0, 500.0, 0.05, 0.3), 0.01, 0.6);
  l.put(crackle(rng, 0.9, 350.0, 2600.0, 0.4), 0.02, 0.4);
  Buffer& b = l.buffer();
  soft_clip(b, 1.8);
  return finish(b, 0.9);
}

// ---- Bows, blades and blows ---------------------------------------------------------------------

Buffer shot_bow() {
  Rng rng(seed_of("shot_bow"));
  Layers l(0.45);
  // The string falls by 60 dB in 0.22 s, so it has died away well within its 0.4 s buffer.
  Buffer twang = pluck(118.0, 0.4, 0.75, 0.22, rng);
  l.put(twang, 0.0, 0.8);
  l.put(thump(150.0, 95.0, 0.02, 0.05, 0.15), 0.0, 0.35);
  l.put(whoosh(rng, 0.2, 900.0, 3600.0, 1600.0, 1.6, 0.05), 0.015, 0.9);
  return finish(l.buffer(), 0.8);
}

Buffer shot_arrow(int variant) {
  Rng rng(seed_of("shot_arrow", static_cast<uint64_t>(variant)));
  // Variant 3 is the lower arrow with the shorter flight; any other number gets the higher pitch
  // and the longer flight. The variant is also the seed's salt, so the noise differs too.
  double pitch = variant == 3 ? 1.0 : 1.18;
  double fly = variant == 3 ? 0.16 : 0.2;
  Layers l(0.5);
  l.put(whoosh(rng, fly + 0.03, 900.0 * pitch, 3200.0 * pitch, 1400.0 * pitch, 1.5, fly * 0.65), 0.0, 0.8);
  // The head biting into wood or earth.
  l.put(noise_hit(rng, 0.08, 300.0, 1800.0, 0.0004, 0.015), fly, 0.8);
  // fly is the moment of impact shared by the head, the thump and, 2 ms later, the tom; the whoosh
  // length is derived from it too, so the flight can be retimed in one place.
  l.put(thump(280.0 * pitch, 160.0 * pitch, 0.01, 0.03, 0.12), fly, 0.7);
  l.put(tom(rng, 430.0 * pitch, 0.045), fly + 0.002, 0.3);
  return finish(l.buffer(), 0.8);
}

Buffer hit_swing() {
  Rng rng(seed_of("hit_swing"));
  Layers l(0.45);
  l.put(whoosh(rng, 0.32, 300.0, 1400.0, 400.0, 1.1, 0.14), 0.0, 1.0);
  // The thump and the noise below share 0.15 s as the moment of contact; move them together.
  l.put(thump(180.0, 90.0, 0.02, 0.04, 0.15), 0.15, 0.5);
  l.put(noise_hit(rng, 0.06, 200.0, 1500.0, 0.0005, 0.015), 0.15, 0.4);
  return finish(l.buffer(), 0.8);
}

Buffer hit_heavy(int variant) {
  Rng rng(seed_of("hit_heavy", static_cast<uint64_t>(variant)));
  static constexpr double kPitch[] = {0.9, 1.0, 1.12};
  // Variants count from 1 and wrap after 3: 1 gives 0.9, 3 gives 1.12 and 4 gives 0.9 again.
  // Passing 0 would index element -1.
  double k = kPitch[(variant - 1) % 3];
  // The blow lands between 0.17 and 0.23 s. It is drawn once, before the layers, because the
  // whoosh and the three impact layers must agree on it.
  double at = 0.2 + 0.03 * rng.bipolar();
  Layers l(0.75);
  l.put(whoosh(rng, at + 0.1, 170.0 * k, 850.0 * k, 240.0 * k, 1.0, at), 0.0, 1.1);
  l.put(thump(125.0 * k, 48.0 * k, 0.03, 0.09, 0.4), at, 1.0);
  l.put(noise_hit(rng, 0.25, 80.0, 900.0, 0.001, 0.05), at, 0.8);
  l.put(crackle(rng, 0.3, 200.0, 1800.0 * k, 0.08), at, 0.3);
  Buffer& b = l.buffer();
  soft_clip(b, 1.8);
  return finish(b, 0.9);
}

Buffer hit_dagger() {
  Rng rng(seed_of("hit_dagger"));
  Layers l(0.3);
  l.put(whoosh(rng, 0.15, 1200.0, 5000.0, 2000.0, 1.8, 0.06), 0.0, 0.9);
  l.put(metal(rng, 2400.0, 0.06, 0.2), 0.055, 0.25);
  l.put(noise_hit(rng, 0.04, 800.0, 3500.0, 0.0004, 0.008), 0.06, 0.4);
  return finish(l.buffer(), 0.75);
}

Buffer hit_sword() {
  Rng rng(seed_of("hit_sword"));
  Layers l(0.9);
  l.put(whoosh(rng, 0.24, 500.0, 2500.0, 800.0, 1.3, 0.1), 0.0, 0.8);
  l.put(noise_hit(rng, 0.03, 2000.0, 9000.0, 0.0002, 0.004), 0.1, 0.6);
  // The blade ring, the click before it and the thump after it all start at 0.1 s, so they are
  // heard as one contact.
  l.put(metal(rng, 820.0, 0.3, 0.8), 0.1, 0.6);
  l.put(thump(220.0, 120.0, 0.01, 0.03, 0.1), 0.1, 0.3);
  return finish(l.buffer(), 0.8);
}

// A blow that lands on flesh: zombie fists and clubs.
Buffer hit_dull(int variant) {
  Rng rng(seed_of("hit_dull", static_cast<uint64_t>(variant)));
  static constexpr double kPitch[] = {0.85, 1.0, 1.15, 0.95};
  // Variants count from 1 and wrap after 4, so 0 is not a valid argument.
  double k = kPitch[(variant - 1) % 4];
  Layers l(0.35);
  l.put(thump(150.0 * k, 70.0 * k, 0.02, 0.06, 0.25), 0.0, 1.0);
  l.put(noise_hit(rng, 0.15, 100.0, 900.0 * k, 0.0008, 0.03), 0.0, 0.8);
  // Here k scales the gain instead of the pitch: the lowest variant gets 0.51 of this layer and
  // the highest 0.69.
  l.put(noise_hit(rng, 0.05, 900.0, 3000.0, 0.0005, 0.008), 0.0, 0.6 * k);
  Buffer& b = l.buffer();
  soft_clip(b, 1.6);
  return finish(b, 0.8);
}

// Rock on ground: thrown stones, boulders and the thud of a landing.
Buffer impact_stone(int variant) {
  Rng rng(seed_of("impact_stone", static_cast<uint64_t>(variant)));
  static constexpr double kPitch[] = {1.0, 0.85, 1.15, 0.92};
  double k = kPitch[(variant - 1) % 4];
  Layers l(0.5);
  l.put(thump(95.0 * k, 45.0 * k, 0.03, 0.08, 0.35), 0.0, 1.0);
  l.put(noise_hit(rng, 0.25, 60.0, 1200.0 * k, 0.001, 0.05), 0.0, 0.8);
  // This argument depends on the variant number itself, running from 550 to 850, so the grit
  // changes independently of the pitch table.
  l.put(crackle(rng, 0.35, 450.0 + 100.0 * variant, 2400.0 * k, 0.08), 0.005, 0.8);
  l.put(crackle(rng, 0.45, 140.0, 4000.0 * k, 0.15), 0.03, 0.25);
  Buffer& b = l.buffer();
  soft_clip(b, 1.5);
  return finish(b, 0.85);
}

Buffer dodge_whoosh() {
  Rng rng(seed_of("dodge_whoosh"));
  Layers l(0.3);
  l.put(whoosh(rng, 0.22, 600.0, 2600.0, 900.0, 1.4, 0.09), 0.0, 1.0);
  l.put(whoosh(rng, 0.18, 1500.0, 4200.0, 2200.0, 2.0, 0.07), 0.02, 0.35);
  return finish(l.buffer(), 0.7);
}

// A round whizzing past: Doppler tone plus air.
Buffer hit_miss() {
  Rng rng(seed_of("hit_miss"));
  Buffer tone = make_buffer(0.22);
  Osc osc;
  for (size_t i = 0; i < tone.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // Glides from 3300 to 1700 Hz by equal ratios in equal times, passing about 2369 Hz at 0.1 s,
    // then holds from 0.2 s on. The oscillator keeps its own phase, so the sweep has no clicks.
    double f = 3300.0 * std::pow(1700.0 / 3300.0, std::min(1.0, t / 0.2));
    tone[i] = static_cast<float>(osc.sine(f) * hump(t, 0.07, 0.22));
  }
  Layers l(0.3);
  l.put(tone, 0.0, 0.25);
  l.put(whoosh(rng, 0.22, 1500.0, 4000.0, 1200.0, 2.0, 0.07), 0.0, 0.9);
  return finish(l.buffer(), 0.65);
}

// ---- Explosions ---------------------------------------------------------------------------------

Buffer explosion_small() {
  Rng rng(seed_of("explosion_small"));
  Layers l(1.0);
  l.put(thump(90.0, 35.0, 0.06, 0.18, 0.9), 0.0, 0.9);
  l.put(rumble(rng, 0.9, 3500.0, 200.0, 0.003, 0.2), 0.0, 1.0);
  l.put(crackle(rng, 0.9, 400.0, 2000.0, 0.15), 0.01, 0.4);
  l.put(noise_hit(rng, 0.05, 1000.0, 7000.0, 0.0005, 0.01), 0.0, 0.5);
  Buffer b = l.buffer();
  soft_clip(b, 2.2);
  // The room comes after the saturation, so its tail is not squashed, and makes the clip 0.5 s
  // longer before finish() trims it.
  add_room(b, 0.35, 0.5, 0.5, 0.5);
  return finish(b, 0.95);
}

Buffer crash_base() {
  Rng rng(seed_of("crash_base"));
  Layers l(2.2);
  l.put(thump(75.0, 30.0, 0.08, 0.35, 1.5), 0.0, 1.0);
  l.put(rumble(rng, 1.9, 3000.0, 150.0, 0.004, 0.45), 0.0, 1.0);
  l.put(noise_hit(rng, 0.06, 900.0, 7000.0, 0.0005, 0.012), 0.0, 0.6);
  l.put(metal(rng, 310.0, 0.5, 1.2), 0.05, 0.3);
  // Splintering planks and sandbags landing after the blast.
  for (int k = 0; k < 14; ++k) {
    double at = rng.range(0.15, 1.3);
    Buffer knock = noise_hit(rng, 0.08, 500.0, 2500.0, 0.0004, 0.018);
    // A new filter for each knock starts with empty state, so the ringing of one plank does not
    // leak into the next.
    Svf wood;
    double f = rng.range(500.0, 1400.0);
    // The narrow band gives the noise a wooden pitch near f. It also discards much of the energy,
    // which the factor of 2 partly restores.
    for (auto& v : knock) v = static_cast<float>(wood.band(v, f, 4.0) * 2.0);
    // Later debris is quieter: the factor is about 0.86 at 0.15 s and 0.27 at 1.3 s.
    l.put(knock, at, rng.range(0.2, 0.5) * std::exp(-at / 1.0));
  }
  l.put(crackle(rng, 2.0, 80.0, 1500.0, 0.5), 0.05, 0.35);
  Buffer b = l.buffer();
  soft_clip(b, 2.2);
  add_room(b, 0.3, 0.6, 0.5, 0.8);
  return finish(b, 0.95);
}

// ---- Zombies and units --------------------------------------------------------------------------

Buffer zombie_turn() {
  Rng rng(seed_of("zombie_turn"));
  Layers l(1.2);
  l.put(noise_hit(rng, 0.08, 200.0, 2000.0, 0.001, 0.03), 0.0, 0.35);
  l.put(throat(rng, {.seconds = 1.05, .f0 = 125.0, .f1 = 72.0, .sub = 0.35, .breath = 0.35, .fry = 0.55,
                     .jitter = 0.05, .vowel0 = 2.0, .vowel1 = 1.0, .attack = 0.1, .release = 0.35}),
        0.05, 1.0);
  return finish(l.buffer(), 0.75);
}

Buffer zombie_boss() {
  Rng rng(seed_of("zombie_boss"));
  Layers l(2.6);
  l.put(taiko(rng, 45.0, 0.6), 0.0, 1.0);
  l.put(throat(rng, {.seconds = 1.9, .f0 = 78.0, .f1 = 52.0, .sub = 0.85, .breath = 0.45, .fry = 0.8,
                     .jitter = 0.06, .vowel0 = 0.0, .vowel1 = 1.0, .attack = 0.15, .release = 0.5,
                     .size = 1.4}),
        0.08, 1.0);
  l.put(brass(38.0, 1.5, 0.5), 0.1, 0.25);
  // One semitone above the note before it: by note_hz() they are about 73.4 and 77.8 Hz, close
  // enough to beat roughly 4 times a second and sound menacing.
  l.put(brass(39.0, 1.5, 0.5), 0.1, 0.2);
  Buffer b = l.buffer();
  soft_clip(b, 1.4);
  add_room(b, 0.35, 0.75, 0.4, 0.8);
  return finish(b, 0.85);
}

Buffer unit_spawn() {
  Rng rng(seed_of("unit_spawn"));
  Layers l(0.8);
  l.put(whoosh(rng, 0.36, 300.0, 2200.0, 1800.0, 1.0, 0.3), 0.0, 0.8);
  // The landing at 0.3 s follows the rising whoosh; the noise shares its start and the bell comes
  // 10 ms later.
  l.put(thump(150.0, 80.0, 0.02, 0.06, 0.2), 0.3, 0.8);
  l.put(noise_hit(rng, 0.1, 150.0, 1500.0, 0.0008, 0.025), 0.3, 0.5);
  l.put(bell(88.0, 0.2, 0.5), 0.31, 0.25);
  Buffer b = l.buffer();
  add_room(b, 0.2, 0.4, 0.5, 0.3);
  return finish(b, 0.75);
}

Buffer horn_new_wave() {
  Rng rng(seed_of("horn_new_wave"));
  Layers l(2.3);
  l.put(taiko(rng, 55.0, 0.5), 0.0, 0.9);
  l.put(brass(50.0, 0.62, 0.55), 0.02, 0.8);
  l.put(brass(38.0, 0.62, 0.45), 0.02, 0.4);
  l.put(taiko(rng, 55.0, 0.6), 0.7, 1.0);
  // The second call is a fifth above the first (57 against 50). Both are doubled an octave lower
  // at about half the gain, and the second starts together with its drum at 0.7 s.
  l.put(brass(57.0, 0.95, 0.7), 0.7, 0.85);
  l.put(brass(45.0, 0.95, 0.5), 0.7, 0.4);
  Buffer b = l.buffer();
  soft_clip(b, 1.3);
  add_room(b, 0.4, 0.8, 0.45, 1.0);
  return finish(b, 0.8);
}

// ---- Interface ----------------------------------------------------------------------------------

Buffer ui_click() {
  Rng rng(seed_of("ui_click"));
  Layers l(0.08);
  l.put(noise_hit(rng, 0.02, 2500.0, 9000.0, 0.0002, 0.0015), 0.0, 0.6);
  l.put(thump(2100.0, 1800.0, 0.005, 0.012, 0.06), 0.0, 0.45);
  l.put(thump(700.0, 500.0, 0.005, 0.01, 0.05), 0.0, 0.4);
  // Raises the minimum length from the default 0.05 s to 0.06 s for this very short clip.
  return finish(l.buffer(), 0.6, 0.06);
}

Buffer ui_select() {
  Layers l(0.6);
  l.put(marimba(79.0, 0.9), 0.0, 1.0);
  l.put(marimba(86.0, 0.9), 0.06, 1.0);
  return finish(l.buffer(), 0.65);
}

Buffer ui_unselect() {
  // Falls a fifth, 84 to 77, where ui_select rises one, 79 to 86, with the same 60 ms step, so the
  // two are heard as a pair.
  Layers l(0.6);
  l.put(marimba(84.0, 0.8), 0.0, 1.0);
  l.put(marimba(77.0, 0.8), 0.06, 1.0);
  return finish(l.buffer(), 0.55);
}

// A rising bubble pop: the root of the toast and move sounds.
Buffer pop(double f0, double f1, double seconds) {
  Buffer b = make_buffer(seconds);
  Osc osc;
  for (size_t i = 0; i < b.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // Rises by equal ratios, so halfway through a 380 to 1100 Hz pop the pitch is about 647 Hz,
    // not the 740 Hz of a straight line.
    double f = f0 * std::pow(f1 / f0, t / seconds);
    b[i] = static_cast<float>(osc.sine(f) * attack_decay(t, 0.002, seconds * 0.4));
  }
  return b;
}

Buffer ui_move() {
  Rng rng(seed_of("ui_move"));
  Layers l(0.3);
  l.put(pop(380.0, 1100.0, 0.07), 0.0, 0.9);
  l.put(noise_hit(rng, 0.02, 1200.0, 6000.0, 0.0002, 0.002), 0.0, 0.35);
  // Starts 20 ms before the 70 ms pop ends, so the two run together without a gap.
  l.put(marimba(74.0, 0.5), 0.05, 0.6);
  return finish(l.buffer(), 0.6);
}

Buffer ui_dialog() {
  Layers l(1.0);
  l.put(bell(84.0, 0.35, 0.6), 0.0, 1.0);
  l.put(bell(91.0, 0.35, 0.5), 0.08, 0.9);
  Buffer b = l.buffer();
  add_room(b, 0.3, 0.5, 0.4, 0.4);
  return finish(b, 0.55);
}

Buffer ui_toast() {
  Layers l(0.7);
  l.put(pop(300.0, 900.0, 0.05), 0.0, 0.7);
  l.put(bell(88.0, 0.25, 0.5), 0.02, 1.0);
  Buffer b = l.buffer();
  add_room(b, 0.2, 0.4, 0.4, 0.3);
  return finish(b, 0.5);
}

Buffer ui_upgrade() {
  Rng rng(seed_of("ui_upgrade"));
  Layers l(1.2);
  // A major chord going up, C, E, G and C, with a 70 ms step. The guitar plays it and the marimba
  // doubles it an octave higher; the last pair starts at 0.21 s, before the bells at 0.3 s.
  static constexpr double kNotes[] = {72.0, 76.0, 79.0, 84.0};
  for (int k = 0; k < 4; ++k) {
    l.put(guitar(rng, kNotes[k], 0.3, 0.9), 0.07 * k, 0.6);
    l.put(marimba(kNotes[k] + 12.0, 0.6), 0.07 * k, 0.4);
  }
  l.put(bell(100.0, 0.2, 0.5), 0.3, 0.3);
  l.put(bell(103.0, 0.2, 0.5), 0.36, 0.25);
  Buffer b = l.buffer();
  add_room(b, 0.3, 0.5, 0.4, 0.4);
  return finish(b, 0.7);
}

Buffer ui_research() {
  Rng rng(seed_of("ui_research"));
  Layers l(1.3);
  // Bubbling flasks, then a bright confirm.
  for (int k = 0; k < 11; ++k) {
    // The bubbles start before 0.45 s and last at most 0.06 s, so they are fading out as the first
    // bell rings at 0.48 s.
    double at = rng.range(0.0, 0.45);
    double f = rng.range(500.0, 1300.0);
    l.put(pop(f, f * rng.range(1.8, 2.6), rng.range(0.03, 0.06)), at, rng.range(0.3, 0.6));
  }
  l.put(bell(81.0, 0.3, 0.6), 0.48, 0.8);
  l.put(bell(88.0, 0.35, 0.6), 0.58, 0.8);
  Buffer b = l.buffer();
  add_room(b, 0.3, 0.5, 0.4, 0.4);
  return finish(b, 0.65);
}

Buffer ui_unlock_slot() {
  Rng rng(seed_of("ui_unlock_slot"));
  Layers l(1.1);
  l.put(noise_hit(rng, 0.03, 1500.0, 6000.0, 0.0003, 0.006), 0.0, 0.6);
  l.put(thump(400.0, 250.0, 0.005, 0.02, 0.08), 0.0, 0.5);
  // The second stage, at 0.09 s, is the heavy part of the lock: thump, noise and metal start
  // together, after the light click at 0 and well before the bells.
  l.put(thump(180.0, 110.0, 0.01, 0.05, 0.2), 0.09, 0.8);
  l.put(noise_hit(rng, 0.08, 300.0, 2500.0, 0.0005, 0.02), 0.09, 0.5);
  l.put(metal(rng, 1300.0, 0.08, 0.3), 0.09, 0.25);
  l.put(bell(88.0, 0.3, 0.6), 0.25, 0.8);
  l.put(bell(95.0, 0.35, 0.6), 0.33, 0.8);
  Buffer b = l.buffer();
  add_room(b, 0.25, 0.5, 0.4, 0.4);
  return finish(b, 0.7);
}

// ---- Pickups ------------------------------------------------------------------------------------

Buffer pickup_coin() {
  Rng rng(seed_of("pickup_coin"));
  Layers l(0.6);
  l.put(bell(83.0, 0.05, 0.8), 0.0, 0.8);
  l.put(bell(88.0, 0.18, 0.9), 0.065, 1.0);
  Buffer square = make_buffer(0.4);
  Osc a, b;
  for (size_t i = 0; i < square.size(); ++i) {
    double t = time_of(static_cast<int>(i));
    // The jump from note 83 to 88 at 0.065 s matches the start of the second bell, so the two
    // times must change together. Both oscillators keep their phase across the jump, which avoids
    // a click.
    double f = t < 0.065 ? note_hz(83.0) : note_hz(88.0);
    // The first note is held at full level, and the decay is counted from the start of the second.
    double env = t < 0.065 ? 1.0 : exp_decay(t - 0.065, 0.1);
    square[i] = static_cast<float>((a.square(f, 0.25) * 0.5 + b.sine(2.0 * f) * 0.3) * env);
  }
  l.put(square, 0.0, 0.25);
  l.put(metal(rng, 2600.0, 0.15, 0.4), 0.0, 0.12);
  return finish(l.buffer(), 0.7);
}

Buffer pickup_gem() {
  Rng rng(seed_of("pickup_gem"));
  Layers l(1.1);
  static constexpr double kNotes[] = {88.0, 95.0, 100.0, 104.0};
  // Starts are 45 ms apart, at 0, 0.045, 0.09 and 0.135 s, so the bells overlap into a shimmer.
  for (int k = 0; k < 4; ++k) l.put(bell(kNotes[k], 0.3, 0.7), 0.045 * k, 0.8);
  l.put(metal(rng, 3000.0, 0.4, 0.8), 0.0, 0.15);
  Buffer b = l.buffer();
  add_room(b, 0.35, 0.6, 0.3, 0.6);
  return finish(b, 0.7);
}

// ---- Jingles ------------------------------------------------------------------------------------

struct Note {
  // at and gate are in seconds, the start and the held length; midi is a note number and may be
  // fractional.
  double at, gate, midi;
};

void fanfare(Layers& l, const std::vector<Note>& notes, double vel, double gain) {
  for (const Note& n : notes) {
    l.put(brass(n.midi, n.gate, vel), n.at, gain);
    // Doubles the melody an octave lower, played softer and mixed at about a third of the gain, to
    // thicken the brass without covering the tune.
    l.put(brass(n.midi - 12.0, n.gate, vel * 0.7), n.at, gain * 0.35);
  }
}

Buffer jingle_reward() {
  Rng rng(seed_of("jingle_reward"));
  Layers l(2.0);
  fanfare(l, {{0.0, 0.08, 72.0}, {0.09, 0.08, 76.0}, {0.18, 0.08, 79.0}, {0.27, 0.55, 84.0}}, 0.8, 0.7);
  // The strings, the crash and the held top note of the fanfare share the start 0.27 s; the bells
  // then climb over it.
  l.put(strings(76.0, 0.55, 0.6), 0.27, 0.35);
  l.put(strings(79.0, 0.55, 0.6), 0.27, 0.35);
  l.put(crash(rng, 1.2), 0.27, 0.25);
  l.put(bell(96.0, 0.25, 0.5), 0.3, 0.25);
  l.put(bell(100.0, 0.25, 0.5), 0.36, 0.25);
  l.put(bell(103.0, 0.3, 0.5), 0.42, 0.25);
  Buffer b = l.buffer();
  add_room(b, 0.3, 0.6, 0.4, 0.6);
  return finish(b, 0.75);
}

Buffer jingle_clear() {
  Rng rng(seed_of("jingle_clear"));
  Layers l(3.6);
  const double q = 0.14;  // one quaver at about 107 BPM in triplet feel
  fanfare(l,
          {{0.0, q * 0.8, 67.0}, {q, q * 0.8, 67.0}, {2 * q, q * 0.8, 67.0}, {3 * q, 2.3 * q, 72.0},
           {5.5 * q, q * 0.8, 76.0}, {6.5 * q, q * 0.8, 74.0}, {7.5 * q, q * 0.8, 76.0}, {8.5 * q, 1.3, 79.0}},
          0.85, 0.7);
  // The start of the last fanfare note, 8.5 * 0.14 = 1.19 s, on which the chord, the low drum and
  // the crash land. Keep it equal to the last entry in the list above.
  double end = 8.5 * q;
  for (double m : {60.0, 64.0, 67.0, 72.0}) l.put(strings(m, 1.3, 0.7), end, 0.25);
  l.put(taiko(rng, 60.0, 0.4), 0.0, 0.6);
  l.put(taiko(rng, 60.0, 0.4), 3 * q, 0.6);
  l.put(taiko(rng, 52.0, 0.6), end, 0.9);
  l.put(crash(rng, 1.8), end, 0.35);
  // Six hits, half a quaver apart, run from 0.77 to 1.12 s and lead into the final chord at 1.19
  // s, with gains growing from 0.15 to 0.35.
  for (int k = 0; k < 6; ++k) l.put(snare(rng, 210.0, 0.06, 0.8), 5.5 * q + k * q * 0.5, 0.15 + 0.04 * k);
  Buffer b = l.buffer();
  soft_clip(b, 1.2);
  add_room(b, 0.35, 0.7, 0.4, 0.9);
  return finish(b, 0.75);
}

Buffer jingle_gameover() {
  Rng rng(seed_of("jingle_gameover"));
  Layers l(4.0);
  // A falling line whose last note is held. The pad, the deep drum and the low bell below all
  // enter with that note at 1.5 s.
  const std::vector<Note> line = {{0.0, 0.45, 64.0}, {0.5, 0.45, 62.0}, {1.0, 0.45, 60.0}, {1.5, 1.6, 59.0}};
  for (const Note& n : line) {
    l.put(strings(n.midi, n.gate, 0.5), n.at, 0.7);
    l.put(brass(n.midi - 12.0, n.gate, 0.35), n.at, 0.3);
  }
  l.put(pad({45.0, 52.0, 57.0, 60.0}, 1.8, 0.8), 1.5, 0.9);
  l.put(taiko(rng, 50.0, 0.6), 0.0, 0.7);
  l.put(taiko(rng, 42.0, 0.9), 1.5, 0.9);
  l.put(bell(57.0, 0.9, 0.4), 1.5, 0.3);
  Buffer b = l.buffer();
  add_room(b, 0.4, 0.8, 0.5, 1.0);
  return finish(b, 0.7);
}

Buffer jingle_unlock_leader() {
  Rng rng(seed_of("jingle_unlock_leader"));
  Layers l(3.0);
  // A snare roll that speeds up into the fanfare.
  double at = 0.0;
  for (int k = 0; k < 14; ++k) {
    l.put(snare(rng, 220.0, 0.05, 0.9), at, 0.12 + 0.02 * k);
    // The gap shrinks from 70 ms to 37.5 ms over the 14 hits while the gain rises from 0.12 to
    // 0.38. A roll of more than 28 hits would make the gap negative.
    at += 0.07 - 0.0025 * k;
  }
  // One gap after the last hit, about 0.75 s. Everything that follows is timed from here, so
  // changing the roll moves the whole fanfare with it.
  double go = at;
  fanfare(l, {{go, 0.18, 72.0}, {go + 0.2, 0.18, 79.0}, {go + 0.4, 1.0, 84.0}}, 0.9, 0.7);
  for (double m : {60.0, 67.0, 76.0}) l.put(strings(m, 1.2, 0.7), go + 0.4, 0.25);
  l.put(taiko(rng, 55.0, 0.5), go, 0.9);
  l.put(taiko(rng, 55.0, 0.5), go + 0.4, 0.9);
  l.put(crash(rng, 1.8), go + 0.4, 0.35);
  Buffer b = l.buffer();
  // The usual order for the big clips: saturate the dry mix, add the room around it, then let
  // finish() trim and set the level.
  soft_clip(b, 1.2);
  add_room(b, 0.35, 0.7, 0.4, 0.9);
  return finish(b, 0.75);
}

}  // namespace

// Returns names paired with functions; nothing is rendered until a clip's render is called. The
// names must be unique, since each one becomes a file name.
std::vector<Clip> effect_clips() {
  std::vector<Clip> clips = {
      {"ui_click", ui_click},
      {"ui_select", ui_select},
      {"ui_unselect", ui_unselect},
      {"ui_move", ui_move},
      {"ui_dialog", ui_dialog},
      {"ui_toast", ui_toast},
      {"ui_upgrade", ui_upgrade},
      {"ui_research", ui_research},
      {"ui_unlock_slot", ui_unlock_slot},
      {"pickup_coin", pickup_coin},
      {"pickup_gem", pickup_gem},
      {"jingle_reward", jingle_reward},
      {"jingle_clear", jingle_clear},
      {"jingle_gameover", jingle_gameover},
      {"jingle_unlock_leader", jingle_unlock_leader},
      {"horn_new_wave", horn_new_wave},
      {"zombie_boss", zombie_boss},
      {"zombie_turn", zombie_turn},
      {"unit_spawn", unit_spawn},
      {"crash_base", crash_base},
      {"explosion_small", explosion_small},
      {"dodge_whoosh", dodge_whoosh},
      {"hit_miss", hit_miss},
      {"shot_rifle", shot_rifle},
      {"shot_pistol", shot_pistol},
      {"shot_sniper", shot_sniper},
      {"shot_musket", shot_musket},
      {"shot_machinegun", shot_machinegun},
      {"shot_cannon", [] { return cannon("shot_cannon", 1.0); }},
      {"shot_cannon_large", [] { return cannon("shot_cannon_large", 1.35); }},
      {"shot_rocket", shot_rocket},
      {"shot_bow", shot_bow},
      {"hit_swing", hit_swing},
      {"hit_dagger", hit_dagger},
      {"hit_sword", hit_sword},
  };
  // v is captured by value because the function runs after the loop variable is gone.
  for (int v = 1; v <= 4; ++v) clips.push_back({"impact_stone_" + std::to_string(v), [v] { return impact_stone(v); }});
  for (int v = 1; v <= 4; ++v) clips.push_back({"hit_dull_" + std::to_string(v), [v] { return hit_dull(v); }});
  // Three variants, one for each entry of the pitch table in hit_heavy(); a fourth would reuse the
  // first pitch with different noise.
  for (int v = 1; v <= 3; ++v) clips.push_back({"hit_heavy_" + std::to_string(v), [v] { return hit_heavy(v); }});
  // The numbering starts at 3 because shot_arrow() tests for that number to choose the lower
  // arrow.
  for (int v = 3; v <= 4; ++v) clips.push_back({"shot_arrow_" + std::to_string(v), [v] { return shot_arrow(v); }});
  return clips;
}

}  // namespace sfxgen
