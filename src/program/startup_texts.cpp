/*
 * Holds the sentences for a start that was refused, one row per StartText and one column per
 * language, and hands out a single cell. The caller picks the row by what went wrong and the
 * column by language, then fills the fields in braces itself, since nothing here substitutes them.
 * A message about a damaged or vanished database has a {snapshots} field, and the two snapshot
 * rows are written as clauses that fit there. That takes two lookups in the same language: one for
 * the clause, one for the sentence around it. The table is constant, so lookups share no mutable
 * state and need no order.
 */
#include "program/startup_texts.hpp"

#include <array>

namespace vq {
namespace {

// Chinese, English, German, Japanese, French, Spanish, Korean (UiLanguage's order).
using Row = std::array<std::string_view, 7>;

// Rows stand in the order of StartText, from Damaged at 0 to Failed at 10, because the enum value
// is the index; a new value needs its row at the same position and a larger array size. Too many
// rows do not compile, but a missing one would leave empty views at the end without an error. Each
// translation must keep the field names of its row unchanged, for instance {folder} and {seconds}
// for FolderBusy. Adjacent literals join with nothing between them, so a space at a line break has
// to sit inside one of the pieces.
constexpr std::array<Row, 11> kTexts{{
    {"数据库文件未通过完整性检查，程序未使用也未改动它: {file} ({detail})；{snapshots}",
     "The database file failed its integrity check; the program neither used nor changed it: {file} ({detail}); "
     "{snapshots}",
     "Die Datenbankdatei hat die Integritätsprüfung nicht bestanden; das Programm hat sie weder verwendet noch "
     "geändert: {file} ({detail}); {snapshots}",
     "データベースファイルが整合性チェックに合格しませんでした。プログラムは使用も変更もしていません: {file} "
     "({detail})；{snapshots}",
     "Le fichier de base de données n’a pas passé la vérification d’intégrité ; le programme ne l’a ni utilisé ni "
     "modifié : {file} ({detail}) ; {snapshots}",
     "El archivo de la base de datos no superó la comprobación de integridad; el programa no lo ha usado ni "
     "modificado: {file} ({detail}); {snapshots}",
     "데이터베이스 파일이 무결성 검사를 통과하지 못했어요. 프로그램은 이 파일을 사용하거나 바꾸지 않았어요: {file} "
     "({detail}); {snapshots}"},
    {"无法打开数据库文件，程序未改动它: {file} ({detail})；请检查该文件及其文件夹是否存在且可以访问，文件本身可能完好",
     "The database file cannot be opened; the program did not change it: {file} ({detail}); check that the file and "
     "its folder exist and can be accessed — the file itself may be intact",
     "Die Datenbankdatei kann nicht geöffnet werden; das Programm hat sie nicht geändert: {file} ({detail}); prüfen "
     "Sie, ob Datei und Ordner vorhanden und zugänglich sind – die Datei selbst ist womöglich unversehrt",
     "データベースファイルを開けません。プログラムは変更していません: {file} "
     "({detail})；ファイルとフォルダーが存在しアクセスできるか確認してください。ファイル自体は無事な可能性があります",
     "Impossible d’ouvrir le fichier de base de données ; le programme ne l’a pas modifié : {file} ({detail}) ; "
     "vérifiez que le fichier et son dossier existent et sont accessibles — le fichier lui-même est peut-être intact",
     "No se puede abrir el archivo de la base de datos; el programa no lo ha modificado: {file} ({detail}); "
     "compruebe que el archivo y su carpeta existen y son accesibles; el archivo en sí puede estar intacto",
     "데이터베이스 파일을 열 수 없어요. 프로그램은 이 파일을 바꾸지 않았어요: {file} ({detail}); 파일과 폴더가 있고 "
     "접근할 수 있는지 확인해 주세요. 파일 자체는 온전할 수 있어요"},
    {"无法写入数据库文件所在的文件夹，程序未改动数据库文件: {file} "
     "({detail})；文件本身可能完好，请让该文件夹可写后再启动",
     "The database file's folder cannot be written to; the program did not change the file: {file} ({detail}); the "
     "file itself may be intact — make the folder writable and start again",
     "In den Ordner der Datenbankdatei kann nicht geschrieben werden; das Programm hat die Datei nicht geändert: "
     "{file} ({detail}); die Datei selbst ist womöglich unversehrt – machen Sie den Ordner beschreibbar und starten "
     "Sie erneut",
     "データベースファイルのフォルダーに書き込めません。プログラムはファイルを変更していません: {file} "
     "({detail})；ファイル自体は無事な可能性があります。フォルダーを書き込み可能にしてから起動し直してください",
     "Impossible d’écrire dans le dossier du fichier de base de données ; le programme n’a pas modifié le fichier : "
     "{file} ({detail}) ; le fichier lui-même est peut-être intact — rendez le dossier accessible en écriture et "
     "relancez",
     "No se puede escribir en la carpeta del archivo de la base de datos; el programa no ha modificado el archivo: "
     "{file} ({detail}); el archivo en sí puede estar intacto: permita escribir en la carpeta y vuelva a iniciar",
     "데이터베이스 파일이 있는 폴더에 쓸 수 없어요. 프로그램은 파일을 바꾸지 않았어요: {file} ({detail}); 파일 "
     "자체는 온전할 수 있어요. 폴더에 쓸 수 있게 한 뒤 다시 시작해 주세요"},
    {"数据库文件是只读的，程序未改动它: {file} ({detail})；文件本身可能完好，请让该文件可写后再启动",
     "The database file is read-only; the program did not change it: {file} ({detail}); the file itself may be "
     "intact — make the file writable and start again",
     "Die Datenbankdatei ist schreibgeschützt; das Programm hat sie nicht geändert: {file} ({detail}); die Datei "
     "selbst ist womöglich unversehrt – machen Sie die Datei beschreibbar und starten Sie erneut",
     "データベースファイルが読み取り専用です。プログラムは変更していません: {file} "
     "({detail})；ファイル自体は無事な可能性があります。ファイルを書き込み可能にしてから起動し直してください",
     "Le fichier de base de données est en lecture seule ; le programme ne l’a pas modifié : {file} ({detail}) ; le "
     "fichier lui-même est peut-être intact — rendez-le accessible en écriture et relancez",
     "El archivo de la base de datos es de solo lectura; el programa no lo ha modificado: {file} ({detail}); el "
     "archivo en sí puede estar intacto: permita escribir en él y vuelva a iniciar",
     "데이터베이스 파일이 읽기 전용이에요. 프로그램은 이 파일을 바꾸지 않았어요: {file} ({detail}); 파일 자체는 "
     "온전할 수 있어요. 파일에 쓸 수 있게 한 뒤 다시 시작해 주세요"},
    {"磁盘已满，程序未改动数据库文件: {file} ({detail})；文件本身可能完好，请腾出空间后再启动",
     "The disk is full; the program did not change the database file: {file} ({detail}); the file itself may be "
     "intact — free some space and start again",
     "Der Datenträger ist voll; das Programm hat die Datenbankdatei nicht geändert: {file} ({detail}); die Datei "
     "selbst ist womöglich unversehrt – schaffen Sie Platz und starten Sie erneut",
     "ディスクがいっぱいです。プログラムはデータベースファイルを変更していません: {file} "
     "({detail})；ファイル自体は無事な可能性があります。空き容量を確保してから起動し直してください",
     "Le disque est plein ; le programme n’a pas modifié le fichier de base de données : {file} ({detail}) ; le "
     "fichier lui-même est peut-être intact — libérez de l’espace et relancez",
     "El disco está lleno; el programa no ha modificado el archivo de la base de datos: {file} ({detail}); el "
     "archivo en sí puede estar intacto: libere espacio y vuelva a iniciar",
     "디스크가 가득 찼어요. 프로그램은 데이터베이스 파일을 바꾸지 않았어요: {file} ({detail}); 파일 자체는 온전할 수 "
     "있어요. 공간을 확보한 뒤 다시 시작해 주세요"},
    {"数据库文件缺失或为空，而数据文件夹中仍有快照或附件，程序未新建数据库: {file}；{snapshots}",
     "The database file is missing or empty while the data folder still holds snapshots or attachments; the program "
     "did not make a new database: {file}; {snapshots}",
     "Die Datenbankdatei fehlt oder ist leer, der Datenordner enthält aber noch Schnappschüsse oder Anhänge; das "
     "Programm hat keine neue Datenbank angelegt: {file}; {snapshots}",
     "データベースファイルがないか空ですが、データフォルダーにはスナップショットや添付ファイルが残っています。"
     "プログラムは新しいデータベースを作成していません: {file}；{snapshots}",
     "Le fichier de base de données est absent ou vide alors que le dossier de données contient encore des "
     "instantanés ou des pièces jointes ; le programme n’a pas créé de nouvelle base : {file} ; {snapshots}",
     "El archivo de la base de datos falta o está vacío, pero la carpeta de datos aún contiene instantáneas o "
     "adjuntos; el programa no ha creado una base de datos nueva: {file}; {snapshots}",
     "데이터베이스 파일이 없거나 비어 있지만 데이터 폴더에는 스냅숏이나 첨부 파일이 남아 있어요. 프로그램은 새 "
     "데이터베이스를 만들지 않았어요: {file}; {snapshots}"},
    {"最新的每日快照: {snapshot}（快照文件夹 {folder}）",
     "the newest daily snapshot: {snapshot} (snapshot folder {folder})",
     "der neueste tägliche Schnappschuss: {snapshot} (Schnappschussordner {folder})",
     "最新の日次スナップショット: {snapshot}（スナップショットフォルダー {folder}）",
     "l’instantané quotidien le plus récent : {snapshot} (dossier des instantanés {folder})",
     "la instantánea diaria más reciente: {snapshot} (carpeta de instantáneas {folder})",
     "가장 최근의 일일 스냅숏: {snapshot} (스냅숏 폴더 {folder})"},
    {"文件夹 {folder} 中没有每日快照", "there are no daily snapshots in the folder {folder}",
     "im Ordner {folder} gibt es keine täglichen Schnappschüsse",
     "フォルダー {folder} に日次スナップショットはありません",
     "le dossier {folder} ne contient aucun instantané quotidien", "no hay instantáneas diarias en la carpeta {folder}",
     "{folder} 폴더에 일일 스냅숏이 없어요"},
    {"另一个 Velquist 进程正在数据文件夹中导入备份或迁移数据，等待 {seconds} 秒后仍未结束，程序已停止: "
     "{folder}；请等它完成后再启动",
     "Another Velquist process is importing a backup or moving the data in the data folder and had not finished "
     "after {seconds} seconds; the program stopped: {folder}; start it again once that has finished",
     "Ein anderer Velquist-Prozess importiert im Datenordner eine Sicherung oder verschiebt die Daten und war nach "
     "{seconds} Sekunden nicht fertig; das Programm wurde beendet: {folder}; starten Sie es erneut, wenn er fertig ist",
     "別の Velquist プロセスがデータフォルダーでバックアップの読み込みかデータの移動を行っており、{seconds} "
     "秒待っても終わりませんでした。プログラムは停止しました: {folder}；完了してから起動し直してください",
     "Un autre processus Velquist importe une sauvegarde ou déplace les données dans le dossier de données et "
     "n’avait pas fini après {seconds} secondes ; le programme s’est arrêté : {folder} ; relancez-le une fois "
     "l’opération terminée",
     "Otro proceso de Velquist está importando una copia o moviendo los datos en la carpeta de datos y no había "
     "terminado tras {seconds} segundos; el programa se detuvo: {folder}; vuelva a iniciarlo cuando termine",
     "다른 Velquist 프로세스가 데이터 폴더에서 백업을 가져오거나 데이터를 옮기는 중이며 {seconds}초가 지나도 끝나지 "
     "않았어요. 프로그램이 멈췄어요: {folder}; 그 작업이 끝난 뒤 다시 시작해 주세요"},
    {"数据文件夹所在的文件系统无法加锁（{detail}），并非有其他进程占用，程序已停止: "
     "{folder}；请把数据文件夹移到本地磁盘，"
     "并在 {config} 中把 \"data_dir\" 改为新位置，或为该网络文件系统启用锁服务后再启动",
     "The file system holding the data folder cannot lock files ({detail}); no other process is using it. The program "
     "stopped: {folder}; move the data folder to a local disk and set \"data_dir\" in {config} to its new place, or "
     "enable the lock service of that network file system, then start again",
     "Das Dateisystem des Datenordners kann keine Dateien sperren ({detail}); kein anderer Prozess verwendet ihn. Das "
     "Programm wurde beendet: {folder}; verschieben Sie den Datenordner auf einen lokalen Datenträger und tragen Sie "
     "seinen neuen Ort als \"data_dir\" in {config} ein, oder aktivieren Sie den Sperrdienst dieses "
     "Netzwerkdateisystems, und starten Sie dann erneut",
     "データフォルダーのあるファイルシステムはファイルをロックできません（{detail}"
     "）。ほかのプロセスが使っているわけでは"
     "ありません。プログラムは停止しました: {folder}；データフォルダーをローカルディスクに移して {config} の "
     "\"data_dir\" "
     "を新しい場所に書き換えるか、このネットワークファイルシステムのロックサービスを有効にしてから起動し直して"
     "ください",
     "Le système de fichiers du dossier de données ne sait pas verrouiller les fichiers ({detail}) ; aucun autre "
     "processus ne l’utilise. Le programme s’est arrêté : {folder} ; déplacez le dossier de données sur un disque "
     "local "
     "et indiquez son nouvel emplacement dans \"data_dir\" de {config}, ou activez le service de verrous de ce "
     "système de fichiers réseau, puis relancez",
     "El sistema de archivos de la carpeta de datos no puede bloquear archivos ({detail}); ningún otro proceso la está "
     "usando. El programa se detuvo: {folder}; mueva la carpeta de datos a un disco local e indique su nueva ubicación "
     "en \"data_dir\" de {config}, o active el servicio de bloqueos de ese sistema de archivos de red, y vuelva a "
     "iniciar",
     "데이터 폴더가 있는 파일 시스템은 파일을 잠글 수 없어요({detail}). 다른 프로세스가 쓰고 있는 것이 아니에요. "
     "프로그램이 멈췄어요: {folder}; 데이터 폴더를 로컬 디스크로 옮기고 {config}의 \"data_dir\"를 새 위치로 바꾸거나, "
     "이 "
     "네트워크 파일 시스템의 잠금 서비스를 켠 뒤 다시 시작해 주세요"},
    {"Velquist启动失败: {reason}", "Velquist could not start: {reason}", "Velquist konnte nicht starten: {reason}",
     "Velquist を起動できませんでした: {reason}", "Velquist n’a pas pu démarrer : {reason}",
     "Velquist no pudo iniciarse: {reason}", "Velquist을 시작하지 못했어요: {reason}"},
}};

}  // namespace

// The view points into string literals, so it stays valid for the whole run and costs no
// allocation; a caller that fills in fields has to work on its own copy. The result is the raw
// pattern: for CannotLock it still contains {detail}, {folder} and {config}, each to be replaced
// before anyone reads it. Fields differ by row, so Vanished offers no {detail} and Failed has
// nothing but {reason}. Replace by name and not by position, as the order in the sentence need not
// be the order listed beside the enum: CannotLock puts {detail} ahead of {folder}.
std::string_view start_text(UiLanguage language, StartText text) {
  // Row first, then column. StartText::NoSnapshot has the value 7, so with a language value of 1
  // this reads kTexts[7][1], the English "there are no daily snapshots in the folder {folder}".
  // Neither index is checked: the text must be one of the 11 enum values and the language must
  // convert to 0 through 6. Adding a language therefore means widening Row and giving every row
  // its new cell at the same position; a row left short would yield an empty view for that
  // language, and a reordering of UiLanguage would silently show the wrong one.
  return kTexts[static_cast<std::size_t>(text)][static_cast<std::size_t>(language)];
}

}  // namespace vq
