/*
 * Checks a window that is on screen for layout faults a user would see, and returns each fault as
 * one line of text. The faults are text cut short by its control, controls past their parent's
 * edge or covering each other, empty bands in a dialog, scroll bars over data that would fit, a
 * title longer than the title bar, and a fixed-size window that can still be maximised.
 * WindowFitProblems builds a Checker that runs the window-level checks, then walks the widget
 * tree, applying the check for each control's type and descending only into containers.
 * ForEveryTabPage brings each tab page to the front in turn, so WindowFitProblemsOnEveryTab also
 * gathers faults on hidden pages. ShownBoxProblems checks a message box while it is shown.
 */
#include "support/window_fit_check.h"

#include "platform/fit_marks.h"
#include "platform/qt_ui_service.h"
#include "platform/flex_grid.h"
#include "platform/flex_grid_view.h"
#include "platform/window_fit.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>
#include <QTimer>
#include <QTabBar>
#include <QTabWidget>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QtMath>

#include <algorithm>

namespace ruzi::test {

namespace {

// The most room a dialog may leave empty across its whole width or height: more than a
// layout's margins and spacing.
constexpr int kEmptyBand = 24;

// Shortens text for a problem message: line breaks become spaces, and text over 40 characters
// keeps its first 40 followed by an ellipsis, so a 50-character caption shows 40 characters and
// "…".
QString Shown(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return t.size() > 40 ? t.left(40) + QStringLiteral("…") : t;
}

// The caption a control shows of its own: a label's text, a button's caption, a group box's title
// or a combo box's current item; any other widget gives an empty string, so Describe adds no
// quoted text for it.
QString OwnText(const QWidget* w)
{
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    return {};
}

// "QLabel lblTitle "出現回数"" — enough to find the control in its window's code.
QString Describe(const QWidget* w)
{
    QString out = QString::fromLatin1(w->metaObject()->className());
    // The object name comes right after the class name when set; an unnamed control is placed by
    // an ancestor instead, below.
    if (!w->objectName().isEmpty())
        out += QLatin1Char(' ') + w->objectName();
    const QString text = OwnText(w);
    if (!text.isEmpty())
        out += QStringLiteral(" \"") + Shown(text) + QLatin1Char('"');
    // The nearest named ancestor places an unnamed control.
    if (w->objectName().isEmpty())
        for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
            if (!p->objectName().isEmpty()) {
                out += QStringLiteral(" in ") + p->objectName();
                break;
            }
    return out;
}

// Formats one cut-text problem; `axis` is "wide" for a width shortfall and "high" for a height
// one, so every message reads "needs N px, has M px wide|high".
QString Cut(const QWidget* w, const QString& what, int need, int have, const char* axis = "wide")
{
    return QStringLiteral("cut text: %1: %2 needs %3 px, has %4 px %5")
        .arg(Describe(w), what)
        .arg(need)
        .arg(have)
        .arg(QString::fromLatin1(axis));
}

}  // namespace

// Controls whose children are their own parts (a combo box's popup, a spin box's line edit, a
// scroll area's viewport and bars), so the tree walk checks them but not inside them.
bool IsComposite(const QWidget* w)
{
    // A QScrollArea is also a QAbstractScrollArea, so it must be excluded before that test; visit
    // then descends into its content widget.
    if (qobject_cast<const QScrollArea*>(w))
        return false;
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const FlexGrid*>(w) || qobject_cast<const QTabBar*>(w) ||
           qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QScrollBar*>(w);
}

namespace {

// Collects the problems of one window; run is its only entry point and each call to
// WindowFitProblems builds a fresh Checker, so problems never carry over between windows.
class Checker {
public:
    explicit Checker(QWidget* window) : window_(window) {}

