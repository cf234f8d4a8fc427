#include "history/period_frame.h"

#include "core/busy_window.h"
#include "core/db/db_access.h"
#include "platform/fit_marks.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>

namespace ruzi {

QStringList Time_List_Items()
{
    QStringList items;
    for (int i = 1; i <= 100; ++i)
        items << QString::number(i);
    for (int i = 105; i <= 200; i += 5)
        items << QString::number(i);
    for (int i = 300; i <= 900; i += 100)
        items << QString::number(i);
    items << QStringLiteral("9999");
    return items;
}

PeriodFrame::PeriodFrame(QWidget* parent) : QGroupBox(parent)
{
    setObjectName(QStringLiteral("fraTime"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 4, 4, 4);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(2);

    const char* captions[4] = {"全回数", "直近", "指定月週", "平均値"};
    for (int i = 0; i < 4; ++i) {
        optTime[static_cast<size_t>(i)] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        optTime[static_cast<size_t>(i)]->setObjectName(QStringLiteral("optTime_%1").arg(i));
    }
    cmbTime = new QComboBox(this);
    cmbTime->setObjectName(QStringLiteral("cmbTime"));
    lblTime = new QLabel(QStringLiteral("回"), this);
    cmbMM = new QComboBox(this);
    cmbMM->setObjectName(QStringLiteral("cmbMM"));
    lblMM = new QLabel(QStringLiteral("月"), this);
    cmbWeek = new QComboBox(this);
    cmbWeek->setObjectName(QStringLiteral("cmbWeek"));
    lblWeek = new QLabel(QStringLiteral("週"), this);
    cmbAVR = new QComboBox(this);
    cmbAVR->setObjectName(QStringLiteral("cmbAVR"));

    // The kinds stand in one column; each row's lists follow their kind on its own line,
    // so no row is widened by the lists of another.
    const std::initializer_list<QWidget*> rows[3] = {
        {optTime[1], cmbTime, lblTime}, {cmbMM, lblMM, cmbWeek, lblWeek}, {cmbAVR}};
    const int kinds[3] = {0, 2, 3};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(optTime[static_cast<size_t>(kinds[r])], r, 0);
        auto* line = new QHBoxLayout;
        line->setSpacing(4);
        for (QWidget* w : rows[r])
            line->addWidget(w);
        line->addStretch(1);
        grid->addLayout(line, r, 1);
    }

    // Filling the lists is not a choice of the user: no handler runs.
    {
        const QSignalBlocker b1(cmbTime), b2(cmbMM), b3(cmbWeek), b4(cmbAVR);
        cmbTime->addItems(Time_List_Items());
        cmbTime->setCurrentText(QStringLiteral("9999"));
        for (int m = 1; m <= 12; ++m)
            cmbMM->addItem(QStringLiteral("%1").arg(m, 2), m);
        cmbWeek->addItem(QStringLiteral("全"), 0);
        for (int w = 1; w <= 5; ++w)
            cmbWeek->addItem(QString::number(w), w);
        for (int a = 3; a <= 40; ++a)
            cmbAVR->addItem(QString::number(a));
        const QSignalBlocker b5(optTime[0]);
        optTime[0]->setChecked(true);
    }
    // Each kind shows its own lists; hidden ones keep their room, so the frame keeps its
    // size and the options their places whatever the kind.
    for (QWidget* w : std::initializer_list<QWidget*>{cmbTime, lblTime, cmbMM, lblMM, cmbWeek, lblWeek, cmbAVR}) {
        RetainRoomWhenHidden(w);
        w->setVisible(false);
    }

    for (int i = 0; i < 4; ++i)
        connect(optTime[static_cast<size_t>(i)], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optTime_Click(i);
        });
    connect(cmbTime, &QComboBox::currentIndexChanged, this, [this] { cmbTime_Click(); });
    connect(cmbMM, &QComboBox::currentIndexChanged, this, [this] { cmbMM_Click(); });
    connect(cmbWeek, &QComboBox::currentIndexChanged, this, [this] { cmbWeek_Click(); });
    connect(cmbAVR, &QComboBox::currentIndexChanged, this, [this] { cmbAVR_Click(); });
}

