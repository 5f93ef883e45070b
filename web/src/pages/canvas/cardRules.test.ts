import { afterEach, describe, expect, it } from 'vitest';
import { applyLanguageSetting } from '../../i18n';
import { loadLanguageTables } from '../../i18n/translate';
import { cardAt, fileCardNotice, menuSubject, refreshIdeaCards, type CardElement } from './cardRules';
import { boardMenuItems, type MenuActions } from './boardMenu';

const box = (id: string, extra: Partial<CardElement> = {}): CardElement => ({
  id,
  type: 'rectangle',
  x: 0,
  y: 0,
  width: 100,
  height: 100,
  groupIds: [],
  ...extra,
});

const idea = (ideaId: string, name: string, text: string) => ({ kind: 'idea' as const, ideaId, name, text });

describe('idea cards follow their ideas', () => {
  afterEach(() => applyLanguageSetting('zh'));
  const rewrite = (element: CardElement, changes: Partial<CardElement>) => ({
    ...element,
    ...changes,
    rewritten: true,
  });

  it('renames the card and relabels its text, leaving other cards and deleted ones alone', () => {
    const elements = [
      box('rect', { customData: idea('i1', '旧标题', '内容') }),
      box('label', { type: 'text', text: '旧标题', customData: idea('i1', '旧标题', '内容') }),
      box('gone', { isDeleted: true, customData: idea('i1', '旧标题', '内容') }),
      box('other', { customData: idea('i2', '别的', '别的') }),
    ];
    const next = refreshIdeaCards(elements, new Map([['i1', { title: '', content: '新的第一行\n第二行' }]]), rewrite);
    expect(next?.map((e) => (e as { rewritten?: boolean }).rewritten ?? false)).toEqual([true, true, false, false]);
    expect(next?.[0].customData).toEqual(idea('i1', '新的第一行', '新的第一行\n第二行'));
    expect(next?.[1]).toMatchObject({ text: '新的第一行', originalText: '新的第一行' });
  });

  it("names a card of an untitled idea in the reader's language", async () => {
    applyLanguageSetting('en');
    await loadLanguageTables();
    const elements = [box('label', { type: 'text', text: '未命名灵感', customData: idea('i1', '未命名灵感', '') })];
    const next = refreshIdeaCards(elements, new Map([['i1', { title: '未命名灵感', content: '' }]]), rewrite);
    expect(next?.[0]).toMatchObject({ text: 'Untitled idea', customData: idea('i1', 'Untitled idea', '') });
  });

  it('answers null when every card is current', () => {
    const elements = [box('rect', { customData: idea('i1', '标题', '内容') })];
    expect(refreshIdeaCards(elements, new Map([['i1', { title: '标题', content: '内容' }]]), rewrite)).toBeNull();
  });
});

describe('double-click target', () => {
  const file = { kind: 'file' as const, path: '/tmp/a.pdf', name: 'a.pdf' };
  const elements = [
    box('icon', { type: 'image', x: 34, width: 64, height: 80, groupIds: ['g'], customData: file }),
    box('label', { type: 'text', x: 0, y: 86, width: 132, height: 20, groupIds: ['g'] }),
    box('photo', { type: 'image', x: 300, customData: { kind: 'image', name: 'p.png' } }),
  ];

  it.each([
    ['the label of a file card opens the card', { x: 60, y: 100 }, file],
    ['6 units beside the icon still hits', { x: 104, y: 40 }, file],
    ['an image is left to the board', { x: 350, y: 50 }, null],
    ['empty space', { x: 200, y: 300 }, null],
  ])('%s', (_, point, expected) => {
    expect(cardAt(elements, point)).toEqual(expected);
  });
});

describe('right-click menu', () => {
  const calls: string[] = [];
  const actions: MenuActions = {
    t: (text) => text,
    locateIdea: (id) => calls.push(`locate ${id}`),
    open: (target) => calls.push(`open ${target}`),
    copy: (text) => calls.push(`copy ${text}`),
    toTask: (text) => calls.push(`task ${text}`),
    resolve: (_, path) => (path.startsWith('/') ? path : `/data/inspiration/${path}`),
  };
  const run = (elements: CardElement[], selected: Record<string, boolean>) => {
    calls.length = 0;
    const subject = menuSubject(elements, selected);
    const items = subject ? boardMenuItems(subject, actions) : [];
    items.forEach((item) => item.action());
    return { labels: items.map((item) => item.label), calls: [...calls] };
  };

  it('offers a link card its address unchanged', () => {
    const link = box('l', { customData: { kind: 'link', url: 'https://example.org/a?b=1', name: 'x' } });
    expect(run([link], { l: true })).toEqual({
      labels: ['打开链接', '复制路径'],
      calls: ['open https://example.org/a?b=1', 'copy https://example.org/a?b=1'],
    });
  });

  it('offers a stored file its folder and its absolute path', () => {
    const card = box('f', { customData: { kind: 'file', path: 'canvases/c1/assets/a.txt', name: 'a.txt' } });
    expect(run([card], { f: true })).toEqual({
      labels: ['打开文件', '打开所在文件夹', '复制路径'],
      calls: [
        'open canvases/c1/assets/a.txt',
        'open canvases/c1/assets',
        'copy /data/inspiration/canvases/c1/assets/a.txt',
      ],
    });
  });

  it('gathers selected text top to bottom, including labels of selected shapes', () => {
    const elements = [
      box('low', { type: 'text', y: 50, text: '第二行' }),
      box('sticky', {}),
      box('inside', { type: 'text', y: 10, text: '第一行', containerId: 'sticky' }),
      box('unselected', { type: 'text', y: 0, text: '不要' }),
    ];
    expect(run(elements, { low: true, sticky: true }).calls).toEqual(['task 第一行\n第二行', 'copy 第一行\n第二行']);
  });

  it('leaves the board its own menu with nothing selected, or only blank text', () => {
    expect(menuSubject([box('t', { type: 'text', text: '  ' })], { t: true })).toBeNull();
    expect(menuSubject([box('r')], {})).toBeNull();
  });
});

describe('the note after an attachment lands as a file card', () => {
  const t = (text: string, values?: Record<string, unknown>) =>
    text.replace(/\{(\w+)\}/g, (_, key: string) => String(values?.[key]));

  it('says why the card has no picture when the file could not be read', () => {
    expect(fileCardNotice(t)).toBe('已插入文件卡片');
    // A source recorded in an earlier run: the host reads it no more.
    expect(fileCardNotice(t, '无权读取该文件')).toBe(
      '已插入文件卡片，没有图片：该附件没有存档副本，原文件需在本次运行中重新拖入或选择',
    );
    expect(fileCardNotice(t, '文件不存在或已被移动', (text) => `<${text}>`)).toBe(
      '已插入文件卡片，没有图片：<文件不存在或已被移动>',
    );
  });
});
