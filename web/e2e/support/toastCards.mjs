// Reminder toast cards as the host sends them, for the toast window's fixtures.

/** One due reminder: 09:30 on 10 March 2026 in the work list unless `fields` say otherwise. */
export const toastCard = (id, title, fields = {}) => ({
  id,
  title,
  due_time: '09:30',
  due_date: '2026-03-10',
  occurrence_date: null,
  priority: 0,
  category: 'work',
  repeat_type: null,
  ...fields,
});
