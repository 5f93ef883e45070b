import type { DecorMargins, PetKind, PetPalette, Skin } from '../types';
import { coreVars, shadow, type SkinLook } from './build';
import { petTile } from './petTiles';

export const PET_SERIES = '毛绒伙伴';

interface PetEntry {
  id: string;
  name: string;
  desc: string;
  look: SkinLook;
  kind: PetKind;
  margins: DecorMargins;
  palette: PetPalette;
  /** Top and bottom of the scene's vertical gradient, as "r, g, b". */
  sky: [string, string];
}

const pal = (...c: string[]): PetPalette => ({
  fur: c[0],
  shade: c[1],
  inner: c[2],
  line: c[3],
  patch: c[4],
  patch2: c[5],
  muzzle: c[6],
  tuft: c[7],
  blush: c[8],
});

const ENTRIES: PetEntry[] = [
  {
    id: 'pet-giraffe',
    name: '长颈鹿',
    desc: '金黄长颈鹿趴上窗沿陪你干活，收起来就是挂在屏幕边的长脖子',
    look: {
      base: 'light',
      accent: '#d99a2b',
      glass: '253, 249, 238',
      cardSolid: '#fefcf5',
      text: '#4a3d28',
      text2: '#98865f',
      card: '254, 252, 245',
      border: 'rgba(110, 88, 40, 0.12)',
      hover: 'rgba(110, 88, 40, 0.05)',
      done: '#b8a988',
      shadow: shadow('rgba(128, 102, 52, 0.2)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    kind: 'giraffe',
    margins: [76, 30, 40, 30],
    palette: pal('#f8ce56', '#e5a443', '#ed9c4f', '#5d4437', '#eda54f', '#e0813c', '#fdf3d9', '#8a5a33', '#f6a8a0'),
    sky: ['255, 250, 232', '246, 222, 166'],
  },
  {
    id: 'pet-mochi-cat',
    name: 'Q萌橘猫',
    desc: '圆滚滚橘猫团子趴在窗沿打盹，泊边悬停时从条上探出小脑袋',
    look: {
      base: 'light',
      accent: '#dd9440',
      glass: '253, 247, 236',
      cardSolid: '#fefbf4',
      text: '#4c3b2a',
      text2: '#9b8668',
      card: '254, 251, 244',
      border: 'rgba(118, 90, 48, 0.12)',
      hover: 'rgba(118, 90, 48, 0.05)',
      done: '#bda88a',
      shadow: shadow('rgba(136, 100, 54, 0.2)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    kind: 'cat',
    margins: [84, 30, 40, 30],
    palette: pal('#f7c476', '#6b4d3e', '#f6b6a6', '#4c372c', '#e8a55c', '#d9954b', '#fff6e8', '#4c372c', '#f4a29a'),
    sky: ['255, 247, 234', '244, 214, 172'],
  },
  {
    id: 'pet-whale',
    name: 'Q萌小鲸鱼',
    desc: '趴在窗沿的浪花小泳池里眨眼吐泡泡；泊边时变成抱边小鲸坐在条位里，悬停眨眼摆鳍卖萌',
    look: {
      base: 'light',
      accent: '#2f9bc5',
      glass: '240, 249, 253',
      cardSolid: '#f6fbfd',
      text: '#1f3a4a',
      text2: '#64798a',
      card: '248, 253, 255',
      border: 'rgba(25, 70, 100, 0.1)',
      hover: 'rgba(47, 155, 197, 0.06)',
      done: '#9cb4c0',
      shadow: shadow('rgba(30, 90, 125, 0.2)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    kind: 'whale',
    margins: [114, 96, 28, 96],
    palette: pal('#5fb0ee', '#28497c', '#9fd2f2', '#22406e', '#a9def7', '#4a97d6', '#f8fcff', '#b08557', '#f8a9b8'),
    sky: ['238, 249, 255', '172, 220, 242'],
  },
  {
    id: 'pet-panda',
    name: 'Q萌熊猫',
    desc: '圆脑袋小熊猫趴在窗沿上，两只前爪搭着窗沿，悬停轻拍打招呼；泊边整只大熊猫抱住带叶竹竿坐在条位里，悬停睁眼歪头、爱心飘出',
    look: {
      base: 'light',
      accent: '#5f9e44',
      glass: '246, 250, 240',
      cardSolid: '#fbfdf6',
      text: '#2f3a28',
      text2: '#7d8a6e',
      card: '252, 254, 248',
      border: 'rgba(60, 90, 40, 0.11)',
      hover: 'rgba(95, 158, 68, 0.06)',
      done: '#a3b094',
      shadow: shadow('rgba(70, 110, 50, 0.2)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    kind: 'panda',
    margins: [84, 30, 40, 30],
    palette: pal('#fefefe', '#3f3b45', '#f6b6b4', '#2e2b33', '#35323c', '#9ad06a', '#fffdf6', '#67a13f', '#f6a8a2'),
    sky: ['247, 252, 240', '200, 228, 174'],
  },
  {
    id: 'pet-rabbit',
    name: '大白兔',
    desc: '圆脑袋大白兔趴在窗沿上，两只前爪搭着窗沿；泊边整只兔子环抱住大胡萝卜坐在条位里，悬停睁眼歪头、星光闪烁',
    look: {
      base: 'light',
      accent: '#e0816a',
      glass: '253, 249, 243',
      cardSolid: '#fefcf8',
      text: '#4a3a2e',
      text2: '#9a8371',
      card: '254, 252, 248',
      border: 'rgba(125, 90, 60, 0.12)',
      hover: 'rgba(125, 90, 60, 0.05)',
      done: '#c0ac9a',
      shadow: shadow('rgba(140, 100, 70, 0.2)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    kind: 'rabbit',
    margins: [106, 62, 40, 62],
    palette: pal('#fdf6ec', '#d29a76', '#f9cdd3', '#6d5147', '#f9cdd3', '#f3b3bd', '#fffdf8', '#f3b3bd', '#f8a8a2'),
    sky: ['255, 249, 244', '246, 214, 206'],
  },
  {
    id: 'pet-penguin',
    name: 'Q萌企鹅',
    desc: '头戴蓝色毛绒耳罩与小金冠的墨蓝小企鹅，套着游泳圈趴在窗沿上，两只翅膀搭着窗沿，悬停轻拍打招呼；泊边整只企鹅环抱住沙滩球坐在条位里，悬停睁眼歪头、星光闪烁',
    look: {
      base: 'light',
      accent: '#4a97d6',
      glass: '242, 248, 253',
      cardSolid: '#f9fcfe',
      text: '#2b3a48',
      text2: '#7c93a8',
      card: '251, 253, 255',
      border: 'rgba(60, 100, 140, 0.12)',
      hover: 'rgba(60, 100, 140, 0.06)',
      done: '#a3b6c6',
      shadow: shadow('rgba(60, 100, 140, 0.2)'),
      overdue: '#d9820f',
      danger: '#e5484d',
    },
    kind: 'penguin',
    margins: [96, 30, 40, 30],
    palette: pal('#363e4a', '#262c36', '#dbeaf6', '#252c36', '#2f3742', '#8fcdf0', '#fcf9f0', '#f5a04a', '#f7a8bc'),
    sky: ['242, 249, 255', '184, 216, 242'],
  },
];

function petSkin(entry: PetEntry): Skin {
  const tile = petTile(entry.kind, entry.palette);
  const tileSize = entry.kind === 'whale' ? 300 : 280;
  const [top, bottom] = entry.sky;
  return {
    id: entry.id,
    name: entry.name,
    desc: entry.desc,
    base: entry.look.base,
    series: PET_SERIES,
    preview: `${tile} 0 0 / 120px 120px repeat, linear-gradient(135deg, rgb(${top}) 0%, rgb(${bottom}) 100%)`,
    vars: {
      ...coreVars(entry.look),
      '--skin-scene':
        'radial-gradient(60% 38% at 10% 4%, rgba(255, 255, 255, 0.6) 0%, rgba(255, 255, 255, 0) 70%), ' +
        `${tile}, linear-gradient(180deg, rgba(${top}, 0.7) 0%, rgba(${bottom}, 0.55) 100%)`,
      '--skin-scene-size': `auto, ${tileSize}px ${tileSize}px, auto`,
      '--skin-scene-repeat': 'no-repeat, repeat, no-repeat',
    },
    decor: { kind: entry.kind, margins: entry.margins, palette: entry.palette },
  };
}

export const PET_SKINS: readonly Skin[] = ENTRIES.map(petSkin);
