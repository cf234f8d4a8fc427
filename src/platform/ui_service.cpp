#include "platform/ui_service.h"

#include "platform/qt_ui_service.h"

#include <QElapsedTimer>

namespace ruzi {

namespace {
std::unique_ptr<UiService>& Current()
{
    static std::unique_ptr<UiService> service;
    return service;
}
}  // namespace

UiService& Ui()
{
    auto& s = Current();
    if (!s)
        s = std::make_unique<QtUiService>();
    return *s;
}

void SetUiService(std::unique_ptr<UiService> service) { Current() = std::move(service); }

int MsgBox(const QString& text, int style, const QString& title)
{
    return Ui().msgBox(text, style, title);
}

void SetMousePointer(int pointer) { Ui().setMousePointer(pointer); }

void DoEvents()
{
    static QElapsedTimer since;
    if (since.isValid() && since.elapsed() < 20)
        return;
    Ui().processEvents();
    since.start();
}

void DoEventsNow() { Ui().processEvents(); }

}  // namespace ruzi
