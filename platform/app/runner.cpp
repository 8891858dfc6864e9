#include "platform/app/runner.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/app/app.h"
#include "platform/app/frame_pacer.h"
#include "platform/app/screen.h"
#include "platform/app/script.h"
#include "platform/app/ui_bridge.h"
#include "platform/audio/audio.h"
#include "platform/core/dispatch.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/io/app_paths.h"
#include "platform/io/files.h"
#include "platform/io/prefs.h"
#include "platform/net/http.h"
#include "platform/render/renderer.h"
#include "platform/res/resources.h"
#include "platform/world/world.h"

namespace eng {
namespace {

constexpr double kFixedStep = 1.0 / 60;
constexpr double kMaxStep = 0.1;  // a stalled window must not fast-forward the game
constexpr Color kBars{0.08f, 0.09f, 0.06f, 1};

bool parse_double(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// The portrait view inside the output: wider outputs get side bars, very tall ones top bars.
// The screens are laid out for 9:16 and taller, so nothing wider than 9:16 is shown.
void fit_view(int out_w, int out_h) {
  constexpr float kMinAspect = 9.0f / 21.0f, kMaxAspect = 9.0f / 16.0f;
  float w = static_cast<float>(out_w), h = static_cast<float>(out_h);
  const float aspect = h > 0 ? w / h : kMaxAspect;
  if (aspect > kMaxAspect) w = h * kMaxAspect;
  if (aspect < kMinAspect) h = w / kMinAspect;
  const int vw = std::max(1, static_cast<int>(std::lround(w)));
  const int vh = std::max(1, static_cast<int>(std::lround(h)));
  Screen::set_view(vw, vh, {std::floor((out_w - vw) / 2.0f), std::floor((out_h - vh) / 2.0f)});
}

std::string key_name(SDL_Keycode k) { return key_name_of(static_cast<int>(k)); }

}  // namespace

std::string key_name_of(int code) {
  const SDL_Keycode k = static_cast<SDL_Keycode>(code);
  switch (k) {
    case SDLK_ESCAPE: return "escape";
    case SDLK_AC_BACK: return "escape";
    case SDLK_BACKQUOTE: return "backquote";
    case SDLK_RETURN: return "return";
    case SDLK_KP_ENTER: return "return";
    case SDLK_BACKSPACE: return "backspace";
    case SDLK_TAB: return "tab";
    case SDLK_LEFT: return "left";
    case SDLK_RIGHT: return "right";
    case SDLK_UP: return "up";
    case SDLK_DOWN: return "down";
    case SDLK_SPACE: return "space";
    case SDLK_COMMA: return "comma";
    case SDLK_MINUS: return "minus";
    case SDLK_PERIOD: return "period";
    case SDLK_EQUALS: return "equals";
    default:
      if ((k >= SDLK_a && k <= SDLK_z) || (k >= SDLK_0 && k <= SDLK_9)) return std::string(1, static_cast<char>(k));
      return "";
  }
}

namespace {

class Loop {
 public:
  explicit Loop(const RunOptions& o) : opts_(o) {}

  int run(const std::function<void()>& boot) {
    if (!start(boot)) return 1;
    int code = 0;
    bool quitting = false;
    while (!quitting) {
      double dt = kFixedStep;
      if (window_) {
        quitting = poll_window();
        const uint64_t now = SDL_GetPerformanceCounter();
        dt = std::clamp(static_cast<double>(now - last_counter_) / SDL_GetPerformanceFrequency(), 0.0, kMaxStep);
        last_counter_ = now;
      } else {
        await_network();
      }
      Scene::main().frame(dt);
      Input::end_frame();  // what the script injects next is for the next frame
      if (script_ && !script_->advance(Time::unscaled_time())) {
        code = 2;
        break;
      }
      if (window_) {
        follow_text_input();
        window_frame();
      }
      if (App::quit_requested()) quitting = true;
      if (opts_.seconds >= 0 && Time::unscaled_time() + 1e-9 >= opts_.seconds) break;
      if (script_ && script_->finished() && opts_.seconds < 0) break;
      if (!window_ && opts_.seconds < 0 && !script_ && Time::unscaled_time() >= kDefaultHeadlessSeconds) break;
      if (window_) pacer_.wait_for_next_frame();
    }
    // Every end of a run is a quit, so the game's quit save runs headless too.
    App::on_quit.raise();
    if (!opts_.screenshot.empty() && !screenshot(opts_.screenshot)) code = code ? code : 3;
    stop();
    return code;
  }

