/*
 * Records the window-coordinate rectangles of visible controls, each keyed by a path of name or
 * class-and-index segments. A Collector walks the widget tree and asks the caller's rules how each
 * control is compared. ControlPlacesOnEveryTab runs it once as shown, then again with each
 * visible, enabled tab page in front, and puts every tab control back on its page. MovedControls
 * compares two such records: changed sizes, paths whose rectangle differs, and controls that moved
 * between tab pages.
 */
#include "support/control_places.h"

#include "support/window_fit_check.h"

#include <QApplication>
#include <QHash>
#include <QTabWidget>
#include <QWidget>

namespace ruzi::test {

namespace {

// Marks in a path for the rule of a control compared by place only.
const QString kPlaceOnly = QStringLiteral(" [place only]");

QString Segment(const QWidget* w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    // Counts earlier widget siblings of exactly the same class. An unnamed QLabel with two unnamed
    // QLabels before it becomes "QLabel#2".
    int index = 0;
    if (const QObject* parent = w->parent())
        for (const QObject* o : parent->children()) {
            if (o == w)
                break;
            if (o->isWidgetType() && o->metaObject() == w->metaObject())
                ++index;
        }
    return QStringLiteral("%1#%2").arg(QString::fromLatin1(w->metaObject()->className())).arg(index);
}

class Collector {
public:
    Collector(QWidget* window, const PlaceRules& rules, ControlPlaces& out) : window_(window), rules_(rules), out_(out)
    {
    }

    void visit(QWidget* w)
    {
        for (QObject* o : w->children()) {
            auto* k = qobject_cast<QWidget*>(o);
            // Windows, hidden controls and zero-size controls are skipped, and so is everything
            // under them.
            if (!k || k->isWindow() || !k->isVisible() || k->width() <= 0 || k->height() <= 0)
                continue;
            // With no rules, every control is compared by place and size.
            const PlaceRule rule = rules_ ? rules_(k) : PlaceRule::Steady;
            if (rule == PlaceRule::Free)
                continue;
            record(k, rule);
            // A composite control is recorded, but its insides are not walked.
            if (!IsComposite(k))
                visit(k);
        }
    }

private:
    void record(QWidget* k, PlaceRule rule)
    {
        QString key = ControlPath(k);
        QRect r(k->mapTo(window_, QPoint(0, 0)), k->size());
        // The marked key keeps this record apart from a Steady record under the same path. The
        // fixed 1×1 size leaves only the top-left to compare.
        if (rule == PlaceRule::SizeFollows) {
            key += kPlaceOnly;
            r.setSize(QSize(1, 1));
        }
        const auto it = out_.rects.constFind(key);
        // The first sighting is kept. A later visit with another rectangle, such as under another
        // tab page, marks the key unsteady once but leaves the stored rectangle alone.
        if (it == out_.rects.constEnd())
            out_.rects.insert(key, r);
        else if (*it != r && !out_.unsteady.contains(key))
            out_.unsteady << key;
    }

    QWidget* window_;
    const PlaceRules& rules_;
    ControlPlaces& out_;
};

QString RectText(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3×%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

}  // namespace

QString ControlPath(const QWidget* w)
{
    QStringList parts;
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        parts.prepend(Segment(p));
    return parts.join(QLatin1Char('/'));
}

ControlPlaces ControlPlacesOnEveryTab(QWidget* window) { return ControlPlacesOnEveryTab(window, {}); }

ControlPlaces ControlPlacesOnEveryTab(QWidget* window, const PlaceRules& rules)
{
    // Lets pending layout and show events finish before the first sample.
    QApplication::processEvents();
    ControlPlaces out;
    out.minimumSize = window->minimumSizeHint().expandedTo(window->minimumSize());
    out.size = window->size();
    Collector collect(window, rules, out);
    collect.visit(window);
    // Every tab's page is noted before any page changes, so each can be restored after its own
    // pages have been shown.
    const QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
    QHash<QTabWidget*, int> original;
    for (QTabWidget* t : tabs)
        original.insert(t, t->currentIndex());
    for (QTabWidget* t : tabs) {
        // Visibility is checked when each tab's turn comes. A tab control inside a page that is
        // not in front at that moment gets no pages cycled.
        if (!t->isVisible())
            continue;
        for (int i = 0; i < t->count(); ++i) {
            if (!t->isTabVisible(i) || !t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            QApplication::processEvents();
            collect.visit(window);
        }
        t->setCurrentIndex(original.value(t));
        QApplication::processEvents();
    }
    return out;
}

// Runs no events, so it records the layout exactly as it stands mid-handler.
ControlPlaces ControlPlacesNow(QWidget* window, const PlaceRules& rules)
{
    ControlPlaces out;
    out.minimumSize = window->minimumSizeHint().expandedTo(window->minimumSize());
    out.size = window->size();
    Collector collect(window, rules, out);
    collect.visit(window);
    return out;
}

QStringList MovedControls(const ControlPlaces& before, const ControlPlaces& after)
{
    QStringList out;
    if (after.minimumSize != before.minimumSize)
        out << QStringLiteral("minimum size: %1×%2 became %3×%4")
                   .arg(before.minimumSize.width())
                   .arg(before.minimumSize.height())
                   .arg(after.minimumSize.width())
                   .arg(after.minimumSize.height());
    if (after.size != before.size)
        out << QStringLiteral("window size: %1×%2 became %3×%4")
                   .arg(before.size.width())
                   .arg(before.size.height())
                   .arg(after.size.width())
                   .arg(after.size.height());
    // Only paths present in both records are compared. A control seen in just one state gives no
    // line.
    for (auto it = before.rects.constBegin(); it != before.rects.constEnd(); ++it) {
        const auto other = after.rects.constFind(it.key());
        if (other != after.rects.constEnd() && *other != *it)
            out << QStringLiteral("moved: %1 %2 -> %3").arg(it.key(), RectText(*it), RectText(*other));
    }
    // Only the later state's unsteady controls are reported.
    for (const QString& key : after.unsteady)
        out << QStringLiteral("moves with the tab pages: %1").arg(key);
    return out;
}

}  // namespace ruzi::test
