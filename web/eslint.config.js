// Lint rules of the pages. `npm run lint` runs them; `npm test` runs lint first.
import js from '@eslint/js';
import globals from 'globals';
import reactHooks from 'eslint-plugin-react-hooks';
import tseslint from 'typescript-eslint';

// Only src/bridge/ speaks to the host: everything else goes through its index.
const HOST_CHANNEL_NAMES = ['webkit', '__velquistHost', '__VELQUIST__'];
const HOST_CHANNEL_MESSAGE = 'Only src/bridge/ touches the host channel; use the bridge facades.';
const channelProperties = HOST_CHANNEL_NAMES.map((property) => ({ property, message: HOST_CHANNEL_MESSAGE }));
const channelGlobals = HOST_CHANNEL_NAMES.map((name) => ({ name, message: HOST_CHANNEL_MESSAGE }));
const bridgeInternals = (allowed = []) => ({
  patterns: [
    {
      group: ['**/bridge/*', ...allowed.map((name) => `!**/bridge/${name}`)],
      message: 'Import the bridge through its index (src/bridge/index.ts), not its inner modules.',
    },
  ],
});

export default tseslint.config(
  { ignores: ['dist/', 'node_modules/', 'test-artifacts/', 'public/'] },
  {
    files: ['**/*.{ts,tsx}'],
    extends: [js.configs.recommended, ...tseslint.configs.recommendedTypeChecked, reactHooks.configs.flat.recommended],
    languageOptions: {
      parserOptions: {
        project: ['./tsconfig.test.json', './tsconfig.node.json'],
        tsconfigRootDir: import.meta.dirname,
      },
      globals: { ...globals.browser },
    },
    rules: {
      // The host's errors are its texts: calls reject with a string and fake handlers throw one.
      '@typescript-eslint/only-throw-error': 'off',
      '@typescript-eslint/prefer-promise-reject-errors': 'off',
      // Callback props are typed as methods, and the facades and actions are closures: nothing uses `this`.
      '@typescript-eslint/unbound-method': 'off',
    },
  },
  {
    files: ['**/*.{js,mjs}'],
    extends: [js.configs.recommended],
    languageOptions: { globals: { ...globals.node, ...globals.browser } },
  },
  {
    files: ['src/**/*.{ts,tsx}'],
    ignores: ['src/bridge/**'],
    rules: {
      'no-restricted-properties': ['error', ...channelProperties],
      'no-restricted-globals': ['error', ...channelGlobals],
      'no-restricted-imports': ['error', bridgeInternals()],
    },
  },
  {
    // Tests and their helpers stand the fake host in for the real one.
    files: ['src/**/*.test.{ts,tsx}', 'src/**/testing/**'],
    ignores: ['src/bridge/**'],
    rules: { 'no-restricted-imports': ['error', bridgeInternals(['fakeHost'])] },
  },
);
