// Prints the command contract of the page facades as JSON on stdout:
// every command name the facades send, mapped to its sorted argument keys.
import { fileURLToPath } from 'node:url';
import { runnerImport } from 'vite';

const entry = fileURLToPath(new URL('../src/bridge/contract.ts', import.meta.url));
const { module } = await runnerImport(entry, { configFile: false, logLevel: 'silent' });
process.stdout.write(`${JSON.stringify(module.recordFacadeContract(), null, 2)}\n`);
