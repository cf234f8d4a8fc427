/*
 * Lets the user pick a range of averages from two lists of 3 to 40 and hands it back through the
 * globals AVR_S, AVR_E and Dlg_OK. The constructor builds the widgets. Form_Load then fills both
 * lists in the same order, hooks each list with a CMouseWheel whose handler cancels the turn, and
 * presets both lists from avrSelPresetIndex. The destructor releases the hooks through
 * Form_Unload.
 */
#include "tabs_pattern/frm_avr_sel.h"

#include "core/globals.h"
#include "core/input/enter_key_mover.h"
#include "core/mouse_wheel.h"
#include "platform/form_fit.h"
#include "platform/ui_service.h"
#include "tabs_pattern/drill_rows.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace ruzi {

namespace {

constexpr int kFirstAvr = 3;
constexpr int kLastAvr = 40;

QRect twips(int l, int t, int w, int h) { return {l / 15, t / 15, w / 15, h / 15}; }

}  // namespace

// The text is trimmed and read as a number, and the index is that number minus 3, so "12" gives 9.
// A number outside 3 to 40, a fraction such as "7.5", or unreadable text gives 37, the "40" item.
int avrSelPresetIndex(const std::optional<QString>& chosenAvr)
{
    if (!chosenAvr)
        return 0;
    bool ok = false;
    const double v = chosenAvr->trimmed().toDouble(&ok);
    for (int i = kFirstAvr; i <= kLastAvr; ++i)
        if (ok && v == i)
            return i - kFirstAvr;
    return kLastAvr - kFirstAvr;
}

FrmAVRSel::FrmAVRSel(std::optional<QString> chosenAvr, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAVR_Sel"));
    setFixedSize(5430 / 15, 2190 / 15);
    Label1 = new QLabel(QStringLiteral("選択平均値"), this);
    Label1->setGeometry(twips(255, 250, 1200, 255));
    cmbAVRS = new QComboBox(this);
    cmbAVRS->setObjectName(QStringLiteral("cmbAVRS"));
    cmbAVRS->setGeometry(twips(1500, 200, 550, 300));
    Label4 = new QLabel(QStringLiteral("～"), this);
    Label4->setGeometry(twips(2200, 250, 240, 255));
    cmbAVRE = new QComboBox(this);
    cmbAVRE->setObjectName(QStringLiteral("cmbAVRE"));
    cmbAVRE->setGeometry(twips(2500, 200, 550, 300));
    cmdOK = new QPushButton(QStringLiteral("決定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(twips(250, 1680, 1455, 375));
    cmdOK->setAutoDefault(false);
    cmdCan = new QPushButton(QStringLiteral("中止"), this);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    cmdCan->setGeometry(twips(3610, 1680, 1455, 375));
    cmdCan->setAutoDefault(false);
    setTabOrder(cmbAVRS, cmbAVRE);
    setTabOrder(cmbAVRE, cmdOK);
    setTabOrder(cmdOK, cmdCan);
    auto* mover = new EnterKeyMover(this);
    mover->watch({cmbAVRS, cmbAVRE});
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCan, &QPushButton::clicked, this, [this] { cmdCan_Click(); });
    // Form_Load runs before fitForm, so the lists are already filled when the form is fitted.
    Form_Load(chosenAvr);
    // The buttons come up under the lists: the old form left room for nothing between.
    FitOptions options;
    options.maxGapY = 16;
    fitForm(this, options);
}

// The hooks are released while the lists they watch still exist.
FrmAVRSel::~FrmAVRSel() { Form_Unload(); }

void FrmAVRSel::Form_Load(const std::optional<QString>& chosenAvr)
{
    setWindowTitle(QStringLiteral("平均値範囲指定"));
    // Both lists get the same 38 items, so in each list index i is average i + 3, which is the
    // mapping avrSelPresetIndex relies on.
    for (int i = kFirstAvr; i <= kLastAvr; ++i) {
        cmbAVRS->addItem(QString::number(i));
        cmbAVRE->addItem(QString::number(i));
    }
    clsMouseWheel11 = new CMouseWheel(this);
    clsMouseWheel11->setForm(cmbAVRS);
    // Setting cancel to -1 drops the wheel turn, so the list's selection stays as it was.
    connect(clsMouseWheel11, &CMouseWheel::MouseWheel, this, [](qint16& cancel) { cancel = -1; });
    clsMouseWheel11->SubClassHookForm();
    clsMouseWheel12 = new CMouseWheel(this);
    clsMouseWheel12->setForm(cmbAVRE);
    connect(clsMouseWheel12, &CMouseWheel::MouseWheel, this, [](qint16& cancel) { cancel = -1; });
    clsMouseWheel12->SubClassHookForm();
    const int preset = avrSelPresetIndex(chosenAvr);
    cmbAVRS->setCurrentIndex(preset);
    cmbAVRE->setCurrentIndex(preset);
}

void FrmAVRSel::Form_Unload()
{
    // Releasing sets the pointer to null, so a second call finds nothing to release.
    auto release = [](CMouseWheel*& w) {
        if (!w)
            return;
        w->SubClassUnHookForm();
        w->setForm(nullptr);
        delete w;
        w = nullptr;
    };
    release(clsMouseWheel11);
    release(clsMouseWheel12);
}

void FrmAVRSel::cmdOK_Click()
{
    // The item texts are whole numbers from 3 to 40, so both values stay in range. An equal start
    // and end, such as 10 to 10, passes.
    const int s = cmbAVRS->currentText().toInt();
    const int e = cmbAVRE->currentText().toInt();
    if (e < s) {
        MsgBox(QStringLiteral("平均値の設定範囲の数字が違っております！正しく設定してください！"), vbExclamation,
               QStringLiteral("入力データエラー"));
        cmbAVRS->setFocus();
        return;
    }
    // The globals are written only after the check passes, with Dlg_OK last.
    AVR_S = static_cast<std::int16_t>(s);
    AVR_E = static_cast<std::int16_t>(e);
    Dlg_OK = true;
    accept();
}

void FrmAVRSel::cmdCan_Click() { reject(); }

}  // namespace ruzi
