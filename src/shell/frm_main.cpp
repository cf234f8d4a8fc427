#include "shell/frm_main.h"

#include "core/draw_data_state.h"
#include "shell/draw_data_actions.h"
#include "shell/extraction_action.h"
#include "shell/frm_connect.h"
#include "shell/group_restore.h"
#include "shell/message_band.h"

#include "core/frm_about.h"
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "core/mouse_wheel.h"
#include "data_export/frm_data_sel.h"
#include "history/draw_list_panel.h"
#include "history/main_panel.h"
#include "history/period_frame.h"
#include "platform/browser_link.h"
#include "platform/button_keys.h"
#include "platform/fit_marks.h"
#include "platform/flex_grid.h"
#include "platform/screen_room.h"
#include "platform/single_form.h"
#include "platform/ui_service.h"
#include "results/result_panel.h"
#include "shell/focus_help.h"
#include "shell/result_host.h"
#include "shell/selection_host.h"
#include "shell/web_links.h"
#include "shell/shell_keys.h"
#include "shell/number_tab_host.h"
#include "tabs_pattern/apattern_tab.h"
#include "shell/avr_bunseki_host.h"
#include "tabs_pattern/avr_tab.h"
#include "tabs_pattern/frm_avr_bunseki.h"
#include "tabs_pattern/pattern_tab.h"
#include "tabs_pattern/set_ball_tab.h"
#include "shell/stat_tab_host.h"
#include "shell/status_panel.h"

