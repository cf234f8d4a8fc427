#include "core/db/db_untold_note.h"

#include "core/db/db_access.h"
#include "core/db/db_files.h"
#include "core/db/db_journal.h"
#include "core/db/db_rotation.h"
#include "core/db/db_untold.h"
#include "core/db/db_untold_file.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcUntoldNote, "ruzi.db.untold")

// How many dropped lines are logged one by one; the rest are counted.
constexpr int kLoggedDrops = 10;

// The files a line may name, as the program names them when it writes the note.
struct NoteFiles {
    QString noteFolder;      // the note's own folder (the program folder)
    QString databaseFolder;  // the folder of the file the database leads to
    QString backup;
    QString copy;            // the compaction's copy
    QString journal;         // the database's journal
};

NoteFiles FilesNow()
{
    const QString mdb = QDir::cleanPath(dbLinkTarget(DB_Path()));
    return {QDir::cleanPath(QFileInfo(dbUntoldPath()).absolutePath()), QFileInfo(mdb).absolutePath(),
            QDir::cleanPath(dbBakPath()), QDir::cleanPath(dbCopyPathFor(mdb)), dbJournalPath(mdb)};
}

// The file a field names: a name alone in the note's folder, or a whole path, written
// clean, in the note's folder or the database's; empty when the field names none.
QString FileOf(const QString& field, const NoteFiles& files)
{
    QString folder = files.noteFolder;
    QString name = field;
    if (field.contains(QLatin1Char('/'))) {
        const QFileInfo fi(field);
        if (!fi.isAbsolute() || QDir::cleanPath(field) != field)
            return {};
        folder = fi.absolutePath();
        if (folder != files.noteFolder && folder != files.databaseFolder)
            return {};
        name = fi.fileName();
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    return folder + QLatin1Char('/') + name;
}

// Whether `kept` is a name the program keeps `file` aside under (dbAsideName).
bool KeptNameOf(const QString& kept, const QString& file)
{
    static const QRegularExpression moment(QStringLiteral("^\\.unused-[0-9]{8}-[0-9]{6}(-[0-9]{1,9})?$"));
    return !file.isEmpty() && kept.startsWith(file) && moment.match(kept.mid(file.size())).hasMatch();
}

// A field that is empty or a kept name of `file`.
bool NoneOrKeptNameOf(const QString& field, const QString& file, const NoteFiles& files)
{
    return field.isEmpty() || KeptNameOf(FileOf(field, files), file);
}

bool IsCount(const QString& field)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,19}$"));
    bool ok = false;
    return digits.match(field).hasMatch() && (field.toLongLong(&ok), ok);
}

// An exit's identity: a 64-bit number, of either sign.
bool IsIdentity(const QString& field)
{
    static const QRegularExpression digits(QStringLiteral("^-?[0-9]{1,19}$"));
    bool ok = false;
    return digits.match(field).hasMatch() && (field.toLongLong(&ok), ok);
}

bool IsState(const QString& field)
{
    return IsCount(field) && field.size() <= 2 && field.toInt() <= static_cast<int>(DbFileState::JournalBeside);
}

// A style the program gives its boxes: its buttons, its icon, its default button.
bool IsBoxStyle(const QString& field)
{
    if (!IsCount(field) || field.size() > 4)
        return false;
    const int style = field.toInt();
    const int buttons = style & 0xF;
    const int icon = style & 0xF0;
    const int defaultButton = style & 0xF00;
    return (style & ~0xFFF) == 0 &&
           (buttons == vbOKOnly || buttons == vbOKCancel || buttons == vbYesNoCancel || buttons == vbYesNo) &&
           (icon == 0 || icon == vbCritical || icon == vbQuestion || icon == vbExclamation || icon == vbInformation) &&
           (defaultButton == 0 || defaultButton == vbDefaultButton2 || defaultButton == vbDefaultButton3);
}

// A text as the note holds it: percent-encoded UTF-8, every other byte encoded.
bool IsEncodedText(const QString& field)
{
    static const QRegularExpression encoded(QStringLiteral("^(?:[A-Za-z0-9._~-]|%[0-9A-F]{2})*$"));
    if (!encoded.match(field).hasMatch())
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(QByteArray::fromPercentEncoding(field.toLatin1()));
    return !utf8.hasError();
}

