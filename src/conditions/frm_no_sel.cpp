/*
 * Builds and runs the modal condition-setting dialog. The constructor creates four read-only group
 * boxes and one widget per member of every condition definition, placed from twip geometry.
 * Form_Load then starts the blinking status label, hooks a wheel handler on each combo not marked
 * kWheelFree and sets up Enter navigation; the remaining start-up waits for the first show.
 * widgets_ and options_, indexed by Ctl, back every typed accessor, and conditionSet reads all of
 * them into a ConditionSet. Closing goes through done, which defers while a run is active and
 * otherwise calls Form_Unload to write the conditions and number groups once, guarded by
 * unloaded_.
 */
#include "conditions/frm_no_sel.h"

#include "conditions/condition_store.h"
#include "core/input/enter_key_mover.h"
#include "core/mouse_wheel.h"
#include "platform/ui_service.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QVBoxLayout>

namespace ruzi {

namespace {

// The definitions give geometry in twips, and dividing by 15 maps it to pixels: 14600 by 11200
// becomes a 973 by 746 window.
constexpr int kTwipsPerPixel = 15;

// Each value is truncated by integer division, so 100 twips become 6 pixels.
QRect Twips(int left, int top, int width, int height)
{
    return {left / kTwipsPerPixel, top / kTwipsPerPixel, width / kTwipsPerPixel, height / kTwipsPerPixel};
}

// A zero-width break opportunity: the group boxes show one after every comma, so that a
// long list wraps between two numbers and never inside one ("…,10,1" / "1,12,…").
constexpr char16_t kBreakAfterComma = 0x200B;

// A group box: what is copied from it is the list as it reads, without the breaks.
class GroupTextBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    // Overridden so that copying or dragging a selection yields the text without the U+200B marks
    // that setGroupText inserts.
    QMimeData* createMimeDataFromSelection() const override
    {
        auto* data = new QMimeData;
        data->setText(textCursor().selection().toPlainText().remove(QChar(kBreakAfterComma)));
        return data;
    }
};

// The fixed-pitch face is used for lists, text fields and group texts, the proportional face for
// captions; every font is 9 point.
QFont WindowFont(bool fixedPitch, bool bold = false)
{
    QFont f(fixedPitch ? QStringLiteral("IPAGothic") : QStringLiteral("IPAPGothic"));
    f.setPointSize(9);
    f.setBold(bold);
    return f;
}

}  // namespace

frmNo_Sel::frmNo_Sel(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("frmNo_Sel"));
    setWindowTitle(QStringLiteral("予想条件設定"));
    setModal(true);
    buildControls();
    setFixedSize(14600 / kTwipsPerPixel, 11200 / kTwipsPerPixel);
    fitControls();
    Form_Load();
}

frmNo_Sel::~frmNo_Sel()
{
    // A window released without closing keeps nothing hooked.
    for (auto& hook : clsMouseWheel_)
        hook->SubClassUnHookForm();
}

