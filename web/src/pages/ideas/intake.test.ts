import { applyLanguageSetting } from '../../i18n';
import { describe, expect, it, vi } from 'vitest';
import tableFile from '../../../../tests/data/blank_title_cases.json';
import { intakeMaterials, pasteAsNewIdea, pasteIntoIdea, uploadBlobs, urlFromTransfer } from './intake';
import { ideaTitleFromText } from './naming';

type Api = Parameters<typeof intakeMaterials>[0];
type Reply = (...args: never[]) => unknown;

function fakeApi() {
  const calls: [string, ...unknown[]][] = [];
  const idea = (id: string, title: string, content = '') => ({
    id,
    title,
    content,
    tags: ['t'],
    created_at: '',
    updated_at: '',
    attachments: [],
  });
  const record =
    (name: string, reply: Reply) =>
    (...args: unknown[]) => {
      calls.push([name, ...args]);
      return Promise.resolve().then(() => (reply as (...values: unknown[]) => unknown)(...args));
    };
  const api = {
    pathIsDir: record('pathIsDir', (path: string) => path.endsWith('/')),
    attachmentAddFiles: record('attachmentAddFiles', (_id: string, paths: string[]) => paths.map((p) => ({ id: p }))),
    attachmentAddBlob: record('attachmentAddBlob', (_id: string, name: string) => ({ id: name })),
    attachmentAddLink: record('attachmentAddLink', () => ({ id: 'att-link' })),
    attachmentUpdateName: record('attachmentUpdateName', () => null),
    attachmentFetchLinkImage: record('attachmentFetchLinkImage', () => null),
    fetchLinkTitle: record('fetchLinkTitle', () => 'Page Title'),
    ideaCreate: record('ideaCreate', (title: string, content: string) => idea('new', title, content)),
    ideaCreateComposite: record('ideaCreateComposite', (title: string) => idea('new', title)),
    ideaGet: record('ideaGet', (id: string) => idea(id, 'https://x.test/a', 'old')),
    ideaUpdate: record('ideaUpdate', () => null),
  };
  return { api: api as unknown as Api, calls, named: (name: string) => calls.filter((call) => call[0] === name) };
}

const ideaRecord = (id: string, title: string, content: string) => ({
  id,
  title,
  content,
  tags: ['t'],
  created_at: '',
  updated_at: '',
  attachments: [],
});
const file = (name: string, type: string, size = 3) => new File([new Uint8Array(size)], name, { type });
const request = (over: object) => ({ targetId: null, paths: [], files: [], url: '', title: null, ...over });

applyLanguageSetting('zh');

