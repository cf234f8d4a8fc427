#include "app/system_end.h"

#include "core/busy_window.h"
#include "core/db/db_untold_boxes.h"
#include "core/globals.h"
#include "platform/qt_ui_service.h"
#include "platform/single_form.h"
#include "platform/ui_service.h"
#include "platform/unattended_end.h"
#include "shell/frm_main.h"
#include "shell/untold_boxes.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <vector>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcSystemEnd, "ruzi.end")

// How often the end looks whether it can take its next step.
constexpr int kStepMs = 20;

// What the end does with each box and window that can be open when it comes, or that a
// handler still running shows after it came (such a box is not shown, MsgBox hands it
// here). Every box, answered or not shown, is noted with its title, text and icon and
// told at the next start (shell/untold_boxes.h); a question as what the end answered and
// what followed, never asked again.
//
//   box or window                   what the end does                why
//   ------------------------------  -------------------------------  ------------------------------------------
//   a box with OK alone             OK                               it only tells; the next start tells it whole
//   セット数字ダブりエラー            OK: the セット goes on with the   the user asked for the セット; キャンセル
//     (OK / キャンセル)               rest, the duplicate left out     would drop the rest of it unseen
//   バックアップ警告, the list not  いいえ: the window stays, and the  the user asked for the list stored: the
//     stored (予想数字を保存できず)     end's close of the main window   close waits for the other program once
//     (はい / いいえ)                 stores it and makes the backup,  more (a new action), and tells without
//                                   or, still held, tells so and     asking when it still holds the database;
//                                   ends without them                はい would end without a list it can store
//   バックアップ警告 (はい / いいえ)  はい: ends without the backup    the end cannot wait for the other program;
//     (the list stored)                                              the next 終了 makes the backup
//   予想数字保存エラー (はい / いいえ) はい: ends without storing the   the end cannot wait for the database to be
//                                   list                             put back; いいえ would keep open a window
//                                                                    the end closes all the same
//   データ削除確認 (はい / いいえ)    いいえ: nothing deleted          only the user confirms a deletion; nothing
//                                                                    is lost, and 削除 can be done again
//   画面更新エラー (はい / いいえ)    いいえ: the window as it was     the draws are stored; the next start reads
//                                                                    them, and はい would wait once more
//   予想中断確認 (はい / いいえ)      いいえ: nothing shown            the user stopped the run; a window shown
//                                                                    now would only be closed by the end
//   a box of the start told again   OK; stays noted, no second note  the user has not seen it yet
//   another question (Qt's own)     its default button               the choice Qt's dialog would make at Enter
//   frmIn (当籤データ更新)           closed as its 閉じる             a draw not yet 登録 was not asked for
//   frmNo_Sel (予想)                 closed: the conditions written,  as its own close; a run stops first
//                                   a run stopped
//   frmNo_Disp (予想結果)            closed as its 閉じる             what セット added is stored already
//   frmTime_No_Sel (過去記録削除)    closed as キャンセル             only the user's OK deletes
//   frmData_Sel (当籤データ出力)      closed as its 閉じる             a file the user has not named is not written
//   frmConnect (接続確認)            closed as its 閉じる             nothing is fetched that the user did not ask for
//   frmKurai_Sel, and the windows   closed as their 閉じる           they only show or choose; nothing is lost
//   that only show or choose
//   (FrmSetBallBunseki,
//   frmAPattern_Sel, frmAnalysis,
//   frmAvr_Bunseki,
//   frmDrill_Result)
//
// SystemEndBoxes.*, SystemEndStartBoxes.* and SystemEndWindows.*
// (tests/app/test_system_end_boxes.cpp) hold each row, the end asked for while the box
// or window waits.
struct EndAnswer {
    const char* title;     // the box's title
    const char* textHas;   // a part of the box's text that tells it from others of its title; "" for any
    int answer;            // the end's answer
    const char* toldFrom;  // the told text leaves out the box's text from here: its question and its advice
    const char* told;      // what the end answered and what followed
};

