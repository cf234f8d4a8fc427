/*
 * Handles the main window's analysis button and defines the selection analysis dialog.
 * frmMain_cmdAnalysis_Click writes the candidate CSV when Sel_No_Syu is not 4, and otherwise opens
 * frmAnalysis for the direct picks. The global Dlg_OK is cleared before the dialog opens, set only
 * by セット, and read after the dialog is gone to decide whether host.cmdSetClick runs. The dialog
 * places its controls in twips converted by px, and its constructor fills them through Form_Load
 * from selectionAnalysisRows.
 */
#include "selection/frm_analysis.h"

#include "core/attributes/period_history_sql.h"
#include "core/csv/csv_out_frame.h"
#include "core/globals.h"
#include "selection/analysis_csv.h"
#include "platform/form_fit.h"
#include "platform/ui_service.h"

#include <QFont>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <vector>

namespace ruzi {

namespace {

// Truncates rather than rounds: 7920 twips → 528 px, 7140 → 476.
constexpr int px(int twips) { return twips / 15; }

std::vector<int> sixNumberPicks()
{
    std::vector<int> picks;
    // Picks are entries 1..Sel_No_Cnt, capped by the table's size.
    for (int i = 1; i <= Sel_No_Cnt && i < static_cast<int>(Sel_No_TBL.size()); ++i)
        picks.push_back(Sel_No_TBL[static_cast<size_t>(i)]);
    return picks;
}

void candidateAnalysisCsv(const AnalysisHost& host)
{
    const QString caption = host.mainWindow ? host.mainWindow->windowTitle() : QString();
    const QString path = askCsvFile(caption);
    // A cancelled file choice writes nothing and returns the focus to the result list when the
    // host supplies one.
    if (path.isEmpty()) {
        if (host.focusResultList)
            host.focusResultList();
        return;
    }
    // The fill lambda captures `host` by reference.
    writeCsvFile(path, host.mainWindow,
                   [&](CsvWriter& w) { return analysisCsvFill(w, host.nowTime, host.drawListDraw); });
}

}  // namespace

void showAnalysisNoDrawError()
{
    MsgBox(QStringLiteral("表示中の期間に当籤データがないため、分析できません！"), vbExclamation,
           QStringLiteral("分析不可"));
}

void frmMain_cmdAnalysis_Click(const AnalysisHost& host)
{
    // Every mode other than 4 exports the CSV; both paths first refuse when the list shows no
    // draw.
    if (Sel_No_Syu != 4) {
        if (!host.drawListDraw) {
            showAnalysisNoDrawError();
            return;
        }
        candidateAnalysisCsv(host);
        return;
    }
    // Mode 4 with no picks returns silently, before the no-draw check.
    if (Sel_No_Cnt == 0)
        return;
    if (!host.drawListDraw) {
        showAnalysisNoDrawError();
        return;
    }
    // Cleared first so that a value left over from an earlier dialog cannot trigger the set.
    Dlg_OK = false;
    {
        // The inner scope destroys the dialog before cmdSetClick runs.
        frmAnalysis form(host.drawListDraw, host.nowTime, host.mainWindow);
        form.exec();
    }
    if (Dlg_OK && host.cmdSetClick)
        host.cmdSetClick();
}

frmAnalysis::frmAnalysis(const std::optional<std::array<int, 6>>& previous, int nowTime, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAnalysis"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(px(7920), px(7140));
    setWindowTitle(QStringLiteral("第○○回　組み合わせ分析"));
    QFont font(QStringLiteral("IPAPGothic"));
    setFont(font);

    auto label = [this](const QString& name, const QString& text, int left, int top, int width) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setGeometry(px(left), px(top), px(width), px(255));
        return l;
    };
    label(QStringLiteral("Label1"), QStringLiteral("【組み合わせ数字】"), 100, 120, 1800);
    lblKumi = label(QStringLiteral("lblKumi"), QString(), 1900, 120, 3200);

