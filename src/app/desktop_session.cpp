#include "app/desktop_session.h"

#include "app/system_end.h"
#include "platform/single_form.h"
#include "platform/boxes_held.h"
#include "platform/ui_service.h"
#include "platform/unattended_end.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QEvent>
#include <QLoggingCategory>
#include <QSessionManager>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcSession, "ruzi.session")

// Whether a window is shown that Qt's quit would close: any top-level one but a menu,
// a tooltip or the desktop.
bool AWindowShown()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->testAttribute(Qt::WA_DontShowOnScreen))
            continue;
        const Qt::WindowType type = w->windowType();
        if (type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop)
            return true;
    }
    return false;
}

// Takes the quit that Qt's session manager sends at the session's end while a window is
// shown, and asks for the end the system asks for in its place; while the end is under
// way, a quit only lets it go on. Every other event goes on.
class QuitToTheEnd : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Quit || watched != QCoreApplication::instance())
            return false;
        if (!systemEndUnderWay() && !AWindowShown())
            return false;  // the program's own end, its last window closed
        event->ignore();
        requestSystemEnd(QStringLiteral("the desktop session ends"));
        return true;
    }
};

void ShowBoxes(const std::vector<UnshownBox>& boxes)
{
    for (const UnshownBox& box : boxes)
        MsgBox(box.text, box.style, box.title);
}

// The desktop's save: what is set stored, nothing ended.
void SaveForSession(QSessionManager& manager)
{
    frmMain* main = SingleForm<frmMain>::loaded();
    if (!main || unattendedEnd())
        return;
    qCInfo(lcSession) << "the desktop saves the session: storing the settings and the list";
    std::vector<UnshownBox> boxes;
    {
        const BoxesHeld held;
        main->storeForSession();
        boxes = held.boxes();
    }
    if (boxes.empty())
        return;
    // The desktop waits for the save: the user is asked only in the turn it gives.
    if (manager.allowsInteraction()) {
        ShowBoxes(boxes);
        manager.release();
        return;
    }
    qCInfo(lcSession) << "no turn to ask the user: the store's boxes come once the save is done";
    QTimer::singleShot(0, qApp, [boxes] { ShowBoxes(boxes); });
}

}  // namespace

void installDesktopSession()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
#ifndef QT_NO_SESSIONMANAGER
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, qApp, &SaveForSession);
#endif
    qApp->installEventFilter(new QuitToTheEnd(qApp));
}

}  // namespace ruzi
