export { TaskEditor, type TaskEditorProps } from './TaskEditor';
export { editorKey, type TaskEditorState, type TaskPrefill } from './editorRequest';