int PeriodFrame::weekValue() const
{
    return cmbWeek->currentIndex() < 0 ? 0 : cmbWeek->currentData().toInt();
}

PeriodChoice PeriodFrame::period() const
{
    PeriodChoice p;
    if (optTime[2]->isChecked())
        p.kind = PeriodKind::MonthWeek;
    else if (optTime[3]->isChecked())
        p.kind = PeriodKind::Average;
    else
        p.kind = optTime[1]->isChecked() ? PeriodKind::Recent : PeriodKind::All;
    p.recent = static_cast<int>(Val(cmbTime->currentText()));
    p.month = static_cast<int>(Val(cmbMM->currentText()));
    p.week = weekValue();
    p.avr = static_cast<int>(Val(cmbAVR->currentText()));
    return p;
}

PeriodFrame::State PeriodFrame::state() const
{
    State st;
    for (int i = 0; i < 4; ++i)
        if (optTime[static_cast<size_t>(i)]->isChecked())
            st.kind = i;
    st.time = cmbTime->currentText();
    st.month = cmbMM->currentIndex();
    st.week = cmbWeek->currentIndex();
    st.avr = cmbAVR->currentText();
    st.lastTime = Last_Time;
    st.lastMM = Last_MM;
    st.lastWeek = Last_Week;
    st.lastAVR = Last_AVR;
    return st;
}

void PeriodFrame::keepAsBuilt() { built_ = state(); }

void PeriodFrame::restoreBuilt()
{
    if (!built_)
        return;
    const State& st = *built_;
    {
        // Putting the controls back is no choice of the user: no handler runs.
        const QSignalBlocker b0(optTime[0]), b1(optTime[1]), b2(optTime[2]), b3(optTime[3]);
        const QSignalBlocker b4(cmbTime), b5(cmbMM), b6(cmbWeek), b7(cmbAVR);
        optTime[static_cast<size_t>(st.kind)]->setChecked(true);
        cmbTime->setCurrentText(st.time);
        cmbMM->setCurrentIndex(st.month);
        cmbWeek->setCurrentIndex(st.week);
        cmbAVR->setCurrentText(st.avr);
    }
    Last_Time = st.lastTime;
    Last_MM = st.lastMM;
    Last_Week = st.lastWeek;
    Last_AVR = st.lastAVR;
    showKind(st.kind);
}

bool PeriodFrame::Busy_Rebuild()
{
    bool ok = true;
    bool held = false;
    {
        BusyWindow busy(this);
        DbFaultWatch watch;
        ok = rebuild ? rebuild() : true;
        held = !ok && watch.fault() == DbFileFault::Busy;
        if (ok && selNoColor)
            selNoColor();
    }
    if (ok)
        return true;
    // Another program held the database past the wait: its box (ＤＢ使用中エラー) has said
    // so; the controls go back to the period the statistics shown were built for, and the
    // window stays as it was. Chosen again once the other program has finished, the
    // period is built.
    if (held) {
        restoreBuilt();
        return false;
    }
    endAfterFailure();
    return false;
}

void PeriodFrame::endAfterFailure()
{
    if (rebuildFailed)
        rebuildFailed();
    else
        window()->close();
}

bool PeriodFrame::Avr_Preselect(int* avr)
{
    if (avrRowSelect)
        avrRowSelect();
    DbConnection cn;
    if (!connectOrReport(cn))
        return false;
    Recordset rs;
    if (!DB_Table_Open(cn, rs, QStringLiteral("Q_past_data_AVR"), QString(), QString(),
                       QStringLiteral("Cnt DESC, AVR"), false))
        return false;
    if (!rs.eof())
        *avr = static_cast<int>(VarNum(rs.value(QStringLiteral("AVR"))));
    return true;
}

