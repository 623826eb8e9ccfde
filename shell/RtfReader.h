// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small reader for the rich text of the help files: groups, paragraphs, bold, italic,
// underline, font size, paragraph alignment and indent, tabs and line breaks, the \'hh
// (Windows-1252) and \uN escapes, and the destinations that carry no text (font and colour
// tables, style sheet, document information, \* groups), which it skips.

#include <QByteArray>
#include <QString>

class QTextDocument;

namespace RtfReader {

// Replaces the document's content with the text of rtf. Returns false when the data does not
// start as rich text; the document is then left empty.
bool read(const QByteArray& rtf, QTextDocument& document);

// Reads a file; false when it cannot be read or is not rich text.
bool load(const QString& path, QTextDocument& document);

} // namespace RtfReader
