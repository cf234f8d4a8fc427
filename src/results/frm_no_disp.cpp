#include "results/frm_no_disp.h"

#include "core/globals.h"
#include "platform/ui_service.h"
#include "platform/unattended_end.h"
#include "platform/vb_value.h"
#include "results/result_panel.h"
#include "results/result_state.h"
#include "results/survivor_list_model.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace ruzi {

namespace {

QPushButton* Button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    return b;
}

}  // namespace

frmNo_Disp::frmNo_Disp(const std::vector<NumberMask>& survivors, const QString& countCaption, ResultPanel* results,
                       QWidget* parent)
    : QDialog(parent), results_(results)
{
    setObjectName(QStringLiteral("frmNo_Disp"));
    setWindowTitle(QStringLiteral("予想数字"));
    setModal(true);
    auto* row = new QHBoxLayout(this);

    // The list with the two count labels below it.
    auto* left = new QVBoxLayout;
    model_ = new SurvivorListModel(this);
    lstNo = new QListView(this);
    lstNo->setObjectName(QStringLiteral("lstNo"));
    lstNo->setFont(QFont(QStringLiteral("IPAGothic"), 9));
    lstNo->setUniformItemSizes(true);  // rows are laid out by arithmetic, not measured one by one
    lstNo->setSelectionMode(QAbstractItemView::SingleSelection);
    lstNo->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstNo->setMinimumSize(200, 300);
    lstNo->setModel(model_);
    left->addWidget(lstNo, 1);
    lblCNT_O = new QLabel(this);
    lblCNT_O->setObjectName(QStringLiteral("lblCNT_O"));
    lblCNT_S = new QLabel(this);
    lblCNT_S->setObjectName(QStringLiteral("lblCNT_S"));
    left->addWidget(lblCNT_O);
    left->addWidget(lblCNT_S);
    row->addLayout(left, 1);

    // The buttons in a column, 閉じる at the bottom.
    auto* right = new QVBoxLayout;
    cmdAll_Sel = Button("cmdAll_Sel", QStringLiteral("全件選択"), this);
    cmdAll_Reset = Button("cmdAll_Reset", QStringLiteral("全件選択解除"), this);
    cmdSet = Button("cmdSet", QStringLiteral("セット"), this);
    cmdExport = Button("cmdExport", QStringLiteral("条件csv出力"), this);
    cmdEnd = Button("cmdEnd", QStringLiteral("閉じる"), this);
    for (QPushButton* b : {cmdAll_Sel, cmdAll_Reset, cmdSet, cmdExport})
        right->addWidget(b);
    right->addStretch(1);
    right->addWidget(cmdEnd);
    row->addLayout(right);

    setTabOrder(lstNo, cmdAll_Sel);
    setTabOrder(cmdAll_Sel, cmdAll_Reset);
    setTabOrder(cmdAll_Reset, cmdSet);
    setTabOrder(cmdSet, cmdExport);
    setTabOrder(cmdExport, cmdEnd);

    connect(cmdAll_Sel, &QPushButton::clicked, this, &frmNo_Disp::cmdAll_Sel_Click);
    connect(cmdAll_Reset, &QPushButton::clicked, this, &frmNo_Disp::cmdAll_Reset_Click);
    connect(cmdSet, &QPushButton::clicked, this, &frmNo_Disp::cmdSet_Click);
    connect(cmdExport, &QPushButton::clicked, this, &frmNo_Disp::cmdExport_Click);
    connect(cmdEnd, &QPushButton::clicked, this, &frmNo_Disp::cmdEnd_Click);

    Form_Load(survivors, countCaption);
}

frmNo_Disp::~frmNo_Disp() = default;

void frmNo_Disp::Form_Load(const std::vector<NumberMask>& survivors, const QString& countCaption)
{
    lblCNT_O->setText(countCaption);
    lstNo->setVisible(false);
    model_->setSurvivors(survivors);
    model_->setCheckable(static_cast<std::int64_t>(survivors.size()) <= kSelectableMax);
    lstNo->setVisible(true);
    lblCNT_S->clear();
}