bool ReadsAs(const QStringList& p, const NoteFiles& files)
{
    const QString& kind = p[0];
    const qsizetype n = p.size();
    if (kind == QLatin1String("restored")) {
        if (n != 2 && n != 7)
            return false;
        const QString from = FileOf(p[1], files);
        if (from != files.backup && from != files.copy)
            return false;
        return n == 2 || (IsCount(p[2]) && IsCount(p[3]) && IsCount(p[4]) && IsCount(p[5]) &&
                          (p[6].isEmpty() || IsIdentity(p[6])));
    }
    if (kind == QLatin1String("unused")) {
        if (n != 4)
            return false;
        const QString from = FileOf(p[1], files);
        return (from == files.backup || from == files.copy || from == files.journal) &&
               NoneOrKeptNameOf(p[2], from, files) && IsState(p[3]);
    }
    if (kind == QLatin1String("journal")) {
        if (n != 3 && n != 4)
            return false;
        const QString from = FileOf(p[1], files);
        return from.endsWith(QLatin1String("-journal")) && NoneOrKeptNameOf(p[2], from, files) &&
               (n == 3 || p[3].isEmpty() || !FileOf(p[3], files).isEmpty());
    }
    if (kind == QLatin1String("kept"))
        return n == 4 && KeptNameOf(FileOf(p[1], files), files.backup) && IsState(p[2]) &&
               (p[3] == QLatin1String("0") || p[3] == QLatin1String("1"));
    if (kind == QLatin1String("judged")) {
        if (n != 3)
            return false;
        const QString from = FileOf(p[1], files);
        return (from == files.backup || from == files.copy) && NoneOrKeptNameOf(p[2], from, files);
    }
    if (kind == QLatin1String("box"))
        return n == 4 && IsBoxStyle(p[1]) && IsEncodedText(p[2]) && IsEncodedText(p[3]);
    return false;
}

// A line for the log: its start only, with what cannot be printed escaped.
QByteArray Shown(const QByteArray& line)
{
    constexpr qsizetype kShown = 120;
    return (line.size() > kShown ? line.left(kShown) + "..." : line).toPercentEncoding(" \t/:;,._-");
}

}  // namespace

QStringList dbUntoldNoteLines()
{
    UntoldFileContent content = dbReadUntoldFile(kUntoldNoteBytes);
    if (content.state != UntoldFileState::Read)
        return {};
    QByteArray& bytes = content.bytes;
    if (bytes.size() > kUntoldNoteBytes) {
        qCWarning(lcUntoldNote) << "the note" << dbUntoldPath() << "is longer than" << kUntoldNoteBytes
                                << "bytes: it is read that far";
        bytes.truncate(kUntoldNoteBytes);
    }
    QList<QByteArray> raw = bytes.split('\n');
    // What follows the last line end is a line cut off (or nothing).
    const QByteArray cut = raw.takeLast();
    int dropped = 0;
    const auto drop = [&](const QByteArray& line, const char* why) {
        if (++dropped <= kLoggedDrops)
            qCWarning(lcUntoldNote).noquote() << QStringLiteral("a line of the note %1; dropped:").arg(QLatin1String(why))
                                              << Shown(line);
    };
    if (!cut.isEmpty())
        drop(cut, "has no line end");
    const NoteFiles files = FilesNow();
    QStringList out;
    QSet<QString> seen;
    for (const QByteArray& bytesOfLine : raw) {
        if (bytesOfLine.isEmpty())
            continue;
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = utf8(bytesOfLine);
        if (utf8.hasError()) {
            drop(bytesOfLine, "is not UTF-8");
            continue;
        }
        if (!ReadsAs(line.split(QLatin1Char('\t')), files)) {
            drop(bytesOfLine, "does not read as the program writes it");
            continue;
        }
        if (seen.contains(line))
            continue;
        seen.insert(line);
        out << line;
    }
    if (dropped > kLoggedDrops)
        qCWarning(lcUntoldNote) << dropped << "lines of the note dropped in all";
    return out;
}

}  // namespace ruzi
