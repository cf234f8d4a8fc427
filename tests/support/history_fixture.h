#pragma once
// Draw histories for tests and benchmarks: hand-made draws, the public history file and a
// generated history, loaded into past_data with bound inserts in one transaction.
// Header-only so that the benchmarks can use it too.
#include "core/db/db_access.h"
#include "core/db/db_schema.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

namespace ruzi::test {

struct DrawRecord {
    std::int64_t timeNo = 0;
    QDate ymd;
    std::array<int, 6> no{};  // ascending
    int bonus = 0;
    QString setBall;          // empty: unknown (stored as NULL)
};

// A draw from its parts; `ymd` as "yyyy-mm-dd". The numbers are sorted.
inline DrawRecord MakeDraw(std::int64_t timeNo, const char* ymd, std::array<int, 6> no, int bonus,
                           const char* setBall = "A")
{
    std::sort(no.begin(), no.end());
    return {timeNo, QDate::fromString(QString::fromLatin1(ymd), Qt::ISODate), no, bonus,
            QString::fromLatin1(setBall)};
}

// history.csv: header line, then draw,date(yyyy/mm/dd),n1..n6,bonus,setball.
inline std::vector<DrawRecord> ReadHistoryCsv(const QString& path)
{
    std::vector<DrawRecord> out;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return out;
    bool header = true;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (header) {
            header = false;
            continue;
        }
        const QStringList p = line.split(QLatin1Char(','));
        if (p.size() < 10)
            continue;
        DrawRecord d;
        d.timeNo = p[0].toLongLong();
        d.ymd = QDate::fromString(p[1], QStringLiteral("yyyy/MM/dd"));
        for (size_t k = 0; k < 6; ++k)
            d.no[k] = p[static_cast<int>(k) + 2].toInt();
        std::sort(d.no.begin(), d.no.end());
        d.bonus = p[8].toInt();
        d.setBall = p[9].trimmed();
        out.push_back(d);
    }
    return out;
}

// The repository's folder of the public draw history (data/): history.csv, draws 1 to
// 2137, and data.csv, draws 1 to 2094 as the data server publishes them.
inline QString PublicDataDir()
{
    return QStringLiteral(RUZI_DRAW_DATA_DIR);
}

// The public history, draws 1 to 2137; nothing when data/history.csv cannot be read.
inline std::vector<DrawRecord> PublicHistory()
{
    return ReadHistoryCsv(PublicDataDir() + QStringLiteral("/history.csv"));
}

// `count` draws numbered from 1, on Thursdays and Mondays from 2000-10-05, with numbers,
// bonus and set ball from a fixed seed.
inline std::vector<DrawRecord> GenerateHistory(int count, std::uint32_t seed = 20001005)
{
    std::mt19937 rng(seed);
    std::vector<DrawRecord> out;
    out.reserve(static_cast<size_t>(count));
    QDate date(2000, 10, 5);
    for (int i = 1; i <= count; ++i) {
        std::array<int, 43> pool{};
        for (int n = 0; n < 43; ++n)
            pool[static_cast<size_t>(n)] = n + 1;
        for (size_t k = 0; k < 7; ++k) {
            std::uniform_int_distribution<size_t> pick(k, 42);
            std::swap(pool[k], pool[pick(rng)]);
        }
        DrawRecord d;
        d.timeNo = i;
        d.ymd = date;
        std::copy(pool.begin(), pool.begin() + 6, d.no.begin());
        std::sort(d.no.begin(), d.no.end());
        d.bonus = pool[6];
        d.setBall = QString(QChar(static_cast<char16_t>(u'A' + rng() % 10)));
        out.push_back(d);
        date = date.addDays(date.dayOfWeek() == Qt::Thursday ? 4 : 3);
    }
    return out;
}

// Replaces the rows of past_data (the database file is created when missing).
inline bool LoadDraws(const std::vector<DrawRecord>& draws)
{
    if (!DB_Ensure_Created())
        return false;
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path()))
        return false;
    DbTransaction tx(cn);
    if (!tx.ok() || !DB_SQL_Exec(cn, QStringLiteral("DELETE FROM past_data"), QStringLiteral("fixture")))
        return false;
    QString cols = QStringLiteral("Time_No, YMD, Total, Avr, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB");
    QString marks = QStringLiteral("?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
    for (int n = 1; n <= 43; ++n) {
        cols += QStringLiteral(", No%1").arg(n, 2, 10, QLatin1Char('0'));
        marks += QStringLiteral(", ?");
    }
    cols += QStringLiteral(", SetBall");
    marks += QStringLiteral(", ?");
    DbBatch batch(cn, QStringLiteral("INSERT INTO past_data (%1) VALUES (%2)").arg(cols, marks),
                  QStringLiteral("fixture"));
    for (const DrawRecord& d : draws) {
        int total = 0;
        for (int n : d.no)
            total += n;
        QVariantList v{static_cast<qlonglong>(d.timeNo), d.ymd.toString(Qt::ISODate), total, total / 6};
        for (int n : d.no)
            v << n;
        v << d.bonus;
        for (int n = 1; n <= 43; ++n) {
            if (std::find(d.no.begin(), d.no.end(), n) != d.no.end())
                v << 1;
            else if (n == d.bonus)
                v << 0;
            else
                v << QVariant();
        }
        v << (d.setBall.isEmpty() ? QVariant() : QVariant(d.setBall));
        if (!batch.exec(v))
            return false;
    }
    return tx.commit();
}

}  // namespace ruzi::test