bool frmNo_Disp::overLimit() const
{
    if (static_cast<std::int64_t>(model_->survivors().size()) <= kSelectableMax)
        return false;
    MsgBox(QStringLiteral("予想組み合わせ数が32767を超えているので、選択できません！"), vbExclamation,
           QStringLiteral("入力エラー"));
    return true;
}

void frmNo_Disp::allChecked(bool on)
{
    if (overLimit())
        return;
    lstNo->setVisible(false);
    model_->setAllChecked(on);
    lstNo->setVisible(true);
    Sel_Kumi_Cnt = on ? static_cast<std::int32_t>(model_->rowCount()) : 0;
    lblCNT_S->setText(QStringLiteral("選択組み合わせ数：") + Format(Sel_Kumi_Cnt, QStringLiteral("#,##0")) +
                      QStringLiteral("組"));
}

void frmNo_Disp::cmdAll_Sel_Click() { allChecked(true); }

void frmNo_Disp::cmdAll_Reset_Click() { allChecked(false); }

void frmNo_Disp::cmdSet_Click()
{
    if (overLimit())
        return;
    if (results_ && !results_->takesChanges())
        return;
    // The prediction list's texts, kept up to date with the additions: the same answer
    // as comparing with every item, without a pass over the list per combination.
    QSet<QString> listed;
    if (results_)
        for (const QString& item : results_->items())
            listed.insert(item);
    // The pass collects the combinations to add and the rows it has done, and hands them
    // over as one change each: before a question, so that both windows show what the
    // pass has done up to it, and at the end.
    QStringList adding;
    int done = 0;  // rows before this one are unchecked in the view
    const auto settle = [&](int upTo) {
        if (results_ && !adding.isEmpty())
            results_->addPredictions(adding);
        adding.clear();
        model_->uncheckRows(done, upTo);
        done = upTo;
    };
    bool handled = false;
    const int n = model_->rowCount();
    for (int i = 0; i < n; ++i) {
        if (!model_->isChecked(i))
            continue;
        const QString key = model_->key(i);
        if (listed.contains(key)) {
            // At an end the system asked for the question is not shown: the pass hands
            // its additions over once, at its end, however many duplicates it meets.
            if (!unattendedEnd())
                settle(i);
            const int answer = MsgBox(key + QStringLiteral("は既にセットされています！"),
                                      vbOKCancel + vbQuestion + vbDefaultButton2,
                                      QStringLiteral("セット数字ダブりエラー"));
            if (answer == vbCancel)
                return;
        } else {
            adding << key;
            listed.insert(key);
        }
        handled = true;
    }
    settle(n);
    if (!handled) {
        MsgBox(QStringLiteral("セットすべき組み合わせがチェックされていません！"), vbExclamation,
               QStringLiteral("入力データエラー"));
        return;
    }
    Data_Change = true;
}

void frmNo_Disp::cmdExport_Click()
{
    if (exportConditions)
        exportConditions(*this);
}

void frmNo_Disp::cmdEnd_Click() { close(); }

const std::vector<NumberMask>& frmNo_Disp::survivors() const { return model_->survivors(); }

std::vector<bool> frmNo_Disp::checkedSurvivors() const { return model_->checkedRows(); }

bool frmNo_Disp::isChecked(int row) const { return model_->isChecked(row); }

void frmNo_Disp::setChecked(int row, bool on) { model_->setChecked(row, on); }

void Open_frmNo_Disp(const std::vector<NumberMask>& survivors, const QString& countCaption, ResultPanel* results,
                     QWidget* parent, std::function<void(frmNo_Disp&)> exportConditions)
{
    frmNo_Disp dlg(survivors, countCaption, results, parent);
    dlg.exportConditions = std::move(exportConditions);
    dlg.exec();
}

}  // namespace ruzi