void frmNo_Sel::buildControls()
{
    // Both tables are sized to every Ctl value so that widget and option can index by the enum
    // directly; a Ctl without widgets keeps an empty slot.
    widgets_.resize(static_cast<size_t>(kCtlCount));
    options_.resize(static_cast<size_t>(kCtlCount));
    // Group boxes first: the condition rows start below them.
    static const char* const groupTitles[] = {"候補数字", "軸数字", "連数字", "削除数字"};
    // Boxes are numbered 1 to 4 to match the txtGroup indices, so slot 0 of txtGroup is not filled
    // here. Each box is 1850 twips wide on a 1900-twip pitch, starting at 100.
    for (int i = 1; i <= 4; ++i) {
        auto* fra = new QGroupBox(QString::fromUtf8(groupTitles[i - 1]), this);
        fra->setObjectName(QStringLiteral("fraGroup_%1").arg(i));
        fra->setFont(WindowFont(false));
        fra->setGeometry(Twips(100 + (i - 1) * 1900, 50, 1850, 2050));
        auto* layout = new QVBoxLayout(fra);
        layout->setContentsMargins(4, 4, 4, 4);
        txtGroup[static_cast<size_t>(i)] = new GroupTextBox(fra);
        txtGroup[static_cast<size_t>(i)]->setObjectName(QStringLiteral("txtGroup_%1").arg(i));
        txtGroup[static_cast<size_t>(i)]->setFont(WindowFont(true, true));
        txtGroup[static_cast<size_t>(i)]->setReadOnly(true);
        layout->addWidget(txtGroup[static_cast<size_t>(i)]);
    }
    // Controls are created in definition order and then member order, the same order in which
    // widgets_ stores them, so widget() can find a member's slot by its offset.
    for (const CtlDef& d : Condition_Defs())
        for (int m : Members(d.ctl))
            buildTableControl(d, m);
    // The class labels of condition 17 lie under the bounds that sit in their blanks.
    for (Ctl c : {Ctl::lbl17KankakuA, Ctl::lbl17KankakuB, Ctl::lbl17KankakuC, Ctl::lbl17KankakuD})
        widget(c)->lower();

    lblMSG2 = new QLabel(QStringLiteral("■注意　組み合わせ数を32767通り以下になるようにしてください。"), this);
    lblMSG2->setObjectName(QStringLiteral("lblMSG2"));
    lblMSG2->setFont(WindowFont(false));
    lblMSG2->setGeometry(Twips(100, 10350, 7500, 600));
    lblKumi_Cnt = new QLabel(QStringLiteral("組合せ計算中..."), this);
    lblKumi_Cnt->setObjectName(QStringLiteral("lblKumi_Cnt"));
    lblKumi_Cnt->setFont(WindowFont(false));
    lblKumi_Cnt->setStyleSheet(QStringLiteral("color: red;"));
    lblKumi_Cnt->setGeometry(Twips(7800, 10400, 1700, 300));
    lblKumi_Cnt->hide();
    lblCNT_O = new QLabel(this);
    lblCNT_O->setObjectName(QStringLiteral("lblCNT_O"));
    lblCNT_O->hide();
    cmdGO = new QPushButton(QStringLiteral("予想スタート"), this);
    cmdGO->setObjectName(QStringLiteral("cmdGO"));
    cmdGO->setGeometry(Twips(11100, 10350, 1600, 500));
    cmdEnd = new QPushButton(QStringLiteral("閉じる"), this);
    cmdEnd->setObjectName(QStringLiteral("cmdEnd"));
    cmdEnd->setGeometry(Twips(12850, 10350, 1600, 500));
    cmdCan = new QPushButton(QStringLiteral("キャンセル"), this);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    // キャンセル takes 閉じる's geometry and starts hidden.
    cmdCan->setGeometry(cmdEnd->geometry());
    cmdCan->hide();
    cmdReDisp = new QPushButton(QStringLiteral("再表示"), this);
    cmdReDisp->setObjectName(QStringLiteral("cmdReDisp"));
    cmdReDisp->setGeometry(Twips(9550, 10350, 1400, 500));
    cmdReDisp->hide();
    // No button is the window's default: Enter typed in a field or a group box moves on
    // or does nothing, and presses only the button that has the focus.
    for (QPushButton* b : {cmdGO, cmdEnd, cmdCan, cmdReDisp}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    // 閉じる goes through done, so it defers during a run and writes the settings through
    // Form_Unload.
    connect(cmdEnd, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(cmdGO, &QPushButton::clicked, this, &frmNo_Sel::frmNo_Sel_cmdGO_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmNo_Sel::frmNo_Sel_cmdCan_Click);
    connect(cmdReDisp, &QPushButton::clicked, this, &frmNo_Sel::frmNo_Sel_cmdReDisp_Click);
    Timer1 = new QTimer(this);
    // Every 500 ms the timer flips the status label's visibility, which makes the label blink
    // while the timer runs.
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frmNo_Sel::frmNo_Sel_Timer1_Timer);
}

void frmNo_Sel::buildTableControl(const CtlDef& d, int member)
{
    const Ctl c = d.ctl;
    const Geometry g = Member_Geometry(c, member);
    const QRect rect = Twips(g.left, g.top, g.width, g.height);
    QWidget* w = nullptr;
    switch (d.kind) {
    case CtlKind::Check: {
        // A caption that ends in a line break (24, 25) shows its one line.
        QString caption = Member_Caption(c, member);
        while (caption.endsWith(QLatin1Char('\n')))
            caption.chop(1);
        auto* box = new QCheckBox(caption, this);
        box->setFont(WindowFont(false));
        // A definition without a caption marks the small numbered boxes, which are shown in blue.
        if (!d.caption)  // the small numbered boxes
            box->setStyleSheet(QStringLiteral("color: blue;"));
        // Every toggle, including one made by code, reaches Click with the control and member.
        connect(box, &QCheckBox::toggled, this, [this, c, member] { Click(c, member); });
        w = box;
        break;
    }
    case CtlKind::Combo: {
        auto* list = new QComboBox(this);
        list->setFont(WindowFont(true));
        list->setEditable(false);
        // Index changes made by code also reach Click, unless signals are blocked.
        connect(list, &QComboBox::currentIndexChanged, this, [this, c, member] { Click(c, member); });
        w = list;
        break;
    }
    case CtlKind::Text: {
        auto* text = new QLineEdit(this);
        text->setFont(WindowFont(true));
        w = text;
        break;
    }
    case CtlKind::Label: {
        auto* lbl = new QLabel(Member_Caption(c, member), this);
        lbl->setFont(WindowFont(false));
        w = lbl;
        break;
    }
    case CtlKind::Options: {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("fra") + Ctl_Name(c).mid(3));
        // The frame is the only entry stored in widgets_; the two radios are kept in options_ and
        // reached through option(). Radio 1 spans g.dx twips and radio 2 the rest of the width.
        auto& pair = options_[static_cast<size_t>(c)];
        for (int k = 1; k <= 2; ++k) {
            auto* opt = new QRadioButton(Member_Caption(c, k), frame);
            opt->setObjectName(Ctl_Name(c) + QLatin1Char('_') + QString::number(k));
            opt->setFont(WindowFont(false));
            const int x = k == 1 ? 0 : g.dx;
            const int width = k == 1 ? g.dx : g.width - g.dx;
            opt->setGeometry(Twips(x, 0, width, g.height));
            // Only the radio being turned on calls Click, so one switch makes one call rather than
            // two.
            connect(opt, &QRadioButton::toggled, this, [this, c, k](bool on) {
                if (on)
                    Click(c, k);
            });
            pair[static_cast<size_t>(k - 1)] = opt;
        }
        // Member 1 is chosen when the window is created; no handler runs for it.
        const QSignalBlocker quiet(pair[0]);
        pair[0]->setChecked(true);
        frame->setGeometry(rect);
        widgets_[static_cast<size_t>(c)].push_back(frame);
        // Returns early, so the member naming, the kNeverShown hiding and the geometry set below
        // do not apply to an option pair.
        return;
    }
    }
    w->setObjectName(Member_Object_Name(c, member));
    w->setGeometry(rect);
    if (d.flags & kNeverShown)
        w->hide();
    widgets_[static_cast<size_t>(c)].push_back(w);
}

