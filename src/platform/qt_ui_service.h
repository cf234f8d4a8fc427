#pragma once
#include "platform/ui_service.h"

namespace ruzi {

// The UI service of the running program: Qt message boxes and file dialogs.
class QtUiService : public UiService {
public:
    int msgBox(const QString& text, int style, const QString& title) override;
    QString saveFileName(const QString& title, const QString& filter,
                         const QString& initialName) override;
    void setMousePointer(int pointer) override;
    int mousePointer() const override { return pointer_; }
    void processEvents() override;

    // "desc|pattern|desc|pattern" → "desc (pattern);;desc (pattern)".
    static QString qtFilter(const QString& vbFilter);

private:
    int pointer_ = 0;
};

}  // namespace ruzi
