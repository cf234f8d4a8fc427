/*
 * Keeps the note's box lines beside its other lines: each change reads every line through
 * dbUntoldNoteLines, edits only lines starting with "box" and a tab, and writes all lines back
 * through WriteNote, which removes the file once no line is left. A box line holds the style, then
 * the title and text percent-encoded from UTF-8, so a tab or newline in them cannot split a field
 * or a line. dbUntoldBoxes decodes them back in the order they were written.
 */
#include "core/db/db_untold_boxes.h"

#include "core/db/db_files.h"
#include "core/db/db_untold.h"
#include "core/db/db_untold_file.h"
#include "core/db/db_untold_note.h"

#include <QFile>
#include <QLoggingCategory>
#include <QStringList>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcUntoldBoxes, "ruzi.db.untold")

const QString kBox = QStringLiteral("box\t");

int gWrites = 0;  // the note's writes, for the tests

// Percent-encoding leaves only ASCII bytes, so fromLatin1 keeps one character per byte and Decoded
// reverses it through toLatin1.
QString Encoded(const QString& text) { return QString::fromLatin1(text.toUtf8().toPercentEncoding()); }

QString Decoded(const QString& field) { return QString::fromUtf8(QByteArray::fromPercentEncoding(field.toLatin1())); }

QString BoxLine(const UnshownBox& b)
{
    return kBox + QString::number(b.style) + QLatin1Char('\t') + Encoded(b.title) + QLatin1Char('\t') +
           Encoded(b.text);
}

// The note as `lines`; none: removed.
bool WriteNote(const QStringList& lines)
{
    // Counted for removals and failed writes too.
    ++gWrites;
    if (lines.isEmpty()) {
        dbRemoveUntoldFile();
        return true;
    }
    const FileWriteResult written = dbWriteUntoldFile(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
    if (!written.ok())
        qCWarning(lcUntoldBoxes) << "cannot note the boxes not shown in" << dbUntoldPath() << written.reason;
    return written.ok();
}

}  // namespace

bool dbNoteUntoldBoxes(const std::vector<UnshownBox>& boxes)
{
    QStringList lines = dbUntoldNoteLines();
    lines.removeIf([](const QString& line) { return line.startsWith(kBox); });
    for (const UnshownBox& b : boxes)
        lines << BoxLine(b);
    return WriteNote(lines);
}

bool dbNoteUntoldBox(const UnshownBox& box) { return WriteNote(dbUntoldNoteLines() << BoxLine(box)); }

bool dbDropUntoldBox(const UnshownBox& box)
{
    QStringList lines = dbUntoldNoteLines();
    // Matches the whole encoded line, so a box is found only with the same style, title and text;
    // of equal lines only the first is taken.
    const qsizetype at = lines.indexOf(BoxLine(box));
    if (at < 0)
        return true;
    lines.removeAt(at);
    return WriteNote(lines);
}

bool dbReplaceUntoldBox(const UnshownBox& was, const UnshownBox& now)
{
    QStringList lines = dbUntoldNoteLines();
    const qsizetype at = lines.indexOf(BoxLine(was));
    if (at < 0)
        lines << BoxLine(now);
    else
        lines[at] = BoxLine(now);
    return WriteNote(lines);
}

int dbUntoldBoxWritesForTest() { return gWrites; }

std::vector<UnshownBox> dbUntoldBoxes()
{
    std::vector<UnshownBox> out;
    for (const QString& line : dbUntoldNoteLines()) {
        if (!line.startsWith(kBox))
            continue;
        // Fields 1 to 3 are style, title and text; a box line with any other count of fields is
        // skipped.
        const QStringList p = line.split(QLatin1Char('\t'));
        if (p.size() == 4)
            out.push_back({Decoded(p[3]), p[1].toInt(), Decoded(p[2])});
    }
    return out;
}

QStringList dbUntoldBoxLines()
{
    QStringList lines = dbUntoldNoteLines();
    lines.removeIf([](const QString& line) { return !line.startsWith(kBox); });
    return lines;
}

bool dbKeepOnlyUntoldBoxes()
{
    const QStringList lines = dbUntoldNoteLines();
    const QStringList boxes = dbUntoldBoxLines();
    if (boxes.isEmpty())
        return false;
    // Written only when other lines must go; a note of boxes alone is left as it is.
    if (boxes.size() != lines.size())
        WriteNote(boxes);
    return true;
}

}  // namespace ruzi
