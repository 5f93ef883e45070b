import type { Skin } from '../types';
import { coreVars, shadow, type SkinLook } from './build';

// Plain colour skins: no scene, the base palette's list and priority colours.
interface ClassicEntry {
  id: string;
  name: string;
  desc: string;
  look: SkinLook;
  preview: string;
}

const ENTRIES: ClassicEntry[] = [
  {
    id: 'cloud',
    name: '云雾白',
    desc: '素雅浅灰，一键回归清爽',
    look: {
      base: 'light',
      accent: '#4a7bb5',
      glass: '246, 248, 251',
      cardSolid: '#fbfcfe',
      text: '#252b36',
      text2: '#6b7482',
      card: '252, 253, 255',
      border: 'rgba(37, 51, 76, 0.1)',
      hover: 'rgba(37, 51, 76, 0.05)',
      done: '#98a0ac',
      shadow: shadow('rgba(45, 62, 92, 0.18)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    preview: 'linear-gradient(135deg, #fbfcfe 0%, #e4eaf2 55%, #a9bfdb 100%)',
  },
  {
    id: 'obsidian',
    name: '曜石黑',
    desc: '深邃纯黑，夜间更护眼',
    look: {
      base: 'dark',
      accent: '#93b6e8',
      glass: '18, 19, 23',
      cardSolid: '#17181c',
      text: '#e8eaef',
      text2: '#8d94a1',
      card: '28, 30, 35',
      border: 'rgba(255, 255, 255, 0.08)',
      hover: 'rgba(255, 255, 255, 0.06)',
      done: '#6f7684',
      shadow: shadow('rgba(0, 0, 0, 0.6)'),
      overdue: '#eda23a',
      danger: '#ff6b6e',
    },
    preview: 'linear-gradient(135deg, #2a2d35 0%, #17181c 55%, #0b0c0e 100%)',
  },
  {
    id: 'sakura',
    name: '樱花粉',
    desc: '春日樱色，温柔氛围感',
    look: {
      base: 'light',
      accent: '#d9567f',
      glass: '251, 242, 246',
      cardSolid: '#fef7f9',
      text: '#3a2830',
      text2: '#967682',
      card: '255, 250, 252',
      border: 'rgba(120, 45, 75, 0.1)',
      hover: 'rgba(217, 86, 127, 0.06)',
      done: '#c2a3ae',
      shadow: shadow('rgba(150, 70, 100, 0.18)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    preview: 'linear-gradient(135deg, #fef7f9 0%, #f8d7e2 55%, #e58aa7 100%)',
  },
  {
    id: 'sunset',
    name: '落日橙',
    desc: '暖阳余晖，元气每一天',
    look: {
      base: 'light',
      accent: '#d96c1f',
      glass: '253, 247, 238',
      cardSolid: '#fffaf2',
      text: '#3b2f22',
      text2: '#977f63',
      card: '255, 252, 246',
      border: 'rgba(130, 85, 30, 0.11)',
      hover: 'rgba(217, 108, 31, 0.07)',
      done: '#c4ab8c',
      shadow: shadow('rgba(150, 90, 30, 0.18)'),
      overdue: '#cf4f1f',
      danger: '#e5484d',
    },
    preview: 'linear-gradient(135deg, #fffaf2 0%, #fbd9b4 55%, #e8904f 100%)',
  },
  {
    id: 'aurora',
    name: '极光紫',
    desc: '夜幕极光，梦幻渐变',
    look: {
      base: 'dark',
      accent: '#a78bfa',
      glass: '26, 22, 40',
      cardSolid: '#201b31',
      text: '#ece8f7',
      text2: '#9c93b8',
      card: '38, 32, 58',
      border: 'rgba(255, 255, 255, 0.09)',
      hover: 'rgba(167, 139, 250, 0.08)',
      done: '#7d7494',
      shadow: shadow('rgba(0, 0, 0, 0.55)'),
      overdue: '#f0a232',
      danger: '#ff6b8a',
    },
    preview: 'linear-gradient(135deg, #3b2f66 0%, #201b31 55%, #6d56b8 100%)',
  },
  {
    id: 'ocean',
    name: '深海蓝',
    desc: '静谧深海，专注不浮躁',
    look: {
      base: 'dark',
      accent: '#38bdf8',
      glass: '14, 26, 40',
      cardSolid: '#0f1e2f',
      text: '#e3edf6',
      text2: '#8fa5b8',
      card: '20, 38, 58',
      border: 'rgba(255, 255, 255, 0.09)',
      hover: 'rgba(56, 189, 248, 0.08)',
      done: '#6d8296',
      shadow: shadow('rgba(0, 0, 0, 0.55)'),
      overdue: '#f0a232',
      danger: '#ff6b6e',
    },
    preview: 'linear-gradient(135deg, #17395a 0%, #0f1e2f 55%, #1f7fae 100%)',
  },
];

export const CLASSIC_SKINS: readonly Skin[] = ENTRIES.map((entry) => ({
  id: entry.id,
  name: entry.name,
  desc: entry.desc,
  base: entry.look.base,
  preview: entry.preview,
  vars: coreVars(entry.look),
}));
