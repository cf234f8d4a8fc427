#pragma once
// data.csv lines for tests, built from a draw's parts as the data server writes them.
#include "platform/cp932.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>

namespace ruzi::test {

// "<draw>,<date>,<43 cells>,<set ball>": a drawn number's cell holds the number, the
// bonus cell holds "◎". The text is CP932.
inline QByteArray CsvLine(int timeNo, const char* date, std::array<int, 6> no, int bonus,
                          const char* setBall)
{
    QStringList f{QString::number(timeNo), QString::fromLatin1(date)};
    for (int k = 1; k <= 43; ++k) {
        QString cell;
        for (int n : no)
            if (n == k)
                cell = QString::number(k);
        if (k == bonus)
            cell = QStringLiteral("◎");
        f << cell;
    }
    f << QString::fromLatin1(setBall);
    return *ToCp932(f.join(QLatin1Char(',')));
}

}  // namespace ruzi::test
