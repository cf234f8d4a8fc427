/*
 * Draws a QLabel's text on a single line and cuts it at the right with an ellipsis, while text()
 * keeps the stored text unchanged. oneLineText turns line breaks into blanks, and shownText elides
 * that flattened text to the contents width less the margins and indent. paintEvent draws
 * shownText. event offers the stored text as a tool tip only when shownText differs from the
 * flattened text.
 */
#include "shell/status_panel.h"

#include <QHelpEvent>
#include <algorithm>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

namespace ruzi {

QString oneLineText(const QString& text)
{
    QString out = text;
    // CR LF is replaced first, so a two-character break becomes one blank rather than two.
    out.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    out.replace(QLatin1Char('\n'), QLatin1Char(' '));
    out.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return out;
}

StatusPanel::StatusPanel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    // The Ignored horizontal policy lets the layout make the panel narrower than its text; elision
    // takes care of what does not fit.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
}

int StatusPanel::lineHeight() const
{
    const QMargins m = contentsMargins();
    return fontMetrics().height() + m.top() + m.bottom() + 2 * margin();
}

QSize StatusPanel::sizeHint() const { return {fontMetrics().averageCharWidth() * 10, lineHeight()}; }

QSize StatusPanel::minimumSizeHint() const { return {0, lineHeight()}; }

QString StatusPanel::shownText() const
{
    // A negative indent is counted as zero, as in paintEvent, so the measured room matches the
    // drawn room; negative room is clamped to zero.
    const int room = contentsRect().width() - 2 * margin() - std::max(indent(), 0);
    return fontMetrics().elidedText(oneLineText(text()), Qt::ElideRight, std::max(room, 0));
}

QString StatusPanel::tipText() const
{
    // The comparison is with the flattened text, so a text that only had line breaks but fits gets
    // no tip.
    return shownText() == oneLineText(text()) ? QString() : text();
}

void StatusPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    drawFrame(&p);
    const QRect room = contentsRect().adjusted(margin() + std::max(indent(), 0), margin(), -margin(), -margin());
    // TextSingleLine keeps drawItemText from wrapping the already elided line.
    style()->drawItemText(&p, room, static_cast<int>(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          shownText(), foregroundRole());
}

bool StatusPanel::event(QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        const QString tip = tipText();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), tip, this);
        // The event is consumed in both branches, so QLabel's own tool tip handling never runs.
        return true;
    }
    return QLabel::event(event);
}

}  // namespace ruzi
