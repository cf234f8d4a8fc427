/*
 * Builds the message band: a fixed background strip of 84 dots, a message box that starts at the
 * strip's right end, and a hidden label used only to measure the message's width. A 150 ms timer
 * moves the message left by one strip-character width per tick and puts it back at the right end
 * once it has fully passed the left edge. Message_Set gives the message its text and width; until
 * it runs, the message box has zero width.
 */
#include "shell/message_band.h"

#include "platform/fit_marks.h"
#include "platform/vb_color.h"
#include "shell/data_server.h"

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QTimer>

namespace ruzi {

namespace {

constexpr int kStripChars = 84;
constexpr int kTickMs = 150;

// Converts twips at 15 per pixel with integer division, e.g. 300 twips gives 20 px and 40 twips
// gives 2 px.
int Px(int twips) { return twips / 15; }

void StyleText(QWidget* w)
{
    QFont f(QStringLiteral("IPAGothic"));
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(9);
    w->setFont(f);
    QPalette p = w->palette();
    const QColor yellow = ToQColor(0xFFFF);
    for (auto role : {QPalette::Text, QPalette::WindowText})
        p.setColor(role, yellow);
    p.setColor(QPalette::Base, Qt::black);
    p.setColor(QPalette::Window, Qt::black);
    w->setPalette(p);
}

QLineEdit* StripBox(QWidget* parent, const char* name)
{
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setFrame(false);
    box->setFocusPolicy(Qt::NoFocus);
    box->setTextMargins(0, 0, 0, 0);
    box->setContentsMargins(0, 0, 0, 0);
    StyleText(box);
    return box;
}

}  // namespace

MessageBand::MessageBand(QWidget* parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("picMSG"));
    setFrameShape(QFrame::NoFrame);
    // The band spans its window and clips what lies outside it; its strip is as wide as
    // the band (at least the width of the 84 strip characters).
    setFixedHeight(Px(300));
    // 15210 twips is 1014 px, so the strip never starts narrower than 1008 px.
    setMinimumWidth(Px(15210));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    txtMSGBack = StripBox(this, "txtMSGBack");
    txtMSGBack->setGeometry(0, Px(40), Px(15130), Px(270));
    txtMSG = StripBox(this, "txtMSG");
    txtMSG->setGeometry(Px(15130), Px(40), 0, Px(270));
    // The message scrolls over the strip and past the band's ends.
    MarkIntendedOverlay(txtMSG);
    lblMSG = new QLabel(this);
    lblMSG->setObjectName(QStringLiteral("lblMSG"));
    StyleText(lblMSG);
    lblMSG->move(0, Px(500));
    lblMSG->hide();  // measures only
    timMSG = new QTimer(this);
    timMSG->setObjectName(QStringLiteral("timMSG"));
    timMSG->setInterval(kTickMs);
    connect(timMSG, &QTimer::timeout, this, &MessageBand::timMSG_Timer);
    timMSG->start();
}

bool MessageBand::Message_Load()
{
    // The result reports only the download; the band is filled from the local file even when the
    // download failed.
    const bool ok = FTP_File_Get(QStringLiteral("msg.txt"), dataServerLimits().messageTotalMs);
    Message_Set(Message_File_Text(Data_Folder() + QStringLiteral("msg.txt")));
    return ok;
}

void MessageBand::Message_Set(const std::optional<QString>& text)
{
    lblMSG->setText(text ? *text : QStringLiteral("Internetに接続してください！"));
    txtMSGBack->setText(QString(kStripChars, QChar(0x30FB)));  // "・"
    // adjustSize sets the label's width from its text; the move keeps the label at the same y.
    lblMSG->adjustSize();
    lblMSG->move(lblMSG->x(), Px(500));
    txtMSG->setText(lblMSG->text());
    // An empty message gets zero width, so each tick puts it straight back at the right end.
    const int width = lblMSG->text().isEmpty() ? 0 : lblMSG->width();
    txtMSG->setGeometry(stripWidth(), txtMSG->y(), width, txtMSG->height());
}

void MessageBand::resizeEvent(QResizeEvent* e)
{
    QFrame::resizeEvent(e);
    // The strip stays 80 twips (5 px) narrower than the band, and the step follows it: a 1014 px
    // band gives a 1009 px strip and a 12 px step (1009 / 84).
    txtMSGBack->setGeometry(0, txtMSGBack->y(), width() - Px(80), txtMSGBack->height());
}

int MessageBand::stripWidth() const { return txtMSGBack->width(); }

int MessageBand::stepWidth() const { return stripWidth() / kStripChars; }

void MessageBand::timMSG_Timer()
{
    // It is reset only once its right edge reaches 0, that is, after the whole message has left
    // the strip on the left.
    if (txtMSG->x() + txtMSG->width() <= 0)
        txtMSG->move(stripWidth(), txtMSG->y());
    else
        txtMSG->move(txtMSG->x() - stepWidth(), txtMSG->y());
}

}  // namespace ruzi
