// Data for the per-language layout pass: the usual Chinese tasks and ideas,
// and in each language a few titles with the long words it really has
// (German compounds, French and Spanish long words, Japanese and Korean runs
// without a space), which every page must cut with an ellipsis or wrap.
import { toastCard } from './toastCards.mjs';

export const LANGUAGES = ['zh', 'en', 'de', 'ja', 'fr', 'es', 'ko'];
export const TAG = { zh: 'zh-CN' };

const LONG_WORDS = {
  zh: ['中华人民共和国国家发展和改革委员会年度工作报告审阅', '季度预算与人力资源规划讨论会'],
  en: ['Internationalization counterrevolutionaries review', 'Uncharacteristically straightforward deliverables'],
  de: [
    'Donaudampfschifffahrtsgesellschaftskapitänsmützenbestellung',
    'Rechtsschutzversicherungsgesellschaften vergleichen',
  ],
  ja: ['プロジェクトマネジメントオフィスのキックオフミーティング資料', '四半期予算と人員計画の打ち合わせ'],
  fr: ['Anticonstitutionnellement l’intergouvernementalisation', 'Réunion d’approvisionnement hebdomadaire'],
  es: ['Electroencefalografistas y otorrinolaringólogos', 'Desoxirribonucleico esternocleidomastoideo'],
  ko: ['데이터베이스마이그레이션프로젝트킥오프회의', '분기 예산과 인력 계획 회의'],
};

export const FOLDERS = (language) => [
  { id: 1, name: LONG_WORDS[language][0], category: 'work' },
  { id: 2, name: LONG_WORDS[language][1], category: 'work', parent_id: 1 },
  { id: 3, name: '周报', category: 'work' },
  { id: 4, name: '家务', category: 'personal' },
  { id: 5, name: '旅行', category: 'personal' },
  { id: 6, name: '杂项', category: 'other' },
];

export const tasksFor = (language) => {
  const [long, second] = LONG_WORDS[language];
  return [
    { title: '提交季度报告', due: -2, priority: 1, note: '附上销售数据' },
    { title: '团队周会', due: 0, due_time: '10:00', priority: 2, remind_enabled: true },
    { title: long, due: 0, due_time: '15:30', category: 'personal', folder_id: 4 },
    { title: '整理桌面', due: 0, is_completed: true, category: 'other' },
    { title: '晨跑', due: -30, due_time: '07:00', repeat_type: 'daily', category: 'personal' },
    { title: '出差上海', due: 1, end: 3 },
    { title: second, due: 1, end: 2, category: 'personal' },
    { title: '牙医预约', due: 2, due_time: '09:00', category: 'personal' },
    { title: second, due: 2, due_time: '11:00' },
    { title: long, due: 2, category: 'other' },
  ];
};

export const ideasFor = (language) => [
  { title: '周末读书清单', content: '《人类简史》\n《设计心理学》', tags: ['阅读'] },
  {
    title: '一个相当长的灵感标题，用来看卡片上标题是否用满了可用的宽度再省略',
    content: '标题很长时占满整行，末尾是省略号。',
    attachments: [{ kind: 'file', name: '配色方案.pdf', source_path: '/home/u/Documents/配色方案.pdf' }],
  },
  { title: LONG_WORDS[language][0], content: LONG_WORDS[language][1], tags: [LONG_WORDS[language][0]] },
  { title: '', content: '早上散步时想到：提醒列表可以按地点分组' },
];

export const canvasesFor = (language) => [{ title: '产品路线草图' }, { title: LONG_WORDS[language][0] }];

export const toastsFor = (language) => [
  toastCard('daily', '晨会', { occurrence_date: '2026-03-09', repeat_type: 'daily', category: 'personal' }),
  toastCard('long', LONG_WORDS[language][0], { priority: 2 }),
  toastCard('call', LONG_WORDS[language][1], { due_time: null, category: 'other' }),
  toastCard('a', 'A'),
  toastCard('b', 'B'),
];
