/*
 * Draws the analysis bar graph of the 43 numbers, with the grid of those numbers under it and
 * seven options that pick the kind. AnalyseBars paints bars and value labels from a GraphBars,
 * placed in pixel columns that syncColumns takes from msgGraph's column widths. Analyse_Graph is
 * the one drawing path. It sets the title and header colours, builds Q_past_data_Graph on one
 * connection, reads it back on a fresh one and hands the values to the bars, while Timer1 blinks
 * lblAnalyse. When the host supplies no labels, timer or dialog opener, the panel makes its own.
 * The globals Data_Change and Sel_Kurai_* are shared with other code.
 */
#include "tabs_number/analyse_graph.h"

#include "core/busy_window.h"
#include "core/db/db_access.h"
#include "core/globals.h"
#include "core/grid/bar_labels.h"
#include "core/grid/grid_col_def.h"
#include "core/grid/grid_helpers.h"
#include "platform/fit_marks.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"
#include "tabs_number/analyse_graph_sql.h"
#include "tabs_number/analyse_graph_state.h"
#include "tabs_number/analyse_walks.h"
#include "tabs_number/frm_kurai_sel.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace ruzi {

namespace {

// Column widths from msgGraph and bar heights are in twips; dividing by 15 gives pixels.
constexpr int kTwipsPerPixel = 15;
constexpr int kLabelHeight = 14;  // pixels above the tallest bar for its value

struct OptionDef {
    const char* caption;
    const char* tip;
};

constexpr OptionDef kOptions[7] = {
    {"当回数字", "当該数字を集計します"},
    {"次回数字", "次回数字を集計します"},
    {"平均間隔", "平均間隔を集計します"},
    {"直近間隔", "直近間隔を集計します"},
    {"最長間隔", "最長間隔を集計します"},
    {"２週連続", "２週連続回数を集計します"},
    {"位別出現回数", "任意の位・数字指定におけるその他の位・数字別出現回数を集計します"},
};

}  // namespace

// --- AnalyseBars ---------------------------------------------------------------------

AnalyseBars::AnalyseBars(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picGraph2"));
    // The tallest bar in pixels, plus the label strip above it, plus 2.
    setFixedHeight(kGraphBarMax / kTwipsPerPixel + kLabelHeight + 2);
    for (int i = 0; i < kGraphNumbers; ++i)
        cols_[static_cast<size_t>(i)] = {1590 / kTwipsPerPixel + i * 18, 18};
}

void AnalyseBars::setBars(const GraphBars& bars)
{
    bars_ = bars;
    update();
}

void AnalyseBars::setColumns(const std::array<std::pair<int, int>, kGraphNumbers>& cols)
{
    cols_ = cols;
    update();
}

QSize AnalyseBars::sizeHint() const
{
    // The width hint ends at the right edge of the last column.
    const auto& last = cols_.back();
    return {last.first + last.second, kGraphBarMax / kTwipsPerPixel + kLabelHeight + 2};
}

QFont AnalyseBars::labelFont() const
{
    QStringList captions;
    // Sized for the narrowest column and only the visible captions, so all labels share one font.
    int narrowest = cols_.front().second;
    for (int i = 0; i < kGraphNumbers; ++i) {
        if (bars_[static_cast<size_t>(i)].labelVisible)
            captions << bars_[static_cast<size_t>(i)].caption;
        narrowest = std::min(narrowest, cols_[static_cast<size_t>(i)].second);
    }
    return barLabelFont(font(), narrowest, captions);
}

QRect AnalyseBars::labelRect(int index) const
{
    const GraphBar& b = bars_[static_cast<size_t>(index)];
    const auto [x, w] = cols_[static_cast<size_t>(index)];
    // Repeats paintEvent's geometry: a visible bar is at least 1 px tall even under 15 twips, and
    // its label strip sits directly on top of it.
    const int h = b.barVisible ? std::max(1, b.height / kTwipsPerPixel) : 0;
    return barLabelRect(labelFont(), x, w, b.caption, height() - h - kLabelHeight, kLabelHeight);
}

void AnalyseBars::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QFont f = labelFont();
    p.setFont(f);
    const int base = height();
    for (int i = 0; i < kGraphNumbers; ++i) {
        const GraphBar& b = bars_[static_cast<size_t>(i)];
        const auto [x, w] = cols_[static_cast<size_t>(i)];
        const int h = b.barVisible ? std::max(1, b.height / kTwipsPerPixel) : 0;
        if (b.barVisible)
            p.fillRect(QRect(x + 3, base - h, std::max(1, w - 6), h), ToQColor(b.color));
        if (b.labelVisible) {
            p.setPen(Qt::black);
            p.drawText(barLabelRect(f, x, w, b.caption, base - h - kLabelHeight, kLabelHeight),
                       Qt::AlignHCenter | Qt::AlignBottom, b.caption);
        }
    }
}