describe('intake', () => {
  it('files exactly one kind into a target: paths before files before links', async () => {
    const { api, named } = fakeApi();
    const result = await intakeMaterials(
      api,
      request({ targetId: 'i1', paths: ['/a/x.png', '/a/y.png'], url: 'https://x.test' }),
    );
    expect(result).toEqual({ kind: 'added', count: 2, link: false });
    expect(named('attachmentAddFiles')).toEqual([['attachmentAddFiles', 'i1', ['/a/x.png', '/a/y.png']]]);
    expect(named('attachmentAddLink')).toEqual([]);
  });

  it('reports folders only when nothing else came, and skips them otherwise', async () => {
    const { api, named } = fakeApi();
    expect(await intakeMaterials(api, request({ paths: ['/a/dir/'] }))).toEqual({ kind: 'folders' });
    await intakeMaterials(api, request({ paths: ['/a/dir/', '/a/z.txt'] }));
    expect(named('ideaCreateComposite')[0]).toEqual(['ideaCreateComposite', 'z', '', ['/a/z.txt']]);
  });

  it('makes a link idea and renames it once the page title arrives', async () => {
    const { api, named } = fakeApi();
    api.ideaGet = () => Promise.resolve(ideaRecord('new', 'https://x.test/a', 'c'));
    await intakeMaterials(api, request({ url: 'https://x.test/a' }));
    await vi.waitFor(() => expect(named('ideaUpdate')).toHaveLength(1));
    expect(named('ideaCreateComposite')[0]).toEqual([
      'ideaCreateComposite',
      'https://x.test/a',
      '',
      [],
      [{ url: 'https://x.test/a', title: null }],
    ]);
    expect(named('ideaUpdate')[0]).toEqual(['ideaUpdate', 'new', 'Page Title', 'c', ['t']]);
  });

  it('stops uploads at the size limit and keeps what went before', async () => {
    const { api, named } = fakeApi();
    const big = { name: 'big.bin', size: 32 * 1024 * 1024 + 1, type: '' } as File;
    await expect(uploadBlobs(api, 'i1', [file('a.txt', 'text/plain'), big])).rejects.toThrow(
      '文件超过 32MB，无法添加：big.bin',
    );
    expect(named('attachmentAddBlob')).toHaveLength(1);
    expect(named('attachmentAddBlob')[0]).toEqual(['attachmentAddBlob', 'i1', 'a.txt', 'txt', 'AAAA']);
  });

  it('names a nameless clipboard file by its MIME type', async () => {
    const { api, named } = fakeApi();
    await uploadBlobs(api, 'i1', [file('', 'image/png')]);
    expect(named('attachmentAddBlob')[0].slice(2, 4)).toEqual(['剪贴板文件.png', 'png']);
  });

  it.each([
    ['image.png', /^截图 \d{4}-\d\d-\d\d \d\d:\d\d$/],
    ['夏日海报.png', /^夏日海报$/],
  ])('titles a pasted image %s', async (name, title) => {
    const { api, named } = fakeApi();
    await pasteAsNewIdea(api, { files: [file(name, 'image/png')], url: '', text: '' }, ideaTitleFromText);
    expect(named('ideaCreate')[0][1]).toMatch(title);
  });

  it('makes or appends nothing for pasted text that draws nothing, and the rest as the title rule keeps it', async () => {
    // The shared table of the title rule (the host's tests run it too).
    const { api, named } = fakeApi();
    for (const row of tableFile.cases) {
      const paste = { files: [], url: '', text: row.text };
      expect(await pasteAsNewIdea(api, paste, ideaTitleFromText)).toEqual(row.title === '' ? null : expect.anything());
      expect(await pasteIntoIdea(api, 'i1', paste)).toBe(row.title === '' ? 0 : 1);
    }
    const kept = tableFile.cases.filter((row) => row.title !== '').map((row) => row.title);
    expect(named('ideaCreate').map((call) => call[2])).toEqual(kept);
    expect(named('ideaUpdate').map((call) => call[3])).toEqual(kept.map((text) => `old\n${text}`));
  });

  it('appends pasted text to the selected idea on a new line', async () => {
    const { api, named } = fakeApi();
    expect(await pasteIntoIdea(api, 'i1', { files: [], url: '', text: '  more  ' })).toBe(1);
    expect(named('ideaUpdate')[0]).toEqual(['ideaUpdate', 'i1', 'https://x.test/a', 'old\nmore', ['t']]);
  });

  it('renames a pasted link attachment and asks for its image, keeping the idea title', async () => {
    const { api, named } = fakeApi();
    api.ideaGet = () => Promise.resolve(ideaRecord('i1', 'Mine', ''));
    const onPreview = vi.fn();
    await pasteIntoIdea(api, 'i1', { files: [], url: 'https://x.test/a', text: 'https://x.test/a' }, onPreview);
    await vi.waitFor(() => expect(named('attachmentFetchLinkImage')).toHaveLength(1));
    expect(named('attachmentUpdateName')[0]).toEqual(['attachmentUpdateName', 'att-link', 'Page Title']);
    expect(named('ideaUpdate')).toEqual([]);
    // The host sends no store event for the image: the caller is told, to read the list again.
    await vi.waitFor(() => expect(onPreview).toHaveBeenCalledTimes(1));
  });

  it('tells nobody of a preview image that could not be stored', async () => {
    const { api, named } = fakeApi();
    api.attachmentFetchLinkImage = () => Promise.reject('页面未提供预览图');
    const onPreview = vi.fn();
    await pasteIntoIdea(api, 'i1', { files: [], url: 'https://x.test/a', text: '' }, onPreview);
    await vi.waitFor(() => expect(named('attachmentUpdateName')).toHaveLength(1));
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(onPreview).not.toHaveBeenCalled();
  });

  it.each([
    ['about:blank\nHTTPS://a.test/x\nhttp://b.test', '', 'HTTPS://a.test/x'],
    ['', ' https://a.test/p ', 'https://a.test/p'],
    ['', 'see https://a.test', ''],
  ])('reads the link of a transfer (%j, %j)', (list, plain, url) => {
    expect(urlFromTransfer(list, plain)).toBe(url);
  });
});
