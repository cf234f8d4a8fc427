#pragma once
// The main window's two ways of taking new draws: frmMain_cmdInport_Click (download
// data.csv from the data server and import it) and frmMain_cmdIN_Click (hand entry in
// frmIn). Before a write that moves the next draw number, both store the prediction list
// under the draw it was made for, so the history never runs ahead of an unsaved list;
// after a change they reload the next draw number and the saved predictions, announce a
// new draw when the next draw number moved, and rebuild the statistics.
//
// The main window owns one of these and fills in the hooks; each hook stands for a
// procedure of the main window or of another subsystem.
#include "core/busy_window.h"

#include <QDialog>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ruzi {

// The box of an update of the window after a change of the draws that another program
// kept from the database past the wait (titled "画面更新エラー", はい／いいえ): the draws
// are stored, the window was not updated, and whether to try again; `listLoaded` false:
// the prediction list takes no change until the update.
QString screenNotUpdatedWhileHeldText(bool listLoaded);
// The box of 最新データ取込 that another program's hold kept from the database past the
// wait (titled "ＤＢ使用中エラー"): nothing was imported; import again once it has finished.
QString importNotDoneWhileHeldText();

class DrawDataActions : public QObject {
    Q_OBJECT
public:
    explicit DrawDataActions(QWidget* mainWindow);

    // The exit's save of the prediction list under Now_Time, before a draw is written that
    // moves Now_Time; false after its messages: nothing is written and the list stays.
    std::function<bool()> storePredictions;
    // Result_Disp: the next draw number and the saved predictions; false after its message.
    std::function<bool()> resultDisp;
    // Result_Disp with the prediction list kept as it is, for a change that left the next
    // draw number where it was; false after its message.
    std::function<bool()> resultReload;
    // Now_Time as Result_Disp left it.
    std::function<qint64()> nowTime;
    // Past_Data_Syukei: the statistics rebuild; false after its message.
    std::function<bool()> pastDataSyukei;
    // Sel_No_Color: the draw list's number headers coloured by the number groups.
    std::function<void()> selNoColor;
    // Closes the main window (its unload runs the shut-down).
    std::function<void()> closeMain;
    // Opens a modal window and waits for it; tests may drive the windows themselves.
    std::function<void(QDialog&)> showModal = [](QDialog& d) { d.exec(); };

    // The draw import (button cmdInport, "最新データ取込").
    void frmMain_cmdInport_Click();
    // The hand entry (button cmdIN, "当籤データ更新").
    void frmMain_cmdIN_Click();

    // When the next draw number differs from the one stored under "Now_Time", stores it
    // there and emits newDrawArrived(). True when a new draw has arrived.
    bool Check_New_Draw();

    // Another program kept the update of the window after a change of the draws from the
    // database past the wait, and the user left the window as it was: the next close of
    // 当選データ更新 runs it again. Meanwhile a list that could not be read for the new next
    // draw takes no change (ResultPanel refuses it).
    bool updatePending() const { return updatePending_; }

signals:
    // A new draw has arrived: the number groups are to be cleared and the selection mode
    // set back to the six-number mode (4), before the rebuild and Sel_No_Color run.
    void newDrawArrived();

private:
    // Held: another program held the database past the wait (not told yet); Failed: the
    // reload or the rebuild failed otherwise (told), and the main window is to close.
    enum class Reload { Done, Held, Failed };
    // The update of the window that the changes so far owe: the list (when owed) and
    // the statistics. A step done stays done when a later one fails.
    Reload Reload_After_Change();
    // Runs the update after a change. Held: one box says that the draws are stored and the
    // window was not updated, and asks whether to try again (the other program finished);
    // "いいえ" leaves the window as it was, usable, with the update owed. Failed: the
    // program ends as closeAfterFailedReload says.
    void updateAfterChange();
    // A change of the draws was stored: the update it owes is noted.
    void noteChange();
    // After a failed Reload_After_Change: says that the program ends with the new draws
    // stored, then closes the main window, which asks nothing more.
    void closeAfterFailedReload();
    void Busy(bool busy);
    // Stores the prediction list before a write that moves the next draw number, once per
    // import or opening of frmIn (the list cannot change meanwhile), with `busyOver` busy
    // while it is stored. False after the save's messages: nothing is to be written.
    bool storeListBefore(bool movesNextDraw, QWidget* busyOver = nullptr);

    QPointer<QWidget> main_;
    BusySwitch busy_;
    // A write of the import or the opening of frmIn under way moves the next draw number;
    // the list was stored before it.
    bool nextDrawMoved_ = false;
    // What the window's update owes of the prediction list: nothing, its records read
    // again (Keep), or the whole list read for a new next draw (New).
    enum class ListLoad { None, Keep, New };
    ListLoad listToLoad_ = ListLoad::None;
    bool updatePending_ = false;
};

}  // namespace ruzi