constexpr EndAnswer kEndAnswers[] = {
    {"セット数字ダブりエラー", "", vbOK, "",
     "システムからの終了の求めのため「OK」と答え、この組み合わせは飛ばしてセットを続けました。"},
    // Its first line alone is kept: what the lines after it say (the list on the screen,
    // the backup as it was) the close that follows may change.
    {"バックアップ警告", "予想数字を保存できず", vbNo, "\n",
     "システムからの終了の求めのため「いいえ」と答え、予想数字の保存をもう一度試みてから終了しました。"
     "保存できなかったときは、そのことを続けてお知らせします。"},
    {"バックアップ警告", "", vbYes, "そのプログラムを終了してから",
     "システムからの終了の求めのため「はい」と答え、バックアップを作らずに終了しました。\n"
     "次に終了するときに、ほかのプログラムが使用していなければ、最適化とバックアップを行います。"},
    {"予想数字保存エラー", "", vbYes, "データベースを元に戻してから",
     "システムからの終了の求めのため「はい」と答え、画面の予想数字を保存せずに終了しました。"},
    {"データ削除確認", "", vbNo, "この当選データを削除します",
     "当選データの削除の確認に、システムからの終了の求めのため「いいえ」と答えました。当選データは削除していません。"},
    {"画面更新エラー", "", vbNo, "データベースをほかのプログラムが使用中のため",
     "システムからの終了の求めのため「いいえ」と答え、画面を更新せずに終了しました。次回の起動時に読み込みます。"},
    {"予想中断確認", "", vbNo, "途中までの組み合わせを表示しますか",
     "途中までの組み合わせを表示するかの確認に、システムからの終了の求めのため「いいえ」と答えました。"
     "途中までの組み合わせは表示していません。"},
};

bool IsQuestion(int style) { return (style & 0x7) != vbOKOnly; }

const EndAnswer* RowOf(const UnshownBox& box)
{
    if (!IsQuestion(box.style))
        return nullptr;
    for (const EndAnswer& row : kEndAnswers)
        if (box.title == QString::fromUtf8(row.title) && (!*row.textHas || box.text.contains(QString::fromUtf8(row.textHas))))
            return &row;
    return nullptr;
}

QString Caption(int answer)
{
    switch (answer) {
    case vbCancel: return QStringLiteral("キャンセル");
    case vbYes: return QStringLiteral("はい");
    case vbNo: return QStringLiteral("いいえ");
    default: return QStringLiteral("OK");
    }
}

// The box's text cut where the row says, with no line end left at its end.
QString KeptPart(const QString& text, const char* from)
{
    const qsizetype at = *from ? text.indexOf(QString::fromUtf8(from)) : -1;
    QString kept = at < 0 ? text : text.left(at);
    while (kept.endsWith(QLatin1Char('\n')))
        kept.chop(1);
    return kept;
}

// The box's told form: what it said, its question and advice replaced with what the end
// answered and what followed; its icon alone, for OK.
UnshownBox Told(const UnshownBox& box, int answer)
{
    if (!IsQuestion(box.style))
        return {box.text, box.style & 0x70, box.title};
    if (const EndAnswer* row = RowOf(box)) {
        const QString kept = KeptPart(box.text, row->toldFrom);
        const QString told = QString::fromUtf8(row->told);
        return {kept.isEmpty() ? told : kept + QLatin1Char('\n') + told, box.style & 0x70, box.title};
    }
    return {box.text + QStringLiteral("\nシステムからの終了の求めのため「") + Caption(answer) +
                QStringLiteral("」と答えました。"),
            box.style & 0x70, box.title};
}

// The box noted for the next start, in its told form. A box of the note told again stays
// noted as it is until the user has seen it.
void NoteUntold(const UnshownBox& box, int answer)
{
    if (App_Path.isEmpty() || box.text.startsWith(untoldBoxLead()))
        return;
    dbNoteUntoldBox(Told(box, answer));
}

// The box's style: as the program gave it, or read from Qt's own box.
int StyleOf(const QMessageBox& box)
{
    if (const QVariant style = box.property(kMsgBoxStyleProperty); style.isValid())
        return style.toInt();
    int icon = 0;
    switch (box.icon()) {
    case QMessageBox::Critical: icon = vbCritical; break;
    case QMessageBox::Question: icon = vbQuestion; break;
    case QMessageBox::Warning: icon = vbExclamation; break;
    case QMessageBox::Information: icon = vbInformation; break;
    default: break;
    }
    const QMessageBox::StandardButtons b = box.standardButtons();
    const int buttons = b.testFlag(QMessageBox::Yes) && b.testFlag(QMessageBox::Cancel) ? vbYesNoCancel
                        : b.testFlag(QMessageBox::Yes)                                   ? vbYesNo
                        : b.testFlag(QMessageBox::Cancel)                                ? vbOKCancel
                                                                                         : vbOKOnly;
    return icon | buttons;
}

// The answer of Qt's own button.
int AnswerOf(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Yes: return vbYes;
    case QMessageBox::No: return vbNo;
    case QMessageBox::Cancel: return vbCancel;
    default: return vbOK;
    }
}

