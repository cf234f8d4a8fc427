/*
 * Lets the user choose which rules collect candidate numbers from the newest draw, stores those
 * rules, and fills the other group from them. frmMain_optSel_Click_Auto clears Data_Change and
 * runs the dialog. It goes on only when cmdOK_Click has set Data_Change again after checkAutoRules
 * accepted the boxes; a cancelled or never-shown dialog restores the mode option instead. When it
 * goes on, it saves and empties the six, axis, linked and other groups, rereads the newest draw,
 * collects numbers while skipping the excluded group, and switches to mode 3. Form_Load both ticks
 * the boxes from the stored rules and captions the 和１ number boxes with the newest draw, so the
 * dialog is shown only when that read found a draw.
 */
#include "selection/frm_apattern_sel.h"

#include "core/attributes/period_history_sql.h"
#include "core/globals.h"
#include "core/input/enter_key_mover.h"
#include "platform/ui_service.h"
#include "platform/window_fit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruzi {

namespace {

std::int16_t boxValue(const QCheckBox* c) { return c->isChecked() ? 1 : 0; }

void setBox(QCheckBox* c, std::int16_t v) { c->setChecked(v != 0); }

// Shows or hides the boxes in [first, last) to follow the owner's tick; callers start the range at
// slot 1 because slot 0 of the arrays is unused.
void showGroup(QCheckBox* owner, QCheckBox* const* first, QCheckBox* const* last)
{
    const bool on = owner->isChecked();
    for (auto* b = first; b != last; ++b)
        (*b)->setVisible(on);
    // The first number box gets the focus once the dialog is up.
    if (on && owner->window()->isVisible())
        (*first)->setFocus();
}

// Reads slots 1 to Sel_No_Cnt4 but never past the table's end, and skips values outside 1 to 43,
// so numberBit only sees numbers that can be drawn.
NumberMask excludedNumbers()
{
    NumberMask m = 0;
    for (int i = 1; i <= Sel_No_Cnt4 && i < static_cast<int>(Sel_No_TBL4.size()); ++i)
        if (Sel_No_TBL4[static_cast<size_t>(i)] >= 1 && Sel_No_TBL4[static_cast<size_t>(i)] <= 43)
            m |= numberBit(Sel_No_TBL4[static_cast<size_t>(i)]);
    return m;
}

// Leaves only the unused slot 0 and a count of 0, the same empty form that clear and replace
// produce.
void emptyGroup(NumberGroup& table, std::int16_t& count)
{
    table.assign(1, 0);
    count = 0;
}

}  // namespace

void showAutoSetNoDrawError()
{
    MsgBox(QStringLiteral("表示中の期間に当籤データがないため、自動設定できません！"), vbExclamation,
           QStringLiteral("自動設定不可"));
}

void frmMain_optSel_Click_Auto(const AutoSetHost& host)
{
    // Cleared here so that only the dialog's cmdOK_Click can set it; after the dialog closes, it
    // tells a confirmation from a cancel.
    Data_Change = false;
    {
        // Scoped so the dialog is destroyed before the wheel hook is set again; a dialog whose
        // load stopped is never shown and leaves Data_Change false.
        frmAPattern_Sel dialog(host.mainWindow);
        if (dialog.loaded())
            dialog.exec();
    }
    if (host.wheelRehook)
        host.wheelRehook();
    // Cancelled, closed or never shown: the mode option goes back to the mode in force and
    // Data_Change is set true again.
    if (!Data_Change) {
        if (host.modeOptionRestore)
            host.modeOptionRestore();
        Data_Change = true;
        return;
    }
    DoEventsNow();
    if (host.groupsSave)
        host.groupsSave();
    if (host.selClearAll)
        host.selClearAll();
    // The excluded group is left as it is, because excludedNumbers reads it below to keep those
    // numbers out of the collection.
    emptyGroup(Sel_No_TBL, Sel_No_Cnt);
    emptyGroup(Sel_No_TBL1, Sel_No_Cnt1);
    emptyGroup(Sel_No_TBL2, Sel_No_Cnt2);
    emptyGroup(Sel_No_TBL3, Sel_No_Cnt3);

    std::optional<std::array<int, 6>> previous;
    // The draw is read again rather than taken from the dialog; a false return closes the main
    // window after the groups have already been emptied.
    if (!readNewestDraw(previous)) {
        if (host.mainWindowClose)
            host.mainWindowClose();
        return;
    }
    if (!previous) {
        // The period lost its draws since the dialog read them; the groups stay saved.
        showAutoSetNoDrawError();
        return;
    }
    // Uses the rules that cmdOK_Click just stored; each number is appended after slot 0, so the
    // count equals the vector's size.
    const std::vector<int> numbers = collectAutoCandidates(currentAutoRules, *previous, excludedNumbers());
    Sel_No_TBL3.assign(1, 0);
    for (int n : numbers)
        Sel_No_TBL3.push_back(static_cast<std::int16_t>(n));
    Sel_No_Cnt3 = static_cast<std::int16_t>(numbers.size());
    Sel_No_Syu = 3;
    if (host.otherModeEnter)
        host.otherModeEnter();
}