    // Each row names the member pointers that the loop fills, so the value labels are reachable
    // later by name.
    struct Row {
        const char* caption;
        QLabel** value;
        QLabel** kurai;
    };
    const Row rows[] = {
        {"【素数】", &lblSosu, &lblSosu_Kurai},       {"【奇数】", &lblKisu, &lblKisu_Kurai},
        {"【下一桁】", &lblShimo, &lblShimo_Kurai},   {"【連】", &lblRen, &lblRen_Kurai},
        {"【１飛】", &lbl1Tobi, &lbl1Tobi_Kurai},     {"【２飛】", &lbl2Tobi, &lbl2Tobi_Kurai},
        {"【倍数】", &lblBaisu, &lblBaisu_Kurai},     {"【前後入替】", &lblZengo, &lblZengo_Kurai},
        {"【直前回】", &lblCyokuzen, &lblCyokuzen_Kurai}, {"【スライド】", &lblSlide, &lblSlide_Kurai},
        {"【和１】", &lblWa1, &lblWa1_Kurai},         {"【和２】", &lblWa2, &lblWa2_Kurai},
        {"【和３】", &lblWa3, &lblWa3_Kurai},         {"【和４】", &lblWa4, &lblWa4_Kurai},
    };
    // Rows are 240 twips apart from 360; the fourteenth row sits at 3480, just above 【直前間隔】 at
    // 3720.
    int top = 360;
    for (const Row& r : rows) {
        label(QString(), QString::fromUtf8(r.caption), 100, top, 1800);
        *r.value = label(QString(), QString(), 1900, top, 3200);
        label(QString(), QStringLiteral("位"), 5200, top, 300);
        *r.kurai = label(QString(), QString(), 5500, top, 2200);
        top += 240;
    }
    label(QStringLiteral("Label29"), QStringLiteral("【直前間隔】"), 100, 3720, 1800);
    lblKankaku = label(QStringLiteral("lblKankaku"), QString(), 1905, 3720, 5190);
    label(QStringLiteral("Label2"), QStringLiteral("【３個数字出現回数】"), 100, 3960, 1950);
    txt3set = new QPlainTextEdit(this);
    txt3set->setObjectName(QStringLiteral("txt3set"));
    txt3set->setGeometry(px(2415), px(3960), px(5280), px(2295));
    txt3set->setReadOnly(true);
    txt3set->setFont(QFont(QStringLiteral("IPAGothic")));

    cmdOK = new QPushButton(QStringLiteral("セット"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(px(100), px(6525), px(1455), px(375));
    cmdCan = new QPushButton(QStringLiteral("閉じる"), this);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    cmdCan->setGeometry(px(6245), px(6525), px(1455), px(375));
    connect(cmdOK, &QPushButton::clicked, this, &frmAnalysis::cmdOK_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmAnalysis::cmdCan_Click);

    // The labels are filled in the constructor, so the dialog shows its content as soon as exec
    // starts.
    Form_Load(previous, nowTime);
    fitForm(this);
}

void frmAnalysis::Form_Load(const std::optional<std::array<int, 6>>& previous, int nowTime)
{
    const std::vector<int> picks = sixNumberPicks();
    // The interval and the sets need the period; without it they stay empty.
    PeriodHistory history;
    // If the period cannot be read, the null history passed below leaves the interval and the sets
    // empty.
    const bool haveHistory = readPeriodHistory(history);
    const SelectionAnalysisRows r =
        selectionAnalysisRows(picks, previous, haveHistory ? &history : nullptr, nowTime);

    setWindowTitle(r.caption);
    cmdOK->setEnabled(r.okEnabled);
    lblKumi->setText(r.kumi);
    // Pairs each label with its text; the order does not matter.
    const std::pair<QLabel*, const QString*> texts[] = {
        {lblSosu, &r.sosu},         {lblSosu_Kurai, &r.sosuKurai},   {lblKisu, &r.kisu},
        {lblKisu_Kurai, &r.kisuKurai}, {lblShimo, &r.shimo},         {lblShimo_Kurai, &r.shimoKurai},
        {lblRen, &r.ren},           {lblRen_Kurai, &r.renKurai},     {lbl1Tobi, &r.tobi1},
        {lbl1Tobi_Kurai, &r.tobi1Kurai}, {lbl2Tobi, &r.tobi2},       {lbl2Tobi_Kurai, &r.tobi2Kurai},
        {lblBaisu, &r.baisu},       {lblBaisu_Kurai, &r.baisuKurai}, {lblZengo, &r.zengo},
        {lblZengo_Kurai, &r.zengoKurai}, {lblCyokuzen, &r.cyokuzen}, {lblCyokuzen_Kurai, &r.cyokuzenKurai},
        {lblSlide, &r.slide},       {lblSlide_Kurai, &r.slideKurai}, {lblWa1, &r.wa1},
        {lblWa1_Kurai, &r.wa1Kurai}, {lblWa2, &r.wa2},               {lblWa2_Kurai, &r.wa2Kurai},
        {lblWa3, &r.wa3},           {lblWa3_Kurai, &r.wa3Kurai},     {lblWa4, &r.wa4},
        {lblWa4_Kurai, &r.wa4Kurai}, {lblKankaku, &r.kankaku},
    };
    for (const auto& [label, text] : texts)
        label->setText(*text);
    // One line per three-number set.
    txt3set->setPlainText(r.set3.join(QLatin1Char('\n')));
}

void frmAnalysis::cmdOK_Click()
{
    // Set before accept so the caller sees it once exec returns.
    Dlg_OK = true;
    accept();
}

// Closing leaves Dlg_OK false, so no set follows.
void frmAnalysis::cmdCan_Click() { reject(); }

}  // namespace ruzi
