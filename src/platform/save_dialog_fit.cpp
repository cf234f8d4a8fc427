/*
 * Widens the file list of Qt's own save dialog so its columns show whole, in two steps.
 * openWithWholeColumns, called before the dialog is shown, sizes each column from its heading and
 * sample values and sets the opening height. It also installs a ListWidener, which on the dialog's
 * first Show grows the dialog by however much the list falls short of its columns, up to
 * kWindowRoom's width.
 */
#include "platform/save_dialog_fit.h"

#include "platform/screen_room.h"

#include <QDateTime>
#include <QEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QLocale>
#include <QMimeDatabase>
#include <QStringList>
#include <QStyle>
#include <QTreeView>

#include <algorithm>

namespace ruzi {

namespace {

// A child of the dialog, so it is deleted with it. done_ limits the widening to the first Show;
// later showings keep whatever width the dialog then has.
class ListWidener : public QObject {
public:
    ListWidener(QTreeView* list, QObject* parent) : QObject(parent), list_(list) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !done_) {
            done_ = true;
            auto* dialog = static_cast<QWidget*>(watched);
            // The width the list needs is the header's total section length, its frame on both
            // sides and a vertical scroll bar. For example, sections of 600, a frame of 1 and a
            // 15-pixel scroll bar need 617, so a list 500 wide makes the dialog 117 wider.
            const int need = list_->header()->length() + 2 * list_->frameWidth() +
                             list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list_);
            const int extra = need - list_->width();
            if (extra > 0)
                dialog->resize(std::min(dialog->width() + extra, kWindowRoom.width()), dialog->height());
        }
        // The filter only observes, so the event always goes on to the dialog.
        return QObject::eventFilter(watched, e);
    }

private:
    QTreeView* list_;
    bool done_ = false;
};

}  // namespace

void openWithWholeColumns(QFileDialog& dialog)
{
    // The list is found by its object name. When no child has that name, the dialog keeps Qt's
    // sizes and gets no widener.
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView* header = tree->header();
    const QFontMetrics fm(tree->font());
    const QLocale system = QLocale::system();
    const QMimeDatabase mime;
    // Samples are indexed by column: the first column has none. Columns past the fourth are sized
    // by their heading alone.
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
        // A column is only ever widened, never made narrower than Qt's own size.
        header->resizeSection(i, std::max(header->sectionSize(i), need));
    }
    // The opening height is at least 440 but no more than kWindowRoom allows; the width is left to
    // ListWidener.
    dialog.resize(dialog.width(), std::min(std::max(dialog.height(), 440), kWindowRoom.height()));
    // Once the dialog is laid out at its first showing, it widens until the list holds its
    // columns.
    dialog.installEventFilter(new ListWidener(tree, &dialog));
}

}  // namespace ruzi