#include <algorithm>

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace ruzi {

namespace {

// Where a panel stands in the window.
enum class Slot { PatternTabs, AvrGraphTabs, NoTabs, AisyoTabs, Graph, Selection, Results };
using PanelFactory = QWidget* (*)(frmMain& host, QWidget* parent);

// The factory of a panel class constructed as T(frmMain& host, QWidget* parent).
template <class T>
QWidget* MakePanel(frmMain& host, QWidget* parent)
{
    return new T(host, parent);
}

struct PanelSpec {
    Slot slot;
    const char* caption;  // the page's caption on a tab control; nullptr elsewhere
    PanelFactory make;    // nullptr: a blank page (or an empty place) until the panel lands
};

// Every panel of the main window, in its place and in the order its fills and settings
// run. A panel is a class of its own subsystem (a QWidget that is also a MainPanel);
// adding one is its own files and one line here, for example
//     {Slot::PatternTabs, "平均値", &MakePanel<AvrTab>},
// where a tab replaces the blank page of its caption.
const PanelSpec kPanels[] = {
    {Slot::PatternTabs, "平均値", &MakePanel<AvrTab>},
    {Slot::PatternTabs, "奇偶", &MakePanel<PatternTab>},
    {Slot::PatternTabs, "ｴﾘｱ", &MakePanel<APatternTab>},
    {Slot::PatternTabs, "ｾｯﾄ球", &MakePanel<SetBallTab>},
    {Slot::AvrGraphTabs, "平均値グラフ", &avrTrendGraphPage},
    {Slot::NoTabs, "数字", &makeNoTab},
    {Slot::NoTabs, "和1", &makeWaTab<1>},
    {Slot::NoTabs, "和2", &makeWaTab<2>},
    {Slot::NoTabs, "和3", &makeWaTab<3>},
    {Slot::NoTabs, "和４", &makeWaTab<4>},
    {Slot::AisyoTabs, "相性", &makeAisyoTab},
    {Slot::AisyoTabs, "下１桁", &makeShimoTab},
    {Slot::Graph, nullptr, &makeAnalyseGraph},  // analysis graph
    {Slot::Selection, nullptr, &makeSelectionPanel},  // number groups and co-appearance bars
    {Slot::Results, nullptr, &makeResultPanel},  // prediction list and past records
};

QPushButton* TopButton(const char* name, const char* caption, QWidget* parent)
{
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setMinimumWidth(113);  // 1695 twips
    return b;
}

// The statistics row: a dozen grid rows with the tabs and the period frame.
constexpr int kStatisticsHeight = 220;

// A tab control as wide as its widest page needs.
QTabWidget* Tabs(const char* name, QWidget* parent)
{
    auto* t = new QTabWidget(parent);
    t->setObjectName(QString::fromLatin1(name));
    return t;
}

QWidget* SlotBox(const char* name, QWidget* parent)
{
    auto* w = new QWidget(parent);
    w->setObjectName(QString::fromLatin1(name));
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    return w;
}

}  // namespace

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);
    layout->addWidget(buildTopRow());
    QWidget* statistics = buildStatistics();
    layout->addWidget(statistics);

    // The analysis graph with its title and busy label.
    auto* graphHead = new QHBoxLayout;
    lblTitle = new QLabel(QStringLiteral("出現回数"), central);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblAnalyse = new QLabel(QStringLiteral("分析中..."), central);
    lblAnalyse->setObjectName(QStringLiteral("lblAnalyse"));
    lblAnalyse->setStyleSheet(QStringLiteral("color: red;"));
    lblAnalyse->hide();
    // The title hides while the busy label blinks: both keep their room.
    RetainRoomWhenHidden(lblTitle);
    RetainRoomWhenHidden(lblAnalyse);
    graphHead->addWidget(lblTitle);
    graphHead->addWidget(lblAnalyse);
    graphHead->addStretch(1);
    layout->addLayout(graphHead);
    graphSlot = SlotBox("graphSlot", central);
    layout->addWidget(graphSlot);
    selectionSlot = SlotBox("selectionSlot", central);
    layout->addWidget(selectionSlot);

    // The draw list's tab control: the co-appearance bars stand right above the list.
    sstData = Tabs("sstData", central);
    auto* page = new QWidget(sstData);
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(2, 2, 2, 2);
    pageLayout->setSpacing(0);
    drawList = new DrawListPanel(page);
    pageLayout->addWidget(drawList, 1);
    // The bars share the list's number columns: their place is right above the grid,
    // below the list's own row of controls.
    barsSlot = SlotBox("barsSlot", drawList);
    barsSlot->setFixedHeight(70);  // bars of 800 twips with their count labels
    if (auto* listLayout = qobject_cast<QVBoxLayout*>(drawList->layout()))
        listLayout->insertWidget(listLayout->indexOf(drawList->msgData), barsSlot);
    sstData->addTab(page, QStringLiteral("当選データ"));
    layout->addWidget(sstData, 1);
    setCentralWidget(central);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusPanel = new StatusPanel(StatusBar1);
    statusPanel->setObjectName(QStringLiteral("statusPanel"));
    StatusBar1->addWidget(statusPanel, 1);
    setStatusBar(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frmMain::Timer1_Timer);

    createPanels();
    LetButtonsShrinkToCaption(statistics);
    // Grids hide while they fill and stay hidden while they have no rows; each keeps its
    // room meanwhile, so nothing around it moves under the mouse.
    for (FlexGrid* g : findChildren<FlexGrid*>())
        RetainRoomWhenHidden(g);
    RetainRoomWhenHidden(sstData);
    // Every tab text stays in sight: a tab control is at least as wide as its tabs.
    for (QTabWidget* t : findChildren<QTabWidget*>())
        t->setUsesScrollButtons(false);
    // The statistics row keeps its height; a taller window gives the draw list more rows.
    statistics->setFixedHeight(std::max(kStatisticsHeight, statistics->minimumSizeHint().height()));
    // Opens as large as the smallest screen allows; the draw list takes any height beyond,
    // the statistics row any width.
    resize(kWindowRoom);

    fraTime->rebuild = [this] { return Past_Data_Syukei(); };
    // A rebuild that failed for another reason than another program's hold leaves
    // statistics that no longer match what the window shows: the program ends, as it says.
    fraTime->rebuildFailed = [this] {
        MsgBox(QStringLiteral("画面を更新できなかったため、プログラムを終了します！"), vbExclamation,
               QStringLiteral("プログラム終了"));
        endAsTold();
    };
    fraTime->selNoColor = [this] {
        if (drawList->selNoColor)
            drawList->selNoColor();
    };
    // The draw list is filled and repainted, with its tab control hidden meanwhile; it
    // stays hidden when the fill fails.
    rebuildFills_.set(FillStep::Draw_List, [this] {
        sstData->setVisible(false);
        if (!drawList->Data_Disp_Redisp())
            return false;
        sstData->setVisible(true);
        return true;
    });
    for (MainPanel* p : panels_)
        p->registerFills(rebuildFills_);
    // 抽出 on the draw list, offered for the whole-history periods only.
    connectExtraction(*this);
    fraTime->addKindButton(drawList->cmdSel);

    focusHelp_ = new MainFocusHelp(this, statusPanel);
    focusHelp_->attach();
}

