import type { DictionaryRows } from './rows';

// Texts of the shared widgets: month picker, holiday badge, date and time pickers.
export const widgetRows: DictionaryRows = {
  选择年月: { en: 'Choose month', de: 'Monat wählen', ja: '年月を選択', fr: 'Choisir le mois', es: 'Elegir mes', ko: '연월 선택' },
  上一年: { en: 'Previous year', de: 'Vorheriges Jahr', ja: '前の年', fr: 'Année précédente', es: 'Año anterior', ko: '이전 연도' },
  下一年: { en: 'Next year', de: 'Nächstes Jahr', ja: '次の年', fr: 'Année suivante', es: 'Año siguiente', ko: '다음 연도' },
  今年: { en: 'this year', de: 'dieses Jahr', ja: '今年', fr: 'cette année', es: 'este año', ko: '올해' },
  回到今年: {
    en: 'Back to this year',
    de: 'Zurück zum aktuellen Jahr',
    ja: '今年に戻る',
    fr: 'Revenir à cette année',
    es: 'Volver a este año',
    ko: '올해로 돌아가기',
  },
  休: { en: 'Off', de: 'Frei', ja: '休', fr: 'Congé', es: 'Libre', ko: '휴' },
  班: { en: 'Work', de: 'Arbeit', ja: '出勤', fr: 'Travail', es: 'Laboral', ko: '근무' },
  添加日期: { en: 'Add date', de: 'Datum hinzufügen', ja: '日付を追加', fr: 'Ajouter une date', es: 'Añadir fecha', ko: '날짜 추가' },
  选择日期: { en: 'Choose date', de: 'Datum wählen', ja: '日付を選択', fr: 'Choisir la date', es: 'Elegir fecha', ko: '날짜 선택' },
  上个月: { en: 'Previous month', de: 'Vorheriger Monat', ja: '前の月', fr: 'Mois précédent', es: 'Mes anterior', ko: '이전 달' },
  下个月: { en: 'Next month', de: 'Nächster Monat', ja: '次の月', fr: 'Mois suivant', es: 'Mes siguiente', ko: '다음 달' },
  清除: { en: 'Clear', de: 'Löschen', ja: 'クリア', fr: 'Effacer', es: 'Borrar', ko: '지우기' },
  今天: { en: 'Today', de: 'Heute', ja: '今日', fr: "Aujourd'hui", es: 'Hoy', ko: '오늘' },
  提醒: { en: 'Remind', de: 'Erinnern', ja: 'リマインド', fr: 'Rappel', es: 'Recordar', ko: '알림' },
  提醒时间: { en: 'Reminder time', de: 'Erinnerungszeit', ja: 'リマインド時刻', fr: 'Heure du rappel', es: 'Hora del aviso', ko: '알림 시간' },
  时: { en: 'Hour', de: 'Std.', ja: '時', fr: 'Heure', es: 'Hora', ko: '시' },
  分: { en: 'Min', de: 'Min.', ja: '分', fr: 'Min', es: 'Min', ko: '분' },
  清除提醒: {
    en: 'Remove reminder',
    de: 'Erinnerung entfernen',
    ja: 'リマインドを解除',
    fr: 'Supprimer le rappel',
    es: 'Quitar aviso',
    ko: '알림 지우기',
  },
  确认: { en: 'Confirm', de: 'Bestätigen', ja: '確定', fr: 'Confirmer', es: 'Confirmar', ko: '확인' },
};
