/*
 * Holds the title and body of two system messages per language and picks the pair for the device's
 * language. Each public method owns a table built on its first call and hands it to pick, which
 * asks tool::DeviceLanguage every time.
 */
#include "kit/strs_system.h"

#include <map>

#include "kit/tool.h"

namespace game {
namespace {

using Texts = std::array<std::string, 2>;

// DeviceLanguage can also return codes without texts here, such as "de", "pl" or "ru"; those take
// the English pair. Each table must therefore keep its "en" entry, or at() throws.
const Texts& pick(const std::map<std::string, Texts>& table) {
  auto it = table.find(tool::DeviceLanguage());
  return it != table.end() ? it->second : table.at("en");
}

}  // namespace

const std::array<std::string, 2>& strs_system::network_error() {
  // Static because the caller receives a reference into the table. Element 0 is the title and
  // element 1 the body, the order in which tool::is_online passes them on.
  static const std::map<std::string, Texts> table{
      {"fr",
       {"Erreur de réseau",
        "Une erreur de réseau s’est produite. Veuillez vérifier votre connexion Internet et réessayer."}},
      {"jp",
       {"ネットワークエラー",
        "ネットワークエラーが発生しました。インターネット接続を確認して、もう一度実行してください。"}},
      {"kr", {"네트워크 오류", "네트워크 오류가 발생했습니다. 인터넷 연결을 확인하고 다시 실행해주세요."}},
      {"pt",
       {"Erro de rede",
        "Ocorreu um erro de rede. Por favor, verifique sua conexão com a Internet e tente novamente."}},
      {"es",
       {"Error de red",
        "Se ha producido un error de red. Por favor, verifica tu conexión a Internet y vuelve a intentarlo."}},
      {"hk", {"網路錯誤", "發生網路錯誤。請檢查您的網路連線後重新執行。"}},
      {"en", {"NETWORK ERROR", "A network error has occurred. Please check your internet connection and try again."}},
  };
  return pick(table);
}

const std::array<std::string, 2>& strs_system::update() {
  // Same layout and lifetime as the table above.
  static const std::map<std::string, Texts> table{
      {"fr", {"MISE À JOUR", "Une nouvelle version est disponible.\nVeuillez relancer après la mise à jour."}},
      {"jp", {"アップデート", "新しいバージョンがあります。\nアップデート後にもう一度実行してください。"}},
      {"kr", {"업데이트", "새 버전이 준비되었습니다.\n업데이트 후 다시 실행해주세요."}},
      {"pt", {"ATUALIZAR", "Uma nova versão está disponível.\nAtualize e abra o jogo novamente."}},
      {"es", {"ACTUALIZAR", "Hay una nueva versión disponible.\nActualiza y vuelve a abrir el juego."}},
      {"hk", {"更新", "新版本已推出。\n請更新後重新執行。"}},
      {"en", {"UPDATE", "A new version is ready.\nPlease run again after updating."}},
  };
  return pick(table);
}

}  // namespace game
