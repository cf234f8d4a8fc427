#include "results/result_panel.h"

#include "core/db/db_access.h"
#include "core/globals.h"
#include "platform/fit_marks.h"
#include "platform/flex_grid.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"
#include "results/frm_time_no_sel.h"
#include "results/past_record_rows.h"
#include "results/result_store.h"

#include <QAction>
#include <QEvent>
#include <QFont>
#include <QKeySequence>
#include <QMenu>
#include <QMouseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

#include "core/grid/grid_helpers.h"

namespace ruzi {

namespace {

// A row of the list and of the grid: 300 twips.
constexpr int kRowPixels = 20;

QPushButton* Button(const char* name, const QString& caption, const QString& tip, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    return b;
}

// An item of the prediction list: a check box, unchecked.
void initPredictionItem(QListWidgetItem* item)
{
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setCheckState(Qt::Unchecked);
}

}  // namespace

ResultPanel::ResultPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("ResultPanel"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    sstResult = new QTabWidget(this);
    sstResult->setObjectName(QStringLiteral("sstResult"));
    outer->addWidget(sstResult);

    // Tab "予想数字": title and count above the list, the buttons below it.
    auto* now = new QWidget(sstResult);
    auto* nowLayout = new QVBoxLayout(now);
    nowLayout->setContentsMargins(3, 3, 3, 3);
    nowLayout->setSpacing(2);
    auto* head = new QHBoxLayout;
    lblResult_Title = new QLabel(now);
    lblResult_Title->setObjectName(QStringLiteral("lblResult_Title"));
    lblResult_CNT = new QLabel(now);
    lblResult_CNT->setObjectName(QStringLiteral("lblResult_CNT"));
    lblResult_CNT->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Each label takes half the row, so neither moves when the draw number or the count
    // gets another digit.
    head->addWidget(lblResult_Title, 1);
    head->addWidget(lblResult_CNT, 1);
    nowLayout->addLayout(head);
    lstResult = new QListWidget(now);
    lstResult->setObjectName(QStringLiteral("lstResult"));
    lstResult->setSortingEnabled(true);  // ascending text order whatever the order of adding
    // Every item is a check box with a key of the same length: rows are laid out by
    // arithmetic, not measured one by one.
    lstResult->setUniformItemSizes(true);
    lstResult->setFont(QFont(QStringLiteral("IPAGothic"), 9));
    lstResult->setToolTip(QStringLiteral("左クリックで当選データに詳細表示、右クリックで全データ\n"
                                         "チェックを入れるか外すか選択"));
    // Three items at least: the statistics row beside the panel keeps its height.
    lstResult->setMinimumHeight(3 * kRowPixels + 2 * lstResult->frameWidth());
    lstResult->installEventFilter(this);
    lstResult->viewport()->installEventFilter(this);
    nowLayout->addWidget(lstResult, 1);
    auto* nowButtons = new QHBoxLayout;
    cmdDel = Button("cmdDel", QStringLiteral("削除"), QStringLiteral("チェックされている予想データを削除します"), now);
    cmdResult_OUT = Button("cmdResult_OUT", QStringLiteral("CSV"), QStringLiteral("予想数字をCSV出力します"), now);
    cmdNo = Button("cmdNo", QStringLiteral("数字"),
                   QStringLiteral("組み合わせに使った数字別使用回数をCSV出力します"), now);
    for (QPushButton* b : {cmdDel, cmdResult_OUT, cmdNo})
        nowButtons->addWidget(b);
    nowLayout->addLayout(nowButtons);
    sstResult->addTab(now, QStringLiteral("予想数字"));

    // Tab "過去記録".
    auto* past = new QWidget(sstResult);
    auto* pastLayout = new QVBoxLayout(past);
    pastLayout->setContentsMargins(3, 3, 3, 3);
    pastLayout->setSpacing(2);
    msgResult = new FlexGrid(past);
    msgResult->setObjectName(QStringLiteral("msgResult"));
    msgResult->setVisible(false);
    // The hit colours stay readable on the selected record.
    msgResult->setLightHighlight(true);
    // Empty or full, the grid keeps its room: the buttons under it stay where they are.
    RetainRoomWhenHidden(msgResult);
    MarkShowsAllColumns(msgResult);
    // The header and two records at least, with the frame and a horizontal scroll bar's room.
    msgResult->setMinimumHeight(3 * kRowPixels + 2 + msgResult->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    pastLayout->addWidget(msgResult, 1);
    auto* pastButtons = new QHBoxLayout;
    cmdResult_Out2 = Button("cmdResult_Out2", QStringLiteral("CSV"), QStringLiteral("過去記録をCSV出力します"), past);
    cmdResult_Del = Button("cmdResult_Del", QStringLiteral("削除"), QStringLiteral("過去記録を削除します"), past);
    pastButtons->addWidget(cmdResult_Out2);
    pastButtons->addWidget(cmdResult_Del);
    pastLayout->addLayout(pastButtons);
    sstResult->addTab(past, QStringLiteral("過去記録"));

    // The list's popup menu; its shortcuts also work while the list has the focus.
    mnuMain = new QMenu(QStringLiteral("チェック"), this);
    mnuMain->setObjectName(QStringLiteral("mnuMain"));
    const char* captions[] = {"全てチェック(&S)", "全て未チェック(&R)"};
    const QKeySequence keys[] = {QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::Key_R)};
    for (int i = 0; i < 2; ++i) {
        QAction* a = mnuMain->addAction(QString::fromUtf8(captions[i]));
        a->setObjectName(QStringLiteral("mnuCheck%1").arg(i));
        a->setShortcut(keys[i]);
        a->setShortcutContext(Qt::WidgetShortcut);
        lstResult->addAction(a);
        connect(a, &QAction::triggered, this, [this, i] { frmMain_mnuCheck_Click(i); });
        mnuCheck[static_cast<size_t>(i)] = a;
    }

    connect(sstResult, &QTabWidget::currentChanged, this, [this](int tab) {
        const int previous = shownTab_;
        shownTab_ = tab;
        frmMain_sstResult_Click(previous);
    });
    connect(cmdDel, &QPushButton::clicked, this, &ResultPanel::frmMain_cmdDel_Click);
    connect(cmdResult_Del, &QPushButton::clicked, this, &ResultPanel::frmMain_cmdResult_Del_Click);
    connect(msgResult, &FlexGrid::mouseUp, this, &ResultPanel::frmMain_msgResult_MouseUp);
    oldRecordsDialog = [this] {
        frmTime_No_Sel dlg(window());
        dlg.exec();
    };
}

bool ResultPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the list leaves no item current.
    if (watched == lstResult && event->type() == QEvent::FocusOut)
        lstResult->setCurrentRow(-1);
    if (watched == lstResult->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)) {
        auto* me = static_cast<QMouseEvent*>(event);
        // A right button only opens the menu over the item last clicked: it does not
        // make another item current.
        if (event->type() == QEvent::MouseButtonPress)
            return me->button() == Qt::RightButton;
        const int button = me->button() == Qt::LeftButton    ? 1
                           : me->button() == Qt::RightButton ? 2
                           : me->button() == Qt::MiddleButton ? 4
                                                              : 0;
        const Qt::KeyboardModifiers m = me->modifiers();
        const int shift = (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                          (m & Qt::AltModifier ? 4 : 0);
        const QPoint p = me->position().toPoint();
        // The list handles the release first (a click on a check box toggles it).
        const bool eaten = QWidget::eventFilter(watched, event);
        if (button != 0)
            QMetaObject::invokeMethod(
                this, [this, button, shift, p] { frmMain_lstResult_MouseUp(button, shift, p.x(), p.y()); },
                Qt::QueuedConnection);
        return eaten;
    }
    return QWidget::eventFilter(watched, event);
}

