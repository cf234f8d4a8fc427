#include "platform/qt_ui_service.h"

#include "platform/message_box.h"
#include "platform/save_dialog_fit.h"
#include "platform/window_fit.h"

#include <QApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>

namespace ruzi {

namespace {

// A box narrower than its title would have the title cut by the title bar: a strut under
// its buttons makes it as wide as the title needs.
void widenForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins m = grid->contentsMargins();
    const int need = titleBarNeed(box.windowTitle()) - m.left() - m.right();
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

struct QtUiService::Waiting {
    explicit Waiting(QtUiService& ui) : ui_(ui), owner_(QApplication::activeWindow())
    {
        ++ui_.waiting_;
        ui_.showPointer();
    }
    ~Waiting()
    {
        --ui_.waiting_;
        ui_.showPointer();
        // The window under the box is active again once the box is answered, with the
        // focus where it was: a box closed by Enter can leave no window active (the window
        // manager does not always hand the activation back), and then no control has the
        // focus.
        if (owner_ && owner_->isVisible() && QApplication::activeWindow() != owner_)
            owner_->activateWindow();
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
    QtUiService& ui_;
    QPointer<QWidget> owner_;  // the window that was active when the box opened
};

void QtUiService::showPointer()
{
    int want = -1;
    if (pointer_ == vbHourglass)
        want = waiting_ > 0 ? Qt::ArrowCursor : Qt::WaitCursor;
    if (want == shownShape_)
        return;
    if (shownShape_ < 0)
        QApplication::setOverrideCursor(static_cast<Qt::CursorShape>(want));
    else if (want < 0)
        QApplication::restoreOverrideCursor();
    else
        QApplication::changeOverrideCursor(static_cast<Qt::CursorShape>(want));
    shownShape_ = want;
}

int QtUiService::msgBox(const QString& text, int style, const QString& title)
{
    ProgramMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    // The box's style as the program gave it, for an end that answers it (system_end.cpp).
    box.setProperty(kMsgBoxStyleProperty, style);
    switch (style & 0x70) {
    case vbCritical: box.setIcon(QMessageBox::Critical); break;
    case vbQuestion: box.setIcon(QMessageBox::Question); break;
    case vbExclamation: box.setIcon(QMessageBox::Warning); break;
    case vbInformation: box.setIcon(QMessageBox::Information); break;
    default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // The captions are the program's own, the same as Qt's Japanese ones, so that a box
    // never speaks English where Qt's translation is missing.
    struct Choice { QMessageBox::StandardButton button; int result; const char* caption; };
    static const Choice ok{QMessageBox::Ok, vbOK, "OK"};
    static const Choice cancel{QMessageBox::Cancel, vbCancel, "キャンセル"};
    static const Choice yes{QMessageBox::Yes, vbYes, "はい(&Y)"};
    static const Choice no{QMessageBox::No, vbNo, "いいえ(&N)"};
    QList<Choice> choices;
    switch (style & 0x7) {
    case vbOKCancel: choices = {ok, cancel}; break;
    case vbYesNoCancel: choices = {yes, no, cancel}; break;
    case vbYesNo: choices = {yes, no}; break;
    default: choices = {ok}; break;
    }
    QMessageBox::StandardButtons buttons;
    for (const auto& c : choices)
        buttons |= c.button;
    box.setStandardButtons(buttons);
    for (const auto& c : choices)
        box.button(c.button)->setText(QString::fromUtf8(c.caption));
    int defaultIndex = (style & vbDefaultButton3) ? 2 : (style & vbDefaultButton2) ? 1 : 0;
    if (defaultIndex < choices.size())
        box.setDefaultButton(choices[defaultIndex].button);
    widenForTitle(box);
    dropMaximizeButton(&box);
    const auto clicked = [&] {
        const Waiting waiting(*this);
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }();
    for (const auto& c : choices)
        if (c.button == clicked)
            return c.result;
    return (style & 0x7) == vbYesNo ? vbNo : (style & 0x7) == vbOKOnly ? vbOK : vbCancel;
}

QString QtUiService::qtFilter(const QString& vbFilter)
{
    const QStringList parts = vbFilter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern = parts[i + 1];
        pattern.replace(QLatin1Char(';'), QLatin1Char(' '));
        out << QStringLiteral("%1 (%2)").arg(parts[i], pattern);
    }
    return out.join(QStringLiteral(";;"));
}

QString QtUiService::saveFileName(const QString& title, const QString& filter,
                                  const QString& initialName)
{
    const Waiting waiting(*this);
    // Qt's own dialog rather than the desktop's: it speaks Japanese with Qt's translation
    // on any desktop. It shows each filter's name as the program writes it; the patterns
    // in brackets that Qt adds are for its own reading.
    QFileDialog dialog(QApplication::activeWindow(), title, initialName, qtFilter(filter));
    dialog.setOptions(QFileDialog::DontUseNativeDialog | QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    openWithWholeColumns(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

void QtUiService::setMousePointer(int pointer)
{
    pointer_ = pointer;
    showPointer();
}

void QtUiService::processEvents() { QApplication::processEvents(); }

}  // namespace ruzi