void frmNo_Sel::setGroupText(int i, const QString& text)
{
    QString shown = text;
    shown.replace(QLatin1Char(','), QStringLiteral(",") + QChar(kBreakAfterComma));
    txtGroup[static_cast<size_t>(i)]->setPlainText(shown);
}

QString frmNo_Sel::groupText(int i) const
{
    return txtGroup[static_cast<size_t>(i)]->toPlainText().remove(QChar(kBreakAfterComma));
}

QWidget* frmNo_Sel::widget(Ctl c, int member) const
{
    const CtlDef& d = Def(c);
    // Array controls are indexed by member minus the definition's first member, and a single
    // control always uses slot 0 whatever member is passed. An index out of range gives nullptr,
    // and qobject_cast in the typed accessors below gives nullptr when the kind does not match.
    const int k = d.isArray() ? member - d.first : 0;
    const auto& members = widgets_[static_cast<size_t>(c)];
    return k >= 0 && k < static_cast<int>(members.size()) ? members[static_cast<size_t>(k)] : nullptr;
}

QCheckBox* frmNo_Sel::check(Ctl c, int member) const { return qobject_cast<QCheckBox*>(widget(c, member)); }
QComboBox* frmNo_Sel::combo(Ctl c, int member) const { return qobject_cast<QComboBox*>(widget(c, member)); }
QLineEdit* frmNo_Sel::textBox(Ctl c) const { return qobject_cast<QLineEdit*>(widget(c)); }
QLabel* frmNo_Sel::label(Ctl c, int member) const { return qobject_cast<QLabel*>(widget(c, member)); }

