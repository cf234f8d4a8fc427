/*
 * Builds the modal hand-entry dialog for one draw at a time and runs its two states. In the lookup
 * state only the draw number box and its hint show; Enter there runs txtTime_No_KeyDown, which
 * checks the number, reads the draw from the database and switches to the edit state with the
 * fields filled or blank. 登録/更新 and 削除 check, write or delete through the database and, on
 * success, set Data_Change and return to the lookup state. editing_ and timeNo_ carry the accepted
 * draw between the lookup and the buttons, and Edit_State is the one place that toggles the
 * visible controls.
 */
#include "shell/frm_in.h"

#include "core/db/db_access.h"
#include "core/db/db_busy_told.h"
#include "core/globals.h"
#include "core/input/control_action.h"
#include "core/input/enter_key_mover.h"
#include "platform/composition_keeper.h"
#include "platform/date_picker.h"
#include "platform/ui_service.h"
#include "platform/window_fit.h"
#include "platform/vb_color.h"
#include "shell/draw_entry.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ruzi {

namespace {

QLabel* Caption(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// A caption in its bordered box, with room between the text and the border.
QFrame* CaptionBox(QWidget* parent, const char* boxName, const char* name, const QString& text, QLabel*& caption)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QLatin1String(boxName));
    box->setFrameShape(QFrame::Box);
    // The caption comes back through the reference parameter and the frame as the result, so the
    // caller keeps both the label and its box (lblYMD and lblYMDw, for example).
    caption = Caption(box, name, text);
    auto* inside = new QHBoxLayout(box);
    inside->setContentsMargins(6, 3, 6, 3);
    inside->addWidget(caption, 0, Qt::AlignCenter);
    return box;
}

// Fields that stand at their own width at the start of their row.
QHBoxLayout* FieldRow(std::initializer_list<QWidget*> fields)
{
    auto* row = new QHBoxLayout;
    for (QWidget* f : fields)
        row->addWidget(f);
    // The trailing stretch keeps each fixed-width field at the left instead of letting the row
    // spread the fields over the grid's stretched second column.
    row->addStretch(1);
    return row;
}

// A maxLength of zero or less keeps QLineEdit's own limit; only the set ball box passes a limit,
// of one character.
QLineEdit* Box(QWidget* parent, const QString& name, int maxLength = 0)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

QPushButton* Button(QWidget* parent, const char* name, const QString& text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);  // Enter in a field moves on; it presses only a focused button
    b->setDefault(false);
    return b;
}

// Line edits paint their background from the Base role, so this recolours the field itself and
// leaves the window palette alone.
void SetBack(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c);
    w->setPalette(p);
}

}  // namespace

