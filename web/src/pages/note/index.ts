export { NotePage } from './NotePage';
export { Note } from './Note';
