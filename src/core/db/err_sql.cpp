#include "core/db/db_access.h"
#include "core/db/db_handle.h"
#include "core/globals.h"
#include "platform/cp932.h"

#include <QSaveFile>

namespace ruzi {

namespace {

// CP932 bytes of the text; a character CP932 cannot hold becomes "?", as the old
// program's ANSI file output did. The file is a diagnostic for the user: losing one
// character is better than losing the line.
QByteArray Cp932Lossy(const QString& text)
{
    if (auto whole = ToCp932(text))
        return *whole;
    QByteArray out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype len = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
        if (auto b = ToCp932(text.mid(i, len)))
            out += *b;
        else
            out += '?';
        i += len - 1;
    }
    return out;
}

}  // namespace

void Write_Err_SQL(const QString& sql)
{
    QString line = sql;
    // The database key must never reach a file, even inside a caller's statement.
    const QByteArray key = DbKeyFromSettings();
    if (!key.isEmpty())
        line.replace(QString::fromUtf8(key), QStringLiteral("****"));
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Written to a temporary name and renamed: a failure leaves the previous file whole.
    // A failure to write is ignored: the failure itself has already been reported.
    QSaveFile f(App_Path + QStringLiteral("Err_SQL.txt"));
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(Cp932Lossy(line));
    f.write("\r\n", 2);
    f.commit();
}

}  // namespace ruzi