void PeriodFrame::showKind(int index)
{
    const bool wholeHistory = index == 0 || index == 1;
    cmbTime->setVisible(wholeHistory && index == 1);
    lblTime->setVisible(wholeHistory && index == 1);
    for (QWidget* w : std::initializer_list<QWidget*>{cmbMM, lblMM, cmbWeek, lblWeek})
        w->setVisible(index == 2);
    cmbAVR->setVisible(index == 3);
    for (QWidget* w : kindButtons_)
        w->setEnabled(wholeHistory);
    for (QWidget* w : kindOptions_)
        w->setVisible(wholeHistory);
}

void PeriodFrame::optTime_Click(int index)
{
    showKind(index);

    // The remembered value is set before the list, so the list's own handler sees no
    // change and the kind rebuilds exactly once.
    switch (index) {
    case 0:
        Last_Time = 9999;
        cmbTime->setCurrentText(QStringLiteral("9999"));
        break;
    case 1:
        Last_Time = 10;
        cmbTime->setCurrentText(QStringLiteral("10"));
        cmbTime->setFocus();
        break;
    case 2:
        Last_MM = 1;
        Last_Week = 0;
        cmbMM->setCurrentIndex(0);
        cmbWeek->setCurrentIndex(0);
        cmbMM->setFocus();
        break;
    case 3: {
        int avr = static_cast<int>(Val(cmbAVR->currentText()));
        DbFaultWatch watch;
        if (!Avr_Preselect(&avr)) {
            // Held by another program: told, and the window stays as it was.
            if (watch.fault() == DbFileFault::Busy)
                restoreBuilt();
            else
                endAfterFailure();
            return;
        }
        Last_AVR = static_cast<std::int16_t>(avr);
        cmbAVR->setCurrentText(QString::number(avr));
        cmbAVR->setFocus();
        break;
    }
    default:
        return;
    }
    Busy_Rebuild();
}

void PeriodFrame::cmbTime_Click()
{
    const auto n = static_cast<std::int16_t>(Val(cmbTime->currentText()));
    if (n == Last_Time)
        return;
    // Remembered before the rebuild, as the other lists do: a rebuild that another
    // program's hold kept from the database puts it back with the list.
    Last_Time = n;
    Busy_Rebuild();
}

void PeriodFrame::cmbMM_Click()
{
    const auto m = static_cast<std::int16_t>(Val(cmbMM->currentText()));
    if (m == Last_MM)
        return;
    Last_MM = m;
    Busy_Rebuild();
}

void PeriodFrame::cmbWeek_Click()
{
    const auto w = static_cast<std::int16_t>(weekValue());
    if (w == Last_Week)
        return;
    Last_Week = w;
    Busy_Rebuild();
}

void PeriodFrame::cmbAVR_Click()
{
    const auto a = static_cast<std::int16_t>(Val(cmbAVR->currentText()));
    if (a == Last_AVR)
        return;
    {
        DbConnection cn;
        if (!DB_Connect(cn, DB_Path())) {
            DB_Connect_Error();
            restoreBuilt();
            return;
        }
        Recordset rs;
        if (!DB_Table_Open(cn, rs, QStringLiteral("past_data"), QString(),
                           QStringLiteral("AVR = %1").arg(a), QString(), false)) {
            // Told (another program's hold, among others): the list shows the average
            // the statistics were built for.
            restoreBuilt();
            return;
        }
        if (rs.recordCount() == 0) {
            MsgBox(QStringLiteral("該当データはありません！"), vbExclamation, QStringLiteral("データなし"));
            cmbAVR->setCurrentText(QString::number(Last_AVR));
            return;
        }
    }
    Last_AVR = a;
    Busy_Rebuild();
}

}  // namespace ruzi
