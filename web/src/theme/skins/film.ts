import type { Skin } from '../types';
import { shadow } from './build';
import { scenerySkin, type SceneryEntry } from './scenery';

// A cinema-mood series of our own: four light and four dark looks, built like
// the nature skins.
export const FILM_SERIES = '胶片光影系列';

const ENTRIES: SceneryEntry[] = [
  {
    id: 'film-matinee',
    name: '午后放映',
    desc: '暖黄放映光里，一场慢悠悠的午后电影',
    look: {
      base: 'light',
      accent: '#c0793a',
      glass: '252, 246, 236',
      cardSolid: '#fffaf1',
      text: '#3a2e22',
      text2: '#8f7a62',
      card: '255, 251, 244',
      border: 'rgba(120, 80, 40, 0.11)',
      hover: 'rgba(192, 121, 58, 0.07)',
      done: '#c1ab90',
      shadow: shadow('rgba(140, 90, 40, 0.18)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    personal: '#b46a8c',
    other: '#a39684',
    scene:
      'radial-gradient(40% 34% at 50% 0%, rgba(255, 236, 190, 0.5) 0%, rgba(255, 236, 190, 0) 72%), ' +
      'radial-gradient(60% 24% at 24% 78%, rgba(236, 196, 150, 0.32) 0%, rgba(236, 196, 150, 0) 70%), ' +
      'linear-gradient(180deg, rgba(252, 238, 214, 0.5) 0%, rgba(240, 214, 178, 0.36) 50%, rgba(200, 150, 100, 0.42) 82%, rgba(140, 96, 60, 0.5) 100%)',
    preview:
      'radial-gradient(50% 50% at 50% 0%, rgba(255, 240, 200, 0.95) 0%, rgba(255, 240, 200, 0) 72%), ' +
      'linear-gradient(180deg, #fcefd8 0%, #efd4ae 50%, #c8966a 82%, #8c603c 100%)',
  },
  {
    id: 'film-seaside',
    name: '海边来信',
    desc: '蓝白海风与旧信纸，写给夏天的一封信',
    look: {
      base: 'light',
      accent: '#3a8fb7',
      glass: '242, 248, 252',
      cardSolid: '#f8fbfe',
      text: '#23323e',
      text2: '#6a7f8f',
      card: '250, 253, 255',
      border: 'rgba(30, 70, 100, 0.1)',
      hover: 'rgba(58, 143, 183, 0.07)',
      done: '#9db2c0',
      shadow: shadow('rgba(40, 90, 125, 0.18)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    personal: '#e58b7a',
    other: '#93a4b0',
    scene:
      'radial-gradient(56% 26% at 76% 10%, rgba(255, 250, 236, 0.46) 0%, rgba(255, 250, 236, 0) 70%), ' +
      'radial-gradient(80% 20% at 40% 66%, rgba(200, 236, 250, 0.4) 0%, rgba(200, 236, 250, 0) 72%), ' +
      'linear-gradient(180deg, rgba(222, 240, 250, 0.5) 0%, rgba(190, 224, 242, 0.36) 50%, rgba(110, 176, 212, 0.42) 72%, rgba(60, 120, 160, 0.5) 100%)',
    preview: 'linear-gradient(180deg, #e6f3fb 0%, #bfe0f2 50%, #6eb0d4 72%, #3c78a0 100%)',
  },
  {
    id: 'film-candy',
    name: '糖果小镇',
    desc: '粉绿糖果色的小镇街角，童话般明快',
    look: {
      base: 'light',
      accent: '#d8688f',
      glass: '252, 244, 247',
      cardSolid: '#fff8fa',
      text: '#3b2a31',
      text2: '#977884',
      card: '255, 250, 252',
      border: 'rgba(120, 50, 80, 0.1)',
      hover: 'rgba(216, 104, 143, 0.07)',
      done: '#c4a6b1',
      shadow: shadow('rgba(150, 70, 100, 0.18)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    personal: '#4fae98',
    other: '#a4979d',
    scene:
      'radial-gradient(50% 28% at 22% 12%, rgba(255, 226, 236, 0.48) 0%, rgba(255, 226, 236, 0) 70%), ' +
      'radial-gradient(58% 30% at 78% 70%, rgba(196, 240, 222, 0.42) 0%, rgba(196, 240, 222, 0) 72%), ' +
      'linear-gradient(180deg, rgba(254, 234, 242, 0.5) 0%, rgba(246, 214, 228, 0.36) 46%, rgba(190, 226, 210, 0.4) 76%, rgba(214, 132, 164, 0.45) 100%)',
    preview: 'linear-gradient(180deg, #feeaf2 0%, #f6d2e2 46%, #bfe6d4 76%, #d884a4 100%)',
  },
  {
    id: 'film-summer',
    name: '夏日单车',
    desc: '蝉鸣绿荫下骑车穿过小巷，风里都是夏天',
    look: {
      base: 'light',
      accent: '#4f9a3c',
      glass: '244, 250, 240',
      cardSolid: '#f9fdf6',
      text: '#24331f',
      text2: '#6f8466',
      card: '250, 254, 248',
      border: 'rgba(50, 90, 40, 0.1)',
      hover: 'rgba(79, 154, 60, 0.07)',
      done: '#a3b59a',
      shadow: shadow('rgba(60, 100, 50, 0.18)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    personal: '#e0a03a',
    other: '#97a38f',
    scene:
      'radial-gradient(46% 28% at 80% 8%, rgba(255, 246, 200, 0.5) 0%, rgba(255, 246, 200, 0) 70%), ' +
      'radial-gradient(66% 30% at 26% 60%, rgba(210, 240, 190, 0.38) 0%, rgba(210, 240, 190, 0) 72%), ' +
      'linear-gradient(180deg, rgba(236, 248, 226, 0.5) 0%, rgba(206, 234, 190, 0.36) 46%, rgba(130, 186, 104, 0.42) 76%, rgba(66, 120, 54, 0.5) 100%)',
    preview:
      'radial-gradient(50% 36% at 80% 10%, rgba(255, 246, 200, 0.95) 0%, rgba(255, 246, 200, 0) 70%), ' +
      'linear-gradient(180deg, #ecf8e2 0%, #cfeabe 46%, #82ba68 76%, #427836 100%)',
  },
  {
    id: 'film-silent',
    name: '黑白默片',
    desc: '银幕颗粒与黑白光影，安静的老电影',
    look: {
      base: 'dark',
      accent: '#c8ccd4',
      glass: '22, 22, 24',
      cardSolid: '#1c1c1f',
      text: '#ececee',
      text2: '#9a9aa2',
      card: '32, 32, 36',
      border: 'rgba(255, 255, 255, 0.09)',
      hover: 'rgba(200, 204, 212, 0.08)',
      done: '#75757d',
      shadow: shadow('rgba(0, 0, 0, 0.6)'),
      overdue: '#eda23a',
      danger: '#ff6b6e',
    },
    personal: '#a8a0c0',
    other: '#8a8a92',
    scene:
      'radial-gradient(44% 36% at 50% 4%, rgba(236, 236, 240, 0.3) 0%, rgba(236, 236, 240, 0) 72%), ' +
      'radial-gradient(80% 30% at 50% 100%, rgba(120, 120, 128, 0.3) 0%, rgba(120, 120, 128, 0) 72%), ' +
      'linear-gradient(180deg, rgba(40, 40, 44, 0.55) 0%, rgba(22, 22, 24, 0.45) 50%, rgba(54, 54, 58, 0.45) 80%, rgba(12, 12, 14, 0.6) 100%)',
    preview:
      'radial-gradient(50% 50% at 50% 0%, rgba(230, 230, 236, 0.8) 0%, rgba(230, 230, 236, 0) 72%), ' +
      'linear-gradient(180deg, #2c2c30 0%, #161618 50%, #3a3a3e 80%, #0c0c0e 100%)',
  },
  {
    id: 'film-neon',
    name: '霓虹雨夜',
    desc: '雨夜街头的霓虹倒影，城市的深夜独白',
    look: {
      base: 'dark',
      accent: '#ff5fa2',
      glass: '18, 16, 32',
      cardSolid: '#1b1830',
      text: '#f0eaf7',
      text2: '#a197b8',
      card: '30, 26, 50',
      border: 'rgba(255, 255, 255, 0.09)',
      hover: 'rgba(255, 95, 162, 0.09)',
      done: '#7b7294',
      shadow: shadow('rgba(0, 0, 10, 0.6)'),
      overdue: '#f0a232',
      danger: '#ff6b8a',
    },
    personal: '#4fd1e8',
    other: '#8a84a0',
    scene:
      'radial-gradient(44% 24% at 24% 30%, rgba(255, 95, 162, 0.32) 0%, rgba(255, 95, 162, 0) 70%), ' +
      'radial-gradient(48% 26% at 78% 64%, rgba(79, 209, 232, 0.28) 0%, rgba(79, 209, 232, 0) 70%), ' +
      'linear-gradient(180deg, rgba(14, 12, 30, 0.6) 0%, rgba(34, 22, 60, 0.46) 50%, rgba(40, 30, 72, 0.45) 78%, rgba(10, 8, 20, 0.62) 100%)',
    preview:
      'radial-gradient(50% 34% at 24% 30%, rgba(255, 95, 162, 0.85) 0%, rgba(255, 95, 162, 0) 70%), ' +
      'radial-gradient(50% 34% at 78% 66%, rgba(79, 209, 232, 0.75) 0%, rgba(79, 209, 232, 0) 70%), ' +
      'linear-gradient(180deg, #0e0c1e 0%, #22163c 50%, #281e48 78%, #0a0814 100%)',
  },
  {
    id: 'film-voyage',
    name: '星际远航',
    desc: '穿过星云的远航舷窗，深空一片静默',
    look: {
      base: 'dark',
      accent: '#4cc3e8',
      glass: '12, 20, 34',
      cardSolid: '#101a2c',
      text: '#e2ecf6',
      text2: '#8ca0b6',
      card: '20, 32, 52',
      border: 'rgba(255, 255, 255, 0.09)',
      hover: 'rgba(76, 195, 232, 0.08)',
      done: '#6a7d92',
      shadow: shadow('rgba(0, 0, 8, 0.6)'),
      overdue: '#f0a232',
      danger: '#ff6b6e',
    },
    personal: '#b48ce0',
    other: '#7f8da0',
    scene:
      'radial-gradient(60% 30% at 70% 22%, rgba(120, 110, 220, 0.3) 0%, rgba(120, 110, 220, 0) 70%), ' +
      'radial-gradient(46% 22% at 26% 52%, rgba(76, 195, 232, 0.26) 0%, rgba(76, 195, 232, 0) 70%), ' +
      'linear-gradient(180deg, rgba(6, 10, 24, 0.62) 0%, rgba(14, 26, 52, 0.46) 50%, rgba(22, 40, 70, 0.45) 80%, rgba(4, 8, 18, 0.62) 100%)',
    preview:
      'radial-gradient(60% 40% at 70% 24%, rgba(140, 126, 236, 0.8) 0%, rgba(140, 126, 236, 0) 70%), ' +
      'linear-gradient(180deg, #060a18 0%, #0e1a34 50%, #162846 80%, #040812 100%)',
  },
  {
    id: 'film-lantern',
    name: '灯影夜市',
    desc: '暖红灯笼点亮夜市小巷，烟火人间',
    look: {
      base: 'dark',
      accent: '#f2b33d',
      glass: '34, 18, 18',
      cardSolid: '#2a1816',
      text: '#f6ebe2',
      text2: '#b89a8a',
      card: '50, 28, 26',
      border: 'rgba(255, 255, 255, 0.09)',
      hover: 'rgba(242, 179, 61, 0.09)',
      done: '#927a70',
      shadow: shadow('rgba(15, 4, 2, 0.6)'),
      overdue: '#f0a232',
      danger: '#ff6b6e',
    },
    personal: '#e0605a',
    other: '#9a8680',
    scene:
      'radial-gradient(30% 18% at 30% 20%, rgba(255, 120, 80, 0.36) 0%, rgba(255, 120, 80, 0) 70%), ' +
      'radial-gradient(34% 20% at 74% 36%, rgba(255, 190, 90, 0.3) 0%, rgba(255, 190, 90, 0) 70%), ' +
      'linear-gradient(180deg, rgba(30, 12, 14, 0.6) 0%, rgba(70, 26, 22, 0.46) 50%, rgba(96, 44, 26, 0.45) 80%, rgba(22, 10, 8, 0.62) 100%)',
    preview:
      'radial-gradient(34% 26% at 30% 22%, rgba(255, 120, 80, 0.9) 0%, rgba(255, 120, 80, 0) 70%), ' +
      'radial-gradient(36% 28% at 74% 38%, rgba(255, 196, 96, 0.85) 0%, rgba(255, 196, 96, 0) 70%), ' +
      'linear-gradient(180deg, #1e0c0e 0%, #461a16 50%, #602c1a 80%, #160a08 100%)',
  },
];

export const FILM_SKINS: readonly Skin[] = ENTRIES.map((entry) => scenerySkin(FILM_SERIES, entry));
