import { describe, expect, it } from 'vitest';
import { SKINS } from '../../theme';
import { SERIES_GROUPS, selectedGroupName } from './seriesGroups';

describe('series groups', () => {
  it('follow the catalogue: classic first, then the series as they occur, every skin once', () => {
    expect(SERIES_GROUPS.map((group) => group.name)).toEqual([
      '经典配色',
      '自然风光系列',
      '胶片光影系列',
      '风光摄影系列',
      '毛绒伙伴',
    ]);
    expect(SERIES_GROUPS.flatMap((group) => group.skins)).toEqual(SKINS);
  });

  it.each([
    ['the picked tab', '自然风光系列', 'skin:photo-lake', '自然风光系列'],
    ["the in-use skin's group", null, 'skin:photo-lake', '风光摄影系列'],
    ['a pet skin', null, 'skin:pet-whale', '毛绒伙伴'],
    ['the first group with a plain theme', null, 'dark', '经典配色'],
    ['the first group for a skin the catalogue lacks', null, 'skin:gone', '经典配色'],
    ['the first group without settings', null, undefined, '经典配色'],
    ['the rule again for a picked name that is no group', '不存在', 'skin:pet-panda', '毛绒伙伴'],
  ])('select %s', (_, picked, theme, expected) => {
    expect(selectedGroupName(picked, theme, SERIES_GROUPS)).toBe(expected);
  });
});
