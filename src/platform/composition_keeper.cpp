#include "platform/composition_keeper.h"

#include <QCoreApplication>
#include <QEvent>
#include <QInputMethodEvent>
#include <QLineEdit>

namespace ruzi {

namespace {

class CompositionKeeper : public QObject {
public:
    explicit CompositionKeeper(QLineEdit* field) : QObject(field) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::InputMethod) {
            // Each event of the input method replaces the composed text; a commit ends it.
            composing_ = static_cast<QInputMethodEvent*>(e)->preeditString();
        } else if (e->type() == QEvent::FocusOut && !composing_.isEmpty()) {
            QInputMethodEvent commit;
            commit.setCommitString(composing_);
            composing_.clear();
            QCoreApplication::sendEvent(watched, &commit);
        }
        return false;
    }

private:
    QString composing_;  // shown in the field, not yet part of its text
};

}  // namespace

void keepCompositionOnLeave(QLineEdit* field)
{
    if (field)
        new CompositionKeeper(field);
}

}  // namespace ruzi