bool ResultPanel::Result_Disp() { return loadResults(false); }

bool ResultPanel::reloadKeepingList() { return loadResults(true); }

bool ResultPanel::takesChanges() const
{
    if (!readFailed_)
        return true;
    MsgBox(QStringLiteral("画面を更新できていないため、予想数字は変更できません！\n当選データの変更はデータベースに"
                          "保存済みですが、ほかのプログラムがデータベースを使用中のため、予想数字を読み込めませんでした。\n"
                          "そのプログラムがデータベースを使い終わってから「当籤データ更新」を押して「終了」すると、"
                          "画面を更新します。"),
           vbExclamation, QStringLiteral("予想数字変更エラー"));
    return false;
}

bool ResultPanel::loadResults(bool keepList)
{
    // A list whose read for Now_Time failed holds nothing to keep.
    if (readFailed_)
        keepList = false;
    if (!keepList)
        readFailed_ = true;  // until the read below succeeds
    // A kept list still holds the predictions of Now_Time, whatever fails below.
    if (!keepList)
        resultLoaded_ = false;
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    if (!buildResultQueries(cn))
        return false;
    // The grid holds its header; the records are read as they come into view.
    const std::shared_ptr<PastRecordRows> past = PastRecordRows::read(cn);
    if (!past)
        return false;

    FlexGrid& g = *msgResult;
    Grid_Init(g, Result_Col_Def, 0, Result_Row_Cnt);
    // The draw number and the six numbers stay in sight at any width of the window.
    g.setMinimumWidth(g.widthShowingAllColumns());
    g.setMergeRow(0, true);
    g.setRedraw(false);
    const int records = past->rowCount();
    if (records > 0) {
        g.setRows(1);
        g.setRowSource(past);
        // The last record is the current row, as it was when the records were written
        // into the grid one by one.
        g.setRow(g.rows() - 1);
    }
    Result_Row_Cnt = records;
    g.setRedraw(true);
    g.setVisible(records > 0);

    QStringList now;
    if (!readNowRecords(cn, now))
        return false;
    lblResult_Title->setText(QStringLiteral("第") + QString::number(Now_Time) + QStringLiteral("回"));
    if (!keepList) {
        storedItems_ = now;
        lstResult->clear();
        insertSorted(now);
        lstResult->setCurrentRow(-1);
    }
    showCount();
    if (!keepList) {
        resultLoaded_ = true;
        readFailed_ = false;
    }
    return true;
}

