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

signals:
    // A new draw has arrived: the number groups are to be cleared and the selection mode
    // set back to the six-number mode (4), before the rebuild and Sel_No_Color run.
    void newDrawArrived();

private:
    enum class Reload { Done, Failed };
    // Failed: Result_Disp or the rebuild failed, and the main window is to close.
    Reload Reload_After_Change();
    // After a failed Reload_After_Change: says that the program ends with the new draws
    // stored, then closes the main window.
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
};

}  // namespace ruzi