int AnalyseBars::barAt(const QPoint& pt) const
{
    for (int i = 0; i < kGraphNumbers; ++i) {
        const auto [x, w] = cols_[static_cast<size_t>(i)];
        // Columns are half-open, so a point on a shared edge belongs to the column on the right.
        if (pt.x() >= x && pt.x() < x + w)
            return i;
    }
    return -1;
}

bool AnalyseBars::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        const int i = barAt(he->pos());
        // Only a bar with a visible label gives a tip; a gap or a hidden label clears any tip
        // showing.
        if (i >= 0 && bars_[static_cast<size_t>(i)].labelVisible)
            QToolTip::showText(he->globalPos(), bars_[static_cast<size_t>(i)].caption, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

// --- AnalyseGraphPanel ---------------------------------------------------------------

AnalyseGraphPanel::AnalyseGraphPanel(AnalyseGraphHost host, QWidget* parent)
    : QWidget(parent), host_(std::move(host))
{
    setObjectName(QStringLiteral("AnalyseGraph"));
    auto* graph = new QVBoxLayout;
    graph->setContentsMargins(0, 0, 0, 0);
    graph->setSpacing(0);
    // The host's labels are used only when both are given; if either is missing, the panel makes
    // its own pair and header row.
    if (!host_.lblTitle || !host_.lblAnalyse) {
        auto* head = new QHBoxLayout;
        lblTitle = new QLabel(QStringLiteral("出現回数"), this);
        lblTitle->setObjectName(QStringLiteral("lblTitle"));
        lblAnalyse = new QLabel(QStringLiteral("分析中..."), this);
        lblAnalyse->setObjectName(QStringLiteral("lblAnalyse"));
        lblAnalyse->setStyleSheet(QStringLiteral("color: red;"));
        lblAnalyse->hide();
        head->addWidget(lblTitle);
        head->addWidget(lblAnalyse);
        head->addStretch(1);
        graph->addLayout(head);
    } else {
        lblTitle = host_.lblTitle;
        lblAnalyse = host_.lblAnalyse;
    }
    // The title takes the room of its longest text, so that the busy label beside it
    // stands in one place whatever the kind.
    {
        int widest = lblTitle->fontMetrics().horizontalAdvance(graphTitle(GraphKind::AVR, {}));
        const KuraiChoice widestPosition{QStringLiteral("6"), QStringLiteral("43"), QStringLiteral("6")};
        for (GraphKind k : {GraphKind::Current, GraphKind::Next, GraphKind::AvgGap, GraphKind::LastGap,
                            GraphKind::LongGap, GraphKind::Runs, GraphKind::Position})
            widest = std::max(widest, lblTitle->fontMetrics().horizontalAdvance(graphTitle(k, widestPosition)));
        const QMargins m = lblTitle->contentsMargins();
        // Margins are added so that the longest title fits inside the contents rectangle.
        lblTitle->setMinimumWidth(widest + m.left() + m.right() + 2 * lblTitle->margin());
    }
    Timer1 = host_.Timer1;
    // The panel's own timer, and the blink connected to it, exist only when the host gives no
    // timer; a host timer must do its own blinking.
    if (!Timer1) {
        Timer1 = new QTimer(this);
        Timer1->setObjectName(QStringLiteral("Timer1"));
        Timer1->setInterval(500);
        connect(Timer1, &QTimer::timeout, this, [this] { lblAnalyse->setVisible(!lblAnalyse->isVisible()); });
    }

    bars = new AnalyseBars(this);
    msgGraph = new FlexGrid(this);
    msgGraph->setObjectName(QStringLiteral("msgGraph"));
    Grid_Init(*msgGraph, Graph_Col_Def, 0, Graph_Row_Cnt);
    msgGraph->setRows(1);  // the header row alone: the numbers under the bars
    msgGraph->setFixedHeight(22);
    graph->addWidget(bars);
    graph->addWidget(msgGraph);
    // Hidden while a graph is drawn: the options beside it keep their places.
    RetainRoomWhenHidden(msgGraph);

    auto* options = new QGridLayout;
    options->setContentsMargins(0, 0, 0, 0);
    options->setVerticalSpacing(0);
    group_ = new QButtonGroup(this);
    for (int i = 0; i < 7; ++i) {
        auto* b = new QRadioButton(QString::fromUtf8(kOptions[i].caption), this);
        b->setObjectName(QStringLiteral("optAnalyse_%1").arg(i));
        b->setToolTip(QString::fromUtf8(kOptions[i].tip));
        optAnalyse[static_cast<size_t>(i)] = b;
        group_->addButton(b, i);
        options->addWidget(b, i / 2, i % 2);  // 0, 2, 4, 6 left; 1, 3, 5 right
    }
    cmdKurai = new QPushButton(QStringLiteral("条件"), this);
    cmdKurai->setObjectName(QStringLiteral("cmdKurai"));
    cmdKurai->setFixedSize(585 / kTwipsPerPixel, 250 / kTwipsPerPixel + 2);
    // Row 3, column 1 puts cmdKurai beside option 6, which sits at row 3, column 0.
    options->addWidget(cmdKurai, 3, 1, Qt::AlignLeft);
    options->setRowStretch(4, 1);
    // 当回数字 and 次回数字 come and go with the picked tab; a hidden option keeps its room
    // so that the others stay under the pointer.
    for (QRadioButton* b : optAnalyse)
        RetainRoomWhenHidden(b);
    // Checked before idToggled is connected, so construction starts no run; option 1 stays hidden
    // until a number kind shows it.
    optAnalyse[0]->setChecked(true);
    optAnalyse[1]->hide();

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->addLayout(graph);
    row->addSpacing(8);
    row->addLayout(options);
    row->addStretch(1);

    connect(group_, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            optAnalyse_Click(id);
    });
    connect(cmdKurai, &QPushButton::clicked, this, &AnalyseGraphPanel::cmdKurai_Click);
    connect(msgGraph, &FlexGrid::mouseUp, this, &AnalyseGraphPanel::msgGraph_MouseUp);
    if (!host_.kuraiDialog)
        host_.kuraiDialog = [this] { return Show_frmKurai_Sel(window()); };
    syncColumns();
}

