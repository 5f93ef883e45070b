/*
 * Decides the host's language and looks up its texts. A stored setting that is one of the seven
 * codes wins; otherwise the system's locale counts, read once and kept in an App part, with
 * Chinese as the last resort. Callers bring the Chinese and English wording themselves, and the
 * other five languages come from a table keyed by the Chinese text. `install_ui_language` has to
 * run before anything asks for the system's or the current language.
 */
#include "shell/ui_language.hpp"

#include <array>
#include <mutex>

#include "app/app.hpp"
#include "settings/settings_store.hpp"

namespace vq {
namespace {

// The Chinese text is the key and must equal the caller's literal exactly; if only one of the two
// is edited, the five table languages fall back to English without an error. Each row's columns
// run German, Japanese, French, Spanish, Korean. The array's size has to follow the number of
// rows: too small does not compile, too large leaves blank rows at the end.
constexpr std::array<UiTextRow, 21> kTexts{{
    {"Velquist", {"Velquist", "Velquist", "Velquist", "Velquist", "Velquist"}},
    {"显示挂件", {"Widget anzeigen", "ウィジェットを表示", "Afficher le widget", "Mostrar widget", "위젯 표시"}},
    {"新建任务", {"Neue Aufgabe", "新規タスク", "Nouvelle tâche", "Nueva tarea", "새 할 일"}},
    {"灵感录入", {"Schnellerfassung", "クイックメモ", "Capture rapide", "Captura rápida", "빠른 메모"}},
    {"打开灵感库",
     {"Ideenbibliothek öffnen", "アイデアライブラリを開く", "Ouvrir la bibliothèque d’idées",
      "Abrir biblioteca de ideas", "아이디어 라이브러리 열기"}},
    {"聚焦灵感库窗口",
     {"Ideenbibliothek fokussieren", "アイデアライブラリに切り替え", "Afficher la bibliothèque d’idées",
      "Ir a la biblioteca de ideas", "아이디어 라이브러리로 전환"}},
    {"显示/隐藏便签",
     {"Notizzettel ein-/ausblenden", "付箋の表示/非表示", "Afficher/masquer les notes", "Mostrar/ocultar notas",
      "메모 표시/숨기기"}},
    {"隐藏全部便签",
     {"Alle Notizzettel ausblenden", "付箋をすべて隠す", "Masquer toutes les notes", "Ocultar todas las notas",
      "모든 메모 숨기기"}},
    {"恢复便签", {"Notizzettel wiederherstellen", "付箋を復元", "Restaurer les notes", "Restaurar notas", "메모 복원"}},
    {"设置", {"Einstellungen", "設定", "Paramètres", "Ajustes", "설정"}},
    {"退出", {"Beenden", "終了", "Quitter", "Salir", "종료"}},
    {"皮肤商店", {"Design-Laden", "スキンストア", "Boutique de thèmes", "Tienda de temas", "스킨 스토어"}},
    // File choosers: their titles and filters. A backup's are named as the settings' buttons that open them.
    {"选择文件", {"Dateien auswählen", "ファイルを選択", "Choisir des fichiers", "Elegir archivos", "파일 선택"}},
    {"导出备份", {"Exportieren", "書き出し", "Exporter", "Exportar", "내보내기"}},
    {"导入备份", {"Importieren", "読み込み", "Importer", "Importar", "가져오기"}},
    {"备份文件",
     {"Sicherungsdateien", "バックアップファイル", "Fichiers de sauvegarde", "Archivos de copia de seguridad",
      "백업 파일"}},
    {"选择数据文件夹",
     {"Datenordner wählen", "データフォルダーを選択", "Choisir le dossier de données", "Elegir carpeta de datos",
      "데이터 폴더 선택"}},
    {"导出 PNG", {"PNG exportieren", "PNG を書き出す", "Exporter en PNG", "Exportar PNG", "PNG 내보내기"}},
    {"PNG 图片", {"PNG-Bild", "PNG 画像", "Image PNG", "Imagen PNG", "PNG 이미지"}},
    // Titles of ideas made from handed-over files.
    {"批量素材", {"Dateistapel", "まとめて追加した素材", "Lot de fichiers", "Lote de archivos", "묶음 자료"}},
    {"未命名附件",
     {"Unbenannter Anhang", "無題の添付", "Pièce jointe sans titre", "Adjunto sin título", "제목 없는 첨부"}},
}};

// Matches whole, lower-case codes only; callers shorten and lower the text first where that is
// wanted.
std::optional<UiLanguage> from_two_letters(std::string_view code) {
  static constexpr std::array<std::pair<std::string_view, UiLanguage>, 7> kCodes{{
      {"zh", UiLanguage::Chinese},
      {"en", UiLanguage::English},
      {"de", UiLanguage::German},
      {"ja", UiLanguage::Japanese},
      {"fr", UiLanguage::French},
      {"es", UiLanguage::Spanish},
      {"ko", UiLanguage::Korean},
  }};
  for (auto [text, language] : kCodes)
    if (text == code) return language;
  return std::nullopt;
}

// Made once per application: the system's language does not change while it runs.
struct SystemLanguage {
  std::once_flag once;
  UiLanguage language = UiLanguage::Chinese;
};

}  // namespace

UiLanguage language_from_locale(std::string_view locale_name) {
  if (locale_name.size() < 2) return UiLanguage::Chinese;
  std::string two;
  // Lowers ASCII letters only, independent of the process's C locale: "DE_AT" becomes "de" and
  // gives German.
  for (char c : locale_name.substr(0, 2)) two.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  return from_two_letters(two).value_or(UiLanguage::Chinese);
}

UiLanguage language_code(std::string_view setting, UiLanguage system) {
  // The setting is not shortened as a locale name is: "de" gives German, while "de_DE" falls
  // through to `system`.
  return from_two_letters(setting).value_or(system);
}

std::span<const UiTextRow> ui_text_rows() { return kTexts; }

void install_ui_language(App& app) { app.install_part<SystemLanguage>(); }

UiLanguage system_language(App& app) {
  auto& cached = app.part<SystemLanguage>();
  // Threads that arrive during the first read wait for it to finish, so the plain read below sees
  // the final value without a lock.
  std::call_once(cached.once, [&] { cached.language = language_from_locale(app.platform().system_locale()); });
  return cached.language;
}

UiLanguage current_ui_language(App& app) {
  // Only the language string leaves the locked section; the platform is asked for its locale after
  // the lock is released.
  std::string setting = app.state().with_db([](Database& db) { return load_settings(db).language; });
  return language_code(setting, system_language(app));
}

std::string ui_text(App& app, std::string_view chinese, std::string_view english) {
  return std::string(pick_ui_text(current_ui_language(app), chinese, english));
}

// The view returned points into the caller's arguments or the static table, so text passed in must
// outlive it; `ui_text` returns a copy instead.
std::string_view pick_ui_text(UiLanguage language, std::string_view chinese, std::string_view english) {
  switch (language) {
    case UiLanguage::Chinese:
      return chinese;
    case UiLanguage::English:
      return english;
    default:
      break;
  }
  // Chinese and English have returned above, so German (2) maps to column 0 and Korean (6) to
  // column 4. A language added to the enum needs its own column in every row, or this index runs
  // past the end.
  auto column = static_cast<std::size_t>(language) - 2;
  for (const auto& row : kTexts)
    if (row.chinese == chinese) return row.others[column];
  return english;
}

}  // namespace vq