QRadioButton* frmNo_Sel::option(Ctl c, int member) const
{
    // Only members 1 and 2 exist; any other member gives nullptr.
    return member == 1 || member == 2 ? options_[static_cast<size_t>(c)][static_cast<size_t>(member - 1)] : nullptr;
}

std::vector<QComboBox*> frmNo_Sel::wheelCombos() const
{
    // Every member of each combo definition without kWheelFree is listed, in definition order.
    std::vector<QComboBox*> out;
    for (const CtlDef& d : Condition_Defs())
        if (d.kind == CtlKind::Combo && !(d.flags & kWheelFree))
            for (int m : Members(d.ctl))
                out.push_back(combo(d.ctl, m));
    return out;
}

// Reads every member's widget, visible or not. Check boxes give their state and current caption,
// combos their index and text, and option pairs 1, 2, or 0 when neither radio is checked. Each
// defined member needs a widget of the kind its definition names, because the accessors' results
// are used directly.
ConditionSet frmNo_Sel::conditionSet() const
{
    ConditionSet set;
    for (const CtlDef& d : Condition_Defs()) {
        for (int m : Members(d.ctl)) {
            switch (d.kind) {
            case CtlKind::Check:
                set.setChecked(d.ctl, m, check(d.ctl, m)->isChecked());
                set.at(d.ctl, m).text = check(d.ctl, m)->text();
                break;
            case CtlKind::Combo: {
                const QComboBox* list = combo(d.ctl, m);
                set.setSelection(d.ctl, m, list->currentIndex(), list->currentText());
                break;
            }
            case CtlKind::Text:
                set.setText(d.ctl, textBox(d.ctl)->text());
                break;
            case CtlKind::Label:
                set.at(d.ctl, m).text = label(d.ctl, m)->text();
                break;
            case CtlKind::Options:
                set.setOption(d.ctl, option(d.ctl, 1)->isChecked() ? 1 : option(d.ctl, 2)->isChecked() ? 2 : 0);
                break;
            }
        }
    }
    return set;
}

void frmNo_Sel::Form_Load()
{
    // The preparing state is set first; the label shows the preparing text and keeps blinking
    // until the timer is stopped.
    preparing_.set(true);
    lblKumi_Cnt->setText(QStringLiteral("予想条件設定中..."));
    lblKumi_Cnt->show();
    Timer1->start();
    for (QComboBox* list : wheelCombos()) {
        auto hook = std::make_unique<CMouseWheel>();
        hook->setForm(list);
        // Every wheel event on a hooked combo is answered with Cancel = -1.
        connect(hook.get(), &CMouseWheel::MouseWheel, this, [](qint16& Cancel) { Cancel = -1; });
        hook->SubClassHookForm();
        clsMouseWheel_.push_back(std::move(hook));
    }
    // Enter moves on to the next control; the recent-draw counts select their text.
    auto* mover = new EnterKeyMover(this);
    // Labels are skipped, and each option pair is watched radio by radio, since widget() would
    // give only its frame.
    for (const CtlDef& d : Condition_Defs())
        if (d.kind != CtlKind::Label)
            for (int m : Members(d.ctl)) {
                if (d.kind == CtlKind::Options) {
                    mover->watch(option(d.ctl, 1));
                    mover->watch(option(d.ctl, 2));
                } else {
                    mover->watch(widget(d.ctl, m));
                }
            }
    auto* selector = new FocusTextSelector(this);
    selector->watch({textBox(Ctl::txt3Past), textBox(Ctl::txt10APattern), textBox(Ctl::txt13Pattern)});
    DoEvents();
}

