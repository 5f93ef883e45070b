// The bridge comes first: it installs the host's entry point before anything else runs.
import './bridge';
import './app/excalidrawAssets';
import './app/frame.css';
import './theme/theme.css';
import { startPage } from './app/startPage';

const root = document.getElementById('root');
if (root) void startPage(root);