    QStringList run()
    {
        const QSize frame = EstimatedFrameSize(window_);
        // The estimated frame, title bar included, is what must fit the screen area; the client
        // size alone would pass a window whose title bar hangs off the screen.
        if (frame.width() > kFitScreenArea.width() || frame.height() > kFitScreenArea.height())
            add(QStringLiteral("window too large: %1 frame %2×%3 exceeds %4×%5")
                    .arg(Describe(window_))
                    .arg(frame.width())
                    .arg(frame.height())
                    .arg(kFitScreenArea.width())
                    .arg(kFitScreenArea.height()));
        checkTitle();
        checkMaximise();
        // The empty-band check applies to dialogs only; a main window may leave room on purpose.
        if (qobject_cast<QDialog*>(window_))
            checkEmptyBands();
        visit(window_);
        return problems_;
    }

private:
    // Identical messages are kept once, since the same fault can be found from two paths (for
    // example a parent and its child both describing one overlap).
    void add(const QString& p)
    {
        if (!problems_.contains(p))
            problems_ << p;
    }

    // The title bar shows the whole title.
    void checkTitle()
    {
        const QString title = window_->windowTitle();
        if (title.isEmpty())
            return;
        const int need = titleBarNeed(title);
        // The frame is known once the window manager has framed the window.
        const int have = std::max(EstimatedFrameSize(window_).width(), window_->width());
        if (need > have)
            add(QStringLiteral("cut title: %1 title \"%2\" needs %3 px with the title bar's icon and buttons, "
                               "the window is %4 px wide")
                    .arg(Describe(window_), title)
                    .arg(need)
                    .arg(have));
    }

    // A window of fixed size offers no maximise button.
    void checkMaximise()
    {
        // Only a window whose minimum and maximum sizes are equal counts as fixed.
        if (window_->minimumSize() != window_->maximumSize())
            return;
        const Qt::WindowFlags f = window_->windowFlags();
        // Without CustomizeWindowHint the platform's default buttons are shown, maximise included;
        // with it, only an explicit maximise hint adds the button.
        if (!(f & Qt::CustomizeWindowHint) || (f & Qt::WindowMaximizeButtonHint))
            add(QStringLiteral("maximisable: %1 has a fixed size and a maximise button").arg(Describe(window_)));
    }

    // A band across the whole dialog, from side to side, or a strip at its left or right
    // edge from top to bottom, that holds no control and is wider than a layout's margins
    // and spacing: room the dialog does not use. A strip at the right is the title's room
    // when the window is no wider than its title needs.
    void checkEmptyBands()
    {
        // In a window placed by coordinates a hidden control keeps its room (it shows when
        // its condition is chosen); under a layout it takes none.
        const bool placed = window_->layout() == nullptr;
        // The window's direct children only; a nested control's room is already inside its
        // parent's rectangle.
        std::vector<QRect> rects;
        for (QObject* o : window_->children())
            if (auto* k = qobject_cast<QWidget*>(o);
                k && !k->isWindow() && (k->isVisible() || placed) && k->width() > 0 && k->height() > 0)
                rects.push_back(k->geometry());
        if (rects.empty())
            return;
        const QRect all = window_->rect();
        // Sweeps the children's spans along one axis, sorted by start, and returns each gap wider
        // than kEmptyBand. For a height of 300 and spans [10,100), [90,150) and [200,290), the
        // gaps are 10, none, 50 and 10, so only (150,200) is returned.
        const auto bands = [&](bool across) {
            std::vector<std::pair<int, int>> spans;
            for (const QRect& r : rects)
                spans.emplace_back(across ? r.top() : r.left(), across ? r.bottom() + 1 : r.right() + 1);
            std::sort(spans.begin(), spans.end());
            const int end = across ? all.height() : all.width();
            std::vector<std::pair<int, int>> free;
            int at = 0;
            for (const auto& [a, b] : spans) {
                if (a - at > kEmptyBand)
                    free.emplace_back(at, a);
                // Taking the maximum keeps a span nested inside an earlier, longer one from moving
                // the sweep back.
                at = std::max(at, b);
            }
            // The room after the last control, up to the window's far edge, counts too.
            if (end - at > kEmptyBand)
                free.emplace_back(at, end);
            return free;
        };
        for (const auto& [a, b] : bands(true))
            add(QStringLiteral("empty area: %1 holds no control from y %2 to %3 across its width")
                    .arg(Describe(window_))
                    .arg(a)
                    .arg(b));
        // Down the height only the strips at the sides count: a row of boxes spaced out by
        // its layout leaves room between them by design.
        const bool titleWide = window_->width() <= titleBarNeed(window_->windowTitle());
        for (const auto& [a, b] : bands(false))
            if ((a == 0 || b == all.width()) && !(titleWide && b == all.width()))
                add(QStringLiteral("empty area: %1 holds no control from x %2 to %3 down its height")
                        .arg(Describe(window_))
                        .arg(a)
                        .arg(b));
    }

