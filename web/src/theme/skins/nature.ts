import type { Skin } from '../types';
import { shadow } from './build';
import { scenerySkin, type SceneryEntry } from './scenery';

export const NATURE_SERIES = '自然风光系列';

const ENTRIES: SceneryEntry[] = [
  {
    id: 'nature-snowymount',
    name: '雪山晨曦',
    desc: '晨光初照雪峰，清冽而宁静',
    look: {
      base: 'light',
      accent: '#5a8fbc',
      glass: '244, 249, 253',
      cardSolid: '#f9fcfe',
      text: '#26323e',
      text2: '#6d7f90',
      card: '251, 253, 255',
      border: 'rgba(40, 65, 95, 0.1)',
      hover: 'rgba(90, 143, 188, 0.07)',
      done: '#9dafbe',
      shadow: shadow('rgba(60, 90, 130, 0.18)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    personal: '#bd7d6a',
    other: '#93a5b3',
    scene:
      'radial-gradient(52% 30% at 70% 8%, rgba(247, 205, 178, 0.42) 0%, rgba(247, 205, 178, 0) 68%), ' +
      'radial-gradient(60% 26% at 34% 16%, rgba(255, 255, 255, 0.42) 0%, rgba(255, 255, 255, 0) 70%), ' +
      'linear-gradient(180deg, rgba(212, 232, 247, 0.5) 0%, rgba(183, 210, 234, 0.36) 46%, rgba(127, 163, 200, 0.45) 78%, rgba(74, 109, 150, 0.5) 100%)',
    preview:
      'radial-gradient(60% 45% at 72% 16%, rgba(252, 222, 200, 0.95) 0%, rgba(252, 222, 200, 0) 70%), ' +
      'linear-gradient(180deg, #dcebf8 0%, #b7d2ea 48%, #7fa3c8 78%, #4a6d96 100%)',
  },
  {
    id: 'nature-lakeside',
    name: '湖光山色',
    desc: '青山环抱碧湖，澄澈通透',
    look: {
      base: 'light',
      accent: '#2f9e8a',
      glass: '242, 250, 247',
      cardSolid: '#f8fcfa',
      text: '#1f352e',
      text2: '#6c857c',
      card: '250, 253, 251',
      border: 'rgba(30, 80, 65, 0.1)',
      hover: 'rgba(47, 158, 138, 0.07)',
      done: '#9cb5ab',
      shadow: shadow('rgba(40, 100, 85, 0.18)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    personal: '#5a8fbc',
    other: '#97a8a0',
    scene:
      'radial-gradient(48% 26% at 26% 10%, rgba(255, 247, 222, 0.42) 0%, rgba(255, 247, 222, 0) 70%), ' +
      'radial-gradient(72% 28% at 68% 64%, rgba(190, 236, 222, 0.38) 0%, rgba(190, 236, 222, 0) 72%), ' +
      'linear-gradient(180deg, rgba(214, 238, 240, 0.5) 0%, rgba(178, 222, 214, 0.36) 44%, rgba(96, 168, 150, 0.42) 74%, rgba(46, 110, 96, 0.5) 100%)',
    preview: 'linear-gradient(180deg, #dff1f0 0%, #b2ddd2 46%, #63a896 76%, #2e6e60 100%)',
  },
  {
    id: 'nature-lavender',
    name: '薰衣草花海',
    desc: '紫色花田随风起伏，黄昏微光',
    look: {
      base: 'light',
      accent: '#8a6fc8',
      glass: '248, 246, 252',
      cardSolid: '#fbfaff',
      text: '#2f2840',
      text2: '#837a99',
      card: '252, 251, 255',
      border: 'rgba(80, 60, 130, 0.1)',
      hover: 'rgba(138, 111, 200, 0.07)',
      done: '#a99cbf',
      shadow: shadow('rgba(90, 70, 140, 0.18)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    personal: '#d9788f',
    other: '#9d95ad',
    scene:
      'radial-gradient(56% 28% at 64% 10%, rgba(255, 214, 186, 0.44) 0%, rgba(255, 214, 186, 0) 68%), ' +
      'radial-gradient(64% 30% at 30% 72%, rgba(214, 196, 246, 0.4) 0%, rgba(214, 196, 246, 0) 72%), ' +
      'linear-gradient(180deg, rgba(246, 226, 236, 0.5) 0%, rgba(222, 208, 242, 0.38) 46%, rgba(160, 132, 210, 0.45) 78%, rgba(104, 80, 160, 0.5) 100%)',
    preview: 'linear-gradient(180deg, #f6e2ea 0%, #ddd0f2 46%, #a084d2 78%, #6a50a0 100%)',
  },
  {
    id: 'nature-dunes',
    name: '大漠黄昏',
    desc: '长河落日圆，沙丘镀上暖金',
    look: {
      base: 'dark',
      accent: '#e09a4a',
      glass: '30, 26, 34',
      cardSolid: '#241f26',
      text: '#f2ebe2',
      text2: '#ab9c8d',
      card: '46, 38, 44',
      border: 'rgba(255, 255, 255, 0.09)',
      hover: 'rgba(224, 154, 74, 0.09)',
      done: '#8f8378',
      shadow: shadow('rgba(10, 5, 15, 0.6)'),
      overdue: '#f0a232',
      danger: '#ff6b6e',
    },
    personal: '#b58ac8',
    other: '#948a80',
    scene:
      'radial-gradient(46% 24% at 50% 58%, rgba(255, 176, 92, 0.42) 0%, rgba(255, 176, 92, 0) 70%), ' +
      'radial-gradient(70% 30% at 24% 12%, rgba(150, 96, 140, 0.32) 0%, rgba(150, 96, 140, 0) 72%), ' +
      'linear-gradient(180deg, rgba(62, 42, 72, 0.55) 0%, rgba(120, 70, 70, 0.42) 44%, rgba(168, 104, 56, 0.45) 66%, rgba(58, 40, 34, 0.6) 100%)',
    preview:
      'radial-gradient(50% 34% at 50% 60%, rgba(255, 190, 110, 0.95) 0%, rgba(255, 190, 110, 0) 70%), ' +
      'linear-gradient(180deg, #3e2a48 0%, #7a4a4c 44%, #b8743c 66%, #3a2822 100%)',
  },
  {
    id: 'nature-maple',
    name: '枫林尽染',
    desc: '秋山红叶如火，暮色枫林',
    look: {
      base: 'dark',
      accent: '#e0703c',
      glass: '34, 24, 22',
      cardSolid: '#2a1e1a',
      text: '#f5ebe4',
      text2: '#b39b8c',
      card: '52, 36, 32',
      border: 'rgba(255, 255, 255, 0.09)',
      hover: 'rgba(224, 112, 60, 0.09)',
      done: '#96817a',
      shadow: shadow('rgba(15, 5, 5, 0.6)'),
      overdue: '#f0a232',
      danger: '#ff6b6e',
    },
    personal: '#d94f4f',
    other: '#998580',
    scene:
      'radial-gradient(50% 28% at 72% 14%, rgba(255, 150, 90, 0.36) 0%, rgba(255, 150, 90, 0) 70%), ' +
      'radial-gradient(62% 30% at 28% 72%, rgba(200, 64, 40, 0.34) 0%, rgba(200, 64, 40, 0) 72%), ' +
      'linear-gradient(180deg, rgba(70, 36, 34, 0.55) 0%, rgba(110, 46, 32, 0.42) 46%, rgba(140, 58, 30, 0.45) 74%, rgba(40, 22, 20, 0.6) 100%)',
    preview:
      'radial-gradient(55% 38% at 72% 18%, rgba(255, 160, 100, 0.9) 0%, rgba(255, 160, 100, 0) 70%), ' +
      'linear-gradient(180deg, #4a2624 0%, #8c3a24 50%, #a9482a 74%, #2a1a16 100%)',
  },
  {
    id: 'nature-aurora',
    name: '极光冰原',
    desc: '绿极光横舞夜空，冰川静谧',
    look: {
      base: 'dark',
      accent: '#43cf8f',
      glass: '16, 26, 30',
      cardSolid: '#17242a',
      text: '#e4f0ee',
      text2: '#8aa5a8',
      card: '26, 40, 46',
      border: 'rgba(255, 255, 255, 0.09)',
      hover: 'rgba(67, 207, 143, 0.09)',
      done: '#6f8a8c',
      shadow: shadow('rgba(0, 5, 10, 0.55)'),
      overdue: '#f0a232',
      danger: '#ff6b6e',
    },
    personal: '#5aa8d9',
    other: '#7f9498',
    scene:
      'radial-gradient(70% 18% at 40% 18%, rgba(67, 207, 143, 0.4) 0%, rgba(67, 207, 143, 0) 70%), ' +
      'radial-gradient(50% 22% at 78% 30%, rgba(90, 168, 217, 0.3) 0%, rgba(90, 168, 217, 0) 70%), ' +
      'linear-gradient(180deg, rgba(10, 24, 38, 0.6) 0%, rgba(18, 52, 60, 0.45) 48%, rgba(40, 78, 86, 0.42) 76%, rgba(200, 226, 232, 0.3) 100%)',
    preview:
      'radial-gradient(80% 26% at 42% 22%, rgba(80, 225, 160, 0.9) 0%, rgba(80, 225, 160, 0) 70%), ' +
      'linear-gradient(180deg, #0a1826 0%, #16404a 56%, #2a5560 80%, #9cc2c8 100%)',
  },
];

export const NATURE_SKINS: readonly Skin[] = ENTRIES.map((entry) => scenerySkin(NATURE_SERIES, entry));
