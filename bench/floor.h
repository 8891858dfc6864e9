// The floor every rendered figure is compared with: a plain loop blending one full 720x1280 screen
// source-over (F). Machines and loads differ, so a drawing benchmark reports its time as a multiple
// of F measured in the same process ("xFloor"), beside the time itself. F is built for the baseline
// instruction set; F* ("xFloorNative", BM_FloorNative) is the same loop built for the widest set the
// renderer's blend kernels use on this processor (AVX2 where present), the fairer floor for them.
//
//   #include "bench/floor.h"
//   void BM_Mine(benchmark::State& state) {
//     bench::FloorTimer timer;
//     for (auto _ : state) { ... }
//     timer.report(state);  // sets state.counters["xFloor"] and ["xFloorNative"]
//   }
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace bench {

constexpr int kFloorW = 720, kFloorH = 1280;

// One full screen of a non-premultiplied ARGB source blended over an opaque destination.
// Red and blue share one multiply (each product fits in its own 16 bits), green another.
[[gnu::always_inline]] inline void floor_blend_loop(const uint32_t* s, uint32_t* d, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const uint32_t sp = s[i], dp = d[i];
    const uint32_t a = sp >> 24, ia = 255 - a;
    uint32_t rb = (sp & 0x00FF00FFu) * a + (dp & 0x00FF00FFu) * ia;
    uint32_t g = ((sp >> 8) & 0xFFu) * a + ((dp >> 8) & 0xFFu) * ia;
    rb = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    g = ((g + 1 + (g >> 8)) >> 8) & 0xFFu;
    d[i] = 0xFF000000u | rb | (g << 8);
  }
}

inline void floor_blend(const std::vector<uint32_t>& src, std::vector<uint32_t>& dst) {
  floor_blend_loop(src.data(), dst.data(), std::min(src.size(), dst.size()));
}

// The same loop compiled for AVX2; called only where the processor has it.
[[gnu::target("avx2")]] inline void floor_blend_avx2(const uint32_t* s, uint32_t* d, size_t n) {
  floor_blend_loop(s, d, n);
}

// Whether the processor has AVX2: the same test the renderer's kernels pick their widest loop by.
inline bool has_avx2() {
  static const bool have = (__builtin_cpu_init(), __builtin_cpu_supports("avx2") != 0);
  return have;
}

// The loop built for the widest instruction set the renderer's kernels use here (F*).
inline void floor_blend_native(const std::vector<uint32_t>& src, std::vector<uint32_t>& dst) {
  const size_t n = std::min(src.size(), dst.size());
  if (has_avx2())
    floor_blend_avx2(src.data(), dst.data(), n);
  else
    floor_blend_loop(src.data(), dst.data(), n);  // SSE2 is the x86-64 baseline F is built for
}

struct FloorPixels {
  std::vector<uint32_t> src, dst;
  FloorPixels() : src(size_t(kFloorW) * kFloorH), dst(size_t(kFloorW) * kFloorH, 0xFF202020u) {
    // Every alpha from 0 to 255 and varied colours, so no pixel takes a shortcut.
    for (size_t i = 0; i < src.size(); ++i)
      src[i] = (uint32_t((i * 7) & 0xFF) << 24) | (uint32_t((i * 13) & 0xFF) << 16) |
               (uint32_t((i * 29) & 0xFF) << 8) | uint32_t((i * 31) & 0xFF);
  }
};

// The median of `runs` floor blends (F*'s loop when `native`), in seconds.
inline double measure_floor(size_t runs, bool native = false) {
  static FloorPixels px;
  std::vector<double> times;
  for (size_t i = 0; i < runs; ++i) {
    const auto t0 = std::chrono::steady_clock::now();
    if (native)
      floor_blend_native(px.src, px.dst);
    else
      floor_blend(px.src, px.dst);
    benchmark::DoNotOptimize(px.dst.data());
    benchmark::ClobberMemory();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
  return times[times.size() / 2];
}

// F in seconds, measured once per process (BM_Floor's counter).
inline double floor_seconds() {
  static const double f = measure_floor(31);
  return f;
}

// F* in seconds, measured once per process.
inline double floor_native_seconds() {
  static const double f = measure_floor(31, true);
  return f;
}

// Sets the counters "xFloor" and "xFloorNative" on `state`: the benchmark's wall time per iteration
// as a multiple of F and of F*.
inline void set_floor_counter(benchmark::State& state, double seconds_per_iteration) {
  const double f = floor_seconds(), fn = floor_native_seconds();
  if (f > 0) state.counters["xFloor"] = seconds_per_iteration / f;
  if (fn > 0) state.counters["xFloorNative"] = seconds_per_iteration / fn;
  state.counters["F_ms"] = f * 1e3;
  state.counters["Fnative_ms"] = fn * 1e3;
}

// Times the benchmark loop from its construction to report(); construct it right before the loop.
// F is measured again right after the loop, so a machine whose load changes during the run still
// compares the loop with the floor under the same load.
class FloorTimer {
 public:
  FloorTimer() : start_(std::chrono::steady_clock::now()) {}
  void report(benchmark::State& state) const {
    const double spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    if (state.iterations() <= 0) return;
    const double per = spent / static_cast<double>(state.iterations());
    f_ = measure_floor(15);
    fn_ = measure_floor(15, true);
    if (f_ > 0) state.counters["xFloor"] = per / f_;
    if (fn_ > 0) state.counters["xFloorNative"] = per / fn_;
    state.counters["F_ms"] = f_ * 1e3;
    state.counters["Fnative_ms"] = fn_ * 1e3;
  }
  // F and F* as the last report() measured them, in seconds.
  double floor_s() const { return f_; }
  double floor_native_s() const { return fn_; }

 private:
  std::chrono::steady_clock::time_point start_;
  mutable double f_ = 0, fn_ = 0;
};

// BM_Floor itself, so every benchmark binary that reports xFloor also shows F beside it.
inline void BM_Floor(benchmark::State& state) {
  FloorPixels px;
  for (auto _ : state) {
    floor_blend(px.src, px.dst);
    benchmark::DoNotOptimize(px.dst.data());
    benchmark::ClobberMemory();
  }
  state.counters["F_ms"] = floor_seconds() * 1e3;
}

// F*: the loop built for the renderer's widest instruction set, beside BM_Floor.
inline void BM_FloorNative(benchmark::State& state) {
  FloorPixels px;
  for (auto _ : state) {
    floor_blend_native(px.src, px.dst);
    benchmark::DoNotOptimize(px.dst.data());
    benchmark::ClobberMemory();
  }
  state.counters["Fnative_ms"] = floor_native_seconds() * 1e3;
  state.counters["F_over_Fnative"] = floor_seconds() / floor_native_seconds();
}

}  // namespace bench

// Registered once per binary (an inline variable has one definition however many files include it).
inline const auto* const bench_floor_registration =
    benchmark::RegisterBenchmark("BM_Floor", bench::BM_Floor)->Unit(benchmark::kMillisecond);
inline const auto* const bench_floor_native_registration =
    benchmark::RegisterBenchmark("BM_FloorNative", bench::BM_FloorNative)->Unit(benchmark::kMillisecond);
