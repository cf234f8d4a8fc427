/*
 * Keeps the process-wide UI service, a QtUiService made on first use unless a test installed
 * another, and routes the short forms through it. MsgBox checks an unattended end first, then the
 * innermost BoxesHeld, which records the box and returns its default answer; only then does it
 * show a real box. Each BoxesHeld saves the holder it replaces and restores it on destruction, so
 * holders must end in reverse order of creation.
 */
#include "platform/ui_service.h"

#include "platform/boxes_held.h"

#include "platform/qt_ui_service.h"
#include "platform/unattended_end.h"

#include <QElapsedTimer>
#include <QLoggingCategory>

namespace ruzi {

namespace {
Q_LOGGING_CATEGORY(lcHeld, "ruzi.ui")

int gPumping = 0;  // DoEvents calls under way

// An RAII count, so eventsPumping stays true through a nested pump and falls back when it ends.
struct Pumping {
    Pumping() { ++gPumping; }
    ~Pumping() { --gPumping; }
    Pumping(const Pumping&) = delete;
    Pumping& operator=(const Pumping&) = delete;
};

BoxesHeld*& Holder()
{
    static BoxesHeld* holder = nullptr;
    return holder;
}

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

// After nullptr, the next Ui() call creates a fresh QtUiService.
void SetUiService(std::unique_ptr<UiService> service) { Current() = std::move(service); }

int MsgBox(const QString& text, int style, const QString& title)
{
    // An end that nobody watches waits for no answer.
    if (unattendedEnd())
        return boxNotShown(text, style, title);
    if (BoxesHeld* held = Holder()) {
        qCInfo(lcHeld).noquote() << "box held:" << title << "|" << text;
        held->keep({text, style, title});
        return defaultAnswer(style);
    }
    return Ui().msgBox(text, style, title);
}

BoxesHeld::BoxesHeld() : outer_(Holder()) { Holder() = this; }

BoxesHeld::~BoxesHeld() { Holder() = outer_; }

void SetMousePointer(int pointer) { Ui().setMousePointer(pointer); }

void DoEvents()
{
    static QElapsedTimer since;
    // A call within 20 ms of the last pump returns at once. The timer restarts after
    // processEvents, so time spent handling events is not counted toward the next 20 ms.
    if (since.isValid() && since.elapsed() < 20)
        return;
    const Pumping pumping;
    Ui().processEvents();
    since.start();
}

void DoEventsNow()
{
    const Pumping pumping;
    Ui().processEvents();
}

bool eventsPumping() { return gPumping > 0; }

}  // namespace ruzi
