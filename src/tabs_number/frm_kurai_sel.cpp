/*
 * A modal dialog picking a fixed position (1..6), the number there (1..43) and the position whose
 * numbers are counted (1..6). Form_Load restores the three list indexes from readKuraiSel and
 * copies the texts into Sel_Kurai_Pos, Sel_Kurai_No and Sel_Kurai_Disp. cmdOK_Click rejects equal
 * positions; otherwise it writes the globals and the stored indexes and accepts. Each list gets a
 * wheel hook; unhookWheels removes the hooks when the dialog finishes or is destroyed.
 * Show_frmKurai_Sel runs the dialog and reports whether it was accepted.
 */
#include "tabs_number/frm_kurai_sel.h"

#include "core/input/enter_key_mover.h"
#include "core/mouse_wheel.h"
#include "platform/form_fit.h"
#include "platform/ui_service.h"
#include "tabs_number/analyse_graph_state.h"
#include "tabs_number/kurai_sel_store.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace ruzi {

namespace {

// Sizes are given in twips and divided by 15 into pixels; the height gains 4. The items are "1" to
// count, so an item's index is its value minus one.
QComboBox* List(QWidget* parent, const char* name, int count, int x, int y, int w, int h)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromLatin1(name));
    c->setEditable(false);
    for (int i = 1; i <= count; ++i)
        c->addItem(QString::number(i));
    c->setGeometry(x / 15, y / 15, w / 15, h / 15 + 4);
    return c;
}

std::unique_ptr<CMouseWheel> Hook(QComboBox* list)
{
    auto hook = std::make_unique<CMouseWheel>();
    hook->setForm(list);
    // Every wheel event on the list sets cancel to -1.
    QObject::connect(hook.get(), &CMouseWheel::MouseWheel, [](qint16& cancel) { cancel = -1; });
    hook->SubClassHookForm();
    return hook;
}

}  // namespace

frmKurai_Sel::frmKurai_Sel(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKurai_Sel"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The form's twip size divided by 15.
    setFixedSize(5100 / 15, 1620 / 15);
    Label1 = new QLabel(QStringLiteral("第　　　　位数字が　　　　　の時の第　    　　位数字を集計"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(195 / 15, 195 / 15, 4695 / 15, 375 / 15);
    cmbKurai1 = List(this, "cmbKurai1", 6, 400, 150, 450, 300);
    cmbKurai2 = List(this, "cmbKurai2", 43, 1600, 150, 520, 300);
    cmbKurai3 = List(this, "cmbKurai3", 6, 2950, 150, 450, 300);
    cmdOK = new QPushButton(QStringLiteral("決定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(3480 / 15, 1080 / 15, 1455 / 15, 375 / 15);
    cmdOK->setAutoDefault(false);
    // cmbKurai2 comes first in the tab order, which matches the focus Form_Load gives it.
    setTabOrder(cmbKurai2, cmbKurai1);
    setTabOrder(cmbKurai1, cmbKurai3);
    setTabOrder(cmbKurai3, cmdOK);
    auto* mover = new EnterKeyMover(this);
    mover->watch({cmbKurai1, cmbKurai2, cmbKurai3});
    connect(cmdOK, &QPushButton::clicked, this, &frmKurai_Sel::cmdOK_Click);
    // The destructor calls unhookWheels as well. Hooks already reset are skipped, so the second
    // call does nothing.
    connect(this, &QDialog::finished, this, [this] { unhookWheels(); });
    // Runs before the caption is split and the form fitted, so those steps see the lists as
    // loaded.
    Form_Load();
    // The sentence stands around the three lists: each part of it beside its list.
    splitCaptionAtInsets(Label1, {cmbKurai1, cmbKurai2, cmbKurai3});
    // The button comes up under the sentence: the old form left room for nothing between.
    FitOptions options;
    options.maxGapY = 16;
    fitForm(this, options);
}

frmKurai_Sel::~frmKurai_Sel() { unhookWheels(); }

void frmKurai_Sel::Form_Load()
{
    clsMouseWheel11 = Hook(cmbKurai1);
    clsMouseWheel12 = Hook(cmbKurai2);
    clsMouseWheel13 = Hook(cmbKurai3);
    setWindowTitle(QStringLiteral("位別出現回数グラフの条件設定"));
    // Opening the dialog already overwrites the globals with the stored choice, even when it is
    // then closed without 決定.
    const KuraiSelIndexes s = readKuraiSel();
    cmbKurai1->setCurrentIndex(s.pos);
    cmbKurai2->setCurrentIndex(s.no);
    cmbKurai3->setCurrentIndex(s.disp);
    Sel_Kurai_Pos = cmbKurai1->currentText();
    Sel_Kurai_No = cmbKurai2->currentText();
    Sel_Kurai_Disp = cmbKurai3->currentText();
    cmbKurai2->setFocus();
}

void frmKurai_Sel::cmdOK_Click()
{
    // The same position for selection and display keeps the dialog open after the message.
    if (cmbKurai1->currentText() == cmbKurai3->currentText()) {
        MsgBox(QStringLiteral("選択位と表示位が同じです！"), vbExclamation, QStringLiteral("入力データエラー"));
        return;
    }
    Sel_Kurai_Pos = cmbKurai1->currentText();
    Sel_Kurai_No = cmbKurai2->currentText();
    Sel_Kurai_Disp = cmbKurai3->currentText();
    // Indexes are stored, not texts; they are the values minus one.
    writeKuraiSel({cmbKurai1->currentIndex(), cmbKurai2->currentIndex(), cmbKurai3->currentIndex()});
    accept();
}

void frmKurai_Sel::unhookWheels()
{
    for (auto* hook : {&clsMouseWheel11, &clsMouseWheel12, &clsMouseWheel13}) {
        if (!*hook)
            continue;
        (*hook)->SubClassUnHookForm();
        (*hook)->setForm(nullptr);
        // Resetting the pointer frees the hook, and the null check at the top of the loop skips it
        // on any later call.
        hook->reset();
    }
}

bool Show_frmKurai_Sel(QWidget* parent)
{
    // A stack dialog run modally. Only cmdOK's accept gives true; closing from the title bar does
    // not.
    frmKurai_Sel dlg(parent);
    return dlg.exec() == QDialog::Accepted;
}

}  // namespace ruzi