    void visit(QWidget* w)
    {
        // Every widget reached is checked itself, composite ones included, before the walk decides
        // whether to go inside.
        checkSelf(w);
        checkEqualFields(w);
        if (IsComposite(w))
            return;
        QWidget* scrollContent = nullptr;
        if (auto* sa = qobject_cast<QScrollArea*>(w)) {
            // Only the scroll area's content widget is walked; the viewport and scroll bars are
            // the area's own parts.
            scrollContent = sa->widget();
            if (scrollContent && scrollContent->isVisible())
                visit(scrollContent);
            return;
        }
        std::vector<QWidget*> kids;
        for (QObject* o : w->children()) {
            auto* k = qobject_cast<QWidget*>(o);
            // Hidden and zero-sized children are left out; they take no room and cannot cover
            // anything.
            if (k && !k->isWindow() && k->isVisible() && k->width() > 0 && k->height() > 0)
                kids.push_back(k);
        }
        for (size_t i = 0; i < kids.size(); ++i) {
            // An intended overlay is exempt from both the edge test and the overlap test below.
            if (!IsIntendedOverlay(kids[i]) && !w->rect().contains(kids[i]->geometry()))
                add(QStringLiteral("outside: %1 at (%2,%3 %4×%5) lies past the edge of %6 (%7×%8)")
                        .arg(Describe(kids[i]))
                        .arg(kids[i]->x())
                        .arg(kids[i]->y())
                        .arg(kids[i]->width())
                        .arg(kids[i]->height())
                        .arg(Describe(w))
                        .arg(w->width())
                        .arg(w->height()));
            // Each pair of siblings is compared once, j always after i.
            for (size_t j = i + 1; j < kids.size(); ++j) {
                if (IsIntendedOverlay(kids[i]) || IsIntendedOverlay(kids[j]))
                    continue;
                // A shared edge one pixel thick is a rounding of twip positions, not a cover.
                const QRect both = kids[i]->geometry() & kids[j]->geometry();
                // For example, two boxes that share a 1×20 px column pass, while a 2×2 px cover is
                // reported.
                if (both.width() > 1 && both.height() > 1)
                    add(QStringLiteral("overlap: %1 and %2 share %3×%4 px")
                            .arg(Describe(kids[i]), Describe(kids[j]))
                            .arg(both.width())
                            .arg(both.height()));
            }
        }
        for (QWidget* k : kids)
            visit(k);
    }

