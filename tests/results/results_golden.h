#pragma once
// Golden files of the results exports (tests/data/results/), compared byte for byte.
// With RUZI_GOLDEN_OUT set, the actual bytes are also written to that folder for review.
#include "data_export/export_golden.h"

namespace ruzi::test {

inline void ExpectResultsGolden(const QByteArray& actual, const QString& name)
{
    const QByteArray outDir = qgetenv("RUZI_GOLDEN_OUT");
    if (!outDir.isEmpty()) {
        QFile out(QDir(QString::fromLocal8Bit(outDir)).filePath(name));
        if (out.open(QIODevice::WriteOnly))
            out.write(actual);
    }
    QFile f(QStringLiteral(RUZI_TEST_DATA_DIR "/results/") + name);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray golden = f.readAll();
    EXPECT_TRUE(actual == golden) << name.toStdString() << ":\n" << FromCp932(actual).toStdString();
}

}  // namespace ruzi::test
