#pragma once
// The results corner of the main window frmMain: the tab control sstResult with the
// prediction list lstResult (tab "予想数字") and the past-records grid msgResult (tab
// "過去記録"), their labels and buttons. Result_Disp loads both from the stored
// predictions; the list's own handlers (click, menu, 削除) and the exports join later.
#include "core/grid/grid_col_def.h"
#include "history/main_panel.h"
#include "platform/vb_color.h"

#include <QStringList>
#include <QWidget>
#include <cstdint>

class QLabel;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace ruzi {

class FlexGrid;
struct PastRecord;

class ResultPanel : public QWidget, public MainPanel {
    Q_OBJECT
public:
    explicit ResultPanel(QWidget* parent = nullptr);

    // Works out Now_Time, replaces the saved queries over result_data, fills msgResult
    // with the predictions for earlier draws (hits in red, bonus hits in blue, the rows of
    // each draw on one background) and lstResult with those for Now_Time. False after a
    // database failure (shown); the list and labels then keep their contents.
    bool Result_Disp();
    // Whether the last Result_Disp succeeded: only then does the list hold the
    // predictions of Now_Time, and only then does the exit store it.
    bool resultLoaded() const { return resultLoaded_; }
    // Writes one stored prediction as the next row of msgResult; `rowPos` ends as the row
    // written, `groupColor` is the background of the record's draw.
    void Result_Row_Add(std::int32_t& rowPos, const PastRecord& record, VbColor groupColor);
    // lblResult_CNT: the number of items formatted "#,##0" followed by "組".
    void showCount();
    // The items of lstResult in list order (ascending text).
    QStringList items() const;

    QTabWidget* sstResult = nullptr;
    // Tab "予想数字".
    QListWidget* lstResult = nullptr;
    QLabel* lblResult_Title = nullptr;
    QLabel* lblResult_CNT = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdResult_OUT = nullptr;
    QPushButton* cmdNo = nullptr;
    // Tab "過去記録".
    FlexGrid* msgResult = nullptr;
    QPushButton* cmdResult_Out2 = nullptr;
    QPushButton* cmdResult_Del = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool resultLoaded_ = false;
};

}  // namespace ruzi