frmAPattern_Sel::frmAPattern_Sel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAPattern_Sel"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFont(QFont(QStringLiteral("IPAPGothic")));

    // Each box has the dialog as its parent, so Qt deletes it along with the dialog.
    auto box = [this](const char* name, const QString& caption) {
        auto* c = new QCheckBox(caption, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    chkPast = box("chkPast", QStringLiteral("直前回"));
    chkSlide = box("chkSlide", QStringLiteral("スライド"));
    chkWa4 = box("chkWa4", QStringLiteral("和４（前回の２つの数字の差）"));
    chkWa2 = box("chkWa2", QStringLiteral("和２（前回の２つの数字の和）"));
    chkWa1 = box("chkWa1", QStringLiteral("和１（前回の１つの数字が２つに分かれる）"));
    auto* wa1Row = new QHBoxLayout;
    wa1Row->addSpacing(24);
    // Slots 1 to 6 are filled and slot 0 stays null, matching the 1-based rule arrays; captions
    // are set later from the newest draw.
    for (int i = 1; i <= 6; ++i) {
        chkWa1No[static_cast<size_t>(i)] = box("chkWa1No", QString());
        wa1Row->addWidget(chkWa1No[static_cast<size_t>(i)]);
    }
    wa1Row->addStretch();
    chkWa3 = box("chkWa3", QStringLiteral("和３（今回の２つの数字の和）"));
    chkArea = box("chkArea", QStringLiteral("エリア指定"));
    auto* areaRow = new QHBoxLayout;
    areaRow->addSpacing(24);
    for (int i = 1; i <= 5; ++i) {
        chkAreaNo[static_cast<size_t>(i)] = box("chkAreaNo", QString::number(i - 1));
        areaRow->addWidget(chkAreaNo[static_cast<size_t>(i)]);
    }
    areaRow->addStretch();
    cmdOK = new QPushButton(QStringLiteral("決定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCan = new QPushButton(QStringLiteral("中止"), this);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));

    auto* layout = new QVBoxLayout(this);
    for (QCheckBox* c : {chkPast, chkSlide, chkWa4, chkWa2, chkWa1})
        layout->addWidget(c);
    layout->addLayout(wa1Row);
    layout->addWidget(chkWa3);
    layout->addWidget(chkArea);
    layout->addLayout(areaRow);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch();
    buttons->addWidget(cmdCan);
    layout->addLayout(buttons);

    auto* mover = new EnterKeyMover(this);
    mover->watch({chkPast, chkSlide, chkWa4, chkWa2, chkWa1, chkWa3, chkArea});
    for (int i = 1; i <= 6; ++i)
        mover->watch(chkWa1No[static_cast<size_t>(i)]);
    for (int i = 1; i <= 5; ++i)
        mover->watch(chkAreaNo[static_cast<size_t>(i)]);

    // toggled also fires for the setBox calls in Form_Load, so each number row follows its owner
    // box both while loading and on user clicks.
    connect(chkWa1, &QCheckBox::toggled, this, &frmAPattern_Sel::chkWa1_Click);
    connect(chkArea, &QCheckBox::toggled, this, &frmAPattern_Sel::chkArea_Click);
    connect(cmdOK, &QPushButton::clicked, this, &frmAPattern_Sel::cmdOK_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmAPattern_Sel::cmdCan_Click);

    Form_Load();
    keepFittedToContents(this);
}

void frmAPattern_Sel::Form_Load()
{
    setWindowTitle(QStringLiteral("その他候補数字自動設定"));
    const AutoRules r = readAutoRules();
    setBox(chkPast, r.chkPast_Auto);
    setBox(chkSlide, r.chkSlide_Auto);
    setBox(chkWa4, r.chkWa4_Auto);
    setBox(chkWa2, r.chkWa2_Auto);
    setBox(chkWa1, r.chkWa1_Auto);
    for (int i = 1; i <= 6; ++i)
        setBox(chkWa1No[static_cast<size_t>(i)], r.chkWa1No_Auto[static_cast<size_t>(i)]);
    // Called directly because setBox emits toggled only when the state changes, and a box that
    // stays unticked would otherwise leave its row showing; the window is not yet visible, so no
    // focus moves.
    chkWa1_Click();
    setBox(chkWa3, r.chkWa3_Auto);
    setBox(chkArea, r.chkArea_Auto);
    for (int i = 1; i <= 5; ++i)
        setBox(chkAreaNo[static_cast<size_t>(i)], r.chkAreaNo_Auto[static_cast<size_t>(i)]);
    chkArea_Click();

    std::optional<std::array<int, 6>> previous;
    // A false return leaves loaded_ false, so the caller skips the dialog even though the rule
    // boxes are already set.
    if (!readNewestDraw(previous))
        return;
    if (!previous) {
        showAutoSetNoDrawError();
        return;
    }
    // Box i shows draw element i-1; e.g. a draw 3, 11, 20, 28, 35, 41 captions boxes 1 to 6 with
    // those numbers in order.
    for (int i = 1; i <= 6; ++i)
        chkWa1No[static_cast<size_t>(i)]->setText(QString::number((*previous)[static_cast<size_t>(i - 1)]));
    loaded_ = true;
}

void frmAPattern_Sel::chkWa1_Click() { showGroup(chkWa1, &chkWa1No[1], chkWa1No.data() + chkWa1No.size()); }

void frmAPattern_Sel::chkArea_Click() { showGroup(chkArea, &chkAreaNo[1], chkAreaNo.data() + chkAreaNo.size()); }

AutoRules frmAPattern_Sel::boxes() const
{
    AutoRules r;
    r.chkPast_Auto = boxValue(chkPast);
    r.chkSlide_Auto = boxValue(chkSlide);
    r.chkWa1_Auto = boxValue(chkWa1);
    r.chkWa2_Auto = boxValue(chkWa2);
    r.chkWa3_Auto = boxValue(chkWa3);
    r.chkWa4_Auto = boxValue(chkWa4);
    r.chkArea_Auto = boxValue(chkArea);
    for (int i = 1; i <= 6; ++i)
        r.chkWa1No_Auto[static_cast<size_t>(i)] = boxValue(chkWa1No[static_cast<size_t>(i)]);
    for (int i = 1; i <= 5; ++i)
        r.chkAreaNo_Auto[static_cast<size_t>(i)] = boxValue(chkAreaNo[static_cast<size_t>(i)]);
    return r;
}

void frmAPattern_Sel::cmdOK_Click()
{
    const AutoRules r = boxes();
    // On a refusal nothing is stored, the dialog stays open, and focus goes to the box the refusal
    // names, or to chkWa3 when no case matches.
    if (const std::optional<AutoRuleRefusal> refusal = checkAutoRules(r)) {
        MsgBox(refusal->message, vbExclamation, QStringLiteral("入力データエラー"));
        QCheckBox* focus = chkWa3;
        switch (refusal->focus) {
        case AutoRuleFocus::Past: focus = chkPast; break;
        case AutoRuleFocus::Wa1No1: focus = chkWa1No[1]; break;
        case AutoRuleFocus::Wa3: focus = chkWa3; break;
        case AutoRuleFocus::AreaNo1: focus = chkAreaNo[1]; break;
        }
        focus->setFocus();
        return;
    }
    // Data_Change is the only signal back to the caller; the rules are kept in memory for the
    // collection and written out for the next load.
    Data_Change = true;
    currentAutoRules = r;
    writeAutoRules(r);
    accept();
}

void frmAPattern_Sel::cmdCan_Click() { reject(); }

}  // namespace ruzi