    void checkSelf(QWidget* w)
    {
        // The order of the casts matters where types derive from each other: a QPushButton is
        // handled before the check box and radio button branch, and anything not matched earlier
        // that is a QAbstractScrollArea gets both the scroll-bar check and the read-only-text
        // check. Only QSpinBox is matched, not other spin boxes.
        if (auto* l = qobject_cast<QLabel*>(w))
            checkLabel(l);
        else if (auto* b = qobject_cast<QPushButton*>(w))
            checkPushButton(b);
        else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            checkIndicatorButton(static_cast<QAbstractButton*>(w));
        else if (auto* t = qobject_cast<QToolButton*>(w))
            checkToolButton(t);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            checkCombo(c);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            checkLineEdit(e);
        else if (auto* s = qobject_cast<QSpinBox*>(w))
            checkSpinBox(s);
        else if (auto* g = qobject_cast<QGroupBox*>(w))
            checkGroupBox(g);
        else if (auto* tb = qobject_cast<QTabBar*>(w))
            checkTabBar(tb);
        else if (auto* grid = qobject_cast<FlexGrid*>(w))
            checkGrid(grid);
        else if (auto* area = qobject_cast<QAbstractScrollArea*>(w)) {
            checkScrollArea(area);
            checkReadOnlyText(area);
        }
    }

    // Boxes of one array (txtTNo1 to txtTNo6 under one parent) have one width.
    void checkEqualFields(QWidget* parent)
    {
        // The capture is the name up to its last non-digit, so "txtTNo1" and "txtTNo12" both fall
        // in "txtTNo", while a name made only of digits matches nothing.
        static const QRegularExpression member(QStringLiteral("^(.*\\D)\\d+$"));
        QHash<QString, QList<QLineEdit*>> arrays;
        for (QObject* o : parent->children()) {
            auto* e = qobject_cast<QLineEdit*>(o);
            // Only visible line edits that are direct children of `parent` form an array; boxes of
            // one name under different parents are never compared.
            if (!e || !e->isVisible())
                continue;
            const auto m = member.match(e->objectName());
            if (m.hasMatch())
                arrays[m.captured(1)] << e;
        }
        for (auto it = arrays.begin(); it != arrays.end(); ++it) {
            // A single box of a name has nothing to be equal to.
            if (it.value().size() < 2)
                continue;
            QStringList widths;
            bool equal = true;
            for (QLineEdit* e : it.value()) {
                widths << QString::number(e->width());
                equal = equal && e->width() == it.value().front()->width();
            }
            if (!equal)
                add(QStringLiteral("unequal fields: %1 in %2 have widths %3")
                        .arg(it.key() + QStringLiteral("…"), Describe(parent), widths.join(QStringLiteral(", "))));
        }
    }

    // A read-only text box is as high as its text, as the box lays it out: no scroll bar
    // over it, no empty lines under it.
    void checkReadOnlyText(QAbstractScrollArea* area)
    {
        QTextDocument* doc = nullptr;
        if (auto* p = qobject_cast<QPlainTextEdit*>(area); p && p->isReadOnly())
            doc = p->document();
        else if (auto* t = qobject_cast<QTextEdit*>(area); t && t->isReadOnly())
            doc = t->document();
        if (!doc || doc->isEmpty())
            return;
        // The height the text needs is the document's margin plus the height of each block as the
        // box's own layout places it, rounded up.
        qreal height = doc->documentMargin();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            height += doc->documentLayout()->blockBoundingRect(b).height();
        const int need = qCeil(height);
        const int have = area->viewport()->height();
        // A visible vertical scroll bar is reported as cut text even if the measured height would
        // fit.
        if (area->verticalScrollBar()->isVisible() || need > have)
            add(Cut(area, QStringLiteral("its text (%1 wide)").arg(area->viewport()->width()), need, have, "high"));
        else if (have - need > kEmptyBand)
            add(QStringLiteral("empty area: %1 shows %2 px of text in %3 px").arg(Describe(area)).arg(need).arg(have));
    }

