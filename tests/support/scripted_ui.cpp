/*
 * Records each call in the public fields and answers it from the queued scripts; ScopedScriptedUi
 * installs one through SetUiService and removes it again with nullptr when it is destroyed.
 */
#include "support/scripted_ui.h"

#include <QApplication>
#include <memory>

namespace ruzi::test {

int ScriptedUi::msgBox(const QString& text, int style, const QString& title)
{
    messages.push_back({text, style, title});
    // onMessage runs before any answer is taken, so it sees the message already at the back of
    // messages.
    if (onMessage)
        onMessage(messages.back());
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    // With nothing queued, the low three style bits pick the buttons: yes/no boxes give their
    // default button, so vbYesNo with vbDefaultButton2 returns vbNo.
    switch (style & 0x7) {
    case vbYesNo:
    case vbYesNoCancel: return (style & vbDefaultButton2) ? vbNo : vbYes;
    default: return vbOK;
    }
}

QString ScriptedUi::saveFileName(const QString& title, const QString& filter, const QString& initialName)
{
    saveTitles << title;
    saveFilters << filter;
    saveInitialNames << initialName;
    // With no path queued, the empty string stands for a cancelled dialog.
    if (savePaths.empty())
        return QString();
    QString p = savePaths.front();
    savePaths.pop_front();
    return p;
}

void ScriptedUi::setMousePointer(int p)
{
    pointer = p;
    pointerHistory.push_back(p);
}

void ScriptedUi::processEvents()
{
    ++eventsProcessed;
    QApplication::processEvents();
}

ScopedScriptedUi::ScopedScriptedUi()
{
    auto ui = std::make_unique<ScriptedUi>();
    // The raw pointer is taken before ownership moves to the service.
    ui_ = ui.get();
    SetUiService(std::move(ui));
}

ScopedScriptedUi::~ScopedScriptedUi() { SetUiService(nullptr); }

}  // namespace ruzi::test
