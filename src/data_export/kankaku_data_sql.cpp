/*
 * Writes the Kankaku_Data work table, whose width depends on the stage count. The CREATE text, the
 * column list and the ? markers are grown together in one loop so that the insert always matches
 * the table. Inside one transaction the table is dropped and re-created, then filled with a
 * placeholder row followed by the number rows.
 */
#include "data_export/kankaku_data_sql.h"

#include "core/db/db_access.h"
#include "data_export/export_sql.h"

namespace ruzi {

namespace {

// Turns a zero-based stage index into a two-digit name, so 0 becomes Cnt01 and 11 becomes Cnt12.
QString CntColumn(int i) { return QStringLiteral("Cnt%1").arg(i + 1, 2, 10, QLatin1Char('0')); }

}  // namespace

bool Kankaku_Data_Store(const StagePlan& stages, const std::vector<KankakuRow>& rows)
{
    DbConnection cn;
    if (!Export_Connect(cn))
        return false;
    QString create = QStringLiteral("CREATE TABLE Kankaku_Data (wSyu TEXT, wNo INTEGER");
    QString cols = QStringLiteral("wSyu, wNo");
    QString marks = QStringLiteral("?, ?");
    for (int i = 0; i < stages.count(); ++i) {
        create += QStringLiteral(", %1 INTEGER").arg(CntColumn(i));
        cols += QStringLiteral(", ") + CntColumn(i);
        marks += QStringLiteral(", ?");
    }
    create += QStringLiteral(", New_Time INTEGER, AVR_Cnt INTEGER, Cyokin_Cnt INTEGER, Long_Cnt INTEGER, "
                             "Double_Cnt INTEGER)");
    cols += QStringLiteral(", New_Time, AVR_Cnt, Cyokin_Cnt, Long_Cnt, Double_Cnt");
    marks += QStringLiteral(", ?, ?, ?, ?, ?");

    // The statements are built before the transaction opens, and the drop and create happen inside
    // it.
    DbTransaction tx(cn, kExportAction);
    if (!tx.ok())
        return false;
    DB_Table_Drop(cn, QStringLiteral("Kankaku_Data"));
    if (!DB_SQL_Exec(cn, create, QString()))
        return false;
    DbBatch batch(cn, QStringLiteral("INSERT INTO Kankaku_Data (%1) VALUES (%2)").arg(cols, marks), QString());
    // The placeholder is empty text for wSyu followed by count+6 zeros, one each for wNo, the
    // stage counts and the five statistics. For example, 3 stages give 9 zeros for 10 columns in
    // all.
    QVariantList placeholder{QString()};
    for (int i = 0; i < stages.count() + 6; ++i)
        placeholder << 0;
    if (!batch.exec(placeholder))
        return false;
    for (const KankakuRow& r : rows) {
        // Number rows put a null in wSyu, whereas the placeholder uses empty text.
        QVariantList v{QVariant(), r.no};
        for (int c : r.cnt)
            v << c;
        v << r.newTime << r.avr << r.cyokin << r.longest << r.runs;
        if (!batch.exec(v))
            return false;
    }
    return tx.commit();
}

}  // namespace ruzi
