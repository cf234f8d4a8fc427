#pragma once
// The reads of the data-table export: the period's draws (Q_past_data) and draws of the
// whole draw table (past_data). Each connects on its own; a failed connection shows
// "mdbファイルに接続できません。" after the database layer's message, a failed read the
// database layer's message; the result is then false.
#include "core/attributes/combo_attributes.h"

#include <QString>
#include <QVariant>
#include <array>
#include <optional>
#include <vector>

namespace ruzi {

class DbConnection;

// The action that the export's work-table writes belong to, named by a failure of the
// database file in their transaction.
inline const QString kExportAction = QStringLiteral("当籤データ出力");

// Connects to the program's database, or shows the two connection messages.
bool Export_Connect(DbConnection& cn);

// One draw as the exports read it.
struct ExportDraw {
    int timeNo = 0;
    std::array<int, 6> no{};   // TNo1..TNo6 as stored (ascending)
    QVariant bonus;            // TNoB (NULL when not stored)
    QVariant setBall;          // SetBall as stored
    NumberMask drawn = 0;      // the numbers whose No<nn> is 1 (the six, never the bonus)
};

// Every draw of the current period, newest first.
bool Period_Draws_Read(std::vector<ExportDraw>& out);
// The draws of past_data numbered oldest..newest, newest first.
bool Span_Draws_Read(int oldest, int newest, std::vector<ExportDraw>& out);
// The draw numbered timeNo of past_data, nothing when the table has none.
bool Draw_Read(int timeNo, std::optional<ExportDraw>& out);

}  // namespace ruzi
