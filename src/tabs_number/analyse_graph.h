#pragma once
// The analysis graph of the main window (分析グラフ): the header grid msgGraph with one
// column per number 1 to 43, the 43 bars with their value labels painted above it, the
// analysis options optAnalyse(0) to optAnalyse(6) and the button cmdKurai (条件) of the
// per-position kind. Analyse_Graph draws one kind; the values come from
// analyse_graph_sql.h, the bars from analyse_graph_defs.h.
//
// One run at a time: a run started while another runs (an option the run itself selects)
// does nothing. While a run computes, Timer1 blinks lblAnalyse.
#include "history/main_panel.h"
#include "tabs_number/analyse_graph_defs.h"

#include <QWidget>

#include <array>
#include <functional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimer;

namespace ruzi {

class FlexGrid;

// What the graph needs of the window around it. Labels and timer left empty are created
// by the graph itself (a graph on its own, as in tests).
struct AnalyseGraphHost {
    FlexGrid* msgNo = nullptr;           // the number grid: shown or not, its current cell
    std::function<int()> noKind;         // optNo: 0 単 .. 8 素数
    std::function<int()> periodKind;     // optTime: 0 全回数, 1 直近, 2 指定月週, 3 平均値
    std::function<bool()> dataRedisp;    // Data_Redisp of the draw list
    std::function<QString()> avrTop;     // msgAVR's row 1, column 0: the rebuild's value
    std::function<void()> wheelRehook;   // Mouse_Wheel_Reset then Mouse_Wheel_Set
    std::function<bool()> kuraiDialog;   // frmKurai_Sel, modal; true when confirmed
    QLabel* lblTitle = nullptr;
    QLabel* lblAnalyse = nullptr;
    QTimer* Timer1 = nullptr;
};

// The 43 bars and their labels, painted from data.
class AnalyseBars : public QWidget {
    Q_OBJECT
public:
    explicit AnalyseBars(QWidget* parent = nullptr);
    void setBars(const GraphBars& bars);
    const GraphBars& bars() const { return bars_; }
    // Left edge and width in pixels of each number's column (index 0: number 1).
    void setColumns(const std::array<std::pair<int, int>, kGraphNumbers>& cols);
    QSize sizeHint() const override;
    // The font of the value labels: one for the row, small enough for the widest value to
    // leave a gap to the next; and where label `index` (0: number 1) stands.
    QFont labelFont() const;
    QRect labelRect(int index) const;

protected:
    void paintEvent(QPaintEvent* e) override;
    bool event(QEvent* e) override;

private:
    int barAt(const QPoint& p) const;
    GraphBars bars_{};
    std::array<std::pair<int, int>, kGraphNumbers> cols_{};
};

class AnalyseGraphPanel : public QWidget, public MainPanel {
    Q_OBJECT
public:
    explicit AnalyseGraphPanel(AnalyseGraphHost host, QWidget* parent = nullptr);

    // The rebuild ends with Analyse_Graph("AVR", msgAVR's top row).
    void registerFills(RebuildFills& fills) override;

    // Draws `kind` for `value`; the last three are the per-position settings. False after
    // a failure, whose message has been shown.
    bool Analyse_Graph(const QString& kind, const QString& value, const QString& pos = QString(),
                       const QString& no = QString(), const QString& disp = QString());
    void Graph_No_Color();
    void Graph_Max_Color(const QString& number);

    // Handlers.
    void optAnalyse_Click(int index);
    void cmdKurai_Click();
    void msgGraph_MouseUp(int button, int shift, int x, int y);

    bool running() const { return running_; }
    // Called at every yield of a run (tests watch the busy label through it).
    std::function<void()> onYield;

    FlexGrid* msgGraph = nullptr;
    AnalyseBars* bars = nullptr;
    std::array<QRadioButton*, 7> optAnalyse{};
    QPushButton* cmdKurai = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblAnalyse = nullptr;
    QTimer* Timer1 = nullptr;

private:
    void yield();
    void hideAll();
    void resetHeader();
    bool fail();
    void syncColumns();
    QString msgNoText() const;
    bool msgNoShown() const;

    AnalyseGraphHost host_;
    QButtonGroup* group_ = nullptr;
    bool running_ = false;
};

}  // namespace ruzi
