import { cleanup, render } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import type { Idea } from '../../bridge';
import { applyLanguageSetting } from '../../i18n';
import { loadLanguageTables } from '../../i18n/translate';
import { MergeConfirm } from './MergeConfirm';

const idea = (title: string): Idea => ({
  id: title,
  title,
  content: '',
  tags: [],
  created_at: '',
  updated_at: '',
  attachments: [],
});

afterEach(() => {
  cleanup();
  applyLanguageSetting('zh');
});

describe('the merge confirmation', () => {
  it.each([
    ['zh', '将把 「未命名灵感」 合并进「Plan」：'],
    ['en', '“Untitled idea” will be merged into “Plan”:'],
    ['fr', '« Idée sans titre » sera fusionné dans « Plan » :'],
  ])("quotes an untitled source in the reader's language (%s)", async (language, first) => {
    applyLanguageSetting(language);
    await loadLanguageTables();
    render(
      <MergeConfirm
        plan={{ target: idea('Plan'), sources: [idea('未命名灵感')] }}
        onConfirm={() => {}}
        onCancel={() => {}}
      />,
    );
    expect(document.querySelector('.cd-message')?.textContent?.split('\n')[0]).toBe(first);
  });
});
