#include "shell/frm_connect.h"

#include "core/draw_data_state.h"
#include "core/globals.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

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
    txtMSG->setMinimumSize(360, 120);
    layout->addWidget(txtMSG, 1);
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
