#include "platform/option_click_area.h"

#include "platform/application_filter.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>

#include <utility>

namespace ruzi {

namespace {

// The middle of the control's indicator: a point that the control always takes as a hit.
QPoint indicatorCentre(const QAbstractButton* button, bool check)
{
    QStyleOptionButton opt;
    opt.initFrom(button);
    opt.text = button->text();
    opt.icon = button->icon();
    opt.iconSize = button->iconSize();
    return button->style()
        ->subElementRect(check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &opt, button)
        .center();
}

// A mouse event inside an option button or check box is handed to it as if it were on the
// indicator; one outside (a drag away after the press) goes on as it is, so the control
// lets go without a click as usual.
class WholeAreaClicks : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
            break;
        default:
            return false;
        }
        // The click handed on passes as it is. Only that event: a window its handler opens
        // (a modal dialog with a loop of its own) gets its clicks handed on like any other.
        if (event == resent_)
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        const bool check = qobject_cast<QCheckBox*>(watched) != nullptr;
        if (!button || (!check && !qobject_cast<QRadioButton*>(watched)))
            return false;
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (!button->rect().contains(at))
            return false;
        const QPoint target = indicatorCentre(button, check);
        if (target == at)
            return false;
        const QPointF shift(target - at);
        QMouseEvent moved(mouse->type(), QPointF(target), mouse->scenePosition() + shift,
                          mouse->globalPosition() + shift, mouse->button(), mouse->buttons(), mouse->modifiers(),
                          mouse->pointingDevice());
        moved.setTimestamp(mouse->timestamp());
        const QEvent* outer = std::exchange(resent_, &moved);
        QCoreApplication::sendEvent(button, &moved);
        resent_ = outer;
        event->setAccepted(moved.isAccepted());
        return true;
    }

private:
    const QEvent* resent_ = nullptr;  // the event being handed on, while it is
};

}  // namespace

void installWholeAreaClicks() { installApplicationFilterOnce<WholeAreaClicks>(); }

}  // namespace ruzi
