/*
 * Shows the modal dialog for choosing one of the sixteen data-table exports and its parameters.
 * The constructor lays out the controls, then Form_Load restores the stored settings into the
 * program-wide copies and the controls, then fitPanels sizes the captions and panels. Choosing a
 * kind shows that kind's single parameter panel and focuses the control named by its row in the
 * kind table. 決定 reads the controls into ExportParams and passes them to Dispatch_Export, then
 * either shows the refusal or accepts. Closing through done or the destructor runs Form_Unload
 * once, writing the choices back; done refuses to close while an export runs.
 */
#include "data_export/frm_data_sel.h"

#include "core/globals.h"
#include "core/input/control_action.h"
#include "core/input/enter_key_mover.h"
#include "core/mouse_wheel.h"
#include "data_export/data_export_keys.h"
#include "data_export/data_export_state.h"
#include "data_export/export_frame.h"
#include "platform/flex_grid.h"
#include "platform/form_fit.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"
#include "platform/window_fit.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace ruzi {

namespace {

// The vertical pitch of the stage rows of kind 2 and the class rows of kind 15.
constexpr int kRowHeight = 28;
constexpr int kComboWidth = 58;

// Radio captions indexed by kind - 1.
const char* const kKindCaptions[16] = {
    "当籤データ = 数字属性データ表",
    "回数間隔別出現回数 = 指定間隔における数字別出現回数表",
    "数差1 = 各数差昇降順並べ替え表",
    "数差2 = 各数差別間隔表",
    "数差3 = 数差（1～6）の指定範囲における数位別数字出現回数表",
    "数差4 = 平均値の指定範囲における数差（1～6）別出現回数表",
    "数差5 = 数差（1～6）の指定範囲における平均値別出現回数表",
    "数差6 = 数差（1～6）の指定範囲における各数差間隔表",
    "位別数字出現回数1 = 第１位～第６位の数字別出現回数表",
    "位別数字出現回数2 = 任意の位・数字指定におけるその他の位・数字別出現回数表",
    "位別属性出現回数",
    "位別直前間隔集計",
    "当籤全数字直前間隔別集計",
    "属性別集計",
    "間隔パターン",
    "３個数字セット別集計",
};

// A stored value read back as the old program did: its leading number, as text.
QString NumberBack(const QString& stored) { return NumberText(Val(stored)); }

// A stored list position: a whole number from -1 (nothing chosen) to the last item;
// anything else (a hand-edited file) takes the default.
int ListPosition(const QString& stored, int count, int fallback)
{
    // For example "7" with 11 items gives 7, while "7.5", "11" or "-2" give the fallback; "-1" is
    // kept as no choice.
    const double v = Val(stored);
    if (v != std::floor(v) || v < -1 || v >= count)
        return fallback;
    return static_cast<int>(v);
}

// With emptyFirst, position 0 is the blank item, so for cmbTime (1..10) position k shows interval
// k and the default position 7 shows "7".
void Fill(QComboBox* combo, int from, int to, bool emptyFirst = false)
{
    combo->clear();
    if (emptyFirst)
        combo->addItem(QString());
    for (int v = from; v <= to; ++v)
        combo->addItem(QString::number(v));
}

QComboBox* NewCombo(QWidget* parent, const QString& name)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMaxVisibleItems(12);
    return c;
}

QLabel* NewLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

// Places `field` over the blanks of `label`, after the text `before`.
void PlaceInGap(QLabel* label, QWidget* field, const QString& before, int width)
{
    // The field starts where the text `before` ends and is centred vertically on the label as a
    // 24-pixel box; raise keeps it drawn over the label's blanks.
    const QFontMetrics fm(label->font());
    const int x = label->x() + fm.horizontalAdvance(before);
    field->setGeometry(x, label->y() + (label->height() - 24) / 2, width, 24);
    field->raise();
}

