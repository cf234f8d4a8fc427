#include "app/system_end.h"

#include "app/desktop_session.h"

#include "core/busy_window.h"
#include "core/db/db_untold_boxes.h"
#include "core/globals.h"
#include "platform/qt_ui_service.h"
#include "platform/single_form.h"
#include "platform/ui_service.h"
#include "platform/unattended_end.h"
#include "shell/frm_in.h"
#include "shell/frm_main.h"
#include "shell/untold_boxes.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>
#include <csignal>
#include <utility>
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
//   予想数字保存エラー, OK alone,     OK; the end's close of the main  its advice (the next change or 終了 stores
//     the list not stored, with     window tries the store once      the list) held only while the window lived:
//     advice (予想数字を保存します)     more                             told as what the end did, anew once the
//                                                                    close stored the list
//   セット数字ダブりエラー            OK: the セット goes on with the   the user asked for the セット; キャンセル
//     (OK / キャンセル)               rest, the duplicate left out;    would drop the rest of it unseen; one box
//                                   all of one end told in one box,  noted once keeps the end as quick as with
//                                   noted once the pass is done      one duplicate, and one OK at the next start
//   バックアップ警告, the list not  いいえ: the window stays, and the  the user asked for the list stored: the
//     stored (予想数字を保存できず)     end's close of the main window   close waits for the other program once
//     (はい / いいえ)                 stores it and makes the backup,  more (a new action), and tells without
//                                   or, still held, tells so and     asking when it still holds the database;
//                                   ends without them                はい would end without a list it can store;
//                                                                    told anew as what the close did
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
//   frmIn (当籤データ更新)           closed as its 閉じる; a new      a draw not yet 登録 was not asked for; the
//                                   draw typed but not 登録ed is      next start says that it was not entered
//                                   noted by its number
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
// A list the end's close of the main window could not store is named at the next start
// by that close (frmMain::Form_Unload): the combinations not stored, to set again.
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
    // A box with OK alone whose advice held only while the window lived: told by this
    // row too (other boxes with OK alone are told whole).
    bool okAlone = false;
    // Where the end's close of the main window stored the list after all, the told text
    // is noted anew: storedLead, the box's text up to storedFrom, then storedTold, or
    // storedNoBackupTold where that close made no backup. No storedFrom: told as above,
    // whatever the close did.
    const char* storedLead = "";
    const char* storedFrom = nullptr;
    const char* storedTold = "";
    const char* storedNoBackupTold = nullptr;
};

constexpr EndAnswer kEndAnswers[] = {
    {.title = "セット数字ダブりエラー", .textHas = "", .answer = vbOK, .toldFrom = "",
     .told = "システムからの終了の求めのため「OK」と答え、この組み合わせは飛ばしてセットを続けました。"},
    // Its first line alone is kept: what the lines after it say (the list on the screen,
    // the backup as it was) the close that follows may change. Where that close stored
    // the list, the first line (nothing stored) no longer holds either.
    {.title = "バックアップ警告", .textHas = "予想数字を保存できず", .answer = vbNo, .toldFrom = "\n",
     .told = "システムからの終了の求めのため「いいえ」と答え、予想数字の保存をもう一度試みてから終了しました。"
             "保存できなかったときは、そのことを続けてお知らせします。",
     .storedLead = "終了しようとしたとき、",
     .storedFrom = "のため、予想数字を保存できず",
     .storedTold = "でした。\nシステムからの終了の求めのため「いいえ」と答え、予想数字の保存をもう一度試みて、"
                   "予想数字を保存し、最適化とバックアップを行ってから終了しました。",
     .storedNoBackupTold = "でした。\nシステムからの終了の求めのため「いいえ」と答え、予想数字の保存をもう一度試みて、"
                           "予想数字を保存しました。最適化とバックアップは行いませんでした。"},
    {.title = "バックアップ警告", .textHas = "", .answer = vbYes, .toldFrom = "そのプログラムを終了してから",
     .told = "システムからの終了の求めのため「はい」と答え、バックアップを作らずに終了しました。\n"
             "次に終了するときに、ほかのプログラムが使用していなければ、最適化とバックアップを行います。"},
    {.title = "予想数字保存エラー", .textHas = "", .answer = vbYes, .toldFrom = "データベースを元に戻してから",
     .told = "システムからの終了の求めのため「はい」と答え、画面の予想数字を保存せずに終了しました。"},
    // The failed store of a change: the list it says stays on the screen, and the next
    // change or 終了 that it says stores it, are gone with the window.
    {.title = "予想数字保存エラー", .textHas = "予想数字を保存します", .answer = vbOK,
     .toldFrom = "\n予想数字は画面に残っています|\nほかのプログラムがデータベースを使い終わった後",
     .told = "システムからの終了の求めのため「OK」と答え、終了時に予想数字の保存をもう一度試みました。"
             "保存できなかったときは、保存できなかった組み合わせを続けてお知らせします。",
     .okAlone = true,
     .storedFrom = "\n予想数字は画面に残っています|\nほかのプログラムがデータベースを使い終わった後",
     .storedTold = "\nシステムからの終了の求めのため「OK」と答え、終了時に画面の予想数字を保存しました。"},
    {.title = "データ削除確認", .textHas = "", .answer = vbNo, .toldFrom = "この当選データを削除します",
     .told = "当選データの削除の確認に、システムからの終了の求めのため「いいえ」と答えました。当選データは削除していません。"},
    {.title = "画面更新エラー", .textHas = "", .answer = vbNo, .toldFrom = "データベースをほかのプログラムが使用中のため",
     .told = "システムからの終了の求めのため「いいえ」と答え、画面を更新せずに終了しました。次回の起動時に読み込みます。"},
    {.title = "予想中断確認", .textHas = "", .answer = vbNo, .toldFrom = "途中までの組み合わせを表示しますか",
     .told = "途中までの組み合わせを表示するかの確認に、システムからの終了の求めのため「いいえ」と答えました。"
             "途中までの組み合わせは表示していません。"},
};

