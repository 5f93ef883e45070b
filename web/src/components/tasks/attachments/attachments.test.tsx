import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import type { FakeHost } from '../../../bridge/fakeHost';
import { setDataFolderPath } from '../../../bridge';
import { applyLanguageSetting } from '../../../i18n/translate';
import { StoreProvider, useStore, type TaskAttachment } from '../../../model';
import { installTaskHost } from '../../../model/testing/fakeTaskHost';
import { makeTask } from '../../../model/testing/taskFixtures';
import { TaskRow } from '../TaskRow';
import { attachmentTarget, attachPendingToTask } from './attachmentCommands';
import { fileReferenceLine, splitNoteLinks } from './noteLinks';
import { blobExtension, extFromMime } from './pastedFiles';
import { pendingPreviews, withoutPending } from './pendingAttachments';

let host: FakeHost;

const attachment = (fields: Partial<TaskAttachment>): TaskAttachment => ({
  id: `a${Math.random()}`,
  task_id: 't',
  kind: 'file',
  name: 'x',
  source_path: null,
  local_path: null,
  url: null,
  position: 0,
  created_at: '',
  ...fields,
});

beforeEach(() => {
  applyLanguageSetting('zh');
  ({ host } = installTaskHost());
  host.handle('open_path', () => null);
  setDataFolderPath('/home/me/.local/share/velquist');
});
afterEach(() => {
  cleanup();
  host.uninstall();
  setDataFolderPath(null);
});

describe('note links', () => {
  it.each([
    [
      'a web address ends before a full-width comma; a drive path after it is a second link',
      'see https://example.com/a?b=1，then C:\\docs\\a.pdf done',
      [
        { kind: 'text', text: 'see ' },
        { kind: 'link', text: 'https://example.com/a?b=1' },
        { kind: 'text', text: '，then ' },
        { kind: 'link', text: 'C:\\docs\\a.pdf' },
        { kind: 'text', text: ' done' },
      ],
    ],
    [
      'a file reference becomes one file segment',
      'files: [📎 report.pdf](D:\\work\\report.pdf)',
      [
        { kind: 'text', text: 'files: ' },
        { kind: 'file', label: '📎 report.pdf', target: 'D:\\work\\report.pdf' },
      ],
    ],
    ['a scheme in capitals stays text', 'HTTPS://EXAMPLE.COM', [{ kind: 'text', text: 'HTTPS://EXAMPLE.COM' }]],
    [
      'Unix paths from the known roots, up to a closing quote',
      '"/home/me/notes.txt" and /usr/bin/x',
      [
        { kind: 'text', text: '"' },
        { kind: 'link', text: '/home/me/notes.txt' },
        { kind: 'text', text: '" and /usr/bin/x' },
      ],
    ],
  ])('%s', (_, note, segments) => {
    expect(splitNoteLinks(note)).toEqual(segments);
  });

  it('reads back the reference written for a dropped file whose long name is all emoji', () => {
    const line = fileReferenceLine(`/home/me/${'🎉'.repeat(70)}.txt`, '文件');
    const segments = splitNoteLinks(line);
    expect(segments).toHaveLength(1);
    expect(segments[0]).toMatchObject({ kind: 'file', label: `📎 ${'🎉'.repeat(60)}` });
  });

  it('open through the host from a row, without opening the row', async () => {
    let opened = 0;
    const task = makeTask({ note: 'ref [📎 plan.pdf](/home/me/plan.pdf) and https://x.example', attachments: [] });
    render(
      <StoreProvider>
        <TaskRow task={task} showNote onOpen={() => opened++} />
      </StoreProvider>,
    );
    await act(() => host.settle());
    const file = screen.getByText('📎plan.pdf');
    expect(file.getAttribute('title')).toBe('/home/me/plan.pdf（点击打开）');
    fireEvent.click(file);
    fireEvent.click(screen.getByText('https://x.example'));
    await act(() => host.settle());
    expect(host.callsOf('open_path').map((call) => call.args.raw)).toEqual(['/home/me/plan.pdf', 'https://x.example']);
    expect(opened).toBe(0);
  });
});

describe('pasted files', () => {
  it.each([
    ['image/png', 'png'],
    ['image/svg+xml', 'svg'],
    ['application/pdf', 'pdf'],
    ['application/x-zip-compressed', 'bin'],
    ['', 'bin'],
    ['WEBM', 'webm'],
  ])('the type %s gives the extension %s', (mime, ext) => {
    expect(extFromMime(mime)).toBe(ext);
  });

  it.each([
    ['report.DOCX', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'docx'],
    ['archive.zip', 'application/x-zip-compressed', 'zip'],
    ['剪贴板文件.png', 'image/png', 'png'],
    ['noext', 'text/plain', 'txt'],
    ['.bashrc', 'application/octet-stream', 'bin'],
    ['weird.tar-gz', 'application/gzip', 'bin'],
  ])('%s (%s) is stored as .%s', (name, mime, ext) => {
    expect(blobExtension(name, mime)).toBe(ext);
  });
});

