#pragma once
// Routes the key-down and got-focus of a window's fields to Enter_Key_Move and
// Focus_Text_Select, so windows need not repeat the same handlers for every field:
//
//     auto* mover = new EnterKeyMover(this);      // owned by the window
//     mover->watch(txtTime_No);
//     mover->watch({cmbKind, chkAll, lstResult});
//     auto* selector = new FocusTextSelector(this);
//     selector->watch(txtTime_No);
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <initializer_list>

class QKeyEvent;
class QWidget;

namespace ruzi {

class EnterKeyMover : public QObject {
    Q_OBJECT
public:
    // `window` is the window the fields belong to; the mover is its child.
    explicit EnterKeyMover(QWidget* window);

    // Calls Enter_Key_Move for every key press in `field` (and in its focus proxy); an
    // Enter it cancels never reaches the field. `nextField` and `multiLineBox` are passed
    // on as they are (empty: next in tab order, no multi-line box).
    void watch(QWidget* field, const QString& nextField = QString(),
               const QString& multiLineBox = QString());
    void watch(std::initializer_list<QWidget*> fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Names {
        QString next, multiLine;
    };
    QWidget* window_;
    QHash<QObject*, Names> names_;
    QObject* resending_ = nullptr;
};

class FocusTextSelector : public QObject {
    Q_OBJECT
public:
    explicit FocusTextSelector(QWidget* window);

    // Calls Focus_Text_Select(field, format) each time `field` gets the focus, once the
    // field has handled the focus change (and a click that gave it).
    void watch(QWidget* field, const QString& format = QString());
    void watch(std::initializer_list<QWidget*> fields);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHash<QObject*, QString> formats_;
};

}  // namespace ruzi