frmIn::frmIn(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmIn"));
    setModal(true);
    auto* grid = new QGridLayout;
    // Column 1 takes all spare width, column 0 keeps the captions at their own width.
    grid->setColumnStretch(1, 1);

    Label8 = Caption(this, "Label8", QStringLiteral("回数"));
    txtTime_No = Box(this, QStringLiteral("txtTime_No"));
    txtTime_No->setToolTip(QStringLiteral("更新対象の回数を入力してください。"));
    grid->addWidget(Label8, 0, 0);
    grid->addLayout(FieldRow({txtTime_No}), 0, 1);
    lblMSG = Caption(this, "lblMSG", QStringLiteral("更新対象の回数を入力後、Enterキーを押してください"));
    grid->addWidget(lblMSG, 1, 0, 1, 2);

    lblYMDw = CaptionBox(this, "lblYMDw", "lblYMD", QStringLiteral("年月日"), lblYMD);
    dtpYMD = new DatePicker(this);
    dtpYMD->setObjectName(QStringLiteral("dtpYMD"));
    dtpYMD->setToolTip(QStringLiteral("実施年月日を入力してください。"));
    grid->addWidget(lblYMDw, 2, 0);
    grid->addLayout(FieldRow({dtpYMD}), 2, 1);

    lblTNow = CaptionBox(this, "lblTNow", "lblTNo", QStringLiteral("当選番号"), lblTNo);
    grid->addWidget(lblTNow, 3, 0);
    for (int i = 0; i < 6; ++i)
        txtTNo[static_cast<size_t>(i)] = Box(this, QStringLiteral("txtTNo%1").arg(i + 1));
    grid->addLayout(FieldRow({txtTNo[0], txtTNo[1], txtTNo[2], txtTNo[3], txtTNo[4], txtTNo[5]}), 3, 1);

    lblTNoBw = CaptionBox(this, "lblTNoBw", "lblTNoB", QStringLiteral("ボーナス数字"), lblTNoB);
    txtTNoB = Box(this, QStringLiteral("txtTNoB"));
    txtTNoB->setToolTip(QStringLiteral("ボーナス数字を入力してください。"));
    grid->addWidget(lblTNoBw, 4, 0);
    grid->addLayout(FieldRow({txtTNoB}), 4, 1);

    lblSetBallw = CaptionBox(this, "lblSetBallw", "lblSetBall", QStringLiteral("セット球"), lblSetBall);
    txtSetBall = Box(this, QStringLiteral("txtSetBall"), 1);
    txtSetBall->setToolTip(QStringLiteral("セット球を入力してください。"));
    grid->addWidget(lblSetBallw, 5, 0);
    grid->addLayout(FieldRow({txtSetBall}), 5, 1);

    // The six numbers, the bonus and the set ball are boxes of one width, room for two
    // digits; the draw number has room for five.
    const int numberWidth = txtTNoB->fontMetrics().horizontalAdvance(QStringLiteral("888")) + 12;
    for (QLineEdit* e : txtTNo)
        e->setFixedWidth(numberWidth);
    txtTNoB->setFixedWidth(numberWidth);
    txtSetBall->setFixedWidth(numberWidth);
    // The draw number box gets six digit advances plus the same 12 pixels of padding as the number
    // boxes.
    txtTime_No->setFixedWidth(txtTime_No->fontMetrics().horizontalAdvance(QStringLiteral("888888")) + 12);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = Button(this, "cmdOK", QStringLiteral("登録"));
    cmdDel = Button(this, "cmdDel", QStringLiteral("削除"));
    cmdEnd = Button(this, "cmdEnd", QStringLiteral("終了"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdDel);
    buttons->addWidget(cmdEnd);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);

    // Tab order: draw number, date, the six numbers, bonus, set ball, buttons.
    QWidget* previous = txtTime_No;
    for (QWidget* w : std::initializer_list<QWidget*>{dtpYMD, txtTNo[0], txtTNo[1], txtTNo[2], txtTNo[3],
                                                      txtTNo[4], txtTNo[5], txtTNoB, txtSetBall, cmdOK,
                                                      cmdDel, cmdEnd}) {
        // Each call chains one pair, so the whole list becomes one tab sequence starting at
        // txtTime_No.
        setTabOrder(previous, w);
        previous = w;
    }
    // These show only in the edit state. cmdDel is not listed because its visibility depends on
    // whether the draw was found; cmdEnd and txtTime_No stay visible in both states.
    editWidgets_ = {lblYMDw, dtpYMD, lblTNow, lblTNoBw, txtTNoB, lblSetBallw, txtSetBall, cmdOK};
    for (QLineEdit* e : txtTNo)
        editWidgets_ << e;

    // txtTime_No is not watched: its Enter must run the lookup through returnPressed rather than
    // move the focus.
    auto* mover = new EnterKeyMover(this);
    mover->watch({dtpYMD, txtTNo[0], txtTNo[1], txtTNo[2], txtTNo[3], txtTNo[4], txtTNo[5], txtTNoB,
                  txtSetBall});
    auto* selector = new FocusTextSelector(this);
    selector->watch({txtTime_No, txtTNo[0], txtTNo[1], txtTNo[2], txtTNo[3], txtTNo[4], txtTNo[5],
                     txtTNoB, txtSetBall});
    // A full-width "１" still being composed when the user moves on is what the field holds,
    // and the check of the entered values names it.
    for (QLineEdit* e : {txtTime_No, txtTNo[0], txtTNo[1], txtTNo[2], txtTNo[3], txtTNo[4], txtTNo[5], txtTNoB,
                         txtSetBall})
        keepCompositionOnLeave(e);

    connect(txtTime_No, &QLineEdit::returnPressed, this, &frmIn::txtTime_No_KeyDown);
    connect(cmdOK, &QPushButton::clicked, this, &frmIn::cmdOK_Click);
    connect(cmdDel, &QPushButton::clicked, this, &frmIn::cmdDel_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &frmIn::cmdEnd_Click);
    // The dialog starts in the lookup state before it is fitted to its contents.
    Form_Load();
    keepFittedToContents(this);
}

