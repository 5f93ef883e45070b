import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { HOST_INTERFACE_TEXTS, HOST_TEXTS, NO_HOST_ERROR } from '../bridge';
import { allRows, autostartWording, buildDictionaries, rowTables } from './dictionaries';
import { formatKey } from './errorText';
import { TRANSLATED_LANGUAGES } from './languages';

const rows = allRows('Linux x86_64');
const keys = Object.keys(rows);
// A plural choice "{n, plural, …}" stands for the placeholder {n}.
const placeholders = (text: string) => [...text.matchAll(/\{(\w+)(?:\}|, plural,)/g)].map((m) => m[1]).sort();

describe('translation tables', () => {
  it('give every key a text in all six languages', () => {
    const tables = buildDictionaries(rows);
    const missing = TRANSLATED_LANGUAGES.flatMap((language) =>
      keys.filter((key) => !tables[language].has(key)).map((key) => `${language}: ${key}`),
    );
    expect(missing).toEqual([]);
  });

  it('keep the placeholders of each key in each translation', () => {
    const mismatches = keys.flatMap((key) =>
      TRANSLATED_LANGUAGES.filter(
        (language) => placeholders(rows[key][language]).join() !== placeholders(key).join(),
      ).map((language) => `${language}: ${key} → ${rows[key][language]}`),
    );
    expect(mismatches).toEqual([]);
  });

  it('give every plural choice an "other" form', () => {
    const faulty = keys.flatMap((key) =>
      TRANSLATED_LANGUAGES.filter((language) =>
        [...rows[key][language].matchAll(/\{\w+, plural,(.*?\})\}/g)].some(([, forms]) => !/\bother \{/.test(forms)),
      ).map((language) => `${language}: ${key}`),
    );
    expect(faulty).toEqual([]);
  });

  it('keep a number and its unit on one line', () => {
    const breakable = keys.flatMap((key) =>
      TRANSLATED_LANGUAGES.filter((language) => /(\d|\})[ \t](%|MB)/.test(rows[key][language])).map(
        (language) => `${language}: ${rows[key][language]}`,
      ),
    );
    expect(breakable).toEqual([]);
  });

  it.each([
    // French writes the apostrophe ’; Korean quotes with “ ” and ‘ ’, not corner brackets.
    ['fr', /\p{L}'\p{L}/u],
    ['ko', /[「」『』]/u],
  ] as const)('keep the typography of %s', (language, wrong) => {
    expect(keys.filter((key) => wrong.test(rows[key][language])).map((key) => rows[key][language])).toEqual([]);
  });

  it('name a task in Korean with one word', () => {
    const other = keys.filter((key) => key.includes('任务') && /작업|태스크/.test(rows[key].ko));
    expect(other.map((key) => rows[key].ko)).toEqual([]);
  });

  it('define each key in one table only', () => {
    const seen = new Map<string, number>();
    for (const table of rowTables) for (const key of Object.keys(table)) seen.set(key, (seen.get(key) ?? 0) + 1);
    expect([...seen].filter(([, count]) => count > 1).map(([key]) => key)).toEqual([]);
  });

  it('give every text the host sends a row in every language', () => {
    const tables = buildDictionaries(rows);
    expect(HOST_TEXTS.length).toBeGreaterThan(0);
    const missing = HOST_TEXTS.flatMap((t) => {
      const key = t.kind === 'format' ? formatKey(t.text) : t.text;
      return TRANSLATED_LANGUAGES.filter((language) => !tables[language].has(key)).map(
        (language) => `${language}: ${t.name} ${key}`,
      );
    });
    expect(missing).toEqual([]);
  });

  // A tray item or window title and the page it opens must name a thing alike.
  it("read as the host's own table for every text both hold", () => {
    expect(HOST_INTERFACE_TEXTS.length).toBeGreaterThan(0);
    const shared = HOST_INTERFACE_TEXTS.filter((row) => row.zh in rows);
    expect(shared.map((row) => row.zh)).toContain('皮肤商店');
    const differing = shared.flatMap((row) =>
      (['de', 'ja', 'fr', 'es', 'ko'] as const)
        .filter((language) => rows[row.zh][language] !== row[language])
        .map((language) => `${language}: ${row.zh} host “${row[language]}”, pages “${rows[row.zh][language]}”`),
    );
    expect(differing).toEqual([]);
  });

  it('name the autostart after Windows only on Windows', () => {
    expect(autostartWording('Win32 Mozilla/5.0 (Windows NT 10.0)').en).toBe('Start with Windows');
    expect(autostartWording('MacIntel').de).toBe('Beim Login starten');
    expect(rows['开机自动启动'].en).toBe('Start at Login');
  });
});

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name: string) => {
    const full = path.join(dir, name);
    if (statSync(full).isDirectory()) return sourceFiles(full);
    return /\.tsx?$/.test(name) && !/\.test\.tsx?$/.test(name) ? [full] : [];
  });
}

describe('page texts', () => {
  it('are all keys of the tables', () => {
    const srcDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..');
    const literal = /\b(?:translate|tr|t)\(\s*(['"])((?:\\.|(?!\1).)*?)\1/g;
    const unknown = sourceFiles(srcDir).flatMap((file) =>
      [...readFileSync(file, 'utf8').matchAll(literal)]
        .map((match) => match[2])
        .filter((text) => /[\u3400-\u9fff]/.test(text) && !keys.includes(text))
        .map((text) => `${path.relative(srcDir, file)}: ${text}`),
    );
    expect(unknown).toEqual([]);
    expect(keys).toContain(NO_HOST_ERROR);
  });
});