 private:
  static constexpr double kDefaultHeadlessSeconds = 10;
  static constexpr double kNetworkWaitCap = 120;  // wall seconds; every request has its own time-outs

  // Headless game time does not pass while a request is out, and answers come in the order sent,
  // so a run repeats itself frame for frame whatever the network's speed.
  void await_network() {
    if (!Http::wait_idle(kNetworkWaitCap))
      Log::warn("headless run: a request is still out after " + std::to_string(int(kNetworkWaitCap)) + " s; going on");
  }

  bool start(const std::function<void()>& boot) {
    Dispatch::bind_main_thread();
    if (!opts_.data_dir.empty()) AppPaths::set_data_dir(opts_.data_dir);
    Log::set_file(AppPaths::join(AppPaths::data_dir(), "game.log"));
    Log::set_terminal_all(opts_.verbose);
    prefs().open_default();
    if (opts_.seed) Random::shared().set_seed(*opts_.seed);
    App::set_headless(opts_.headless);
    if (!opts_.extra_roots.empty()) {
      std::vector<std::string> roots = opts_.extra_roots;
      for (const auto& r : Resources::roots()) roots.push_back(r);
      Resources::set_roots(roots);
    }

    if (!opts_.script.empty()) {
      auto text = fs::read(opts_.script);
      if (!text) {
        std::fprintf(stderr, "cannot read script %s\n", opts_.script.c_str());
        return false;
      }
      ScriptParse parsed = parse_script(*text, opts_.script);
      if (!parsed.error.empty()) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return false;
      }
      ScriptHost host;
      host.screen_center = [](GameObject* o) { return ui_bridge::screen_center(o); };
      host.label_text = [](GameObject* o) { return ui_bridge::label_text(o); };
      host.screenshot = [this](const std::string& f) { return screenshot(f); };
      host.tap = [](Vec2 p) {
        Input::push_pointer({PointerEvent::Kind::Down, p, 0});
        Input::push_pointer({PointerEvent::Kind::Up, p, 0});
      };
      host.key = [](const std::string& k) { Input::push_key(k); };
      host.resize = [this](int w, int h) { resize(w, h); };
      script_ = std::make_unique<ScriptRunner>(std::move(parsed.steps), std::move(host));
    }

    if (opts_.headless) {
      Http::set_worker_count(1);
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
      fit_view(opts_.view_width, opts_.view_height);
    } else {
      // With SDL's software renderer chosen, SDL would still put an OpenGL texture (llvmpipe on
      // machines without a GPU) behind the window surface and upload the whole window through it
      // every present, which costs more than the drawing. The plain window surface instead; the
      // environment variable still overrides this.
      if (const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER); driver && SDL_strcasecmp(driver, "software") == 0)
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      if (!has_display()) {
        std::fprintf(stderr, "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); "
                             "run with --headless to play without a window\n");
        return false;
      }
      if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "no display: %s; run with --headless to play without a window\n", SDL_GetError());
        return false;
      }
      window_ = SDL_CreateWindow("Idle Korveland", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 450, 800,
                                 SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
      if (!window_) {
        std::fprintf(stderr, "no window: %s; run with --headless to play without a window\n", SDL_GetError());
        return false;
      }
      SDL_SetWindowMinimumSize(window_, 270, 480);
      renderer_ = Renderer::create_for_window(window_, App::vsync());
      if (!renderer_) return false;
      vsync_ = App::vsync();
      frames_ = std::make_unique<WindowFrames>(*renderer_);
      Renderer::set_current(renderer_.get());
      fitted_w_ = renderer_->width();
      fitted_h_ = renderer_->height();
      fit_view(fitted_w_, fitted_h_);
      SDL_StopTextInput();
      last_counter_ = SDL_GetPerformanceCounter();
    }
    Audio::init(opts_.headless);
    Scene::main().set_input_phase([] { ui_bridge::dispatch_input(); });
    ui_bridge::register_components();
    register_world_components();
    World::attach(Scene::main());
    if (boot) boot();
    Resources::instantiate(opts_.scene, nullptr);
    return true;
  }