bool IsQuestion(int style) { return (style & 0x7) != vbOKOnly; }

const EndAnswer* RowOf(const UnshownBox& box)
{
    const bool question = IsQuestion(box.style);
    for (const EndAnswer& row : kEndAnswers)
        if (question != row.okAlone && box.title == QString::fromUtf8(row.title) &&
            (!*row.textHas || box.text.contains(QString::fromUtf8(row.textHas))))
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

// The box's text cut where the row says (at the first of the parts that `from` gives,
// separated by "|"), with no line end left at its end.
QString KeptPart(const QString& text, const char* from)
{
    qsizetype at = -1;
    for (const QString& part : QString::fromUtf8(from).split(QLatin1Char('|'), Qt::SkipEmptyParts))
        if (const qsizetype i = text.indexOf(part); i >= 0 && (at < 0 || i < at))
            at = i;
    QString kept = at < 0 ? text : text.left(at);
    while (kept.endsWith(QLatin1Char('\n')))
        kept.chop(1);
    return kept;
}

// The box's told form: what it said, its question and advice replaced with what the end
// answered and what followed; its icon alone, for OK.
UnshownBox Told(const UnshownBox& box, int answer)
{
    if (const EndAnswer* row = RowOf(box)) {
        const QString kept = KeptPart(box.text, row->toldFrom);
        const QString told = QString::fromUtf8(row->told);
        return {kept.isEmpty() ? told : kept + QLatin1Char('\n') + told, box.style & 0x70, box.title};
    }
    if (!IsQuestion(box.style))
        return {box.text, box.style & 0x70, box.title};
    return {box.text + QStringLiteral("\nシステムからの終了の求めのため「") + Caption(answer) +
                QStringLiteral("」と答えました。"),
            box.style & 0x70, box.title};
}

// The duplicates of a セット that the end answered (セット数字ダブりエラー), told in one
// box that lists them: gathered as they come and noted once the handler that met them
// has returned (the end's next step), or before another box is noted, so that a セット
// with hundreds of them writes the note once, as with one.
struct EndDuplicates {
    QStringList keys;    // the combinations, in the order met
    int style = 0;       // the question's style
    qsizetype noted = 0;  // how many of them the noted box lists
    UnshownBox box;      // that box
};

EndDuplicates& Duplicates()
{
    static EndDuplicates d;
    return d;
}

const QString kDuplicateTitle = QStringLiteral("セット数字ダブりエラー");
const QString kDuplicateTail = QStringLiteral("は既にセットされています！");

// How many of the duplicates the told box lists; a line gives the count of the rest.
constexpr qsizetype kDuplicatesListed = 10;

// The combination a duplicate's question names; empty for any other box.
QString DuplicateOf(const UnshownBox& box)
{
    static const QRegularExpression combination(QStringLiteral("^[0-9]{2}(-[0-9]{2}){5}$"));
    if (!IsQuestion(box.style) || box.title != kDuplicateTitle || !box.text.endsWith(kDuplicateTail))
        return {};
    const QString key = box.text.chopped(kDuplicateTail.size());
    return combination.match(key).hasMatch() ? key : QString();
}

// The one box that tells the duplicates: one of them as its own question is told; more,
// their count, the first of them and how many more.
UnshownBox DuplicatesTold(const QStringList& keys, int style)
{
    if (keys.size() == 1)
        return Told({keys[0] + kDuplicateTail, style, kDuplicateTitle}, vbOK);
    QString text = QStringLiteral("次の") + QString::number(keys.size()) + QStringLiteral("組の組み合わせ") +
                   kDuplicateTail;
    for (qsizetype i = 0; i < keys.size() && i < kDuplicatesListed; ++i)
        text += QLatin1Char('\n') + keys[i];
    if (keys.size() > kDuplicatesListed)
        text += QStringLiteral("\nほか") + QString::number(keys.size() - kDuplicatesListed) + QStringLiteral("組");
    text += QStringLiteral("\nシステムからの終了の求めのため「OK」と答え、これらの組み合わせは飛ばしてセットを"
                           "続けました。");
    return {text, style & 0x70, kDuplicateTitle};
}

// The duplicates gathered since the last note, noted: their box written, or rewritten
// in its place with the ones met since.
void NoteDuplicates()
{
    EndDuplicates& d = Duplicates();
    if (d.keys.size() == d.noted)
        return;
    const UnshownBox box = DuplicatesTold(d.keys, d.style);
    if (d.noted == 0)
        dbNoteUntoldBox(box);
    else
        dbReplaceUntoldBox(d.box, box);
    d.box = box;
    d.noted = d.keys.size();
}

// A box noted in a told form that the end's close of the main window may make untrue:
// noted anew once that close is done (ToldAfterClose).
struct NotedBeforeClose {
    UnshownBox box;   // as the program gave it
    UnshownBox told;  // as noted
    const EndAnswer* row;
};

std::vector<NotedBeforeClose>& BeforeClose()
{
    static std::vector<NotedBeforeClose> noted;
    return noted;
}

// The end's close of the main window is done: a box whose told form said that the close
// would try the store again says what it did, where it stored the list.
void ToldAfterClose(const frmMain::UnloadOutcome& outcome)
{
    for (const NotedBeforeClose& n : std::exchange(BeforeClose(), {})) {
        if (!outcome.listStored)
            continue;
        const char* told = outcome.backupMade || !n.row->storedNoBackupTold ? n.row->storedTold
                                                                             : n.row->storedNoBackupTold;
        dbReplaceUntoldBox(n.told, {QString::fromUtf8(n.row->storedLead) + KeptPart(n.box.text, n.row->storedFrom) +
                                        QString::fromUtf8(told),
                                    n.told.style, n.told.title});
    }
}

// The box noted for the next start, in its told form. A box of the note told again stays
// noted as it is until the user has seen it.
void NoteUntold(const UnshownBox& box, int answer)
{
    if (App_Path.isEmpty() || box.text.startsWith(untoldBoxLead()))
        return;
    if (const QString key = DuplicateOf(box); !key.isEmpty()) {
        Duplicates().keys << key;
        Duplicates().style = box.style;
        return;
    }
    NoteDuplicates();  // told in the order met
    const UnshownBox told = Told(box, answer);
    dbNoteUntoldBox(told);
    if (const EndAnswer* row = RowOf(box); row && row->storedFrom)
        BeforeClose().push_back({box, told, row});
}

// A window that the end closes and that drops what the user typed: noted, so that the
// next start names it. 当選データ更新 with a new draw typed but not 登録ed.
void NoteDropped(QWidget* w)
{
    auto* in = qobject_cast<frmIn*>(w);
    if (!in || App_Path.isEmpty())
        return;
    if (const qint64 draw = in->typedUnstoredDraw(); draw > 0) {
        NoteDuplicates();
        dbNoteUntoldBox({QStringLiteral("システムからの終了の求めのため、当選データ更新の画面を閉じました。\n第") +
                             QString::number(draw) + QStringLiteral("回の入力は登録していません。"),
                         vbExclamation, QStringLiteral("当選データ更新")});
    }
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
    NoteDropped(w);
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
    // The handler that met duplicates has returned to a loop: they are noted, once.
    if (!eventsPumping())
        NoteDuplicates();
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
    if (main)
        ToldAfterClose(main->unloadOutcome());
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
    // Nothing gathered is left from an end before (tests end the program many times).
    Duplicates() = EndDuplicates();
    BeforeClose().clear();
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
    Duplicates() = EndDuplicates();
    BeforeClose().clear();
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
    // The desktop's session: its save stores and ends nothing; its end (a logout's Die, and
    // the quit Qt sends for it) comes here (desktop_session.h).
    installDesktopSession();
}

}  // namespace ruzi
