import type { Skin } from '../types';
import { coreVars, listVars, shadow, type SkinLook } from './build';

export const PHOTO_SERIES = '风光摄影系列';

// Photographs (made by web/scripts/make-skins.mjs) under a light veil; the
// panels stay thin so the picture shows through.
interface PhotoEntry {
  id: string;
  name: string;
  desc: string;
  look: SkinLook;
  personal: string;
  other: string;
  photo: string;
}

const ENTRIES: PhotoEntry[] = [
  {
    id: 'photo-dawnridge',
    name: '云海晨光',
    desc: '雪峰破云而出，晨光染金天际',
    look: {
      base: 'light',
      accent: '#5a7fa8',
      glass: '246, 249, 253',
      cardSolid: '#f9fbfd',
      text: '#26313e',
      text2: '#6d7d8f',
      card: '251, 253, 255',
      border: 'rgba(40, 60, 90, 0.11)',
      hover: 'rgba(90, 127, 168, 0.07)',
      done: '#9dafbe',
      shadow: shadow('rgba(60, 90, 130, 0.2)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    personal: '#bd7d6a',
    other: '#93a5b3',
    photo: '/skins/dawn-ridge.jpg',
  },
  {
    id: 'photo-lake',
    name: '翡翠湖畔',
    desc: '碧湖如镜，青山倒影摇橹声',
    look: {
      base: 'light',
      accent: '#1f8f7c',
      glass: '243, 251, 248',
      cardSolid: '#f8fcfa',
      text: '#1c332c',
      text2: '#68857b',
      card: '250, 253, 251',
      border: 'rgba(25, 75, 60, 0.11)',
      hover: 'rgba(31, 143, 124, 0.07)',
      done: '#9cb5ab',
      shadow: shadow('rgba(30, 95, 80, 0.2)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    personal: '#5a8fbc',
    other: '#97a8a0',
    photo: '/skins/lake-mirror.jpg',
  },
  {
    id: 'photo-coast',
    name: '晴海暖沙',
    desc: '晴空碧海，浪花吻过暖沙滩',
    look: {
      base: 'light',
      accent: '#17a2b8',
      glass: '245, 251, 252',
      cardSolid: '#f9fcfd',
      text: '#21353c',
      text2: '#6d8791',
      card: '250, 253, 254',
      border: 'rgba(20, 80, 95, 0.1)',
      hover: 'rgba(23, 162, 184, 0.07)',
      done: '#9cb8c0',
      shadow: shadow('rgba(25, 95, 115, 0.2)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    personal: '#f2925c',
    other: '#97aab0',
    photo: '/skins/coast-warm.jpg',
  },
  {
    id: 'photo-meadow',
    name: '高地清晨',
    desc: '晨雾漫过绿谷，日出石圈秘境',
    look: {
      base: 'light',
      accent: '#3e9455',
      glass: '244, 251, 245',
      cardSolid: '#f8fcf8',
      text: '#223522',
      text2: '#6f8670',
      card: '250, 253, 250',
      border: 'rgba(35, 85, 45, 0.11)',
      hover: 'rgba(62, 148, 85, 0.07)',
      done: '#a3b8a3',
      shadow: shadow('rgba(45, 100, 55, 0.2)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    personal: '#d9788f',
    other: '#96a894',
    photo: '/skins/golden-field.jpg',
  },
  {
    id: 'photo-forest',
    name: '幽林晨径',
    desc: '晨光穿过密林，落叶铺满小径',
    look: {
      base: 'dark',
      accent: '#9dbf6d',
      glass: '20, 26, 18',
      cardSolid: '#1e2619',
      text: '#e9efe0',
      text2: '#94a487',
      card: '34, 42, 30',
      border: 'rgba(255, 255, 255, 0.09)',
      hover: 'rgba(157, 191, 109, 0.08)',
      done: '#75826a',
      shadow: shadow('rgba(0, 4, 0, 0.6)'),
      overdue: '#f0a232',
      danger: '#ff6b6e',
    },
    personal: '#e0975c',
    other: '#87917e',
    photo: '/skins/forest-light.jpg',
  },
  {
    id: 'photo-starry',
    name: '星野银河',
    desc: '紫色银河横贯天穹，流星悄过',
    look: {
      base: 'dark',
      accent: '#b48ce0',
      glass: '17, 14, 27',
      cardSolid: '#1c1730',
      text: '#ece8f6',
      text2: '#9b92b6',
      card: '30, 25, 47',
      border: 'rgba(255, 255, 255, 0.09)',
      hover: 'rgba(180, 140, 224, 0.09)',
      done: '#786f92',
      shadow: shadow('rgba(0, 0, 8, 0.6)'),
      overdue: '#f0a232',
      danger: '#ff6b8a',
    },
    personal: '#7f9fd0',
    other: '#857f99',
    photo: '/skins/starry-night.jpg',
  },
];

/** A faint top-to-bottom veil: white over light photographs, the glass colour over dark ones. */
function veil(look: SkinLook): string {
  const rgb = look.base === 'dark' ? look.glass : '255, 255, 255';
  return `linear-gradient(180deg, rgba(${rgb}, 0.26) 0%, rgba(${rgb}, 0.06) 42%, rgba(${rgb}, 0.2) 100%)`;
}

function photoSkin(entry: PhotoEntry): Skin {
  const { look } = entry;
  return {
    id: entry.id,
    name: entry.name,
    desc: entry.desc,
    base: look.base,
    series: PHOTO_SERIES,
    preview: `${veil(look)}, url("${entry.photo}") center / cover no-repeat`,
    vars: {
      ...coreVars(look),
      ...listVars(look, entry.personal, entry.other),
      '--skin-scene': `${veil(look)}, url("${entry.photo}")`,
      '--scene-alpha': 'calc(0.45 + var(--widget-alpha) * 0.55)',
      '--glass': `rgba(${look.glass}, calc(var(--widget-alpha) * 0.3 + 0.05))`,
      '--panel': `rgba(${look.glass}, calc(var(--widget-alpha) * 0.38 + 0.14))`,
    },
  };
}

export const PHOTO_SKINS: readonly Skin[] = ENTRIES.map(photoSkin);

/** The photographs the scenes load, for the generator and the tests. */
export const PHOTO_FILES: readonly string[] = ENTRIES.map((entry) => entry.photo);
