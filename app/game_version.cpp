// The app's version text, one place for the binary and the game code.
namespace game {
const char* app_version() { return "0.85"; }
}  // namespace game
