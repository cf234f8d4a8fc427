#pragma once
// Golden files of the data-table exports (tests/data/data_export/), compared byte for
// byte, and the lines and fields of a CSV file for checks of single cells.
#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

namespace ruzi::test {

// Compares with the golden file. With RUZI_GOLDEN_OUT set, the actual bytes are also
// written to that folder, to review a new or changed golden file.
inline void ExpectGolden(const QByteArray& actual, const QString& name)
{
    const QByteArray outDir = qgetenv("RUZI_GOLDEN_OUT");
    if (!outDir.isEmpty()) {
        QFile out(QDir(QString::fromLocal8Bit(outDir)).filePath(name));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    QFile f(QStringLiteral(RUZI_TEST_DATA_DIR "/data_export/") + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray golden = f.readAll();
    EXPECT_TRUE(actual == golden) << name.toStdString() << ":\n"
                                  << FromCp932(actual).toStdString();
}

// The lines of CP932 CSV bytes, each without its CR LF (the last line must end in one).
inline QStringList CsvLines(const QByteArray& bytes)
{
    QString text = FromCp932(bytes);
    EXPECT_TRUE(text.isEmpty() || text.endsWith(QStringLiteral("\r\n")));
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

// The fields of one line as written (quotes kept). None of the exports' texts holds a comma
// outside brackets of numbers, so a comma inside quotes is the only one to skip.
inline QStringList Fields(const QString& line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (const QChar c : line) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    out << field;
    return out;
}

}  // namespace ruzi::test
