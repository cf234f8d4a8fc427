#pragma once
// A UI service for tests: records every message box and answers dialogs from a script.
#include "platform/ui_service.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <vector>

namespace ruzi::test {

struct ShownMessage {
    QString text;
    int style = 0;
    QString title;
};

class ScriptedUi : public UiService {
public:
    int msgBox(const QString& text, int style, const QString& title) override;
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& initialName) override;
    void setMousePointer(int pointer) override;
    int mousePointer() const override { return pointer; }
    void processEvents() override;

    std::vector<ShownMessage> messages;     // every message box, in order
    std::deque<int> answers;                // answers to give; vbOK/vbYes/... default: first button
    std::deque<QString> savePaths;          // answers to save dialogs; empty deque: cancel
    QStringList saveTitles;                 // title of every save dialog shown
    QStringList saveFilters;
    QStringList saveInitialNames;           // where each save dialog was to open
    std::vector<int> pointerHistory;        // every pointer set
    int pointer = 0;
    int eventsProcessed = 0;
    // Called as each message box is shown, before it is answered (unset: nothing).
    std::function<void(const ShownMessage&)> onMessage;
};

// Installs a fresh ScriptedUi for the life of the object.
class ScopedScriptedUi {
public:
    ScopedScriptedUi();
    ~ScopedScriptedUi();
    ScriptedUi* operator->() { return ui_; }
    ScriptedUi& operator*() { return *ui_; }
private:
    ScriptedUi* ui_;
};

}  // namespace ruzi::test