void frmIn::Form_Load()
{
    setWindowTitle(QStringLiteral("当選データ更新"));
    for (QLineEdit* e : txtTNo)
        e->clear();
    txtTNoB->clear();
    txtTime_No->clear();
    txtSetBall->clear();
    Edit_State(false);
}

void frmIn::Edit_State(bool editing)
{
    editing_ = editing;
    for (QWidget* w : editWidgets_)
        w->setVisible(editing);
    // Edit_State(true) leaves cmdDel alone; txtTime_No_KeyDown sets its visibility right after
    // switching, so that call must stay after Edit_State.
    if (!editing)
        cmdDel->setVisible(false);
    lblMSG->setVisible(!editing);
    // While editing, the draw number can be neither focused nor changed, which keeps timeNo_
    // matching the fields shown; the yellow background marks it as fixed.
    txtTime_No->setEnabled(!editing);
    txtTime_No->setReadOnly(editing);
    txtTime_No->setFocusPolicy(editing ? Qt::NoFocus : Qt::StrongFocus);
    SetBack(txtTime_No, editing ? ToQColor(0xFFFFC0) : QColor(Qt::white));
    cmdEnd->setText(editing ? QStringLiteral("中止") : QStringLiteral("終了"));
    // The visible controls have changed, so the dialog is resized before the focus moves.
    fitToContentsNow(this);
    if (editing) {
        dtpYMD->setFocus(Qt::OtherFocusReason);
    } else {
        // Returning to lookup empties the number so the next draw is typed from scratch.
        txtTime_No->clear();
        txtTime_No->setFocus(Qt::OtherFocusReason);
    }
}

QWidget* frmIn::fieldWidget(EntryField f) const
{
    switch (f) {
    case EntryField::YMD: return dtpYMD;
    case EntryField::TNoB: return txtTNoB;
    case EntryField::SetBall: return txtSetBall;
    default: break;
    }
    // Values other than the three named ones are taken as offsets from TNo1: TNo3 minus TNo1 gives
    // 2, which is txtTNo[2], the field named txtTNo3.
    return txtTNo[static_cast<size_t>(static_cast<int>(f) - static_cast<int>(EntryField::TNo1))];
}

void frmIn::txtTime_No_KeyDown()
{
    // An empty box or the edit state ignores Enter; in the edit state the box is disabled anyway.
    if (editing_ || txtTime_No->text().isEmpty())
        return;
    // A returned message means the number was rejected; the focus stays in the box so it can be
    // corrected.
    if (auto message = Check_Time_No(txtTime_No->text())) {
        MsgBox(*message, vbExclamation, kInputErrorTitle);
        txtTime_No->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The check has passed, so the text is read as the number.
    const qint64 timeNo = txtTime_No->text().toLongLong();
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path())) {
        DB_Connect_Error();
        return;
    }
    DrawValues d;
    const DrawLookup found = Past_Data_Find(cn, timeNo, &d);
    // The connection closes before any message or state change, so nothing holds the database
    // while the user edits.
    cn.close();
    // A failed lookup leaves the window in the lookup state with timeNo_ unchanged.
    if (found == DrawLookup::Failed)
        return;
    // timeNo_ changes only after a lookup that succeeded; the store and delete buttons use it.
    timeNo_ = timeNo;
    if (found == DrawLookup::Missing) {
        dtpYMD->setDate(QDate::currentDate());
        for (QLineEdit* e : txtTNo)
            e->clear();
        txtTNoB->clear();
        txtSetBall->clear();
        cmdOK->setText(QStringLiteral("登録"));
    } else {
        dtpYMD->setDate(d.ymd);
        for (size_t i = 0; i < 6; ++i)
            txtTNo[i]->setText(d.no[i] ? QString::number(d.no[i]) : QString());
        txtTNoB->setText(d.bonus ? QString::number(d.bonus) : QString());
        txtSetBall->setText(d.setBall);
        cmdOK->setText(QStringLiteral("更新"));
    }
    // The box is rewritten from the parsed value, so "007" becomes "7".
    txtTime_No->setText(QString::number(timeNo));
    Edit_State(true);
    cmdDel->setVisible(found == DrawLookup::Found);
}