  void stop() {
    prefs().flush();
    Http::shutdown();
    Scene::main().clear();
    Audio::shutdown();
    Renderer::set_current(nullptr);
    offscreen_.reset();
    frames_.reset();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    Log::set_file("");
    Log::set_terminal_all(true);
  }

  // A desktop session to open a window in, or a video driver asked for by name (the dummy driver
  // of tests, a console driver). Without one SDL may still "open" a window nobody can see.
  static bool has_display() {
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
      if (const char* s = std::getenv(v); s && *s) return true;
    return false;
  }

  // A script's resize: the window's new size, or the headless output's.
  void resize(int w, int h) {
    if (window_) {
      SDL_SetWindowSize(window_, w, h);  // its size event refits the view
    } else {
      opts_.view_width = w;
      opts_.view_height = h;
      fit_view(w, h);
      offscreen_.reset();
    }
  }

  // Window pixels to output pixels (they differ on high-DPI screens).
  Vec2 to_output(float x, float y) {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    return {x * renderer_->width() / std::max(1, ww), y * renderer_->height() / std::max(1, wh)};
  }

  // Returns true when the window was closed.
  bool poll_window() {
    bool closed = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      had_input_ = true;
      switch (e.type) {
        case SDL_QUIT: closed = true; break;
        case SDL_WINDOWEVENT:
          switch (e.window.event) {
            case SDL_WINDOWEVENT_FOCUS_GAINED: App::on_focus.raise(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: App::on_focus.raise(false); break;
            case SDL_WINDOWEVENT_MINIMIZED: App::on_pause.raise(true); break;
            case SDL_WINDOWEVENT_RESTORED: App::on_pause.raise(false); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
              fitted_w_ = renderer_->width();
              fitted_h_ = renderer_->height();
              fit_view(fitted_w_, fitted_h_);
              [[fallthrough]];
            case SDL_WINDOWEVENT_EXPOSED:
              if (frames_) frames_->invalidate();
              break;
          }
          break;
        case SDL_MOUSEBUTTONDOWN:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            Input::push_pointer({PointerEvent::Kind::Down, to_output(e.button.x, e.button.y), 0});
          break;
        case SDL_MOUSEBUTTONUP:
          if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            Input::push_pointer({PointerEvent::Kind::Up, to_output(e.button.x, e.button.y), 0});
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID)
            Input::push_pointer({PointerEvent::Kind::Move, to_output(e.motion.x, e.motion.y), 0});
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          const auto kind = e.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                            : e.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                     : PointerEvent::Kind::Move;
          Input::push_pointer({kind, {e.tfinger.x * renderer_->width(), e.tfinger.y * renderer_->height()},
                               static_cast<int>(e.tfinger.fingerId % 1000) + 1});
          break;
        }
        case SDL_MOUSEWHEEL: Input::push_wheel(static_cast<float>(e.wheel.y)); break;
        case SDL_KEYDOWN: {
          const std::string k = key_name(e.key.keysym.sym);
          if (!k.empty()) Input::push_key(k);
          break;
        }
        case SDL_TEXTINPUT: Input::push_text(e.text.text); break;
      }
    }
    return closed;
  }

  // Typed text (and the desktop's input method) only while an input field has focus.
  void follow_text_input() {
    const bool want = ui_bridge::text_input_active();
    if (want == (SDL_IsTextInputActive() == SDL_TRUE)) return;
    if (want)
      SDL_StartTextInput();
    else
      SDL_StopTextInput();
  }

  // What a frame shows: the world through its camera, then the UI over it.
  static void draw_scene(Renderer& r) {
    World::render(r);
    ui_bridge::render(r);
  }

  void present(Renderer& r) {
    r.begin_frame(kBars);
    draw_scene(r);
    r.end_frame();
  }

  // Draws and presents the window's frame when something on it changed, input arrived or an
  // animator stepped; the game's vsync setting is applied as it changes.
  void window_frame() {
    // The view follows the output the frame is drawn at, whatever events said.
    const int ow = renderer_->width(), oh = renderer_->height();
    if (ow != fitted_w_ || oh != fitted_h_) {
      fit_view(ow, oh);
      fitted_w_ = ow;
      fitted_h_ = oh;
      frames_->invalidate();
    }
    if (App::vsync() != vsync_) {
      vsync_ = App::vsync();
      if (!renderer_->set_vsync(vsync_)) Log::info(std::string("vsync could not be turned ") + (vsync_ ? "on" : "off"));
    }
    pacer_.set_target_rate(App::target_frame_rate());
    frames_->frame(kBars, &Loop::draw_scene, had_input_);
    had_input_ = false;
  }

  // Renders the current frame in software at the view size and writes it as PNG.
  bool screenshot(const std::string& file) {
    if (offscreen_ && (offscreen_->width() != Screen::width() || offscreen_->height() != Screen::height()))
      offscreen_.reset();
    if (!offscreen_) offscreen_ = Renderer::create_offscreen(Screen::width(), Screen::height());
    if (!offscreen_) return false;
    const Vec2 origin = Screen::origin();
    const int w = Screen::width(), h = Screen::height();
    Screen::set_view(w, h, {0, 0});
    Renderer* previous = Renderer::current();
    Renderer::set_current(offscreen_.get());
    present(*offscreen_);
    Renderer::set_current(previous);
    Screen::set_view(w, h, origin);
    const bool ok = offscreen_->save_png(file);
    if (ok) Log::info("screenshot written: " + file);
    return ok;
  }

  RunOptions opts_;
  SDL_Window* window_ = nullptr;
  std::unique_ptr<Renderer> renderer_;
  std::unique_ptr<Renderer> offscreen_;
  std::unique_ptr<ScriptRunner> script_;
  std::unique_ptr<WindowFrames> frames_;
  FramePacer pacer_;
  bool vsync_ = false;
  bool had_input_ = true;
  int fitted_w_ = -1, fitted_h_ = -1;  // the output size the view was last fitted to
  uint64_t last_counter_ = 0;
};

}  // namespace