void AnalyseGraphPanel::registerFills(RebuildFills& fills)
{
    fills.set(FillStep::Analyse_Graph, [this] {
        // The rebuild draws the AVR kind with the host's avrTop value, or an empty value when
        // there is no such callback.
        return Analyse_Graph(QStringLiteral("AVR"), host_.avrTop ? host_.avrTop() : QString());
    });
}

void AnalyseGraphPanel::syncColumns()
{
    std::array<std::pair<int, int>, kGraphNumbers> cols{};
    // x starts after column 0 (the corner column); grid column i + 1 becomes bar i. Both widgets
    // get the total plus 4 px, so the bars line up with the cells.
    int x = msgGraph->colWidth(0) / kTwipsPerPixel;
    for (int i = 0; i < kGraphNumbers; ++i) {
        const int w = msgGraph->colWidth(i + 1) / kTwipsPerPixel;
        cols[static_cast<size_t>(i)] = {x, w};
        x += w;
    }
    bars->setColumns(cols);
    bars->setFixedWidth(x + 4);
    msgGraph->setFixedWidth(x + 4);
}

QString AnalyseGraphPanel::msgNoText() const { return host_.msgNo ? host_.msgNo->text() : QString(); }

bool AnalyseGraphPanel::msgNoShown() const { return host_.msgNo && !host_.msgNo->isHidden(); }

// Runs pending events and then onYield; called between database steps and from the walk
// computation.
void AnalyseGraphPanel::yield()
{
    DoEvents();
    if (onYield)
        onYield();
}

// An empty GraphBars hides every bar and label.
void AnalyseGraphPanel::hideAll() { bars->setBars(GraphBars{}); }

void AnalyseGraphPanel::resetHeader()
{
    for (int i = 1; i <= kGraphNumbers; ++i) {
        // Only cells 1 to 43 of the header row are reset; the corner cell keeps its colours.
        msgGraph->setCellBackColorAt(0, i, kGraphHeadBack);
        msgGraph->setCellForeColorAt(0, i, 0);
    }
}

