#include "shell/frm_connect.h"

#include "core/draw_data_state.h"
#include "core/globals.h"
#include "platform/window_fit.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextLayout>
#include <QTextOption>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

namespace ruzi {

frmConnect::frmConnect(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmConnect"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    txtMSG = new QPlainTextEdit(this);
    txtMSG->setObjectName(QStringLiteral("txtMSG"));
    txtMSG->setReadOnly(true);
    txtMSG->setFrameShape(QFrame::NoFrame);
    txtMSG->setFocusPolicy(Qt::NoFocus);
    QPalette p = txtMSG->palette();
    p.setColor(QPalette::Base, palette().color(QPalette::Button));  // the button face
    txtMSG->setPalette(p);
    // The box is as large as its text (fitMessage): it never scrolls.
    txtMSG->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtMSG->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(txtMSG);
    chkCheck = new QCheckBox(QStringLiteral("今後このメッセージを出さない"), this);
    chkCheck->setObjectName(QStringLiteral("chkCheck"));
    layout->addWidget(chkCheck);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    cmdOK = new QPushButton(QStringLiteral("ＯＫ"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setDefault(true);
    cmdCan = new QPushButton(QStringLiteral("中止"), this);
    cmdCan->setObjectName(QStringLiteral("cmdCan"));
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCan);
    layout->addLayout(buttons);
    connect(cmdOK, &QPushButton::clicked, this, &frmConnect::cmdOK_Click);
    connect(cmdCan, &QPushButton::clicked, this, &frmConnect::cmdCan_Click);
    Form_Load();
    keepFittedToContents(this);
}

void frmConnect::showEvent(QShowEvent* e)
{
    fitMessage();  // in the font the box shows, once it is polished
    QDialog::showEvent(e);
}

void frmConnect::fitMessage()
{
    // A plain text box wants the same size whatever it holds, so it is sized here by hand;
    // the dialog then fits around it (keepFittedToContents).
    // The box is as large as its text: one line as long as the longest paragraph, wrapped
    // at kMessageWidth, and as many lines high as the text then takes, laid out as the
    // box lays it out (margins, a pixel for the cursor, breaks between any two characters
    // where words give none).
    constexpr int kMessageWidth = 400;
    const QString text = txtMSG->toPlainText();
    const QFont font = txtMSG->font();
    const QFontMetrics fm(font);
    const int frame = txtMSG->frameWidth();
    const qreal margin = txtMSG->document()->documentMargin();
    const int cursor = txtMSG->cursorWidth();
    int widest = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(paragraph));
    // One character more than the longest paragraph: the box keeps room at each line's end.
    const int width = std::min(widest + qCeil(2 * margin) + cursor + fm.horizontalAdvance(QChar(0x3000)), kMessageWidth);
    QTextOption option;
    option.setWrapMode(txtMSG->wordWrapMode());
    qreal height = 2 * margin;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLeadingIncluded(true);
            line.setLineWidth(width - 2 * margin - cursor);
            // The box counts whole pixels a line and its line spacing at least.
            height += std::max(qCeil(line.height()), fm.lineSpacing()) + 1;
        }
        layout.endLayout();
    }
    // A few pixels more for the rounding of the box's own layout.
    txtMSG->setFixedSize(width + 2 * frame, qCeil(height) + 4 + 2 * frame);
}

void frmConnect::Form_Load()
{
    if (Connect_Mode == QLatin1String("Connect")) {
        setWindowTitle(QStringLiteral("Webサイト接続確認"));
        txtMSG->setPlainText(QStringLiteral("作者のサイトへ接続します．．．"));
        chkCheck->setVisible(true);
    } else {
        setWindowTitle(QStringLiteral("最新データ取込確認"));
        chkCheck->setVisible(false);
        txtMSG->setPlainText(
            QStringLiteral("管理者のサイトに接続して最新データを取り込みます。接続のタイミング次第で"
                           "管理者の最新データが更新されていない場合もございます。その時は「当籤データ"
                           "更新」ポタンでご利用者自ら最新データを登録してください。") +
            QStringLiteral("\n\n") + QStringLiteral("当籤データは抽せん実施元の公式サイトにてご確認ください。"));
    }
    fitMessage();
}

void frmConnect::cmdOK_Click()
{
    if (Connect_Mode == QLatin1String("Connect")) {
        Connect = chkCheck->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        if (openAuthorPage)
            openAuthorPage();
    } else {
        Dlg_OK = true;
    }
    accept();
}

void frmConnect::cmdCan_Click() { reject(); }

}  // namespace ruzi
