#include "platform/qt_ui_service.h"

#include "platform/window_fit.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QStringList>
#include <QTreeView>

#include <algorithm>

namespace ruzi {

namespace {

// A box narrower than its title would have the title cut by the title bar: a strut under
// its buttons makes it as wide as the title needs.
void WidenForTitle(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid)
        return;
    const QMargins m = grid->contentsMargins();
    const int need = TitleBarNeed(box.windowTitle()) - m.left() - m.right();
    grid->addItem(new QSpacerItem(need, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

// The largest a dialog may be on the smallest screen, 1366×728 less a title bar and frame.
constexpr QSize kMostSize(1366 - 16, 728 - 40);

class ListWidener : public QObject {
public:
    ListWidener(QTreeView* list, QObject* parent) : QObject(parent), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !done_) {
            done_ = true;
            auto* dialog = static_cast<QWidget*>(watched);
            const int need = list_->header()->length() + 2 * list_->frameWidth() +
                             list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
            const int extra = need - list_->width();
            if (extra > 0)
                dialog->resize(std::min(dialog->width() + extra, kMostSize.width()), dialog->height());
        }
        return QObject::eventFilter(watched, e);
    }

private:
    QTreeView* list_;
    bool done_ = false;
};

// The save dialog opens wide enough for every column of its file list: each column as wide
// as its heading and a long value of its kind (a size, the type of a CSV file or a folder,
// a date and time in the system's short form), the list as wide as its columns.
void OpenWithWholeColumns(QFileDialog& dialog)
{
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView* header = tree->header();
    const QFontMetrics fm(tree->font());
    const QLocale system = QLocale::system();
    const QMimeDatabase mime;
    const QStringList samples[] = {
        {},
        {system.formattedDataSize(qint64{1023} * 1024 * 1024 + 1000 * 1024), system.formattedDataSize(999999)},
        {mime.mimeTypeForName(QStringLiteral("text/csv")).comment(),
         mime.mimeTypeForName(QStringLiteral("inode/directory")).comment(),
         mime.mimeTypeForName(QStringLiteral("text/plain")).comment()},
        {system.toString(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QLocale::ShortFormat)},
    };
    const int padding = 2 * tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 12;
    for (int i = 0; i < header->count(); ++i) {
        // The heading with the header's margins and room for a sort mark.
        int need = header->fontMetrics().horizontalAdvance(
                       header->model()->headerData(i, Qt::Horizontal).toString()) +
                   2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header) + 16;
        if (i < static_cast<int>(std::size(samples)))
            for (const QString& t : samples[i])
                need = std::max(need, fm.horizontalAdvance(t) + padding);
        header->resizeSection(i, std::max(header->sectionSize(i), need));
    }
    dialog.resize(dialog.width(), std::min(std::max(dialog.height(), 440), kMostSize.height()));
    // Once the dialog is laid out at its first showing, it widens until the list holds its
    // columns.
    dialog.installEventFilter(new ListWidener(tree, &dialog));
}

}  // namespace

struct QtUiService::Waiting {
    explicit Waiting(QtUiService& ui) : ui_(ui)
    {
        ++ui_.waiting_;
        ui_.showPointer();
    }
    ~Waiting()
    {
        --ui_.waiting_;
        ui_.showPointer();
    }
    Waiting(const Waiting&) = delete;
    Waiting& operator=(const Waiting&) = delete;
    QtUiService& ui_;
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
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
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
    WidenForTitle(box);
    DropMaximizeButton(&box);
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
    OpenWithWholeColumns(dialog);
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
