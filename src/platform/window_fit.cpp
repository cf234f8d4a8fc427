#include "platform/window_fit.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QLayout>
#include <QWidget>

#include <algorithm>

namespace ruzi {

namespace {

// Fits `dialog` to what its layout wants and to its title. `recompute` drops the layout's
// cached sizes first (for changes the layout has not been told of, such as a new font or
// title); that posts one layout request, which the fit then takes as it is.
void fitToLayout(QWidget* dialog, bool recompute)
{
    QLayout* layout = dialog->layout();
    if (!layout)
        return;
    static bool fitting = false;  // setFixedSize lays the children out again
    if (fitting)
        return;
    fitting = true;
    if (recompute)
        layout->invalidate();
    layout->activate();
    QSize size = layout->totalSizeHint();
    size.setWidth(std::max(size.width(), titleBarNeed(dialog->windowTitle())));
    if (layout->hasHeightForWidth())
        size.setHeight(layout->totalHeightForWidth(size.width()));
    if (dialog->minimumSize() != size || dialog->maximumSize() != size)
        dialog->setFixedSize(size);
    fitting = false;
}

class ContentsFit : public QObject {
public:
    explicit ContentsFit(QWidget* dialog) : QObject(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::LayoutRequest:
            // The layout has taken this request before the filter sees it (a widget's
            // layout comes ahead of its event filters): read the size it now wants.
            // Invalidating it here would post the next request, and so on forever.
            fitToLayout(static_cast<QWidget*>(watched), false);
            break;
        case QEvent::WindowTitleChange:
        case QEvent::Show:
        case QEvent::FontChange:
            fitToLayout(static_cast<QWidget*>(watched), true);
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace

int titleBarNeed(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarButtonsRoom;
}

void dropMaximizeButton(QWidget* window)
{
    const bool shown = window->isVisible();
    Qt::WindowFlags flags = window->windowFlags() & Qt::WindowType_Mask;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    if (shown)
        window->show();  // new flags hide a shown window
}

void fitToContentsNow(QWidget* dialog) { fitToLayout(dialog, true); }

void keepFittedToContents(QWidget* dialog)
{
    dropMaximizeButton(dialog);
    dialog->installEventFilter(new ContentsFit(dialog));
    fitToContentsNow(dialog);
}

}  // namespace ruzi
