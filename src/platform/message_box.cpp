#include "platform/message_box.h"

#include "platform/screen_room.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QTextDocument>
#include <QtMath>

namespace ruzi {

namespace {

QLabel* textLabel(const QMessageBox* box) { return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

// The width `label` needs to show each line of its text unbroken.
int widestLine(const QLabel* label)
{
    QTextDocument doc;
    doc.setDocumentMargin(0);
    doc.setDefaultFont(label->font());
    doc.setPlainText(label->text());
    // A few pixels for the rounding of the label's own layout and its margins.
    return qCeil(doc.idealWidth()) + 2 * label->margin() + 4;
}

}  // namespace

ProgramMessageBox::ProgramMessageBox(QWidget* parent) : QMessageBox(parent)
{
    // The program's texts are plain: a "<" in one shows as itself.
    setTextFormat(Qt::PlainText);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    if (QLabel* label = textLabel(this))
        label->installEventFilter(this);
}

void ProgramMessageBox::copyText() const
{
    const QLabel* label = textLabel(this);
    QString t = label && label->hasSelectedText() ? label->selectedText() : text();
    t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    t.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QGuiApplication::clipboard()->setText(t);
}

bool ProgramMessageBox::event(QEvent* e)
{
    if (e->type() != QEvent::LayoutRequest)
        return QMessageBox::event(e);
    // The layout takes the request; the size is this box's own (QMessageBox would narrow
    // the box to half the screen again and break the lines).
    const bool done = QDialog::event(e);
    fitLines();
    return done;
}

bool ProgramMessageBox::eventFilter(QObject* watched, QEvent* e)
{
    // The text label with the focus: Ctrl+C copies its selection, or the whole text.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->matches(QKeySequence::Copy)) {
        copyText();
        return true;
    }
    return QMessageBox::eventFilter(watched, e);
}

void ProgramMessageBox::showEvent(QShowEvent* e)
{
    QMessageBox::showEvent(e);
    fitLines();
    // A box with no window under it (one shown before any window, such as the refusal of
    // a second copy) stands in the middle of the screen's room as the windows without an
    // owner do; Qt would set it higher by a title bar's guess.
    if (!parentWidget() && !e->spontaneous())
        placeWithinScreenRoom(this);
}

void ProgramMessageBox::keyPressEvent(QKeyEvent* e)
{
    // A button with the focus passes Ctrl+C on to the box.
    if (e->matches(QKeySequence::Copy)) {
        copyText();
        e->accept();
        return;
    }
    QMessageBox::keyPressEvent(e);
}

void ProgramMessageBox::fitLines()
{
    QLabel* label = textLabel(this);
    QLayout* grid = layout();
    if (!label || !grid || !isVisible())
        return;
    grid->activate();
    // The icon, the room beside it and the margins; what is left of the room for the text.
    const int beside = width() - label->width();
    const int labelWidth = std::min(widestLine(label), kWindowRoom.width() - beside);
    if (label->minimumWidth() != labelWidth)
        label->setMinimumWidth(labelWidth);  // the layout asks once more, then rests
    grid->activate();
    const int width = std::min(grid->totalMinimumSize().width(), kWindowRoom.width());
    const int height = grid->hasHeightForWidth() ? grid->totalHeightForWidth(width) : grid->totalMinimumSize().height();
    if (size() != QSize(width, height) || minimumSize() != maximumSize())
        setFixedSize(width, height);
}

}  // namespace ruzi
