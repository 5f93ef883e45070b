export { ReminderToastPage } from './ReminderToastPage';