frmMain::~frmMain() = default;

QWidget* frmMain::buildTopRow()
{
    auto* box = new QWidget(this);
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);
    auto* row = new QHBoxLayout;
    cmdInport = TopButton("cmdInport", "最新データ取込", box);
    cmdIN = TopButton("cmdIN", "当籤データ更新", box);
    cmdURL = TopButton("cmdURL", "ルジ鉄扇庵", box);
    cmdDataOut = TopButton("cmdDataOut", "当籤データ出力", box);
    cmdHelp = TopButton("cmdHelp", "ヘルプ", box);
    cmdEnd = TopButton("cmdEnd", "終了", box);
    for (QPushButton* b : {cmdInport, cmdIN, cmdURL, cmdDataOut, cmdHelp})
        row->addWidget(b);
    row->addStretch(1);
    row->addWidget(cmdEnd);
    v->addLayout(row);
    connect(cmdURL, &QPushButton::clicked, this, &frmMain::cmdURL_Click);
    connect(cmdDataOut, &QPushButton::clicked, this, &frmMain::cmdDataOut_Click);
    connect(cmdEnd, &QPushButton::clicked, this, [this] { close(); });
    cmdHelp->installEventFilter(this);  // the manual opens on a mouse release only
    setMouseOnly(cmdHelp);

    auto* band = new MessageBand(box);
    picMSG = band;
    picMSG->setAutoFillBackground(true);
    QPalette pal = picMSG->palette();
    pal.setColor(QPalette::Window, Qt::black);
    picMSG->setPalette(pal);
    v->addWidget(picMSG);
    // Start-up step 18: a failed download of the message file disables the buttons that
    // need the data server or the web.
    connect(this, &frmMain::messageBandRequested, band, [this, band] {
        const bool ok = band->Message_Load();
        for (QPushButton* b : {cmdInport, cmdURL, cmdHelp})
            b->setEnabled(ok);
    });
    // New draws from the data server (cmdInport) or by hand (cmdIN).
    auto* data = new DrawDataActions(this);
    data->storePredictions = [this] { return storePredictions(); };
    data->resultDisp = [this] { return Result_Disp(); };
    data->resultReload = [this] { return results->reloadKeepingList(); };
    data->nowTime = [] { return static_cast<qint64>(Now_Time); };
    data->pastDataSyukei = [this] { return Past_Data_Syukei(); };
    data->selNoColor = [this] {
        if (drawList->selNoColor)
            drawList->selNoColor();
    };
    data->closeMain = [this] { endAsTold(); };
    connect(cmdInport, &QPushButton::clicked, data, &DrawDataActions::frmMain_cmdInport_Click);
    connect(cmdIN, &QPushButton::clicked, data, &DrawDataActions::frmMain_cmdIN_Click);
    connect(data, &DrawDataActions::newDrawArrived, this, [this] {
        clearNumberGroups();
        emit numberGroupsRestored();
    });
    connectConfirm = [this] {
        Connect_Mode = QStringLiteral("Connect");
        frmConnect dlg(this);
        dlg.openAuthorPage = [] { openWebLink(Site_URL_Key); };
        dlg.exec();
    };
    return box;
}

QWidget* frmMain::buildStatistics()
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(3);
    auto* left = SlotBox("resultsSlot", box);
    fraTime = new PeriodFrame(left);
    left->layout()->addWidget(fraTime);
    patternTabs = Tabs("patternTabs", box);
    sstAVR_Graph = Tabs("sstAVR_Graph", box);
    sstNo = Tabs("sstNo", box);
    sstAisyo = Tabs("sstAisyo", box);
    row->addWidget(left);
    for (QTabWidget* t : {patternTabs, sstAVR_Graph, sstNo, sstAisyo})
        row->addWidget(t, 1);
    return box;
}

