#include "TableFind.h"

#include "Table.h"

bool FindByName(TTable& table, const QString& field, const QString& text) {
  if (text.isEmpty() || table.Eof()) return false;
  const int f = table.FieldByName(field);
  table.Post();
  // Characters below the space count as blanks, as users paste names with tabs and breaks.
  qsizetype begin = 0, end = text.size();
  while (begin < end && text[begin].unicode() <= ' ') ++begin;
  while (end > begin && text[end - 1].unicode() <= ' ') --end;
  const QString needle = text.mid(begin, end - begin);
  table.DisableControls();
  try {
    // Compared as characters, not as the table's bytes, so the second byte of one
    // character and the first of the next never make a match.
    do {
      table.Next();
    } while (!table.Eof() &&
             (needle.isEmpty() || !table.FieldText(table.RecNo(), f).contains(needle)));
  } catch (...) {
    table.EnableControls();
    throw;
  }
  table.EnableControls();
  return !table.Eof();
}
