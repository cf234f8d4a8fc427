#pragma once
// A test of the export dialog and its builders: a fresh database with a given history,
// the period of all draws rebuilt, and the dialog opened as the main window would open it.
#include "data_export/frm_data_sel.h"
#include "history/history_test.h"
#include "history/stats_rebuild.h"

#include <QApplication>
#include <QComboBox>
#include <memory>

namespace ruzi::test {

class DataExportTest : public HistoryTest {
protected:
    void TearDown() override
    {
        dialog.reset();
        QApplication::processEvents();
        HistoryTest::TearDown();
    }
    // Loads the draws and rebuilds the period of all draws.
    void loadPeriod(const std::vector<DrawRecord>& draws)
    {
        load(draws);
        ASSERT_TRUE(Period_Queries_Build({}));
    }
    frmData_Sel* open(const DataOutHost& host)
    {
        dialog = std::make_unique<frmData_Sel>(host);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QApplication::processEvents();
        return dialog.get();
    }
    frmData_Sel* open(int nowTime = 11) { return open(DataOutHost{nowTime, QStringLiteral("18"), QStringLiteral("1,234回分")}); }
    static void choose(QComboBox* c, const QString& text) { c->setCurrentIndex(c->findText(text)); }
    // Draws numbered first..last, six numbers each (a fixed pattern), bonus 42.
    static std::vector<DrawRecord> Numbered(int first, int last)
    {
        std::vector<DrawRecord> out;
        for (int t = first; t <= last; ++t) {
            std::array<int, 6> no{};
            for (int j = 0; j < 6; ++j)
                no[static_cast<size_t>(j)] = (t * 7 + j * 6) % 41 + 1;
            out.push_back(MakeDraw(t, "2020-01-06", no, 42));
        }
        return out;
    }

    std::unique_ptr<frmData_Sel> dialog;
};

}  // namespace ruzi::test
