#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Keyboard mnemonics of menu titles, in Qt's markup: "&" before the letter that opens or chooses
// the item with Alt (or alone in an open menu), "&&" for a literal "&".
namespace Mnemonics {
// The title as the user reads it: the mark removed, "&&" back to "&".
QString plain(const QString& marked);
// The marked letter or digit, in lower case; a null QChar when the title has none.
QChar key(const QString& marked);
// Marks plain titles of one menu so that no two share a letter: a conventional letter where
// desktop menus have one ("Cu&t", "Save &As…"), else the first free initial of a word, else the
// first free letter or digit; a title with nothing free is left unmarked. Empty titles stay empty.
QStringList assign(const QStringList& titles);
} // namespace Mnemonics