    void checkLabel(QLabel* l)
    {
        // Labels showing a picture, and empty labels, have no text to cut.
        if (l->text().isEmpty() || l->pixmap().isNull() == false)
            return;
        if (l->wordWrap()) {
            // A wrapping label is judged by the height its text needs at its present width; its
            // width cannot be cut.
            const int need = l->heightForWidth(l->width());
            if (need > l->height())
                add(Cut(l, QStringLiteral("its wrapped text"), need, l->height(), "high"));
            return;
        }
        const QSize need = l->sizeHint();
        if (need.width() > l->width())
            add(Cut(l, QStringLiteral("its text"), need.width(), l->width()));
        // The 2 px allowance on height, used by the other caption checks too, lets a control a
        // little shorter than its size hint pass.
        if (need.height() - 2 > l->height())
            add(Cut(l, QStringLiteral("its text"), need.height(), l->height(), "high"));
    }

    void checkPushButton(QPushButton* b)
    {
        if (b->text().isEmpty())
            return;
        // The style option copies the button's flat and default features so the style gives the
        // contents rectangle the button really paints into.
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        if (b->isFlat())
            opt.features |= QStyleOptionButton::Flat;
        if (b->autoDefault() || b->isDefault())
            opt.features |= QStyleOptionButton::AutoDefaultButton;
        const QRect room = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        QSize need = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
        // An icon adds its width and a 4 px gap before the caption.
        if (!b->icon().isNull())
            need.rwidth() += b->iconSize().width() + 4;
        if (need.width() > room.width())
            add(Cut(b, QStringLiteral("its caption"), need.width(), room.width()));
        if (need.height() - 2 > room.height())
            add(Cut(b, QStringLiteral("its caption"), need.height(), room.height(), "high"));
    }

    void checkIndicatorButton(QAbstractButton* b)
    {
        if (b->text().isEmpty())
            return;
        const QSize need = b->sizeHint();
        if (need.width() > b->width())
            add(Cut(b, QStringLiteral("its indicator and caption"), need.width(), b->width()));
        if (need.height() - 2 > b->height())
            add(Cut(b, QStringLiteral("its indicator and caption"), need.height(), b->height(), "high"));
    }

    void checkToolButton(QToolButton* b)
    {
        // Icon-only and arrow tool buttons show no caption to cut.
        if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly || b->arrowType() != Qt::NoArrow)
            return;
        const int need = b->fontMetrics().size(Qt::TextShowMnemonic, b->text()).width();
        // The 4 px taken off the width are the button's room around its caption.
        if (need > b->width() - 4)
            add(Cut(b, QStringLiteral("its caption"), need, b->width() - 4));
    }

    void checkCombo(QComboBox* c)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        opt.subControls = QStyle::SC_All;
        // The edit field's rectangle, less 2 px, is the room for an item's text, with the
        // drop-down arrow already excluded by the style.
        const int room =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width() - 2;
        int widest = 0;
        QString widestText;
        // Every item is measured, not only the current one, since any can be chosen; the widest
        // decides.
        for (int i = 0; i < c->count(); ++i) {
            int need = c->fontMetrics().horizontalAdvance(c->itemText(i));
            if (!c->itemIcon(i).isNull())
                need += c->iconSize().width() + 4;
            if (need > widest) {
                widest = need;
                widestText = c->itemText(i);
            }
        }
        if (widest > room)
            add(Cut(c, QStringLiteral("its widest item \"%1\"").arg(Shown(widestText)), widest, room));
    }