void AnalyseGraphPanel::Graph_No_Color()
{
    msgGraph->setRow(0);
    // Marks only when noKind is 0, using the number grid's text through Val. For example, "7"
    // marks cell 7 in kGraphNextMark while option 1 is checked, and in QBColor(9) otherwise.
    const bool single = host_.noKind && host_.noKind() == 0;
    const int chosen = static_cast<int>(Val(msgNoText()));
    for (int i = 1; i <= kGraphNumbers; ++i) {
        msgGraph->setCol(i);
        VbColor back = kGraphHeadBack, fore = 0;
        if (single && chosen == i) {
            back = optAnalyse[1]->isChecked() ? kGraphNextMark : QBColor(9);
            fore = QBColor(15);
        }
        msgGraph->setCellBackColor(back);
        msgGraph->setCellForeColor(fore);
    }
}

void AnalyseGraphPanel::Graph_Max_Color(const QString& number)
{
    msgGraph->setRow(0);
    const int chosen = static_cast<int>(Val(number));
    for (int i = 1; i <= kGraphNumbers; ++i) {
        msgGraph->setCol(i);
        msgGraph->setCellBackColor(chosen == i ? QBColor(9) : kGraphHeadBack);
        msgGraph->setCellForeColor(chosen == i ? QBColor(15) : 0);
    }
}

// Each failure after the database work starts ends here, so the blink stops and the busy label
// goes away.
bool AnalyseGraphPanel::fail()
{
    Timer1->stop();
    lblAnalyse->hide();
    return false;
}

bool AnalyseGraphPanel::Analyse_Graph(const QString& kindText, const QString& value, const QString& pos,
                                      const QString& no, const QString& disp)
{
    // DoEvents in yield can deliver another click while a graph is being drawn; that nested call
    // returns true without drawing. The rollback clears running_ on every return.
    if (running_)
        return true;  // the run in progress draws the graph
    QScopedValueRollback<bool> guard(running_, true);

    msgGraph->setVisible(false);
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    Grid_Init(*msgGraph, Graph_Col_Def, 0, Graph_Row_Cnt);
    msgGraph->setRows(1);
    syncColumns();
    msgGraph->setRow(0);
    msgGraph->setCol(0);

    // An unknown kind text takes the AVR title and colours, but its table is built by
    // buildGraphNone because parsed is empty.
    const std::optional<GraphKind> parsed = graphKindOf(kindText);
    const GraphKind k = parsed.value_or(GraphKind::AVR);
    const KuraiChoice position{pos, no, disp};
    lblTitle->setText(graphTitle(k, position));
    msgGraph->setTextMatrix(0, 0, graphCornerText(k, value, position));

    // Set-up of the kind.
    const bool numberKind = k == GraphKind::No || k == GraphKind::Current || k == GraphKind::Next;
    // The number kinds need a visible row in the number grid.
    if (numberKind && !msgNoShown()) {
        // No row of the number grid to analyse: the graph stays hidden as a whole.
        hideAll();
        lblTitle->hide();
        // Next keeps option 1 visible; the other number kinds hide it.
        if (k != GraphKind::Next)
            optAnalyse[1]->hide();
        return true;
    }
    if (isPatternKind(k)) {
        optAnalyse[0]->hide();
        optAnalyse[1]->hide();
        resetHeader();
    } else if (k == GraphKind::No) {
        optAnalyse[0]->setChecked(true);  // a run in progress: the option starts nothing
        const int period = host_.periodKind ? host_.periodKind() : 0;
        const bool single = host_.noKind && host_.noKind() == 0;
        // Options 0 and 1 show only for a single number and a period kind other than 2 or 3.
        const bool show = period != 2 && period != 3 && single;
        optAnalyse[0]->setVisible(show);
        optAnalyse[1]->setVisible(show);
        Graph_No_Color();
    } else if (k == GraphKind::Current) {
        Graph_No_Color();
    } else if (k == GraphKind::Next) {
        hideAll();
        Graph_No_Color();
    } else if (k == GraphKind::Position) {
        hideAll();
        Graph_Max_Color(no);
    } else {
        hideAll();
        resetHeader();
    }
    lblTitle->show();

    // The busy state is started and painted by DoEventsNow before the database work, which runs
    // without a repaint until the first yield.
    Timer1->start();
    lblTitle->hide();
    DoEventsNow();

    // The 43 values into Q_past_data_Graph.
    std::int64_t draws = 0;
    bool built = false;
    if (!parsed) {
        built = buildGraphNone(cn);
    } else if (isSumKind(k)) {
        const int noKind = host_.noKind ? host_.noKind() : 0;
        const auto cond = graphCondition(k, value, noKind, position);
        // Without a condition the table is built empty by buildGraphNone; draws stays 0 unless
        // buildGraphSum sets it.
        built = cond ? buildGraphSum(cn, *cond, draws) : buildGraphNone(cn);
    } else if (isWalkKind(k)) {
        std::vector<WalkDraw> period;
        if (graphPeriodDraws(cn, period)) {
            std::optional<WalkValues> values;
            // An empty period leaves values unset, and buildGraphWalk receives nullopt; if
            // graphPeriodDraws fails, built stays false.
            if (!period.empty())
                values = walkValues(k, period, value, [this] { yield(); });
            built = buildGraphWalk(cn, values);
        }
    } else {
        built = buildGraphPosition(cn, position);
    }
    if (!built)
        return fail();

    yield();
    // The values are read back on a new connection after the one that built the table is closed.
    cn.close();
    if (!connectOrReport(cn))
        return fail();
    yield();
    std::optional<GraphValues> values;
    if (!readGraph(cn, values))
        return fail();
    cn.close();
    // Val(no) turns "12" into 12 and an empty text into 0.
    bars->setBars(graphBars(k, values, draws, static_cast<int>(Val(no))));
    yield();

    lblAnalyse->hide();
    lblTitle->show();
    msgGraph->setVisible(true);
    Timer1->stop();

    // With Data_Change false and running_ still set, checking option 0 here starts no second run.
    Data_Change = false;
    if (isPatternKind(k))
        optAnalyse[0]->setChecked(true);
    Data_Change = true;
    return true;
}

