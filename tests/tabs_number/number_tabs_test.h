/*
 * Builds a QTabWidget that holds the number, compatibility and last-digit tabs, plus four sum tabs
 * numbered 1 to 4. The context lambdas record each redisplay and each graph request as text in
 * calls, keep the last status text, and serve kikan as the period title. All seven panels register
 * their fills into one RebuildFills, in the order panels() returns. column() and counts() read a
 * grid's data rows from row 1 on. ExpectedNoCounts recomputes from the raw draws what the number
 * grid should list for a kind.
 */
#pragma once
// The number, compatibility, last-digit and sum tabs on a fresh database, with their
// fills registered in a rebuild as the main window registers them, a context that
// records what they ask of it, and an independent count of what each kind should show.
#include "../history/history_test.h"
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "history/stats_rebuild.h"
#include "platform/flex_grid.h"
#include "tabs_number/aisyo_tab.h"
#include "tabs_number/no_tab.h"
#include "tabs_number/shimo_tab.h"
#include "tabs_number/wa_tab.h"

#include <QMap>
#include <QStringList>
#include <QTabWidget>
#include <memory>

namespace ruzi::test {

class NumberTabsTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        Sort_State_Reset();
        // Aisyo_Syu is global, and a rebuild run with no base left selected leaves it at 0, so
        // each test starts from 0.
        Aisyo_Syu = 0;
        Click_Skip = false;
        Grid_Title_Set(QStringLiteral("Pattern"), true);
        StatTabContext ctx;
        ctx.dataRedisp = [this] {
            calls << QStringLiteral("redisp");
            return true;
        };
        // Records a line such as "graph:No:5" and reports success without drawing anything.
        ctx.analyseGraph = [this](const QString& kind, const QString& value) {
            calls << QStringLiteral("graph:") + kind + QLatin1Char(':') + value;
            return true;
        };
        ctx.statusText = [this](const QString& t) { status = t; };
        ctx.kikanTitle = [this] { return kikan; };
        host = std::make_unique<QTabWidget>();
        host->resize(700, 500);
        // The tabs are created without a parent; addTab reparents them to host, so host.reset()
        // deletes them.
        no = new NoTab(ctx);
        aisyo = new AisyoTab(ctx);
        shimo = new ShimoTab(ctx);
        host->addTab(no, QString::fromUtf8(NoTab::kCaption));
        host->addTab(aisyo, QString::fromUtf8(AisyoTab::kCaption));
        host->addTab(shimo, QString::fromUtf8(ShimoTab::kCaption));
        // The sum tabs use indices 1 to 4; wa[0] stays null.
        for (int k = 1; k <= 4; ++k) {
            wa[k] = new WaTab(k, ctx);
            host->addTab(wa[k], WaTab::caption(k));
        }
        for (MainPanel* p : panels())
            p->registerFills(fills);
    }
    void TearDown() override
    {
        host.reset();
        Sort_State_Reset();
        Aisyo_Syu = 0;
        HistoryTest::TearDown();
    }
    std::vector<MainPanel*> panels() const { return {no, aisyo, shimo, wa[1], wa[2], wa[3], wa[4]}; }
    bool rebuild(const PeriodChoice& period = {}) { return Past_Data_Syukei(period, fills); }

    // Row 0 is the header, so a grid of 4 rows gives 3 strings.
    static QStringList column(const FlexGrid& g, int c)
    {
        QStringList out;
        for (int r = 1; r < g.rows(); ++r)
            out << g.textMatrix(r, c);
        return out;
    }
    // Column 0 -> column 1 of every data row.
    static QMap<QString, QString> counts(const FlexGrid& g)
    {
        QMap<QString, QString> m;
        // QMap::insert replaces an existing key, so if column 0 repeats a value, the later row
        // wins.
        for (int r = 1; r < g.rows(); ++r)
            m.insert(g.textMatrix(r, 0), g.textMatrix(r, 1));
        return m;
    }

    std::unique_ptr<QTabWidget> host;
    NoTab* no = nullptr;
    AisyoTab* aisyo = nullptr;
    ShimoTab* shimo = nullptr;
    std::array<WaTab*, 5> wa{};
    RebuildFills fills;
    QStringList calls;
    QString status;
    QString kikan = QStringLiteral("全回数分");
};

// What msgNo shows for `kind`, counted straight from the draws: item -> "n回".
inline QMap<QString, QString> ExpectedNoCounts(const std::vector<DrawRecord>& draws, int kind)
{
    // steps[kind][s] is the required difference between neighbouring numbers, and stepCount[kind]
    // is how many such differences form one item. Kind 0 counts single numbers. Kind 2 counts
    // pairs that differ by 2, such as 5-7. Kind 4 counts triples that step by 1 and then by 2,
    // such as 3-4-6.
    static const int steps[9][2] = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {1, 2}, {2, 1}, {1, 3}, {3, 1}, {0, 0}};
    static const int stepCount[9] = {0, 1, 1, 1, 2, 2, 2, 2, 0};
    QMap<QString, int> n;
    for (const DrawRecord& d : draws) {
        // Kind 8 joins the draw's primes up to 43 with commas and counts the draw once. A draw
        // with no prime adds nothing.
        if (kind == 8) {
            QStringList primes;
            for (int x : d.no)
                if (x == 2 || x == 3 || x == 5 || x == 7 || x == 11 || x == 13 || x == 17 || x == 19 || x == 23 ||
                    x == 29 || x == 31 || x == 37 || x == 41 || x == 43)
                    primes << QString::number(x);
            if (!primes.isEmpty())
                ++n[primes.join(QLatin1Char(','))];
            continue;
        }
        // i + stepCount < 6 keeps index i+s+1 inside the six numbers. Kind 0 takes all 6
        // positions, a pair kind 5 windows and a triple kind 4 windows. Only neighbouring
        // positions are compared, so 5-7 with 6 drawn between them does not count.
        for (int i = 0; i + stepCount[kind] < 6; ++i) {
            bool run = true;
            QStringList items{QString::number(d.no[static_cast<size_t>(i)])};
            for (int s = 0; s < stepCount[kind]; ++s) {
                const int a = d.no[static_cast<size_t>(i + s)], b = d.no[static_cast<size_t>(i + s + 1)];
                // Once one step fails, run stays false, but the items are still collected; the
                // item is counted only if every step matched.
                run = run && a + steps[kind][s] == b;
                items << QString::number(b);
            }
            if (run)
                ++n[items.join(QLatin1Char('-'))];
        }
    }
    QMap<QString, QString> out;
    for (auto it = n.begin(); it != n.end(); ++it)
        out.insert(it.key(), QString::number(it.value()) + QStringLiteral("回"));
    return out;
}

}  // namespace ruzi::test