    void checkLineEdit(QLineEdit* e)
    {
        if (e->displayText().isEmpty())
            return;
        const int frame = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, e) : 0;
        const QMargins m = e->textMargins();
        // For example, a box 100 px wide with a 1 px frame and no text margins leaves 100 - 2 - 4
        // = 94 px for its text.
        const int room = e->width() - 2 * frame - 4 - m.left() - m.right();
        const int need = e->fontMetrics().horizontalAdvance(e->displayText());
        if (need > room)
            add(Cut(e, QStringLiteral("its text \"%1\"").arg(Shown(e->displayText())), need, room));
    }

    void checkSpinBox(QSpinBox* s)
    {
        QStyleOptionSpinBox opt;
        opt.initFrom(s);
        opt.frame = s->hasFrame();
        opt.buttonSymbols = s->buttonSymbols();
        opt.subControls = QStyle::SC_SpinBoxFrame | QStyle::SC_SpinBoxEditField | QStyle::SC_SpinBoxUp |
                          QStyle::SC_SpinBoxDown;
        const int room =
            s->style()->subControlRect(QStyle::CC_SpinBox, &opt, QStyle::SC_SpinBoxEditField, s).width() - 4;
        int need = 0;
        // The widest shown value is assumed at one of the range's ends: with a minimum of -5, a
        // maximum of 100 and a suffix "%", "-5%" and "100%" are measured and the wider counts.
        for (int v : {s->minimum(), s->maximum()})
            need = std::max(need, s->fontMetrics().horizontalAdvance(s->prefix() + QString::number(v) + s->suffix()));
        if (need > room)
            add(Cut(s, QStringLiteral("its widest value"), need, room));
    }

    void checkGroupBox(QGroupBox* g)
    {
        if (g->title().isEmpty())
            return;
        // The title is measured with a trailing space plus 16 px for the frame's room around it; a
        // checkable box also needs its indicator and the gap after it.
        int need = g->fontMetrics().size(Qt::TextShowMnemonic, g->title() + QLatin1Char(' ')).width() + 16;
        if (g->isCheckable())
            need += g->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, g) +
                    g->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, g);
        if (need > g->width())
            add(Cut(g, QStringLiteral("its title"), need, g->width()));
    }

    void checkTabBar(QTabBar* bar)
    {
        // A visible tool button child of a tab bar is taken as its scroll arrow, which means some
        // tabs are out of view; it is reported once per bar.
        for (QObject* o : bar->children())
            if (auto* arrow = qobject_cast<QToolButton*>(o); arrow && arrow->isVisible()) {
                add(QStringLiteral("cut text: %1 scrolls its tabs: not every tab text is shown").arg(Describe(bar)));
                break;
            }
        const int space = bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar);
        for (int i = 0; i < bar->count(); ++i) {
            if (!bar->isTabVisible(i))
                continue;
            const QRect r = bar->tabRect(i);
            const QString text = bar->tabText(i);
            // A tab past the bar's edge is reported as such and not measured for its text as well.
            if (!bar->rect().contains(r)) {
                add(QStringLiteral("cut text: tab \"%1\" of %2 lies past the bar's edge").arg(text, Describe(bar)));
                continue;
            }
            // Each tab needs its text plus the style's horizontal padding of a tab.
            const int need = bar->fontMetrics().size(Qt::TextShowMnemonic, text).width() + space;
            if (need > r.width())
                add(Cut(bar, QStringLiteral("tab \"%1\"").arg(text), need, r.width()));
        }
    }

    // Rounds twips to pixels at 15 twips a pixel, half a pixel or more up: 1500 gives 100, 22
    // gives 1, 7 gives 0.
    static int Px(int twips) { return (twips + 7) / 15; }

    void checkGrid(FlexGrid* grid)
    {
        checkGridBars(grid);
        const QFont plain = grid->view()->font();
        QFont bold = plain;
        bold.setBold(true);
        const QFontMetrics plainMetrics(plain);
        const QFontMetrics boldMetrics(bold);
        QHash<QString, int> plainWidths;
        QHash<QString, int> boldWidths;
        const int rows = grid->rows();
        const int cols = grid->cols();
        // Column widths are converted once; a width of 0 px marks a column that shows nothing and
        // is skipped.
        std::vector<int> widths(static_cast<size_t>(cols));
        for (int c = 0; c < cols; ++c)
            widths[static_cast<size_t>(c)] = Px(grid->colWidth(c));
        // Once a column has one cut cell it is marked, so a long column reports only its first cut
        // cell instead of one per row.
        std::vector<bool> reported(static_cast<size_t>(cols), false);
        for (int r = 0; r < rows; ++r) {
            const bool merged = grid->mergeRow(r);
            for (int c = 0; c < cols; ++c) {
                if (reported[static_cast<size_t>(c)] || widths[static_cast<size_t>(c)] == 0)
                    continue;
                const QString text = grid->textMatrix(r, c);
                if (text.isEmpty())
                    continue;
                int have = widths[static_cast<size_t>(c)];
                if (merged) {
                    const int span = grid->mergeSpan(r, c);
                    // A span of 0 skips the cell; a longer span adds the widths of the columns
                    // that follow, never past the last column.
                    if (span == 0)
                        continue;
                    for (int k = 1; k < span && c + k < cols; ++k)
                        have += widths[static_cast<size_t>(c + k)];
                }
                const bool isBold = grid->cellFontBoldAt(r, c);
                // Text widths are cached per font weight, since a grid often repeats the same text
                // down many rows.
                QHash<QString, int>& cache = isBold ? boldWidths : plainWidths;
                auto it = cache.find(text);
                if (it == cache.end())
                    it = cache.insert(text, (isBold ? boldMetrics : plainMetrics).horizontalAdvance(text));
                // The 2 px are the cell's room around its text; row 0's text names the column in
                // the message.
                if (*it + 2 > have) {
                    reported[static_cast<size_t>(c)] = true;
                    add(Cut(grid,
                            QStringLiteral("cell (%1,%2) \"%3\" of column \"%4\"")
                                .arg(r)
                                .arg(c)
                                .arg(Shown(text), Shown(grid->textMatrix(0, c))),
                            *it + 2, have));
                }
            }
        }
    }

    void checkGridBars(FlexGrid* grid)
    {
        for (QObject* o : grid->children()) {
            auto* bar = qobject_cast<QScrollBar*>(o);
            if (!bar || !bar->isVisible())
                continue;
            // A horizontal bar on a grid whose columns would all fit is reported here on top of
            // checkBar's own test.
            if (bar->orientation() == Qt::Horizontal && ShowsAllColumns(grid))
                add(QStringLiteral("scroll bar over data: %1 hides columns behind a horizontal scroll bar")
                        .arg(Describe(grid)));
            // The grid's bars are always judged in pixels.
            checkBar(grid, bar, ShowsAllData(grid), true);
        }
    }

    void checkScrollArea(QAbstractScrollArea* area)
    {
        const auto* view = qobject_cast<QAbstractItemView*>(area);
        // An item view that scrolls per item has a scroll range counted in items, so the pixel
        // comparison in checkBar is switched off for it; any other scroll area is taken to scroll
        // by pixels.
        const bool hPixels = !view || view->horizontalScrollMode() == QAbstractItemView::ScrollPerPixel;
        const bool vPixels = !view || view->verticalScrollMode() == QAbstractItemView::ScrollPerPixel;
        if (area->horizontalScrollBar()->isVisible())
            checkBar(area, area->horizontalScrollBar(), ShowsAllData(area), hPixels);
        if (area->verticalScrollBar()->isVisible())
            checkBar(area, area->verticalScrollBar(), ShowsAllData(area), vPixels);
    }

    void checkBar(QWidget* owner, QScrollBar* bar, bool showsAll, bool inPixels)
    {
        const int thickness = bar->orientation() == Qt::Horizontal ? bar->height() : bar->width();
        const char* dir = bar->orientation() == Qt::Horizontal ? "horizontal" : "vertical";
        if (showsAll)
            add(QStringLiteral("scroll bar over data: %1 shows a %2 scroll bar over the data it exists to show")
                    .arg(Describe(owner), QString::fromLatin1(dir)));
        else if (inPixels && bar->maximum() <= thickness)
            add(QStringLiteral("scroll bar over data: %1's %2 scroll bar hides %3 px, no more than its own %4 px")
                    .arg(Describe(owner), QString::fromLatin1(dir))
                    .arg(bar->maximum())
                    .arg(thickness));
    }

    QWidget* window_;
    QStringList problems_;
};

}  // namespace

