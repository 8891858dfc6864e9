// The names the window backend gives SDL's keys, and the frame's keys in the order they went down.
#include <gtest/gtest.h>

#include <SDL_keyboard.h>

#include "platform/app/runner.h"
#include "platform/input/input.h"

namespace {

// Two keys may share a name: back reads as escape and keypad enter as return. Keys such as F1 and
// the semicolon give an empty name.
TEST(KeyNames, EveryKeyTheGameReadsHasItsName) {
  struct Case {
    SDL_Keycode key;
    const char* name;
  } cases[] = {{SDLK_ESCAPE, "escape"}, {SDLK_AC_BACK, "escape"}, {SDLK_BACKQUOTE, "backquote"},
               {SDLK_RETURN, "return"}, {SDLK_KP_ENTER, "return"}, {SDLK_BACKSPACE, "backspace"},
               {SDLK_SPACE, "space"},   {SDLK_COMMA, "comma"},    {SDLK_MINUS, "minus"},
               {SDLK_PERIOD, "period"}, {SDLK_EQUALS, "equals"},  {SDLK_a, "a"},
               {SDLK_z, "z"},           {SDLK_0, "0"},            {SDLK_9, "9"},
               {SDLK_F1, ""},           {SDLK_SEMICOLON, ""}};
  for (const auto& c : cases) EXPECT_EQ(eng::key_name_of(c.key), c.name) << SDL_GetKeyName(c.key);
}

TEST(KeyNames, TheFramesKeysKeepTheirOrderUntilTheFrameEnds) {
  eng::Input::reset();
  // The four names are pushed without an end_frame between them, so they all belong to one frame
  // and must come back in push order, not sorted.
  for (const char* k : {"c", "o", "comma", "return"}) eng::Input::push_key(k);
  EXPECT_EQ(eng::Input::keys(), (std::vector<std::string>{"c", "o", "comma", "return"}));
  EXPECT_TRUE(eng::Input::key_down("comma"));
  // The list lasts one frame, so a key must be read before this call.
  eng::Input::end_frame();
  EXPECT_TRUE(eng::Input::keys().empty());
}

}  // namespace
