/*
 * Runs the update notice and composes the support mail. Updates::Pre caches the window and its
 * labels, OnIngameInit hides it, and Show fills it and rewires the quit button. EmailSender::Send
 * builds its text in fixedTitle and fixedContent, checks the configured address and passes
 * MailtoUrl's result to the platform.
 */
#include "shell/Updates.h"

#include "data/json.h"
#include "data/json_config.h"
#include "kit/Sound.h"
#include "kit/reset_registry.h"
#include "kit/states.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "online/nanoo.h"
#include "platform/app/app.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"

namespace game {
namespace {

void reset() {
  Updates::tr = {};
  Updates::t_desc = Updates::t_discord = Updates::t_btn_quit = nullptr;
  EmailSender::fixedTitle.clear();
  EmailSender::fixedContent.clear();
}


// Percent-escapes everything but the unreserved characters, so a space is "%20" and "+" is "%2B".
std::string escape(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Unsigned, because a byte of 128 or more in a signed char would be negative and c >> 4 would
  // index outside kHex.
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '_' || c == '.' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      // The high four bits, then the low four: a newline is 10, so digits 0 and 10 give "%0A".
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace

void Updates::Reset() { reset(); }

void Updates::Pre() {
  // Drops the earlier listener under the same key, so running Pre again leaves one.
  states::OnIngameInit.remove_key(&tr);
  states::OnIngameInit.add(&Updates::OnIngameInit, &tr);
  eng::GameObject* ui = v::trUI();
  eng::GameObject* w = ui ? ui->find("window/updates") : nullptr;
  tr = w ? w->ref() : eng::Ref<eng::GameObject>{};
  t_desc = v::label_at(w, "layout/t_desc");
  t_discord = v::label_at(w, "layout/t_discord");
  t_btn_quit = v::label_at(w, "layout/bg/btns/btn_quit/t");
}

void Updates::OnIngameInit() {
  if (eng::GameObject* w = tr.get()) w->set_active(false);
}

void Updates::Show() {
  eng::GameObject* w = tr.get();
  if (!w) return;
  tool::SetLabel(t_desc, json::strUI(156));
  tool::SetLabel(t_btn_quit, json::strUI(4));
  tool::SetLabel(t_discord, json::strUI(17));
  if (eng::GameObject* b = w->find("layout/bg/btns/btn_quit"))
    if (auto* btn = b->get_component<eng::Button>()) {
      // Show can run many times; removing by key first keeps one quit listener.
      btn->on_click.remove_key(&tr);
      btn->on_click.add(&Updates::Press_quit, &tr);
    }
  w->set_active(true);
  tool::ShowLayout(w->find("layout"));
}

void Updates::Press_quit() {
  Sound::Playsfx("click");
  eng::App::quit();
}

// The address goes in unescaped, so it has to be checked first, as Send does.
std::string EmailSender::MailtoUrl(const std::string& address, const std::string& subject, const std::string& body) {
  return "mailto:" + address + "?subject=" + escape(subject) + "&body=" + escape(body);
}

void EmailSender::Send() {
  fixedTitle = "FAQ. IDLE KORVELAND";
  // Without a login, or with an empty id, the mail carries "-".
  const std::string id = nanoo::isLogin ? nanoo::openid() : std::string();
  fixedContent = "WRITE HERE : \n\n\n\n\n\n\n\n\n\nCLIENT ID : " + (id.empty() ? std::string("-") : id) +
                 "\nVERSION : " + v::strAppVersion() + "\n";
  const std::string address(json_config::value("url_email"));
  // A '?', '&' or '#' could end the address early or add fields to the link, and spaces or line
  // breaks do not belong in a URL.
  if (address.empty() || address.find_first_of("?&#\r\n ") != std::string::npos) {
    eng::Log::error("EmailSender: the support address in the settings table is missing or malformed");
    return;
  }
  eng::App::open_url(MailtoUrl(address, fixedTitle, fixedContent));
}

}  // namespace game