QSize EstimatedFrameSize(const QWidget* window)
{
    const QRect frame = window->frameGeometry();
    // The gap between the frame's top and the client area's top is the title bar's height as the
    // platform reports it.
    const int top = window->geometry().top() - frame.top();
    // A platform without a window manager's title bar (offscreen, a bare X server).
    if (top < kEstimatedTitleBar / 2)
        return {frame.width(), frame.height() - top + kEstimatedTitleBar};
    return frame.size();
}

QStringList WindowFitProblems(QWidget* window) { return Checker(window).run(); }

void ForEveryTabPage(QWidget* window, const std::function<void()>& visit)
{
    // Pending events run first so the starting page is laid out before it is checked as it stands.
    QApplication::processEvents();
    visit();
    const QList<QTabWidget*> tabs = window->findChildren<QTabWidget*>();
    QHash<QTabWidget*, int> original;
    for (QTabWidget* t : tabs)
        original.insert(t, t->currentIndex());
    for (QTabWidget* t : tabs) {
        // Bring the pages that hold this tab control to the front first.
        for (QWidget* p = t->parentWidget(); p && p != window; p = p->parentWidget())
            if (auto* outer = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget()
                                                                         : nullptr))
                if (outer->indexOf(p) >= 0)
                    outer->setCurrentWidget(p);
        for (int i = 0; i < t->count(); ++i) {
            // Hidden and disabled tabs are skipped, since a user cannot bring them to the front.
            if (!t->isTabVisible(i) || !t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            // The events are run after each switch so the new page is shown and laid out before
            // `visit` looks at it.
            QApplication::processEvents();
            visit();
        }
    }
    for (auto it = original.begin(); it != original.end(); ++it)
        it.key()->setCurrentIndex(it.value());
    QApplication::processEvents();
}

