#pragma once
// One draw of the history as the import and the hand entry write it into past_data:
// every column of the draw's row, with the values bound, never pasted into the SQL text.
#include "core/db/db_access.h"

#include <QDate>
#include <QString>
#include <QVariantList>

#include <array>
#include <optional>

namespace ruzi {

struct DrawValues {
    qint64 timeNo = 0;
    QDate ymd;
    std::array<int, 6> no{};  // the six numbers, ascending
    int bonus = 0;
    QString setBall;          // one letter A to J, upper case; empty: unknown (NULL)

    int total() const;
    int avr() const { return total() / 6; }
};

// "INSERT [OR REPLACE] INTO past_data (<every column>) VALUES (?, ...)".
QString Past_Data_Insert_Sql(bool orReplace);
// The values for Past_Data_Insert_Sql: draw number, date (yyyy-mm-dd), total, average,
// the six numbers, bonus, the flags No01..No43 (1 drawn, 0 bonus, NULL otherwise) and
// the set ball.
QVariantList Past_Data_Values(const DrawValues& d);

enum class DrawLookup { Found, Missing, Failed };
// Reads draw `timeNo` of past_data. Failed: the database layer has shown its message.
DrawLookup Past_Data_Find(DbConnection& cn, qint64 timeNo, DrawValues* out);

}  // namespace ruzi