describe('pending attachments', () => {
  it('show as previews and are removed by their index', () => {
    const pending = {
      paths: ['D:\\a\\photo.JPG', '/home/me/a.txt'],
      blobs: [{ name: 'clip.png', ext: 'image/png', base64: 'AAA=' }],
      links: [{ url: 'https://a.example' }],
    };
    expect(
      pendingPreviews(pending).map(({ id, kind, name, source_path, local_path, url }) => ({
        id,
        kind,
        name,
        source_path,
        local_path,
        url,
      })),
    ).toEqual([
      { id: 'path:0', kind: 'image', name: 'photo.JPG', source_path: 'D:\\a\\photo.JPG', local_path: null, url: null },
      { id: 'path:1', kind: 'file', name: 'a.txt', source_path: '/home/me/a.txt', local_path: null, url: null },
      {
        id: 'blob:0',
        kind: 'image',
        name: 'clip.png',
        source_path: null,
        local_path: 'data:image/png;base64,AAA=',
        url: null,
      },
      {
        id: 'link:0',
        kind: 'link',
        name: 'https://a.example',
        source_path: null,
        local_path: null,
        url: 'https://a.example',
      },
    ]);
    expect(withoutPending(pending, 'path:0').paths).toEqual(['/home/me/a.txt']);
    // A pending path opens the original file; a pasted preview opens nothing.
    expect(attachmentTarget(pendingPreviews(pending)[0])).toBe('D:\\a\\photo.JPG');
    expect(attachmentTarget(pendingPreviews(pending)[2])).toBe('');
  });

  it('open the archived copy inside the data folder', () => {
    expect(attachmentTarget(attachment({ kind: 'image', local_path: 'assets/t/1.png', source_path: '/x/1.png' }))).toBe(
      '/home/me/.local/share/velquist/tasks/assets/t/1.png',
    );
    expect(attachmentTarget(attachment({ kind: 'link', url: 'https://a.example' }))).toBe('https://a.example');
  });

  it('are uploaded step by step, going on after a failing step', async () => {
    const shown: string[] = [];
    host.handle('task_attachment_add_files', () => {
      throw '文件不存在：/gone';
    });
    host.handle('task_attachment_add_blob', () => attachment({ id: 'b' }));
    host.handle('task_attachment_add_link', () => attachment({ id: 'l', kind: 'link' }));
    host.handle('task_attachment_fetch_title', () => 'Title');
    await attachPendingToTask(
      'new',
      {
        paths: ['/gone'],
        blobs: [{ name: 'a.md', ext: 'text/markdown', base64: 'eA==' }],
        links: [{ url: 'https://a.example' }],
      },
      [],
      (text) => shown.push(text),
    );
    await host.settle();
    expect(host.calls.map((call) => call.cmd)).toEqual([
      'task_attachment_add_files',
      'task_attachment_add_blob',
      'task_attachment_add_link',
      'task_attachment_fetch_title',
    ]);
    expect(host.callsOf('task_attachment_add_blob')[0].args.ext).toBe('md');
    expect(shown).toEqual(['文件不存在：/gone']);
  });
});

describe('the attachment strip of a row', () => {
  it('shows three thumbnails, the rest as a count, one file chip and one link chip', async () => {
    const images = Array.from({ length: 5 }, (_, i) =>
      attachment({ id: `i${i}`, kind: 'image', name: `p${i}.png`, local_path: `assets/t/${i}.png` }),
    );
    const task = makeTask({
      note: '',
      attachments: [
        ...images,
        attachment({ id: 'f1', name: 'a.pdf', source_path: '/docs/a.pdf' }),
        attachment({ id: 'f2' }),
        attachment({ id: 'k', kind: 'link', url: 'https://k.example' }),
      ],
    });
    function Row() {
      return useStore().loaded ? <TaskRow task={task} showNote /> : null;
    }
    render(
      <StoreProvider>
        <Row />
      </StoreProvider>,
    );
    await act(() => host.settle());
    const strip = screen.getByTestId('attachment-strip');
    expect(strip.querySelectorAll('.attachment-strip-thumb img')).toHaveLength(3);
    expect(strip.querySelector('.attachment-strip-thumb img')!.getAttribute('src')).toBe(
      `velquist-asset://localhost/${encodeURIComponent('/home/me/.local/share/velquist/tasks/assets/t/0.png')}`,
    );
    expect(strip.querySelector('.attachment-strip-more')!.textContent).toBe('+2');
    expect(strip.querySelector('.attachment-strip-chip.files')!.textContent).toBe('2');
    expect(strip.querySelector('.attachment-strip-chip.links')!.textContent).toBe('1');
    // A chip's count says what it counts.
    expect(screen.getByRole('button', { name: '2 个文件' })).toBe(strip.querySelector('.attachment-strip-chip.files'));
    expect(screen.getByRole('button', { name: '1 个链接' }).title).toBe('1 个链接 · https://k.example');
    fireEvent.click(strip.querySelector('.attachment-strip-chip.files')!);
    await act(() => host.settle());
    expect(host.callsOf('open_path').map((call) => call.args.raw)).toEqual(['/docs/a.pdf']);
  });
});
