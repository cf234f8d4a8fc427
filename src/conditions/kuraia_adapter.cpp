#include "conditions/kuraia_adapter.h"

#include "core/db/db_access.h"

#include <QStringList>

namespace ruzi {

namespace {

KuraiA_Data_Builder& Builder()
{
    static KuraiA_Data_Builder builder;
    return builder;
}

// Until the statistics engine builds the table, the window works on an empty one, so its
// position lists hold their empty item alone.
bool Ensure_Empty_KuraiA_Data(const std::array<std::int16_t, 15>&)
{
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path())) {
        DB_Connect_Error();
        return false;
    }
    QStringList cols{QStringLiteral("wNo INTEGER")};
    for (int i = 1; i <= 16; ++i)
        cols << QStringLiteral("Kurai%1 TEXT, Kurai%1w TEXT, wCnt%1 INTEGER").arg(i);
    return DB_SQL_Exec(cn, QStringLiteral("CREATE TABLE IF NOT EXISTS KuraiA_Data (%1)").arg(cols.join(QStringLiteral(", "))),
                       QStringLiteral("KuraiA_Data"));
}

}  // namespace

void Set_KuraiA_Data_Builder(KuraiA_Data_Builder builder) { Builder() = std::move(builder); }

bool Make_KuraiA_Data(const std::array<std::int16_t, 15>& Sosu_No)
{
    if (Builder())
        return Builder()(Sosu_No);
    return Ensure_Empty_KuraiA_Data(Sosu_No);
}

}  // namespace ruzi
