// The editor owns its request type; the widget page builds requests.
export { editorKey, type TaskEditorState, type TaskPrefill } from '../editor/editorRequest';