std::optional<RunOptions> parse_run_args(const std::vector<std::string>& args,
                                         const std::vector<std::string>& game_settings, std::string& error) {
  RunOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--seconds") {
      if (!value(v) || !parse_double(v, o.seconds) || o.seconds < 0) {
        if (error.empty()) error = "--seconds needs a number of seconds";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      if (!value(o.data_dir)) return std::nullopt;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      uint64_t seed = 0;
      auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
      if (ec != std::errc() || p != v.data() + v.size()) {
        error = "--seed needs a whole number";
        return std::nullopt;
      }
      o.seed = seed;
    } else if (a == "--verbose") {
      o.verbose = true;
    } else if (a == "--screenshot") {
      if (!value(o.screenshot)) return std::nullopt;
    } else if (a == "--script") {
      if (!value(o.script)) return std::nullopt;
    } else if (a.rfind("--", 0) == 0 &&
               std::find(game_settings.begin(), game_settings.end(), a.substr(2)) != game_settings.end()) {
      if (!value(v)) return std::nullopt;
      App::set_setting(a.substr(2), v);
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}

int run_game(const RunOptions& opts, const std::function<void()>& boot) {
  // A data folder the game cannot use would fail later in many confusing ways; one clear error
  // before anything starts instead.
  if (!opts.data_dir.empty()) AppPaths::set_data_dir(opts.data_dir);
  const std::string dir = opts.data_dir.empty() ? AppPaths::data_dir() : opts.data_dir;
  if (std::string why = AppPaths::check_data_dir(dir); !why.empty()) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return 2;
  }
  Loop loop(opts);
  return loop.run(boot);
}

}  // namespace eng
