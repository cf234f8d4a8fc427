/*
 * Builds the modal dialog for the deletion bound and hands the answer back through the globals
 * Dlg_OK and Del_Time_No. The constructor lays out the question, the box between the two parts of
 * its caption and the buttons, and sets up Enter handling and text selection on the box. It then
 * calls Form_Load, so Dlg_OK starts false before any button is pressed. cmdOK_Click changes
 * neither global until checkOldRecordEntry accepts the text against Now_Time. cmdCan_Click clears
 * Dlg_OK before rejecting.
 */
#include "results/frm_time_no_sel.h"

#include "core/globals.h"
#include "core/input/control_action.h"
#include "core/input/enter_key_mover.h"
#include "platform/form_fit.h"
#include "platform/ui_service.h"
#include "results/result_state.h"
#include "results/result_store.h"
#include "platform/window_fit.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruzi {

frmTime_No_Sel::frmTime_No_Sel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmTime_No_Sel"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    lblQuestion = new QLabel(QStringLiteral("何回以前の過去記録を削除しますか？"), this);
    lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    layout->addWidget(lblQuestion);

    // 第 [box] 回以前: the caption's parts stand on both sides of the box.
    auto* line = new QWidget(this);
    auto* lineLayout = new QHBoxLayout(line);
    lineLayout->setContentsMargins(0, 0, 0, 0);
    const QStringList parts = captionParts(QStringLiteral("第　　　回以前"));
    // value() keeps both labels valid, with empty text, should the caption split into fewer than
    // two parts.
    lblTime_No = new QLabel(parts.value(0), line);
    lblTime_No->setObjectName(QStringLiteral("lblTime_No"));
    txtTime_No = new QLineEdit(line);
    txtTime_No->setObjectName(QStringLiteral("txtTime_No"));
    txtTime_No->setMaxLength(4);
    txtTime_No->setAttribute(Qt::WA_InputMethodEnabled, false);
    txtTime_No->setAlignment(Qt::AlignRight);
    // The box is sized to fit the sample "9999", matching the four-character limit, and fixed at
    // that width so the row's stretch, not the box, takes the spare space.
    setFitSamples(txtTime_No, {QStringLiteral("9999")});
    txtTime_No->setFixedWidth(neededSize(txtTime_No).width());
    auto* rest = new QLabel(parts.value(1), line);
    rest->setObjectName(QStringLiteral("lblTime_No_part1"));
    lineLayout->addWidget(lblTime_No);
    lineLayout->addWidget(txtTime_No);
    lineLayout->addWidget(rest);
    lineLayout->addStretch(1);
    layout->addWidget(line);

    auto* buttons = new QHBoxLayout;
    cmdOK = new QPushButton(QStringLiteral("決定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCan = new QPushButton(QStringLiteral("中止"), this);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    buttons->addStretch(1);
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCan);
    layout->addLayout(buttons);
    // Without auto-default no button becomes the dialog's default, so Enter in the box presses
    // neither 決定 nor 中止.
    for (QPushButton* b : {cmdOK, cmdCan})
        b->setAutoDefault(false);

    // Tab order: the box, 中止, 決定.
    setTabOrder(txtTime_No, cmdCan);
    setTabOrder(cmdCan, cmdOK);
    auto* mover = new EnterKeyMover(this);
    mover->watch(txtTime_No);
    auto* selector = new FocusTextSelector(this);
    selector->watch(txtTime_No);

    connect(cmdOK, &QPushButton::clicked, this, &frmTime_No_Sel::cmdOK_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmTime_No_Sel::cmdCan_Click);
    Form_Load();
    keepFittedToContents(this);
    txtTime_No->setFocus();
}

void frmTime_No_Sel::Form_Load()
{
    setWindowTitle(QStringLiteral("過去記録削除対象回数指定"));
    Dlg_OK = false;
}

void frmTime_No_Sel::cmdOK_Click()
{
    std::int32_t timeNo = 0;
    const OldRecordEntry entry = checkOldRecordEntry(txtTime_No->text(), Now_Time, timeNo);
    if (entry != OldRecordEntry::Ok) {
        MsgBox(oldRecordEntryMessage(entry, Now_Time), vbExclamation, kInputErrorTitle);
        // The focus goes back to the box so the refused number can be corrected at once.
        txtTime_No->setFocus();
        return;
    }
    Del_Time_No = timeNo;
    Dlg_OK = true;
    accept();
}

void frmTime_No_Sel::cmdCan_Click()
{
    Dlg_OK = false;
    reject();
}

}  // namespace ruzi
