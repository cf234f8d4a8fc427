#pragma once
// Keeps the mouse wheel away from combo boxes: one CMouseWheel watches one control; while
// it is hooked, every wheel event over the control raises MouseWheel(Cancel), and a
// handler that sets Cancel to non-zero swallows the event before the control sees it.
//
// Protocol of a window: on load, for each combo box create an object, setForm(combo),
// connect MouseWheel to a handler that sets Cancel to -1, SubClassHookForm(); on unload
// SubClassUnHookForm(), setForm(nullptr) and release the object.
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace ruzi {

class CMouseWheel : public QObject {
    Q_OBJECT
public:
    explicit CMouseWheel(QObject* parent = nullptr);
    ~CMouseWheel() override;

    // The watched control (nullptr: none).
    QWidget* Form() const { return form_; }
    void setForm(QWidget* control);
    // The cancel flag the handlers leave; 0 at creation and never reset between events.
    qint16 MouseWheelCancel() const { return cancel_; }
    // Starts intercepting the watched control's events. A control is hooked by at most one
    // object: hooking it again from another object moves the hook to that object.
    void SubClassHookForm();
    // Stops intercepting; the control gets its wheel events again.
    void SubClassUnHookForm();
    // Raises MouseWheel with the cancel flag.
    void FireMouseWheel();

signals:
    void MouseWheel(qint16& Cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> form_;
    qint16 cancel_ = 0;
};

// The object hooked to `control`, or nullptr.
CMouseWheel* Wheel_Hook_Of(const QWidget* control);

}  // namespace ruzi
