// sfxgen: synthesises every sound effect and music loop of the game as WAV files.
//
//   sfxgen --out DIR [--only NAME]...   write DIR/<name>.wav for every clip (or just the named ones)
//   sfxgen --list                       print the clip names, one a line
//
// The output depends on nothing but this program: the same build writes the same bytes.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "tools/sfxgen/clips.h"
#include "tools/sfxgen/wav.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: sfxgen --out DIR [--only NAME]... | sfxgen --list\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out_dir;
  std::vector<std::string> only;
  bool list = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--out" && i + 1 < argc) out_dir = argv[++i];
    else if (a == "--only" && i + 1 < argc) only.push_back(argv[++i]);
    else if (a == "--list") list = true;
    else return usage();
  }

  std::vector<sfxgen::Clip> clips = sfxgen::effect_clips();
  for (auto& c : sfxgen::music_clips()) clips.push_back(std::move(c));

  if (list) {
    for (const auto& c : clips) std::printf("%s\n", c.name.c_str());
    return 0;
  }
  if (out_dir.empty()) return usage();
  for (const auto& name : only) {
    bool known = std::any_of(clips.begin(), clips.end(), [&](const auto& c) { return c.name == name; });
    if (!known) {
      std::fprintf(stderr, "sfxgen: no clip named '%s'\n", name.c_str());
      return 1;
    }
  }
  if (!only.empty()) {
    std::erase_if(clips, [&](const auto& c) { return std::find(only.begin(), only.end(), c.name) == only.end(); });
  }

  std::error_code ec;
  std::filesystem::create_directories(out_dir, ec);
  if (ec) {
    std::fprintf(stderr, "sfxgen: cannot create %s: %s\n", out_dir.c_str(), ec.message().c_str());
    return 1;
  }

  // Each clip seeds its own noise, so rendering them in parallel changes nothing in the output.
  std::atomic<size_t> next{0};
  std::atomic<bool> failed{false};
  std::mutex err_mutex;
  auto worker = [&] {
    for (size_t i = next++; i < clips.size(); i = next++) {
      std::string error;
      std::string path = (std::filesystem::path(out_dir) / (clips[i].name + ".wav")).string();
      if (!sfxgen::write_wav(path, clips[i].render(), &error)) {
        std::lock_guard lock(err_mutex);
        std::fprintf(stderr, "sfxgen: %s\n", error.c_str());
        failed = true;
      }
    }
  };
  unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();
  if (failed) return 1;

  // The folder is ours: a full run clears out clips that were renamed or dropped.
  if (only.empty()) {
    for (const auto& entry : std::filesystem::directory_iterator(out_dir, ec)) {
      const auto& p = entry.path();
      std::string file = p.filename().string();
      bool ours = p.extension() == ".wav" || file.ends_with(".wav.tmp");
      bool current = std::any_of(clips.begin(), clips.end(), [&](const auto& c) { return c.name + ".wav" == file; });
      if (ours && !current) std::filesystem::remove(p, ec);
    }
  }
  std::printf("sfxgen: wrote %zu clips to %s\n", clips.size(), out_dir.c_str());
  return 0;
}