QFrame* NewPanel(QWidget* parent, const QString& name, int height)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFixedSize(520, height);
    // Every panel starts hidden; optSyu_Click shows the one for the chosen kind.
    f->hide();
    return f;
}

}  // namespace

DataOutHost Data_Out_Host(const FlexGrid* msgAVR, const QLabel* lblSel_Cnt, int nowTime)
{
    DataOutHost host;
    host.nowTime = nowTime;
    // Row 0 and rows past the grid's end give no average, so the dialog then offers the full
    // average range.
    if (msgAVR && AVR_Row >= 1 && AVR_Row < msgAVR->rows())
        host.avrText = msgAVR->textMatrix(AVR_Row, 0);
    if (lblSel_Cnt)
        host.selCntCaption = lblSel_Cnt->text();
    return host;
}

void Open_frmData_Sel(QWidget* mainWindow, const DataOutHost& host)
{
    // The dialog lives on the stack, so its destructor runs Form_Unload if done has not already.
    frmData_Sel dialog(host, mainWindow);
    dialog.exec();
}

frmData_Sel::frmData_Sel(const DataOutHost& host, QWidget* parent) : QDialog(parent), host_(host)
{
    setObjectName(QStringLiteral("frmData_Sel"));
    // Controls must exist before Form_Load fills them, and fitPanels measures what Form_Load has
    // set.
    buildControls();
    Form_Load();
    fitPanels();
}

frmData_Sel::~frmData_Sel()
{
    // This covers destruction without done; unloaded_ keeps the settings from being written twice.
    if (!unloaded_)
        Form_Unload();
}

