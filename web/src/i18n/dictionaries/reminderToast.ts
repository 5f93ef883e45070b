import type { DictionaryRows } from './rows';

// The reminder toast window; its other texts are shared with the widget's reminder card.
export const reminderToastRows: DictionaryRows = {
  唤起挂件查看全部待处理提醒: {
    en: 'Open the widget to see every pending reminder',
    de: 'Widget öffnen, um alle offenen Erinnerungen zu sehen',
    ja: 'ウィジェットを開いて保留中のリマインダーをすべて表示',
    fr: 'Ouvrir le widget pour voir tous les rappels en attente',
    es: 'Abrir el widget para ver todos los recordatorios pendientes',
    ko: '위젯을 열어 대기 중인 알림 모두 보기',
  },
};
