// The order of the pointer and the box of a failed export: the box is answered while the
// export is still busy (the real UI service shows the arrow over it), and the normal
// pointer comes once the export has ended.
#include "core/csv/csv_out_frame.h"
#include "support/scripted_ui.h"
#include "support/test_env.h"

#include <QDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

using CsvBoxPointer = RuziTest;

TEST_F(CsvBoxPointer, TheErrorBoxComesBetweenTheHourglassAndTheNormalPointer)
{
    QWidget window;
    std::vector<int> beforeBox;
    QString title;
    ui().onMessage = [&](const ShownMessage& m) {
        beforeBox = ui().pointerHistory;
        title = m.title;
    };
    QDir().mkpath(tmpPath() + "/held.csv");  // cannot be replaced, as a file held open
    ui().savePaths.push_back(tmpPath() + "/held.csv");
    EXPECT_EQ(Csv_Out_Frame(&window, QStringLiteral("x"), [](CsvWriter& w) { return w.textLine({"a"}); }),
              CsvOutResult::Failed);
    EXPECT_EQ(title, QStringLiteral("csvファイル出力エラー"));
    EXPECT_EQ(beforeBox, std::vector<int>{vbHourglass});
    EXPECT_EQ(ui().pointerHistory, (std::vector<int>{vbHourglass, vbDefault}));
}

}  // namespace
}  // namespace ruzi::test