void AnalyseGraphPanel::optAnalyse_Click(int index)
{
    // Also ignores the toggles that Analyse_Graph makes itself.
    if (!Data_Change || running_)
        return;
    // Option 6 opens the position dialog before drawing; the draw then reads Sel_Kurai_Pos,
    // Sel_Kurai_No and Sel_Kurai_Disp.
    if (index == 6) {
        if (host_.kuraiDialog)
            host_.kuraiDialog();
        if (host_.wheelRehook)
            host_.wheelRehook();
    }
    {
        BusyWindow busy(this);
        if (host_.dataRedisp)
            host_.dataRedisp();
        const QString kind = QString::number(index);
        // The kind text is the option index as digits, for example "3" for option 3; options from
        // 2 also pass the position choice.
        const bool ok = index >= 2 ? Analyse_Graph(kind, msgNoText(), Sel_Kurai_Pos, Sel_Kurai_No, Sel_Kurai_Disp)
                                   : Analyse_Graph(kind, msgNoText());
        if (!ok)
            return;
        if (host_.msgNo && host_.msgNo->isEnabled())
            host_.msgNo->setFocus();
        // From option 2 on, options 0 and 1 are hidden even if the draw showed them.
        if (index >= 2) {
            optAnalyse[0]->hide();
            optAnalyse[1]->hide();
        }
    }
}

void AnalyseGraphPanel::cmdKurai_Click()
{
    // Clicking an already checked option sends no toggle, so option 6 is run directly; otherwise
    // checking it triggers optAnalyse_Click(6) through idToggled.
    if (optAnalyse[6]->isChecked())
        optAnalyse_Click(6);
    else
        optAnalyse[6]->setChecked(true);
}

void AnalyseGraphPanel::msgGraph_MouseUp(int button, int, int, int)
{
    // Acts only while option 1 is visible and only for button 1.
    if (optAnalyse[1]->isHidden() || button != 1)
        return;
    BusyWindow busy(this);
    // The grid's column i holds number i, so the clicked column is the number.
    const int number = msgGraph->mouseCol();
    if (number < 1 || number > kGraphNumbers || !host_.msgNo)
        return;
    FlexGrid& grid = *host_.msgNo;
    int found = -1;
    // Finds the first row of the number grid, below the header row, whose column 0 reads as the
    // number.
    for (int r = 1; r < grid.rows(); ++r)
        if (static_cast<int>(Val(grid.textMatrix(r, 0))) == number) {
            found = r;
            break;
        }
    if (found < 0)
        return;  // the current row stays where it was
    grid.setRow(found);
    grid.setCol(0);
    // Redraws as Current or Next according to option 0, with the number as the value; the row is
    // selected and the column set only when the draw succeeds.
    if (!Analyse_Graph(optAnalyse[0]->isChecked() ? QStringLiteral("0") : QStringLiteral("1"), QString::number(number)))
        return;
    Grid_Row_Select(grid, static_cast<std::int16_t>(found));
    msgGraph->setCol(number);
}

}  // namespace ruzi