// Each tick flips visibility: a hidden label is shown and a shown one is hidden.
void frmNo_Sel::frmNo_Sel_Timer1_Timer() { lblKumi_Cnt->setVisible(lblKumi_Cnt->isHidden()); }

void frmNo_Sel::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The start-up runs once the window is on screen, from the event loop, so that a
    // failure can close it.
    if (!started_)
        QTimer::singleShot(0, this, [this] { Form_Resize(); });
}

void frmNo_Sel::keyPressEvent(QKeyEvent* event)
{
    // Only a bare Escape is handled, and it always returns before QDialog::keyPressEvent, so the
    // dialog's default reject never runs.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Escape is 閉じる, with its writing of the settings; while the window prepares or
        // runs (閉じる is not there) it does nothing.
        event->accept();
        if (ready_ && !running_ && cmdEnd->isVisible() && cmdEnd->isEnabled())
            cmdEnd->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmNo_Sel::closeEvent(QCloseEvent* event)
{
    // Once start-up has begun and before the window is ready, a close is refused, unless the
    // window was already unloaded.
    if (started_ && !ready_ && !unloaded_) {
        event->ignore();
        return;
    }
    if (running_) {
        // A close during a run stops it as キャンセル answered いいえ; the run closes the
        // window once it has unfrozen.
        event->ignore();
        closeAfterRun_ = true;
        Cancel_Flg = true;
        return;
    }
    QDialog::closeEvent(event);
}

IniWriteAll frmNo_Sel::Form_Unload()
{
    if (unloaded_)
        return IniWriteAll::Written;
    unloaded_ = true;
    Timer1->stop();
    IniWriteAll written = IniWriteAll::Written;
    // Settings are written only when restored_ is set; otherwise this only stops the timer and
    // releases the hooks. The conditions come first and the number groups after them, all in one
    // write.
    if (restored_) {
        SettingList settings = conditionSet().settings();
        const SettingList groups = Number_Group_Settings();
        settings.insert(settings.end(), groups.begin(), groups.end());
        written = Write_Settings(settings);
    }
    // The hooks are unhooked and detached from their combos before the list is emptied.
    for (auto& hook : clsMouseWheel_) {
        hook->SubClassUnHookForm();
        hook->setForm(nullptr);
    }
    clsMouseWheel_.clear();
    return written;
}

void frmNo_Sel::done(int result)
{
    // As in closeEvent, a close during a run only asks the run to stop and close the window
    // afterwards.
    if (running_) {
        closeAfterRun_ = true;
        Cancel_Flg = true;
        return;
    }
    // A settings file that cannot be written has been told by the writer, with its cause,
    // at its first failure in the run; what is left to tell here is a condition whose text
    // the file cannot hold (the other conditions were written).
    const IniWriteAll written = Form_Unload();
    // The dialog is closed before the message box, so the message appears after the window has
    // gone.
    QDialog::done(result);
    if (written == IniWriteAll::SomeLeftOut)
        MsgBox(QStringLiteral("予想条件の設定の一部を保存できませんでした！") + QStringLiteral("\r\n") +
                   QStringLiteral("設定ファイルに保存できない文字が入力されている条件は保存されていません！"),
               vbExclamation, QStringLiteral("設定保存エラー"));
}

bool Open_frmNo_Sel(QWidget* parent, const std::function<void(frmNo_Sel&)>& prepare)
{
    // Held in a QPointer so that a window deleted during exec reads as null afterwards, and
    // isReady then counts as false.
    QPointer<frmNo_Sel> frm = new frmNo_Sel(parent);
    if (prepare)
        prepare(*frm);
    if (parent)
        if (auto* count = parent->window()->findChild<QLabel*>(QStringLiteral("lblSel_Cnt")))
            frm->selCntCaption = count->text();
    frm->exec();
    const bool ready = frm && frm->isReady();
    // Deleting a null pointer does nothing, so this line also covers a window already deleted.
    delete frm;
    return ready;
}

}  // namespace ruzi