QStringList WindowFitProblemsOnEveryTab(QWidget* window)
{
    QStringList all;
    // The page first shown is checked twice, once as it stands and once by index, so problems are
    // merged without repeats.
    ForEveryTabPage(window, [&all, window] {
        for (const QString& p : WindowFitProblems(window))
            if (!all.contains(p))
                all << p;
    });
    return all;
}

QStringList ShownBoxProblems(const QString& text, int style, const QString& title)
{
    QStringList problems;
    bool seen = false;
    // The zero-delay timer runs from the next pass of an event loop; when msgBox shows its box
    // modally that pass is the box's own loop, so the box is checked while on screen and then
    // closed with done(0).
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // With no modal message box active, nothing is checked and `seen` stays false, which the
        // caller below reports as "no box".
        if (!box)
            return;
        seen = true;
        problems << WindowFitProblems(box);
        const QSize frame = EstimatedFrameSize(box);
        if (frame.width() > kFitScreenArea.width() || frame.height() > kFitScreenArea.height())
            problems << QStringLiteral("box %1x%2").arg(frame.width()).arg(frame.height());
        for (QLabel* l : box->findChildren<QLabel*>()) {
            // Only the label carrying the message itself is measured word by word.
            if (l->text() != text)
                continue;
            // Japanese text wraps between any two characters, a path after a "/"; a name
            // between two "/" wraps nowhere.
            for (const QString& line : text.split(QLatin1Char('\n')))
                for (const QString& word : line.split(QRegularExpression(QStringLiteral("[ /]"))))
                    if (!word.contains(QRegularExpression(QStringLiteral("[^\\x{0}-\\x{2fff}]"))) &&
                        l->fontMetrics().horizontalAdvance(word) > l->contentsRect().width())
                        problems << QStringLiteral("wider than its room: ") + word;
        }
        box->done(0);
    });
    QtUiService().msgBox(text, style, title);
    if (!seen)
        problems << QStringLiteral("no box");
    return problems;
}

}  // namespace ruzi::test