void frmData_Sel::buildControls()
{
    fraSyu = new QGroupBox(QStringLiteral("出力種別"), this);
    fraSyu->setObjectName(QStringLiteral("fraSyu"));
    auto* kinds = new QGridLayout(fraSyu);
    kinds->setVerticalSpacing(2);
    for (int k = 1; k <= 16; ++k) {
        // The number labels are named Label6..Label21, five above their kind.
        optLabel[static_cast<size_t>(k)] =
            NewLabel(fraSyu, QStringLiteral("Label%1").arg(k + 5), QStringLiteral("%1.").arg(k));
        optLabel[static_cast<size_t>(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        auto* opt = new QRadioButton(QString::fromUtf8(kKindCaptions[k - 1]), fraSyu);
        opt->setObjectName(QStringLiteral("optSyu_%1").arg(k));
        optSyu[static_cast<size_t>(k)] = opt;
        kinds->addWidget(optLabel[static_cast<size_t>(k)], k - 1, 0);
        kinds->addWidget(opt, k - 1, 1);
        // toggled fires for the button turned off as well, so only the one turned on calls
        // optSyu_Click.
        connect(opt, &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                optSyu_Click(k);
        });
    }
    kinds->setColumnStretch(1, 1);

    Label5 = NewLabel(this, QStringLiteral("Label5"), QStringLiteral("本体で選ばれている回数を対象に集計します"));
    Label5->setStyleSheet(QStringLiteral("color: #ff0000;"));

    // The panels of the kinds lie on one another in one area, as wide as the widest, so
    // that the window keeps its width whichever kind is chosen; its height is that of the
    // panel shown, and with none the area takes no room (fitParamArea).
    paramArea = new QWidget(this);
    paramArea->setObjectName(QStringLiteral("paramArea"));
    // Kind 2: the reference draw and the ten stages.
    fraSel = NewPanel(paramArea, QStringLiteral("fraSel"), 40 + 5 * kRowHeight + 8);
    Label1 = NewLabel(fraSel, QStringLiteral("Label1"), QStringLiteral("最新回　第　　　回"));
    Label1->move(12, 8);
    Label1->adjustSize();
    txtTime_No = new QLineEdit(QStringLiteral("9999"), fraSel);
    txtTime_No->setObjectName(QStringLiteral("txtTime_No"));
    txtTime_No->setAlignment(Qt::AlignRight);
    txtTime_No->setMaxLength(4);
    // Input methods are turned off for this box, and Check_Kankaku_Params still refuses anything
    // but half-width digits.
    txtTime_No->setAttribute(Qt::WA_InputMethodEnabled, false);
    PlaceInGap(Label1, txtTime_No, QStringLiteral("最新回　第"), 44);
    const QString letters = QStringLiteral("ABCDEFGHIJ");
    for (int i = 1; i <= 10; ++i) {
        const QString letter = letters.mid(i - 1, 1);
        QLabel* label = NewLabel(fraSel, QStringLiteral("Label4_%1").arg(i),
                                 QStringLiteral("段階") + letter + QStringLiteral("間隔　　　　回"));
        label->move((i % 2) ? 12 : 262, 40 + ((i - 1) / 2) * kRowHeight);
        label->adjustSize();
        Label4[static_cast<size_t>(i)] = label;
        cmbTime[static_cast<size_t>(i)] = NewCombo(fraSel, QStringLiteral("cmbTime_%1").arg(i));
        PlaceInGap(label, cmbTime[static_cast<size_t>(i)], QStringLiteral("段階") + letter + QStringLiteral("間隔"),
                   kComboWidth);
    }

    // Kinds 5, 7, 8: the range of 数差(1-6).
    fraSel2 = NewPanel(paramArea, QStringLiteral("fraSel2"), 44);
    lblSusa = NewLabel(fraSel2, QStringLiteral("lblSusa"), QStringLiteral("<1-6>数差　　　　～"));
    lblSusa->move(12, 10);
    lblSusa->adjustSize();
    for (int i = 1; i <= 2; ++i) {
        cmbSusa[static_cast<size_t>(i)] = NewCombo(fraSel2, QStringLiteral("cmbSusa_%1").arg(i));
        // The lists run 5..42, so the stored default positions 25 and 28 show "30" and "33".
        Fill(cmbSusa[static_cast<size_t>(i)], 5, 42);
    }
    PlaceInGap(lblSusa, cmbSusa[1], QStringLiteral("<1-6>数差"), kComboWidth);
    // The second list first sits after the whole caption plus a blank; fitPanels moves it once the
    // caption is split.
    PlaceInGap(lblSusa, cmbSusa[2], lblSusa->text() + QStringLiteral(" "), kComboWidth);

    // Kind 6: the range of the average.
    fraSel3 = NewPanel(paramArea, QStringLiteral("fraSel3"), 44);
    Label3 = NewLabel(fraSel3, QStringLiteral("Label3"), QStringLiteral("選択平均値　　 　～"));
    Label3->move(12, 10);
    Label3->adjustSize();
    for (int i = 1; i <= 2; ++i)
        cmbAVR[static_cast<size_t>(i)] = NewCombo(fraSel3, QStringLiteral("cmbAVR_%1").arg(i));
    PlaceInGap(Label3, cmbAVR[1], QStringLiteral("選択平均値"), kComboWidth);
    PlaceInGap(Label3, cmbAVR[2], Label3->text() + QStringLiteral(" "), kComboWidth);

    // Kind 10: a position and the number standing there.
    fraSel4 = NewPanel(paramArea, QStringLiteral("fraSel4"), 44);
    Label2 = NewLabel(fraSel4, QStringLiteral("Label2"), QStringLiteral("第　　　位数字"));
    Label2->move(12, 10);
    Label2->adjustSize();
    cmbKurai = NewCombo(fraSel4, QStringLiteral("cmbKurai"));
    cmbNo = NewCombo(fraSel4, QStringLiteral("cmbNo"));
    PlaceInGap(Label2, cmbKurai, QStringLiteral("第"), 44);
    PlaceInGap(Label2, cmbNo, Label2->text() + QStringLiteral(" "), kComboWidth);

    // Kind 15: the four interval classes.
    fraSel5 = NewPanel(paramArea, QStringLiteral("fraSel5"), 8 + 4 * kRowHeight + 8);
    const struct {
        int index;
        const char* text;
    } classRows[4] = {{19, "a = 間隔　　　 0"}, {17, "b = 間隔　　　 1"}, {15, "c = 間隔　　　　"},
                      {13, "d = 間隔　　　　"}};
    for (int r = 0; r < 4; ++r) {
        QLabel* l = NewLabel(fraSel5, QStringLiteral("Label4_%1").arg(classRows[r].index),
                             QString::fromUtf8(classRows[r].text));
        l->move(12, 8 + r * kRowHeight);
        l->adjustSize();
        Label4[static_cast<size_t>(classRows[r].index)] = l;
    }
    const int startX = 12 + QFontMetrics(font()).horizontalAdvance(QStringLiteral("d = 間隔　")) ;
    const int tildeX = startX + 50;
    const int endX = tildeX + 24;
    for (int r = 1; r < 4; ++r) {
        const int index = 18 - 2 * r;   // 16, 14, 12
        QLabel* tilde = NewLabel(fraSel5, QStringLiteral("Label4_%1").arg(index), QStringLiteral("～"));
        tilde->move(tildeX, 8 + r * kRowHeight + 4);
        tilde->adjustSize();
        Label4[static_cast<size_t>(index)] = tilde;
    }
    for (int i = 3; i <= 4; ++i) {
        lblTimeS[static_cast<size_t>(i)] = NewLabel(fraSel5, QStringLiteral("lblTimeS_%1").arg(i), QString());
        // lblTimeS(3) is on row c and lblTimeS(4) on row d, each showing the start of its class.
        lblTimeS[static_cast<size_t>(i)]->setGeometry(startX, 8 + (i - 1) * kRowHeight + 4, 44, 20);
        lblTimeS[static_cast<size_t>(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    lblTimeE[4] = NewLabel(fraSel5, QStringLiteral("lblTimeE_4"), QString());
    lblTimeE[4]->setGeometry(endX, 8 + 3 * kRowHeight + 4, 80, 20);
    for (int i = 2; i <= 3; ++i) {
        cmbTimeE[static_cast<size_t>(i)] = NewCombo(fraSel5, QStringLiteral("cmbTimeE_%1").arg(i));
        // cmbTimeE(2) ends class b on row 1 and cmbTimeE(3) ends class c on row 2.
        cmbTimeE[static_cast<size_t>(i)]->setGeometry(endX, 8 + (i - 1) * kRowHeight, kComboWidth + 6, 24);
        // Filling these lists in Form_Load also fires this signal; Form_Load then sets the starts
        // and the Old_TimeE values itself.
        connect(cmbTimeE[static_cast<size_t>(i)], &QComboBox::currentIndexChanged, this,
                [this, i](int) { cmbTimeE_Click(i); });
    }

    cmdOK = new QPushButton(QStringLiteral("決定"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCan = new QPushButton(QStringLiteral("中止"), this);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    for (QPushButton* b : {cmdOK, cmdCan}) {
        // Neither button is a default, so Enter does not press 決定; the EnterKeyMover below takes
        // Enter instead.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cmdOK, &QPushButton::clicked, this, &frmData_Sel::cmdOK_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmData_Sel::cmdCan_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addStretch(1);
    buttons->addWidget(cmdCan);
    auto* layout = new QVBoxLayout(this);
    // With a fixed-size constraint the window follows the layout's size hint, so it shrinks or
    // grows as panels are shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    dropMaximizeButton(this);
    layout->addWidget(fraSyu);
    layout->addWidget(Label5);
    layout->addWidget(paramArea);
    layout->addLayout(buttons);

    // Tab order: the kinds, the parameters from top to bottom, 決定 and 中止.
    std::vector<QWidget*> order;
    for (int k = 1; k <= 16; ++k)
        order.push_back(optSyu[static_cast<size_t>(k)]);
    order.push_back(txtTime_No);
    for (int i = 1; i <= 10; ++i)
        order.push_back(cmbTime[static_cast<size_t>(i)]);
    order.insert(order.end(), {cmbSusa[1], cmbSusa[2], cmbAVR[1], cmbAVR[2], cmbKurai, cmbNo, cmbTimeE[2],
                               cmbTimeE[3], cmdOK, cmdCan});
    // Each setTabOrder call links a pair, so the chain runs through the whole list in order.
    for (size_t i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    // Enter moves along the tab order; the reference draw selects its text when entered.
    auto* mover = new EnterKeyMover(this);
    // The last two entries, 決定 and 中止, are left out, so Enter is not handled by the mover on the
    // buttons.
    for (size_t i = 0; i + 2 < order.size(); ++i)
        mover->watch(order[i]);
    (new FocusTextSelector(this))->watch(txtTime_No);

    // Kind 1 is set when the window is created, before the stored kind is applied.
    optSyu[1]->setChecked(true);
}

std::vector<QComboBox*> frmData_Sel::wheelCombos() const
{
    std::vector<QComboBox*> combos;
    for (int i = 1; i <= 10; ++i)
        combos.push_back(cmbTime[static_cast<size_t>(i)]);
    // The average lists are not in this set, so they get no wheel handler.
    combos.insert(combos.end(), {cmbSusa[1], cmbSusa[2], cmbKurai, cmbNo, cmbTimeE[2], cmbTimeE[3]});
    return combos;
}

void frmData_Sel::fitPanels()
{
    // Captions with blanks for a box or a list are cut around it, then every panel takes
    // the room its texts and lists need.
    splitCaptionAtInsets(Label1, {txtTime_No});
    for (int i = 1; i <= 10; ++i)
        splitCaptionAtInsets(Label4[static_cast<size_t>(i)], {cmbTime[static_cast<size_t>(i)]});
    // The second list of a range, and the number after 数字, stand after the caption's end.
    const auto after = [](QWidget* field, const std::vector<QLabel*>& parts) {
        if (!parts.empty())
            field->move(parts.back()->geometry().right() + 1 + 4, field->y());
    };
    after(cmbSusa[2], splitCaptionAtInsets(lblSusa, {cmbSusa[1]}));
    after(cmbAVR[2], splitCaptionAtInsets(Label3, {cmbAVR[1]}));
    after(cmbNo, splitCaptionAtInsets(Label2, {cmbKurai}));
    // The blanks that end the captions of classes c and d are the room of their starts.
    for (int i : {15, 13}) {
        QLabel* l = Label4[static_cast<size_t>(i)];
        l->setText(captionParts(l->text()).value(0));
        l->adjustSize();
    }
    // "101" is the width sample for the class start labels.
    for (int i = 3; i <= 4; ++i)
        setFitSamples(lblTimeS[static_cast<size_t>(i)], {QStringLiteral("101")});
    setFitSamples(txtTime_No, {QStringLiteral("9999")});
    // Each panel is sized to its contents before the area's width is taken from the widest one.
    for (QFrame* f : {fraSel, fraSel2, fraSel3, fraSel4, fraSel5})
        fitForm(f);
    fitParamArea();
}

void frmData_Sel::fitParamArea()
{
    int width = 0;
    QFrame* shown = nullptr;
    for (QFrame* f : {fraSel, fraSel2, fraSel3, fraSel4, fraSel5}) {
        width = std::max(width, f->width());
        // isHidden is used because the dialog may not be on screen yet, when isVisible would be
        // false for every panel.
        if (!f->isHidden())
            shown = f;
    }
    // With no panel shown the area is 0 high and hidden, so it takes no room in the layout.
    paramArea->setFixedSize(width, shown ? shown->height() : 0);
    paramArea->setVisible(shown != nullptr);
    // The kinds' frame is at least as wide as the panels, so that the window keeps its width.
    fraSyu->setMinimumWidth(std::max(width, fraSyu->minimumSizeHint().width()));
}

void frmData_Sel::Form_Load()
{
    // A leading 0 puts the first prime at index 1.
    Sosu_TBL = {0, 2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43};
    // The default reference is the newest draw number; NumberBack reduces whatever is stored to
    // its leading number.
    Out_Time_No = NumberBack(INI_Read(Ini_File, Out_Time_No_Key.key(), QString::number(host_.nowTime - 1)));
    Out_Syu = NumberBack(INI_Read(Ini_File, Out_Syu_Key));
    for (int i = 0; i < 10; ++i)
        Out_Time[static_cast<size_t>(i)] = NumberBack(INI_Read(Ini_File, Out_Time_Keys[static_cast<size_t>(i)]));
    for (int i = 1; i <= 10; ++i)
        Stage_Name[static_cast<size_t>(i)] = QString(QChar(u'A' + (i - 1)));
    setWindowTitle(QStringLiteral("当籤データ出力指定"));

    for (QComboBox* combo : wheelCombos()) {
        auto wheel = std::make_unique<CMouseWheel>();
        wheel->setForm(combo);
        // Each wheel event on these lists sets Cancel to -1.
        connect(wheel.get(), &CMouseWheel::MouseWheel, this, [](qint16& Cancel) { Cancel = -1; });
        wheel->SubClassHookForm();
        clsMouseWheel_.push_back(std::move(wheel));
    }

    // The kind: a stored number outside 1..16 (a hand-edited file) takes kind 1.
    int kind = ListPosition(Out_Syu, 17, 1);
    if (kind < 1)
        kind = 1;
    optSyu[static_cast<size_t>(kind)]->setChecked(true);
    // optSyu_Click is called directly because setChecked emits toggled only when the state
    // changes, and kind 1 is already checked.
    optSyu_Click(kind);

    txtTime_No->setText(Out_Time_No);
    for (int i = 1; i <= 10; ++i) {
        QComboBox* c = cmbTime[static_cast<size_t>(i)];
        Fill(c, 1, 10, true);
        // A stored position outside 0..10 falls back to 7, the interval 7.
        c->setCurrentIndex(ListPosition(Out_Time[static_cast<size_t>(i - 1)], c->count(), 7));
    }
    Fill(cmbAVR[1], 3, 40);
    Fill(cmbAVR[2], 3, 40);
    // The sum lists were filled in buildControls, so their counts are already known here.
    cmbSusa[1]->setCurrentIndex(ListPosition(INI_Read(Ini_File, Out_SusaS_Key), cmbSusa[1]->count(), 25));
    cmbSusa[2]->setCurrentIndex(ListPosition(INI_Read(Ini_File, Out_SusaE_Key), cmbSusa[2]->count(), 28));

    // Both ends of the average range start at the average chosen last in the main window;
    // a value outside the list leaves its last item. With no row chosen, the whole range.
    if (host_.avrText) {
        const double target = Val(*host_.avrText);
        for (int i = 1; i <= 2; ++i) {
            QComboBox* c = cmbAVR[static_cast<size_t>(i)];
            // If no item matches, the last item is used; for example a main-window average of 12.5
            // matches no item of 3..40 and gives "40".
            int found = c->count() - 1;
            for (int pos = 0; pos < c->count(); ++pos)
                if (Val(c->itemText(pos)) == target) {
                    found = pos;
                    break;
                }
            c->setCurrentIndex(found);
        }
    } else {
        // With no average from the main window, the range is the whole list, 3 to 40.
        cmbAVR[1]->setCurrentIndex(0);
        cmbAVR[2]->setCurrentIndex(cmbAVR[2]->count() - 1);
    }

    Fill(cmbKurai, 1, 6);
    Fill(cmbNo, 1, 43);
    // Position 0 is the first position and the number 1.
    cmbKurai->setCurrentIndex(ListPosition(INI_Read(Ini_File, Out_Kurai_Key), cmbKurai->count(), 0));
    cmbNo->setCurrentIndex(ListPosition(INI_Read(Ini_File, Out_No_Key), cmbNo->count(), 0));

    Fill(cmbTimeE[2], 1, 50);
    cmbTimeE[2]->setCurrentIndex(0);
    Fill(cmbTimeE[3], 2, 100);
    cmbTimeE[3]->setCurrentIndex(0);
    // Each class starts one after the previous class ends; with both lists at their first item,
    // the starts are 2 and 3.
    lblTimeS[3]->setText(QString::number(Val(cmbTimeE[2]->currentText()) + 1));
    lblTimeS[4]->setText(QString::number(Val(cmbTimeE[3]->currentText()) + 1));
    // The caption is shown without its last two characters, so Period_Count_Of can read the count;
    // a caption shorter than two characters becomes empty.
    lblTimeE[4]->setText(host_.selCntCaption.chopped(std::min<qsizetype>(2, host_.selCntCaption.size())));
    // These remember the last ends, so cmbTimeE_Click only acts on real changes.
    Old_TimeE2 = static_cast<int>(Val(cmbTimeE[2]->currentText()));
    Old_TimeE3 = static_cast<int>(Val(cmbTimeE[3]->currentText()));
}

void frmData_Sel::Form_Unload()
{
    // Set first so that done and the destructor never write the settings again.
    unloaded_ = true;
    for (auto& wheel : clsMouseWheel_) {
        // Each hook is removed while the combo still exists, before the handlers are freed.
        wheel->SubClassUnHookForm();
        wheel->setForm(nullptr);
    }
    clsMouseWheel_.clear();

    // The reference is stored as typed; the next Form_Load reduces it to its leading number.
    Out_Time_No = txtTime_No->text();
    INI_Write(Ini_File, Out_Time_No_Key, Out_Time_No);
    Out_Syu = QString::number(chosenKind());
    INI_Write(Ini_File, Out_Syu_Key, Out_Syu);
    for (int i = 1; i <= 10; ++i) {
        // List positions are stored rather than texts; ListPosition validates them on the next
        // load.
        Out_Time[static_cast<size_t>(i - 1)] = QString::number(cmbTime[static_cast<size_t>(i)]->currentIndex());
        INI_Write(Ini_File, Out_Time_Keys[static_cast<size_t>(i - 1)], Out_Time[static_cast<size_t>(i - 1)]);
    }
    INI_Write(Ini_File, Out_SusaS_Key, QString::number(cmbSusa[1]->currentIndex()));
    INI_Write(Ini_File, Out_SusaE_Key, QString::number(cmbSusa[2]->currentIndex()));
    INI_Write(Ini_File, Out_Kurai_Key, QString::number(cmbKurai->currentIndex()));
    INI_Write(Ini_File, Out_No_Key, QString::number(cmbNo->currentIndex()));
}

void frmData_Sel::done(int r)
{
    // No closing while a table is being written (a close from the events it lets run).
    if (ExportBusy::active())
        return;
    if (!unloaded_)
        Form_Unload();
    QDialog::done(r);
}

int frmData_Sel::chosenKind() const
{
    for (int k = 1; k <= 16; ++k)
        if (optSyu[static_cast<size_t>(k)]->isChecked())
            return k;
    // No checked button falls back to kind 1, as Form_Load does for a bad stored kind.
    return 1;
}

ExportParams frmData_Sel::params() const
{
    ExportParams p;
    p.kind = chosenKind();
    p.nowTime = host_.nowTime;
    p.timeNo = txtTime_No->text();
    for (int i = 1; i <= 10; ++i)
        p.stageTimes[static_cast<size_t>(i - 1)] = cmbTime[static_cast<size_t>(i)]->currentText();
    p.susaS = cmbSusa[1]->currentText();
    p.susaE = cmbSusa[2]->currentText();
    p.avrS = cmbAVR[1]->currentText();
    p.avrE = cmbAVR[2]->currentText();
    p.kurai = cmbKurai->currentText();
    p.no = cmbNo->currentText();
    p.timeE2 = cmbTimeE[2]->currentText();
    p.timeE3 = cmbTimeE[3]->currentText();
    p.timeS3 = lblTimeS[3]->text();
    p.timeS4 = lblTimeS[4]->text();
    p.timeE4 = lblTimeE[4]->text();
    return p;
}

QWidget* frmData_Sel::control(const ControlRef& ref) const
{
    const auto at = [&ref](const auto& array) -> QWidget* {
        // Indices follow the 1-based control numbers; any index outside the array gives nullptr.
        return ref.index >= 0 && static_cast<size_t>(ref.index) < array.size() ? array[static_cast<size_t>(ref.index)]
                                                                                : nullptr;
    };
    switch (ref.control) {
    case ExportControl::None: return nullptr;
    case ExportControl::txtTime_No: return txtTime_No;
    case ExportControl::cmbTime: return at(cmbTime);
    case ExportControl::cmbSusa: return at(cmbSusa);
    case ExportControl::cmbAVR: return at(cmbAVR);
    case ExportControl::cmbKurai: return cmbKurai;
    case ExportControl::cmbNo: return cmbNo;
    case ExportControl::cmbTimeE: return at(cmbTimeE);
    }
    return nullptr;
}

QFrame* frmData_Sel::panel(ExportPanel p) const
{
    switch (p) {
    case ExportPanel::None: return nullptr;
    case ExportPanel::fraSel: return fraSel;
    case ExportPanel::fraSel2: return fraSel2;
    case ExportPanel::fraSel3: return fraSel3;
    case ExportPanel::fraSel4: return fraSel4;
    case ExportPanel::fraSel5: return fraSel5;
    }
    return nullptr;
}

void frmData_Sel::optSyu_Click(int index)
{
    const ExportKind* kind = Export_Kind(index);
    if (!kind)
        return;
    QFrame* shown = panel(kind->panel);
    // At most one panel is visible; kinds with no panel hide all of them.
    for (QFrame* f : {fraSel, fraSel2, fraSel3, fraSel4, fraSel5})
        f->setVisible(f == shown);
    fitParamArea();
    // The focus target comes from the kind's row, e.g. txtTime_No for kind 2.
    if (QWidget* target = control(kind->focus))
        target->setFocus(Qt::OtherFocusReason);
}

void frmData_Sel::cmbTimeE_Click(int index)
{
    if (index != 2 && index != 3)
        return;
    QComboBox* combo = cmbTimeE[static_cast<size_t>(index)];
    const int v = static_cast<int>(Val(combo->currentText()));
    int& old = index == 2 ? Old_TimeE2 : Old_TimeE3;
    // Picking the same value again changes nothing.
    if (v == old)
        return;
    // The next class starts right after this end: choosing 5 in cmbTimeE(2) shows 6 as the start
    // of class c.
    lblTimeS[static_cast<size_t>(index + 1)]->setText(QString::number(v + 1));
    old = v;
}

void frmData_Sel::cmdOK_Click()
{
    // 決定 is ignored while an export runs, including one triggered again by events the export lets
    // run.
    if (ExportBusy::active())
        return;
    ExportParams p = params();
    // An empty path makes Run_Export ask for the file, with a save dialog titled after this
    // window.
    lastDispatch_ = Dispatch_Export(p, ExportTarget{this, windowTitle(), QString()});
    if (lastDispatch_.refusal) {
        // An empty message means the failure was already shown, so only the focus moves.
        if (!lastDispatch_.refusal->message.isEmpty())
            MsgBox(lastDispatch_.refusal->message, vbExclamation, kInputErrorTitle);
        if (QWidget* target = control(lastDispatch_.refusal->focus))
            target->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Only the kind-2 check fills a plan; other kinds copy an empty one. Any outcome that is not a
    // refusal closes the dialog.
    stages = p.stages;
    accept();
}

void frmData_Sel::cmdCan_Click() { reject(); }

}  // namespace ruzi