QMessageBox::StandardButton ButtonOf(int answer)
{
    switch (answer) {
    case vbCancel: return QMessageBox::Cancel;
    case vbYes: return QMessageBox::Yes;
    case vbNo: return QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

// A window that waits for the user: a box, shown already, is answered as the table says
// and noted; any other window closed as its own close would.
void CloseWaitingWindow(QWidget* w)
{
    if (auto* box = qobject_cast<QMessageBox*>(w)) {
        const UnshownBox shown{box->text(), StyleOf(*box), box->windowTitle()};
        // Qt's own box (no style of the program's) is answered with its default button.
        const bool ours = box->property(kMsgBoxStyleProperty).isValid();
        QAbstractButton* b = ours ? box->button(ButtonOf(endAnswerFor(shown))) : box->defaultButton();
        const int answer = ours ? endAnswerFor(shown)
                           : b  ? AnswerOf(box->standardButton(b))
                                : defaultAnswer(shown.style);
        qCWarning(lcSystemEnd).noquote() << "answering the open box" << shown.title << "|" << shown.text
                                         << "| answered" << answer;
        NoteUntold(shown, answer);
        if (b)
            b->click();
        else
            box->reject();
        return;
    }
    qCWarning(lcSystemEnd).noquote() << "closing" << w->metaObject()->className() << w->windowTitle();
    w->close();
}

void Step();

// Since when the end has waited at the top of the event loop for the main window to be
// at rest; a busy level that outlives its handler never holds the end for longer.
QElapsedTimer& WaitedAtRest()
{
    static QElapsedTimer since;
    return since;
}
constexpr qint64 kRestWaitMs = 5000;

QTimer* Stepper()
{
    static QTimer* timer = nullptr;
    if (!timer) {
        timer = new QTimer(QCoreApplication::instance());
        timer->setInterval(kStepMs);
        QObject::connect(timer, &QTimer::timeout, timer, [] { Step(); });
    }
    return timer;
}

int gSteps = 0;  // the steps taken, for the tests

// One step of the end: the innermost waiting window closed, or, once the event loop is
// back at its top with no handler running, the main window closed and the program ended.
void Step()
{
    ++gSteps;
    if (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        return;
    }
    if (QWidget* modal = QApplication::activeModalWidget()) {
        CloseWaitingWindow(modal);
        return;
    }
    // A handler still runs (it lets events in, or a window's own loop has not returned
    // yet): it finishes first, with no box to wait on.
    if (eventsPumping() || QThread::currentThread()->loopLevel() > 1)
        return;
    frmMain* main = SingleForm<frmMain>::loaded();
    if (main && busyDepth(main) > 0) {
        if (!WaitedAtRest().isValid())
            WaitedAtRest().start();
        if (WaitedAtRest().elapsed() < kRestWaitMs)
            return;
        qCWarning(lcSystemEnd) << "the main window stays busy; closing it all the same";
    }
    Stepper()->stop();
    if (main && main->isVisible())
        main->close();
    qCWarning(lcSystemEnd) << "ended";
    QCoreApplication::exit(0);
}

}  // namespace

bool systemEndUnderWay() { return Stepper()->isActive(); }

int endAnswerFor(const UnshownBox& box)
{
    const EndAnswer* row = RowOf(box);
    return row ? row->answer : defaultAnswer(box.style);
}

UnshownBox endToldForm(const UnshownBox& box) { return Told(box, endAnswerFor(box)); }

std::vector<EndToldSentence> endToldSentences()
{
    std::vector<EndToldSentence> out;
    for (const EndAnswer& row : kEndAnswers)
        out.push_back({QString::fromUtf8(row.title), QString::fromUtf8(row.told)});
    return out;
}

void requestSystemEnd(const QString& why)
{
    if (unattendedEnd()) {
        qCWarning(lcSystemEnd).noquote() << "already ending:" << why;
        return;
    }
    setUnattendedAnswer(&endAnswerFor);
    setUnshownBoxSink([](const UnshownBox& box) { NoteUntold(box, endAnswerFor(box)); });
    beginUnattendedEnd(why);
    Stepper()->start();
}

void resetSystemEndForTest()
{
    Stepper()->stop();
    WaitedAtRest().invalidate();
    gSteps = 0;
    setUnshownBoxSink({});
    setUnattendedAnswer({});
    resetUnattendedEndForTest();
}

int systemEndStepsForTest() { return gSteps; }

void installSystemEnd()
{
    installEndSignals([](int signal) {
        const char* name = signal == SIGTERM ? "SIGTERM" : signal == SIGHUP ? "SIGHUP" : signal == SIGINT ? "SIGINT" : "?";
        requestSystemEnd(QString::fromLatin1(name));
    });
#ifndef QT_NO_SESSIONMANAGER
    // The desktop's session ends (a logout): the program ends as at a shutdown.
    static bool connected = false;
    if (!connected) {
        connected = true;
        QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, [](QSessionManager&) {
            requestSystemEnd(QStringLiteral("the desktop session ends"));
        });
    }
#endif
}

}  // namespace ruzi
