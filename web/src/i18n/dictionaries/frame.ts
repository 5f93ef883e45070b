import { same, type DictionaryRows, type Translations } from './rows';

// Texts of the page frame and the common buttons.
export const frameRows: DictionaryRows = {
  Velquist: same('Velquist'),
  确定: { en: 'OK', de: 'OK', ja: 'OK', fr: 'OK', es: 'Aceptar', ko: '확인' },
  取消: { en: 'Cancel', de: 'Abbrechen', ja: 'キャンセル', fr: 'Annuler', es: 'Cancelar', ko: '취소' },
  界面出现异常: {
    en: 'Something went wrong',
    de: 'Etwas ist schiefgelaufen',
    ja: '画面に異常が発生しました',
    fr: 'Une anomalie est survenue',
    es: 'Algo salió mal',
    ko: '화면에 문제가 발생했어요',
  },
  重新加载: {
    en: 'Reload',
    de: 'Neu laden',
    ja: '再読み込み',
    fr: 'Recharger',
    es: 'Recargar',
    ko: '다시 불러오기',
  },
  '无法连接到 Velquist 主程序': {
    en: 'Cannot reach the Velquist program',
    de: 'Keine Verbindung zum Velquist-Programm',
    ja: 'Velquist 本体に接続できません',
    fr: 'Impossible de joindre le programme Velquist',
    es: 'No se puede conectar con el programa Velquist',
    ko: 'Velquist 프로그램에 연결할 수 없어요',
  },
  '最新版本 {ver}（当前 {cur}）': {
    en: 'Latest version {ver} (you have {cur})',
    de: 'Neueste Version {ver} (aktuell {cur})',
    ja: '最新バージョン {ver}（現在 {cur}）',
    fr: 'Dernière version {ver} (vous avez {cur})',
    es: 'Última versión {ver} (tienes {cur})',
    ko: '최신 버전 {ver}(현재 {cur})',
  },
  '还有 {n} 条提醒 · 点击查看': {
    en: '{n, plural, one {# more reminder} other {# more reminders}} · click to view',
    de: '{n, plural, one {# weitere Erinnerung} other {# weitere Erinnerungen}} · zum Ansehen klicken',
    ja: '残り {n} 件のリマインダー · クリックで表示',
    fr: '{n, plural, one {# rappel de plus} other {# rappels de plus}} · cliquez pour voir',
    es: '{n, plural, one {Queda # recordatorio} other {Quedan # recordatorios}} · clic para ver',
    ko: '알림 {n}개 남음 · 클릭해서 보기',
  },
};

// The autostart switch names the system it starts with; elsewhere it is a login item.
export const AUTOSTART_KEY = '开机自动启动';

export const autostartWindows: Translations = {
  en: 'Start with Windows',
  de: 'Mit Windows starten',
  ja: 'Windows 起動時に開始',
  fr: 'Lancer avec Windows',
  es: 'Iniciar con Windows',
  ko: 'Windows 시작 시 실행',
};

export const autostartLogin: Translations = {
  en: 'Start at Login',
  de: 'Beim Login starten',
  ja: 'ログイン時に起動',
  fr: 'Ouvrir à l’ouverture de session',
  es: 'Abrir al iniciar sesión',
  ko: '로그인 시 열기',
};
