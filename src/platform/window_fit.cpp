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

class ContentsFit : public QObject {
public:
    explicit ContentsFit(QWidget* dialog) : QObject(dialog) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::LayoutRequest:
        case QEvent::WindowTitleChange:
        case QEvent::Show:
        case QEvent::FontChange:
            FitToContentsNow(static_cast<QWidget*>(watched));
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }
};

}  // namespace

int TitleBarNeed(const QString& title)
{
    QFont font = QApplication::font();
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(title) + kTitleBarButtonsRoom;
}

void DropMaximizeButton(QWidget* window)
{
    const bool shown = window->isVisible();
    Qt::WindowFlags flags = window->windowFlags() & Qt::WindowType_Mask;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    window->setWindowFlags(flags);
    if (shown)
        window->show();  // new flags hide a shown window
}

void FitToContentsNow(QWidget* dialog)
{
    QLayout* layout = dialog->layout();
    if (!layout)
        return;
    static bool fitting = false;  // setFixedSize lays the children out again
    if (fitting)
        return;
    fitting = true;
    layout->invalidate();
    layout->activate();
    QSize size = layout->totalSizeHint();
    size.setWidth(std::max(size.width(), TitleBarNeed(dialog->windowTitle())));
    if (layout->hasHeightForWidth())
        size.setHeight(layout->totalHeightForWidth(size.width()));
    if (dialog->minimumSize() != size || dialog->maximumSize() != size)
        dialog->setFixedSize(size);
    fitting = false;
}

void KeepFittedToContents(QWidget* dialog)
{
    DropMaximizeButton(dialog);
    dialog->installEventFilter(new ContentsFit(dialog));
    FitToContentsNow(dialog);
}

}  // namespace ruzi
