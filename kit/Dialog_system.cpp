/*
 * Puts up one system message at a time from texts compiled into the program, so no loaded language
 * table is needed. The Show_ functions pair a text table with an OK handler and pass both to
 * show(), which removes the previous dialog, builds a new one from the template, fills its labels
 * and wires its button. The shared state is ob: show() sets it, while Hide() and Reset() clear it.
 */
#include "kit/Dialog_system.h"

#include <map>
#include <string>

#include "kit/Dialog.h"
#include "kit/Sound.h"
#include "kit/reset_registry.h"
#include "kit/tool.h"
#include "kit/v.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"

namespace game {
namespace {

// Both pointers refer to string literals, which live for the whole run, so a Texts can be copied
// or referenced without any ownership.
struct Texts {
  const char* ok;
  const char* desc;
};
using Table = std::map<std::string, Texts>;

// Each table has texts for "en", "jp", "kr", "pl", "pt", "es" and "hk"; other device languages get "en".
const Table kInternetConnected{
    {"en", {"OKay", "Internet connection detected.\nRestart the app to access all features."}},
    {"jp", {"OK", "インターネット接続を確認しました。\nすべての機能を使うにはアプリを再起動してください。"}},
    {"kr", {"확인", "인터넷 연결이 확인되었습니다.\n모든 기능을 이용하려면 앱을 다시 시작해주세요."}},
    {"pl", {"OK", "Wykryto połączenie z internetem.\nUruchom aplikację ponownie, aby korzystać ze wszystkich funkcji."}},
    {"pt", {"OK", "Conexão com a Internet detectada.\nReinicie o aplicativo para acessar todos os recursos."}},
    {"es", {"OK", "Se ha detectado conexión a Internet.\nReinicia la aplicación para acceder a todas las funciones."}},
    {"hk", {"確定", "已偵測到網路連線。\n請重新啟動應用程式以使用所有功能。"}},
};

// Neighbouring literals are joined into one string, so the source line splits do not show; the
// breaks on screen come from \n.
const Table kNoInternet{
    {"en",
     {"OKay",
      "No internet connection.\nYou cannot access services such as advertisements,\nin-app purchases, rankings, which "
      "require\nan internet connection."}},
    {"jp", {"OK", "インターネットに接続されていません。\n広告、アプリ内購入、ランキングなど\nインターネット接続が必要なサービスは利用できません。"}},
    {"kr", {"확인", "인터넷에 연결되어 있지 않습니다.\n광고, 인앱 결제, 랭킹 등\n인터넷 연결이 필요한 서비스를 이용할 수 없습니다."}},
    {"pl",
     {"OK",
      "Brak połączenia z internetem.\nUsługi wymagające połączenia, takie jak reklamy,\nzakupy w aplikacji i rankingi, "
      "są niedostępne."}},
    {"pt",
     {"OK",
      "Sem conexão com a Internet.\nServiços como anúncios, compras no aplicativo\ne rankings, que exigem conexão, não "
      "estão disponíveis."}},
    {"es",
     {"OK",
      "Sin conexión a Internet.\nNo puedes acceder a servicios como anuncios,\ncompras en la aplicación o "
      "clasificaciones,\nque requieren conexión."}},
    {"hk", {"確定", "沒有網路連線。\n無法使用廣告、應用程式內購買、排行榜等\n需要網路連線的服務。"}},
};

const Table kError{
    {"en", {"RESTART", "An error occurred in server communication. Please restart"}},
    {"jp", {"再起動", "サーバーとの通信でエラーが発生しました。再起動してください。"}},
    {"kr", {"재시작", "서버 통신 중 오류가 발생했습니다. 다시 시작해주세요."}},
    {"pl", {"RESTART", "Wystąpił błąd komunikacji z serwerem. Uruchom ponownie."}},
    {"pt", {"REINICIAR", "Ocorreu um erro na comunicação com o servidor. Reinicie."}},
    {"es", {"REINICIAR", "Se produjo un error de comunicación con el servidor. Reinicia."}},
    {"hk", {"重新啟動", "與伺服器通訊時發生錯誤。請重新啟動。"}},
};

// Shown with Dialog::Press_update as the OK handler, which is why the button names the update and
// not a plain confirmation.
const Table kVersionUpdate{
    {"en", {"UPDATE", "A new version is ready.\nPlease run again after updating."}},
    {"jp", {"アップデート", "新しいバージョンがあります。\nアップデート後にもう一度実行してください。"}},
    {"kr", {"업데이트", "새 버전이 준비되었습니다.\n업데이트 후 다시 실행해주세요."}},
    {"pl", {"AKTUALIZUJ", "Dostępna jest nowa wersja.\nZaktualizuj i uruchom ponownie."}},
    {"pt", {"ATUALIZAR", "Uma nova versão está disponível.\nAtualize e abra o jogo novamente."}},
    {"es", {"ACTUALIZAR", "Hay una nueva versión disponible.\nActualiza y vuelve a abrir el juego."}},
    {"hk", {"更新", "新版本已推出。\n請更新後重新執行。"}},
};

// The handler is a plain function pointer, so it has to be a free or static function and can carry
// no state of its own.
void show(const Table& table, void (*on_ok)()) {
  // A dialog still up would be forgotten and could never be closed again.
  Dialog_system::Hide();
  // A missing layer is logged but does not stop the dialog: the template is still instantiated,
  // with a null parent.
  eng::GameObject* layer = v::trUI_layer_dialog();
  if (!layer) eng::Log::error("Dialog_system: no dialog layer \"ui/layer_dialog\"");
  eng::GameObject* o = eng::Resources::instantiate(Dialog_system::kTemplate, layer);
  // Scale and position are set after parenting, so the values stored in the template do not decide
  // where the dialog sits on the layer.
  o->transform().scale = {1, 1};
  o->transform().position = {0, 0};
  // Has to be stored before OK can be pressed, because Hide() finds the dialog to close through ob
  // alone.
  Dialog_system::ob = o->ref();
  tool::ShowLayout(o);
  // A device language of "kr" finds the Korean row; "fr" has no row, so the search gives end() and
  // the English texts are used. at() throws on a missing key, so a new table must include "en".
  auto it = table.find(tool::DeviceLanguage());
  const Texts& t = it != table.end() ? it->second : table.at("en");
  if (eng::Label* l = v::label_at(o, "layout/t_desc")) l->set_text(t.desc);
  if (eng::Label* l = v::label_at(o, "layout/btns/btn_ok/t")) l->set_text(t.ok);
  eng::GameObject* ok = o->find("layout/btns/btn_ok");
  // The node and its Button are tested in turn, so a template lacking either gets no handler
  // instead of a null dereference.
  if (auto* b = ok ? ok->get_component<eng::Button>() : nullptr) b->on_click.add(on_ok);
  // Silent until Sound::Pre() has run, so a dialog shown very early appears without its sound.
  Sound::Playsfx("dialog");
}


}  // namespace

// ob is emptied before the layout is hidden and the object destroyed, so isShow() is already false
// during both calls. With no dialog up it returns early, which lets show() call it
// unconditionally.
void Dialog_system::Hide() {
  eng::GameObject* o = ob.get();
  ob = {};
  if (!o) return;
  tool::HideLayout(o);
  eng::Scene::main().destroy(o);
}

// Hide() doubles as the OK handler here: the message is just dismissed and the app goes on.
void Dialog_system::Show_internetConnected() { show(kInternetConnected, &Dialog_system::Hide); }
void Dialog_system::Show_noInternet() { show(kNoInternet, &Dialog_system::Hide); }
void Dialog_system::Show_error() { show(kError, &Dialog::Press_quit); }
void Dialog_system::Show_versionUpdate() { show(kVersionUpdate, &Dialog::Press_update); }

// Only forgets the dialog; unlike Hide() it neither hides nor destroys the object.
void Dialog_system::Reset() { ob = {}; }

}  // namespace game