DrawEntryInput frmIn::entryInput() const
{
    DrawEntryInput in;
    in.ymd = dtpYMD->enteredDate();
    for (size_t i = 0; i < 6; ++i)
        in.no[i] = txtTNo[i]->text();
    in.bonus = txtTNoB->text();
    in.setBall = txtSetBall->text();
    return in;
}

qint64 frmIn::typedUnstoredDraw() const
{
    // Only a new draw (caption 登録) in the edit state counts, and a date alone does not: a number,
    // bonus or set ball must be typed.
    if (!editing_ || cmdOK->text() != QStringLiteral("登録"))
        return 0;
    const DrawEntryInput in = entryInput();
    const bool typed = std::any_of(in.no.begin(), in.no.end(), [](const QString& n) { return !n.isEmpty(); }) ||
                       !in.bonus.isEmpty() || !in.setBall.isEmpty();
    return typed ? timeNo_ : 0;
}

bool frmIn::Input_Check()
{
    // On failure c.field names the field to focus, mapped to its widget by fieldWidget.
    const EntryCheck c = Check_Draw_Entry(entryInput(), timeNo_);
    if (!c.ok) {
        MsgBox(c.message, vbExclamation, kInputErrorTitle);
        fieldWidget(c.field)->setFocus(Qt::OtherFocusReason);
    }
    return c.ok;
}

void frmIn::cmdOK_Click()
{
    if (!editing_ || !Input_Check())
        return;
    // Input_Check returns only a flag, so the check runs again to get the draw to store.
    const EntryCheck c = Check_Draw_Entry(entryInput(), timeNo_);
    const bool replace = cmdOK->text() == QStringLiteral("更新");
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path())) {
        DB_Connect_Error();
        return;
    }
    // Another program's hold past the wait, at the store of the prediction list before it
    // or at the draw's own write, is told in one box that names the draw; any other
    // failure by the box of its step. The window keeps the draw as typed either way.
    bool stored = false;
    bool held = false;
    {
        DbBusyToldByCaller told;
        // With no hook the store runs directly; a hook returning false skips the store through
        // short-circuit evaluation.
        stored = (!beforeDrawWrite || beforeDrawWrite(timeNo_, false)) && Draw_Entry_Store(cn, c.draw, replace);
        // held is read before the closing brace ends the told scope.
        held = told.held();
    }
    cn.close();
    if (!stored) {
        if (held)
            MsgBox(drawNotWrittenWhileHeldText(timeNo_, replace ? DrawWrite::Replace : DrawWrite::Add), vbExclamation,
                   QStringLiteral("ＤＢ使用中エラー"));
        // On failure the window stays in the edit state with the values as typed.
        return;
    }
    // Each successful store is committed at once, so the window returns to the lookup for the next
    // draw.
    Data_Change = true;
    Edit_State(false);
}

void frmIn::cmdDel_Click()
{
    if (!editing_)
        return;
    // vbDefaultButton2 makes No the default answer; anything but Yes leaves the draw stored.
    if (MsgBox(QStringLiteral("この当選データを削除します。よろしいですか？"),
               vbYesNo | vbQuestion | vbDefaultButton2, QStringLiteral("データ削除確認")) != vbYes)
        return;
    DbConnection cn;
    if (!DB_Connect(cn, DB_Path())) {
        DB_Connect_Error();
        return;
    }
    bool deleted = false;
    bool held = false;
    {
        DbBusyToldByCaller told;
        // The hook gets true here, telling it a delete follows.
        deleted = (!beforeDrawWrite || beforeDrawWrite(timeNo_, true)) && Draw_Entry_Delete(cn, timeNo_);
        held = told.held();
    }
    cn.close();
    if (!deleted) {
        if (held)
            MsgBox(drawNotWrittenWhileHeldText(timeNo_, DrawWrite::Delete), vbExclamation,
                   QStringLiteral("ＤＢ使用中エラー"));
        return;
    }
    Data_Change = true;
    Edit_State(false);
}

void frmIn::cmdEnd_Click()
{
    // In the edit state the button reads 中止 and only drops the typed values and goes back to the
    // lookup; in the lookup state it reads 終了 and closes the dialog.
    if (editing_)
        Edit_State(false);
    else
        accept();
}

}  // namespace ruzi
