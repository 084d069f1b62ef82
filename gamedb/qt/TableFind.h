#pragma once
// Find by name: the next record after the cursor whose field contains the text.

#include <QString>

class TTable;

// Walks from the record after the cursor and stops on the first whose `field` contains
// `text` (trimmed of spaces and control characters; case matters). With no match the
// cursor rests on the last record with the end flag set, and a further find does nothing
// until the cursor moves. Empty text, or a table at its end or closed, does nothing. True when
// the cursor stopped on a match.
bool FindByName(TTable& table, const QString& field, const QString& text);
