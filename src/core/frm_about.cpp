/*
 * Builds the non-modal start-up splash: the program title in a larger bold copy of the label font,
 * the version line from versionText, a wait message, a rule and an OK button. OK releases the
 * window through SingleForm<frmAbout>::unload. lblVer and Label3 are public, so other code can
 * reach the version and message labels.
 */
#include "core/frm_about.h"

#include "core/globals.h"
#include "platform/screen_room.h"
#include "platform/single_form.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ruzi {

frmAbout::frmAbout(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    auto* name = new QLabel(kAppTitle, this);
    QFont big = name->font();
    // The title is six points above the default label font, so it scales with that font rather
    // than using a fixed size.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    name->setFont(big);
    name->setAlignment(Qt::AlignCenter);
    // For example, versionText(1, 5) gives "Version 1.05" and versionText(2, 12) gives "Version
    // 2.12".
    lblVer = new QLabel(versionText(kVersionMajor, kVersionMinor), this);
    lblVer->setObjectName(QStringLiteral("lblVer"));
    lblVer->setAlignment(Qt::AlignCenter);
    Label3 = new QLabel(QStringLiteral("起動中です。しばらくお待ちください・・・"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    auto* ok = new QPushButton(QStringLiteral("ＯＫ"), this);
    ok->setObjectName(QStringLiteral("Command1"));
    connect(ok, &QPushButton::clicked, this, &frmAbout::Command1_Click);
    layout->addWidget(name);
    layout->addWidget(lblVer);
    layout->addWidget(Label3);
    layout->addWidget(line);
    layout->addWidget(ok, 0, Qt::AlignRight);
    resize(420, 200);
    placeWithinScreenRoom(this);
}

QString frmAbout::versionText(int major, int minor)
{
    // Field width 2 with a '0' fill pads only single-digit minors; a minor of 123 prints in full,
    // and the major is never padded.
    return QStringLiteral("Version %1.%2").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

// The window is closed through SingleForm rather than by close(), so it goes through the same
// unload path that the other single-instance windows use.
void frmAbout::Command1_Click() { SingleForm<frmAbout>::unload(); }

}  // namespace ruzi