void ResultPanel::showCount()
{
    lblResult_CNT->setText(Format(lstResult->count(), QStringLiteral("#,##0")) + QStringLiteral("組"));
}

void ResultPanel::addPrediction(const QString& kumiKey)
{
    auto* item = new QListWidgetItem(kumiKey);
    initPredictionItem(item);
    lstResult->addItem(item);
    changed();
}

void ResultPanel::changed()
{
    if (listChanged)
        listChanged();
}

void ResultPanel::addPredictions(QStringList kumiKeys)
{
    if (kumiKeys.isEmpty())
        return;
    insertSorted(std::move(kumiKeys));
    changed();
}

void ResultPanel::insertSorted(QStringList kumiKeys)
{
    if (kumiKeys.isEmpty())
        return;
    // The list compares texts code unit by code unit, as QString's operator< does.
    if (!std::is_sorted(kumiKeys.cbegin(), kumiKeys.cend()))
        std::stable_sort(kumiKeys.begin(), kumiKeys.end());
    // The keys are merged into the sorted list: every run of keys that falls between the
    // same two listed items goes in as one block (one insertion for the model and the
    // view), where a sorted list inserts and announces each item by itself.
    lstResult->setSortingEnabled(false);
    const int listed = lstResult->count();
    int before = 0;  // listed items below the current key
    int added = 0;
    for (qsizetype k = 0; k < kumiKeys.size();) {
        const QString& key = kumiKeys[k];
        // A key goes before the listed items equal to it, as the sorted list puts it.
        while (before < listed && lstResult->item(before + added)->text() < key)
            ++before;
        qsizetype end = k + 1;
        if (before < listed) {
            const QString next = lstResult->item(before + added)->text();
            while (end < kumiKeys.size() && !(next < kumiKeys[end]))
                ++end;
        } else {
            end = kumiKeys.size();
        }
        const int row = before + added;
        lstResult->insertItems(row, kumiKeys.mid(k, end - k));
        {
            // The new items get their check boxes without change notices, as an item set
            // up before it is added does (no itemChanged); the view lays the inserted
            // rows out after the insertion in any case.
            const QSignalBlocker quiet(lstResult->model());
            for (int r = row; r < row + static_cast<int>(end - k); ++r)
                initPredictionItem(lstResult->item(r));
        }
        added += static_cast<int>(end - k);
        k = end;
    }
    lstResult->setSortingEnabled(true);
}

ResultPanel::Unstored ResultPanel::unstored() const
{
    const QStringList listed = items();
    const QSet<QString> inList(listed.begin(), listed.end());
    const QSet<QString> stored(storedItems_.begin(), storedItems_.end());
    Unstored out;
    for (const QString& key : listed)
        if (!stored.contains(key))
            out.added << key;
    for (const QString& key : storedItems_)
        if (!inList.contains(key))
            out.removed << key;
    out.removed.sort();
    return out;
}

QStringList ResultPanel::items() const
{
    QStringList out;
    for (int i = 0; i < lstResult->count(); ++i)
        out << lstResult->item(i)->text();
    return out;
}

}  // namespace ruzi
