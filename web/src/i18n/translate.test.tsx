import { act, render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { allRows, buildDictionaries } from './dictionaries';
import { platformText } from './dictionaries/platform';
import { detectLanguage, TRANSLATED_LANGUAGES } from './languages';
import { createSettingsStore } from '../model/store/settingsStore';
import { followLanguageSetting } from './followSettings';
import { translateError } from './errorText';
import { applyLanguageSetting, currentLanguage, fillPlaceholders, setLanguage, translate } from './translate';
import { useTranslate } from './useTranslate';

function preferring(languages: string[], language = languages[0] ?? '') {
  vi.spyOn(navigator, 'languages', 'get').mockReturnValue(languages);
  vi.spyOn(navigator, 'language', 'get').mockReturnValue(language);
}

afterEach(() => {
  vi.restoreAllMocks();
  setLanguage('zh');
});

describe('detectLanguage', () => {
  it.each([
    [['de-DE', 'en-US'], 'de'],
    [['ja'], 'ja'],
    [['it-IT'], 'zh'],
    [['zh-CN', 'en'], 'zh'],
    [['it', 'pt-BR', 'KO-kr'], 'ko'],
    [['es-419'], 'es'],
    [[], 'zh'],
  ])('%j gives %s', (languages, expected) => {
    expect(detectLanguage({ languages, language: '' })).toBe(expected);
  });

  it('uses the single preferred language when the list is empty, and Chinese when reading fails', () => {
    expect(detectLanguage({ languages: [], language: 'fr-CA' })).toBe('fr');
    const broken = {
      get languages(): string[] {
        throw new Error('denied');
      },
    };
    expect(detectLanguage(broken)).toBe('zh');
  });
});

describe('language setting', () => {
  it('takes one of the seven codes and reads anything else as the system language', () => {
    preferring(['de-DE', 'en']);
    applyLanguageSetting('fr');
    expect(currentLanguage()).toBe('fr');
    for (const value of ['system', undefined, 'it', 42]) {
      applyLanguageSetting('fr');
      applyLanguageSetting(value);
      expect(currentLanguage()).toBe('de');
    }
  });

  it('writes the document language tag', () => {
    applyLanguageSetting('ja');
    expect(document.documentElement.lang).toBe('ja');
    applyLanguageSetting('zh');
    expect(document.documentElement.lang).toBe('zh-CN');
  });

  it('redraws the components that translate, and only on a real change', () => {
    let draws = 0;
    function Title() {
      const t = useTranslate();
      draws += 1;
      return <h1>{t('取消')}</h1>;
    }
    const { container } = render(<Title />);
    expect(container.textContent).toBe('取消');
    const before = draws;
    act(() => applyLanguageSetting('zh'));
    expect(draws).toBe(before);
    act(() => applyLanguageSetting('de'));
    expect(container.textContent).toBe('Abbrechen');
  });

  it('follows settings events, and an answer older than an event does not win', async () => {
    let answer!: (settings: unknown) => void;
    let changed!: (settings: unknown) => void;
    const stop = followLanguageSetting(
      createSettingsStore({
        getSettings: () => new Promise((resolve) => (answer = resolve)),
        onSettingsChanged: (callback) => ((changed = callback), () => undefined),
      }),
    );
    changed({ language: 'es' });
    answer({ language: 'en' });
    await Promise.resolve();
    expect(currentLanguage()).toBe('es');
    changed({ language: 'ko' });
    expect(currentLanguage()).toBe('ko');
    stop();
  });

  it('keeps the language shown until the table of the next one is in, and a page in Chinese loads none', async () => {
    preferring(['zh-CN']);
    vi.resetModules();
    const fresh = await import('./translate');
    await fresh.languageReady();
    expect([fresh.currentLanguage(), fresh.translate('取消'), fresh.languageTable('de')]).toEqual([
      'zh',
      '取消',
      undefined,
    ]);
    fresh.setLanguage('de');
    expect(fresh.currentLanguage()).toBe('zh');
    // A later ask wins over one whose table is still on its way.
    fresh.setLanguage('fr');
    await fresh.languageReady();
    expect([fresh.currentLanguage(), fresh.translate('取消')]).toEqual(['fr', 'Annuler']);
  });

  it("loads only the table of the language shown, holding that language's column of the rows", async () => {
    preferring(['de-DE']);
    vi.resetModules();
    const fresh = await import('./translate');
    await fresh.languageReady();
    expect(TRANSLATED_LANGUAGES.filter((language) => fresh.languageTable(language))).toEqual(['de']);
    const expected = buildDictionaries(allRows(platformText()));
    await fresh.loadLanguageTables();
    for (const language of TRANSLATED_LANGUAGES) {
      expect(Object.fromEntries(fresh.languageTable(language) ?? [])).toEqual(Object.fromEntries(expected[language]));
    }
  });

  it('keeps the detected language when the settings cannot be read', async () => {
    preferring(['ja']);
    applyLanguageSetting('system');
    followLanguageSetting(
      createSettingsStore({
        getSettings: () => Promise.reject('数据库不可用'),
        onSettingsChanged: () => () => undefined,
      }),
    );
    await Promise.resolve();
    expect(currentLanguage()).toBe('ja');
  });
});

describe('translate', () => {
  it.each([
    ['zh', '最新版本 1.5.0（当前 1.4.0）'],
    ['en', 'Latest version 1.5.0 (you have 1.4.0)'],
    ['ja', '最新バージョン 1.5.0（現在 1.4.0）'],
  ] as const)('fills the placeholders of the %s text', (language, expected) => {
    setLanguage(language);
    expect(translate('最新版本 {ver}（当前 {cur}）', { ver: '1.5.0', cur: '1.4.0' })).toBe(expected);
  });

  it('shows a text without an entry in Chinese, placeholders filled', () => {
    setLanguage('de');
    expect(translate('未收录的文字 {n} 与 {n}', { n: 3 })).toBe('未收录的文字 3 与 3');
    setLanguage('zh');
    expect(translate('未收录的文字 {n}', { n: 0 })).toBe('未收录的文字 0');
  });

  it('fills values in order, leaves unknown placeholders and takes values literally', () => {
    expect(translate('{a}-{b}-{c}', { a: '{b}', b: '$&' })).toBe('$&-$&-{c}');
  });

  it.each([
    ['en', 1, 'Merged 1 idea'],
    ['en', 2, 'Merged 2 ideas'],
    ['de', 1, '1 Idee zusammengeführt'],
    ['fr', 0, '0 idée fusionnée'],
    ['fr', 3, '3 idées fusionnées'],
    ['es', 1, 'Se combinó 1 idea'],
    ['ko', 1, '아이디어 1개를 합쳤어요'],
    ['zh', 1, '已合并 1 条灵感'],
  ] as const)('words a count in %s by its plural rules (%i)', (language, n, expected) => {
    setLanguage(language);
    expect(translate('已合并 {n} 条灵感', { n })).toBe(expected);
  });

  it('picks an exact form first and leaves a choice whose value is not given', () => {
    const text = '{n, plural, =0 {none} one {# one} other {# many}} / {m, plural, other {#}}';
    expect(fillPlaceholders(text, { n: 0 }, 'en')).toBe('none / {m, plural, other {#}}');
    expect(fillPlaceholders(text, { n: 21, m: 4 }, 'en')).toBe('21 many / 4');
  });

  it('translates the host error texts, and passes other errors through', () => {
    setLanguage('en');
    expect(translateError('任务不存在')).toBe('Task not found');
    expect(translateError(new Error('附件总数超过上限 50'))).toBe('Too many attachments (limit 50)');
    expect(translateError('文件写入失败: disk full')).toBe('Could not write the file: disk full');
  });
});
