// The order in which a box lists what to enter again from several kept files: followed
// from its top, every draw is entered and every prediction is stored under its own draw
// (the draw after the newest draw entered), whichever file holds the draw before it.
#include "shell/enter_again_order.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <algorithm>
#include <map>

namespace ruzi::test {
namespace {

// A file's list as the box names it: draws to enter again, and coming predictions as
// (draw, combination).
DbLacks List(std::vector<qint64> draws, std::vector<std::pair<qint64, QString>> coming)
{
    DbLacks l;
    l.read = true;
    l.draws = std::move(draws);
    l.coming = std::move(coming);
    return l;
}

// The parts as "file:draws/predictions", one part after another: "0:2138/ 1:/2139=A".
std::string Shown(const std::vector<EnterAgainPart>& parts)
{
    QStringList out;
    for (const EnterAgainPart& p : parts) {
        QStringList draws;
        for (const qint64 d : p.draws)
            draws << QString::number(d);
        QStringList coming;
        for (const auto& [draw, combination] : p.coming)
            coming << QStringLiteral("%1=%2").arg(draw).arg(combination);
        out << QStringLiteral("%1:%2/%3").arg(p.file).arg(draws.join(QLatin1Char(','))).arg(coming.join(QLatin1Char(',')));
    }
    return out.join(QLatin1Char(' ')).toStdString();
}

TEST(EnterAgainOrder, FollowedFromTheTopEveryPredictionIsStoredUnderItsOwnDraw)
{
    const QString a = QStringLiteral("A");
    const QString b = QStringLiteral("B");
    const QString c = QStringLiteral("C");
    struct Case {
        const char* what;
        qint64 databaseLast;  // the newest draw the database holds before the box is followed
        std::vector<DbLacks> lists;
        std::string parts;
    };
    const std::vector<Case> cases = {
        {"one file: its draws, then the coming draw's predictions", 2137,
         {List({2138, 2139}, {{2140, a}, {2140, b}})}, "0:2138,2139/2140=A,2140=B"},
        // The second file's own draw 2138, held otherwise, is named by the first file only.
        {"a second file's prediction of a draw the first lists: between that draw and the one before", 2137,
         {List({2138, 2139}, {{2140, a}}), List({}, {{2139, b}})}, "0:2138/ 1:/2139=B 0:2139/2140=A"},
        {"a second file's prediction of the first file's first draw: before it", 2138,
         {List({2139}, {{2140, a}}), List({}, {{2139, b}, {2139, c}})}, "1:/2139=B,2139=C 0:2139/2140=A"},
        {"lists that keep the draws already: nothing moves, an older draw after the newer", 2106,
         {List({2107}, {{2108, a}}), List({2106}, {{2108, b}})}, "0:2107/2108=A 1:2106/2108=B"},
        {"the first file put in place: a later file's draw and prediction before another's later draw", 2107,
         {List({}, {}), List({2109}, {}), List({2108}, {{2109, a}})}, "2:2108/2109=A 1:2109/"},
        {"predictions of several draws in several files, each between its two draws", 2137,
         {List({2138, 2139, 2140}, {{2141, a}}), List({}, {{2139, b}}), List({}, {{2140, c}, {2140, a}})},
         "0:2138/ 1:/2139=B 0:2139/ 2:/2140=C,2140=A 0:2140/2141=A"},
        {"predictions of the same draw in two files: in the order of the files", 2138,
         {List({}, {{2139, a}}), List({}, {{2139, b}})}, "0:/2139=A 1:/2139=B"},
        {"one file's predictions of two draws around another file's draw", 2138,
         {List({}, {{2139, a}, {2140, b}}), List({2139}, {})}, "0:/2139=A 1:2139/ 0:/2140=B"},
        {"a prediction whose draw before no list holds (deleted in the database): before every later draw", 2137,
         {List({2140}, {}), List({}, {{2139, a}})}, "1:/2139=A 0:2140/"},
        {"nothing to enter", 2137, {List({}, {}), List({}, {})}, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const std::vector<EnterAgainPart> parts = enterAgainOrder(k.lists);
        EXPECT_EQ(Shown(parts), k.parts);
        // Followed from the top: a prediction is stored under the draw after the newest
        // draw entered; where no list holds the draw before it and the database lacks it,
        // the box says to enter that draw first, and the user does.
        std::vector<qint64> listed;
        for (const DbLacks& l : k.lists)
            listed.insert(listed.end(), l.draws.begin(), l.draws.end());
        qint64 newest = k.databaseLast;
        std::vector<qint64> entered;
        std::multimap<qint64, QString> stored;
        for (const EnterAgainPart& p : parts) {
            for (const qint64 d : p.draws) {
                entered.push_back(d);
                newest = std::max(newest, d);
            }
            for (const auto& [draw, combination] : p.coming) {
                if (draw - 1 > k.databaseLast &&
                    std::find(listed.begin(), listed.end(), draw - 1) == listed.end())
                    newest = std::max(newest, draw - 1);
                stored.emplace(newest + 1, combination);
                EXPECT_EQ(newest + 1, draw) << combination.toStdString();
            }
        }
        std::sort(entered.begin(), entered.end());
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(entered, listed) << "every draw listed is entered once";
        size_t predictions = 0;
        for (const DbLacks& l : k.lists)
            predictions += l.coming.size();
        EXPECT_EQ(stored.size(), predictions) << "every prediction listed is entered once";
    }
}

}  // namespace
}  // namespace ruzi::test