void frmMain::createPanels()
{
    QWidget* resultsSlot = fraTime->parentWidget();
    for (const PanelSpec& entry : kPanels) {
        QTabWidget* tabs = entry.slot == Slot::PatternTabs    ? patternTabs
                           : entry.slot == Slot::AvrGraphTabs ? sstAVR_Graph
                           : entry.slot == Slot::NoTabs       ? sstNo
                           : entry.slot == Slot::AisyoTabs    ? sstAisyo
                                                             : nullptr;
        QWidget* place = tabs ? static_cast<QWidget*>(tabs)
                         : entry.slot == Slot::Graph     ? graphSlot
                         : entry.slot == Slot::Selection ? selectionSlot
                                                        : resultsSlot;
        QWidget* w = entry.make ? entry.make(*this, place) : (tabs ? new QWidget(place) : nullptr);
        if (!w)
            continue;
        if (tabs)
            tabs->addTab(w, QString::fromUtf8(entry.caption));
        else
            place->layout()->addWidget(w);
        if (auto* panel = dynamic_cast<MainPanel*>(w))
            panels_.push_back(panel);
    }
    // 当籤データ出力 reads the average grid's chosen row and the draw count.
    dataExportShow = [this] {
        const FlexGrid* avr = nullptr;
        for (MainPanel* p : panels_)
            if (auto* tab = dynamic_cast<AvrTab*>(p))
                avr = tab->msgAVR;
        Open_frmData_Sel(this, Data_Out_Host(avr, drawList->lblSel_Cnt, Now_Time));
    };
    // 抽出 ends with the average analysis of the draws it kept.
    showAvrBunseki = [this] { ruzi::showAvrBunseki(avrBunsekiChoice(*this), this); };
}

bool frmMain::Past_Data_Syukei()
{
    if (!ruzi::Past_Data_Syukei(fraTime->period(), rebuildFills_))
        return false;
    fraTime->keepAsBuilt();
    return true;
}

void frmMain::endAsTold()
{
    endingAsTold_ = true;
    close();
}

bool frmMain::Result_Disp() { return results->Result_Disp(); }

std::vector<QComboBox*> frmMain::Wheel_Combos() const
{
    std::vector<QComboBox*> combos{fraTime->cmbMM, fraTime->cmbWeek, fraTime->cmbAVR, fraTime->cmbTime};
    for (MainPanel* p : panels_)
        for (QComboBox* c : p->wheelCombos())
            combos.push_back(c);
    return combos;
}

void frmMain::Mouse_Wheel_Set()
{
    Mouse_Wheel_Reset();
    for (QComboBox* combo : Wheel_Combos()) {
        auto hook = std::make_unique<CMouseWheel>();
        hook->setForm(combo);
        connect(hook.get(), &CMouseWheel::MouseWheel, this, [](qint16& cancel) { cancel = -1; });
        hook->SubClassHookForm();
        clsMouseWheel_.push_back(std::move(hook));
    }
}

void frmMain::Mouse_Wheel_Reset()
{
    for (auto& hook : clsMouseWheel_) {
        hook->SubClassUnHookForm();
        hook->setForm(nullptr);
    }
    clsMouseWheel_.clear();
}

void frmMain::Timer1_Timer() { lblAnalyse->setVisible(!lblAnalyse->isVisible()); }

void frmMain::cmdURL_Click()
{
    if (Connect != QLatin1String("0")) {
        openWebLink(Site_URL_Key);
        return;
    }
    if (connectConfirm)
        connectConfirm();
}

void frmMain::cmdHelp_MouseUp() { openWebLink(Manual_URL_Key); }

void frmMain::cmdDataOut_Click()
{
    if (!dataExportShow)
        return;
    dataExportShow();
    Mouse_Wheel_Reset();
    Mouse_Wheel_Set();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cmdHelp && event->type() == QEvent::MouseButtonRelease && cmdHelp->isEnabled()) {
        const auto* me = static_cast<QMouseEvent*>(event);
        if (cmdHelp->rect().contains(me->position().toPoint()))
            cmdHelp_MouseUp();
    }
    return QMainWindow::eventFilter(watched, event);
}

void frmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QMainWindow::changeEvent(event);
}

void frmMain::Form_Activate() { SingleForm<frmAbout>::unload(); }

void frmMain::closeEvent(QCloseEvent* event)
{
    if (Form_Unload())
        event->accept();
    else
        event->ignore();
}

}  // namespace ruzi
