#include "platform/form_fit.h"

#include "platform/window_fit.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>

namespace ruzi {

namespace {

const char* const kSamples = "fitSamples";

// The height a one-line box needs to show its text whole: the line, its frame and a
// pixel or two of room (less than the style's comfortable size, so that old rows of
// 20 pixels keep their pitch).
int textHeight(const QWidget* w) { return w->fontMetrics().height() + 6; }

QStringList samplesOf(const QWidget* w) { return w->property(kSamples).toStringList(); }

// How much wider than `shown` the widest sample of `w` is; 0 when none is.
int sampleExtra(const QWidget* w, const QString& shown)
{
    const QFontMetrics fm = w->fontMetrics();
    int widest = 0;
    for (const QString& s : samplesOf(w))
        widest = std::max(widest, fm.horizontalAdvance(s));
    return std::max(widest - fm.horizontalAdvance(shown), 0);
}

// The widest item of a list with the list's own arrow and frame, as QComboBox measures
// its contents, but always over every item (the list may be filled after its first show).
QSize comboNeed(const QComboBox* combo)
{
    const QFontMetrics fm = combo->fontMetrics();
    int textWidth = 0;
    // The ink or the advance, whichever is wider (the combo box measures the ink).
    const auto widthOf = [&fm](const QString& t) { return std::max(fm.boundingRect(t).width(), fm.horizontalAdvance(t)); };
    for (int i = 0; i < combo->count(); ++i)
        textWidth = std::max(textWidth, widthOf(combo->itemText(i)));
    for (const QString& s : samplesOf(combo))
        textWidth = std::max(textWidth, widthOf(s));
    if (combo->isEditable())
        textWidth = std::max(textWidth, widthOf(combo->currentText()));
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = combo->isEditable();
    opt.frame = combo->hasFrame();
    const QSize contents(textWidth, std::max(fm.height(), 14) + 2);
    const QSize hint = combo->style()->sizeFromContents(QStyle::CT_ComboBox, &opt, contents, combo);
    return {hint.width(), std::min(hint.height(), textHeight(combo))};
}

QSize lineEditNeed(const QLineEdit* edit)
{
    const QFontMetrics fm = edit->fontMetrics();
    const QMargins tm = edit->textMargins();
    const int frame = edit->hasFrame() ? 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
    // Two pixels each side and one for the cursor, as the line edit keeps them.
    const int width = fm.horizontalAdvance(edit->text()) + sampleExtra(edit, edit->text()) + tm.left() + tm.right() + frame + 5;
    return {width, std::min(edit->sizeHint().height(), textHeight(edit))};
}

QSize labelNeed(const QLabel* label)
{
    if (!label->pixmap().isNull())
        return label->size();
    if (label->text().isEmpty()) {
        const int extra = sampleExtra(label, QString());
        if (extra == 0)
            return label->size();
        const int frame = 2 * (label->frameWidth() + label->margin());
        return {extra + frame, label->fontMetrics().height() + frame};
    }
    if (label->wordWrap())
        return {label->width(), label->heightForWidth(label->width())};
    const QSize hint = label->sizeHint();
    return {hint.width() + sampleExtra(label, label->text()), hint.height()};
}

QSize buttonNeed(const QAbstractButton* button)
{
    QSize hint = button->sizeHint();
    const bool check = qobject_cast<const QCheckBox*>(button);
    if (!check && !qobject_cast<const QRadioButton*>(button)) {
        hint.rwidth() += sampleExtra(button, button->text());
        return hint;
    }
    // A check box or option button with its widest caption, measured as it measures itself.
    for (const QString& sample : samplesOf(button)) {
        QStyleOptionButton opt;
        opt.initFrom(button);
        opt.text = sample;
        const QSize text =
            button->style()->itemTextRect(button->fontMetrics(), QRect(), Qt::TextShowMnemonic, false, sample).size();
        hint = hint.expandedTo(button->style()->sizeFromContents(check ? QStyle::CT_CheckBox : QStyle::CT_RadioButton,
                                                                 &opt, text, button));
    }
    return hint;
}

// Children placed by hand: neither windows nor managed by the container's layout.
std::vector<QWidget*> placedChildren(QWidget* container)
{
    std::vector<QWidget*> out;
    const QLayout* layout = container->layout();
    for (QObject* o : container->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow())
            continue;
        if (layout && layout->indexOf(w) >= 0)
            continue;
        out.push_back(w);
    }
    return out;
}

bool isContainer(QWidget* w)
{
    if (w->layout())
        return false;
    if (!qobject_cast<QGroupBox*>(w) && !qobject_cast<QFrame*>(w) && w->metaObject() != &QWidget::staticMetaObject)
        return false;
    // A frame-based control (a list, a text area, a label) is not a container.
    if (qobject_cast<QLabel*>(w) || w->inherits("QAbstractScrollArea"))
        return false;
    return !placedChildren(w).empty();
}

// Controls on one left edge this close one under another form one column.
constexpr int kColumnReach = 100;
// A control this close after another on its row follows it.
constexpr int kFollowGap = 6;

// Old places often overlap their neighbours by a few pixels (rows 16 pixels apart of
// 17-pixel labels, a label set 3 pixels lower than its row); so little counts as touching.
constexpr int kSlack = 4;

bool overlaps(int a0, int a1, int b0, int b1) { return std::min(a1, b1) - std::max(a0, b0) > kSlack; }

// One direction of the fit: `start` and `oldLength` are the original places along it,
// `length` the new lengths; `related(v, w)` says v and w share a row (across the direction)
// so that v, when it lies before w, pushes it. `floor` is the least new start of each (the
// old start, or less when rows may move up).
// Members of one alignment group share the largest new start.
std::vector<int> place(const std::vector<int>& start, const std::vector<int>& oldLength,
                       const std::vector<int>& length, const std::vector<int>& floor, int gap, int maxGap,
                       const std::function<bool(size_t, size_t)>& related, const std::vector<size_t>& group)
{
    const size_t n = start.size();
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return start[a] < start[b]; });
    std::vector<int> out(floor);
    for (int round = 0; round < 20; ++round) {
        bool changed = false;
        for (size_t w : order) {
            int s = out[w];
            for (size_t v : order) {
                if (start[v] >= start[w])
                    break;
                const int oldGap = std::max(start[w] - (start[v] + oldLength[v]), 0);
                if (start[w] - (start[v] + oldLength[v]) < -kSlack || !related(v, w))
                    continue;
                int keep = std::min(oldGap, gap);
                if (maxGap >= 0)
                    keep = std::min(oldGap, std::max(maxGap, keep));
                s = std::max(s, out[v] + length[v] + keep);
            }
            if (s != out[w]) {
                out[w] = s;
                changed = true;
            }
        }
        // One column (row) stays one column (row).
        std::map<size_t, int> groupStart;
        for (size_t i = 0; i < n; ++i)
            groupStart[group[i]] = std::max(groupStart[group[i]], out[i]);
        for (size_t i = 0; i < n; ++i) {
            if (out[i] != groupStart[group[i]]) {
                out[i] = groupStart[group[i]];
                changed = true;
            }
        }
        if (!changed)
            break;
    }
    return out;
}

QSize fitContainer(QWidget* container, const FitOptions& o, bool isForm);

void fitChildren(QWidget* container, const FitOptions& o)
{
    const std::vector<QWidget*> kids = placedChildren(container);
    const size_t n = kids.size();
    std::vector<QRect> old(n);
    std::vector<QSize> size(n);
    for (size_t i = 0; i < n; ++i) {
        old[i] = kids[i]->geometry();
        if (o.scaleY != 1.0) {
            const int top = qRound(old[i].top() * o.scaleY);
            const int bottom = qRound((old[i].bottom() + 1) * o.scaleY);
            old[i] = QRect(old[i].left(), top, old[i].width(), bottom - top);
            kids[i]->setGeometry(old[i]);
        }
        const QSize need = isContainer(kids[i]) ? fitContainer(kids[i], o, false) : neededSize(kids[i]);
        size[i] = need.expandedTo(old[i].size());
    }
    // A label set a few pixels lower than the control beside it (to centre its text by
    // hand) starts on that control's top edge: a label centres its text itself.
    for (size_t i = 0; i < n; ++i) {
        if (!qobject_cast<QLabel*>(kids[i]))
            continue;
        for (size_t j = 0; j < n; ++j) {
            const int lift = old[i].top() - old[j].top();
            if (j != i && !qobject_cast<QLabel*>(kids[j]) && lift > 0 && lift <= kSlack &&
                overlaps(old[i].top(), old[i].bottom() + 1, old[j].top(), old[j].bottom() + 1)) {
                old[i].moveTop(old[j].top());
                size[i].setHeight(std::max(size[i].height(), old[i].height()));
                kids[i]->setGeometry(old[i]);
                break;
            }
        }
    }
    std::vector<int> x0(n), w0(n), w1(n), y0(n), h0(n), h1(n), fx(n), fy(n);
    for (size_t i = 0; i < n; ++i) {
        x0[i] = old[i].x();
        w0[i] = old[i].width();
        w1[i] = size[i].width();
        y0[i] = old[i].y();
        h0[i] = old[i].height();
        h1[i] = size[i].height();
        fx[i] = x0[i];
        fy[i] = o.maxGapY >= 0 ? 0 : y0[i];
    }
    // Columns: controls that started at one left edge one under another (a few rows
    // apart at most). Rows: controls that started at one top edge, across the window.
    std::vector<size_t> column(n), row(n);
    std::iota(column.begin(), column.end(), size_t{0});
    std::iota(row.begin(), row.end(), size_t{0});
    const std::function<size_t(std::vector<size_t>&, size_t)> root = [&root](std::vector<size_t>& g, size_t i) {
        return g[i] == i ? i : g[i] = root(g, g[i]);
    };
    // A control right after another on its row (a member of a row of boxes, the list after
    // its caption) follows that one and joins no column.
    std::vector<bool> follows(n, false);
    for (size_t a = 0; a < n; ++a)
        for (size_t b = 0; b < n; ++b) {
            const int gap = x0[a] - (x0[b] + w0[b]);
            if (b != a && gap >= -kSlack && gap <= kFollowGap &&
                overlaps(y0[a], y0[a] + h0[a], y0[b], y0[b] + h0[b]))
                follows[a] = true;
        }
    for (size_t a = 0; a < n; ++a)
        for (size_t b = a + 1; b < n; ++b) {
            if (x0[a] == x0[b] && !follows[a] && !follows[b] &&
                std::max(y0[a], y0[b]) - std::min(y0[a] + h0[a], y0[b] + h0[b]) <= kColumnReach)
                column[root(column, a)] = root(column, b);
            if (y0[a] == y0[b])
                row[root(row, a)] = root(row, b);
        }
    for (size_t i = 0; i < n; ++i) {
        column[i] = root(column, i);
        row[i] = root(row, i);
    }
    // Along the rows first: v is on w's row when their old heights overlap.
    const std::vector<int> x1 = place(x0, w0, w1, fx, o.gapX, -1, [&](size_t v, size_t w) {
        return overlaps(y0[v], y0[v] + h0[v], y0[w], y0[w] + h0[w]);
    }, column);
    // Then down: v is above w when their new widths overlap.
    if (o.maxGapY >= 0) {
        // A control with nothing above keeps its room to the top edge, at most maxGapY.
        for (size_t i = 0; i < n; ++i)
            fy[i] = std::min(y0[i], std::max(o.maxGapY, 0));
    }
    const std::vector<int> y1 = place(y0, h0, h1, fy, o.gapY, o.maxGapY, [&](size_t v, size_t w) {
        return overlaps(x1[v], x1[v] + w1[v], x1[w], x1[w] + w1[w]);
    }, row);
    for (size_t i = 0; i < n; ++i)
        kids[i]->setGeometry(x1[i], y1[i], w1[i], h1[i]);
}

// Fits the children of `container` and returns the size it needs around them. A nested
// container has been scaled by its parent's fit already; the form has not.
QSize fitContainer(QWidget* container, const FitOptions& o, bool isForm)
{
    const std::vector<QWidget*> kids = placedChildren(container);
    // The room the old design left right of and under the last child, at most `margin`.
    int oldRight = 0, oldBottom = 0;
    for (QWidget* k : kids) {
        oldRight = std::max(oldRight, k->geometry().right() + 1);
        oldBottom = std::max(oldBottom, k->geometry().bottom() + 1);
    }
    const int height = isForm ? qRound(container->height() * o.scaleY) : container->height();
    const int padRight = std::clamp(container->width() - oldRight, 0, o.margin);
    const int padBottom = std::clamp(height - qRound(oldBottom * o.scaleY), 0, o.margin);
    fitChildren(container, o);
    int right = 0, bottom = 0;
    for (QWidget* k : kids) {
        right = std::max(right, k->geometry().right() + 1);
        bottom = std::max(bottom, k->geometry().bottom() + 1);
    }
    QSize need(right + padRight, bottom + padBottom);
    // Only tighter rows let the form itself shrink.
    const bool tighter = o.maxGapY >= 0 || o.scaleY < 1.0;
    if (!isForm || !tighter)
        need = need.expandedTo(QSize(container->width(), height));
    if (auto* box = qobject_cast<QGroupBox*>(container))
        need = need.expandedTo(box->minimumSizeHint());
    return need;
}

class ClickThrough : public QObject {
public:
    ClickThrough(QAbstractButton* host, QObject* parent) : QObject(parent), host_(host) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
            host_->isEnabled())
            host_->click();
        return QObject::eventFilter(watched, e);
    }

private:
    QAbstractButton* host_;
};

// The parts of a split caption show, hide and grey with their host.
class FollowHost : public QObject {
public:
    FollowHost(std::vector<QLabel*> parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        auto* host = static_cast<QWidget*>(watched);
        switch (e->type()) {
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            for (QLabel* l : parts_)
                l->setVisible(!host->isHidden());
            break;
        case QEvent::EnabledChange:
            for (QLabel* l : parts_)
                l->setEnabled(host->isEnabled());
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::vector<QLabel*> parts_;
};

}  // namespace

QSize neededSize(const QWidget* w)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return comboNeed(combo);
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return lineEditNeed(edit);
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return labelNeed(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return buttonNeed(button);
    if (const auto* box = qobject_cast<const QGroupBox*>(w))
        return box->minimumSizeHint().expandedTo(w->size());
    return w->size();
}

void fitForm(QWidget* form, const FitOptions& options)
{
    QSize need = fitContainer(form, options, true);
    if (form->isWindow())
        need.setWidth(std::max(need.width(), titleBarNeed(form->windowTitle())));
    const bool fixed = form->minimumSize() == form->maximumSize();
    if (fixed) {
        form->setFixedSize(need);
        if (form->isWindow())
            dropMaximizeButton(form);
    } else {
        form->resize(need);
    }
}

void setFitSamples(QWidget* w, const QStringList& samples) { w->setProperty(kSamples, samples); }

QStringList captionParts(const QString& caption)
{
    static const QRegularExpression blanks(QStringLiteral("[ \\x{3000}]{2,}"));
    return caption.split(blanks);
}

std::vector<QLabel*> splitCaptionAtInsets(QWidget* host, const std::vector<QWidget*>& insets)
{
    auto* button = qobject_cast<QAbstractButton*>(host);
    auto* hostLabel = qobject_cast<QLabel*>(host);
    if ((!button && !hostLabel) || insets.empty())
        return {};
    const QStringList parts = captionParts(button ? button->text() : hostLabel->text());
    if (parts.size() < static_cast<qsizetype>(insets.size()) + 1)
        return {};
    std::vector<QWidget*> byPlace(insets);
    std::stable_sort(byPlace.begin(), byPlace.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    if (button)
        button->setText(parts[0]);
    else
        hostLabel->setText(parts[0]);
    const QRect row = host->geometry();
    host->setGeometry(row.x(), row.y(), std::max(byPlace.front()->x() - row.x(), 0), row.height());
    std::vector<QLabel*> out;
    for (size_t i = 0; i < byPlace.size(); ++i) {
        const QWidget* inset = byPlace[i];
        // The rest after the last inset is one part, blanks and all.
        QString text = parts[static_cast<qsizetype>(i) + 1];
        if (i + 1 == byPlace.size())
            for (qsizetype k = static_cast<qsizetype>(i) + 2; k < parts.size(); ++k)
                text += QStringLiteral("　") + parts[k];
        auto* label = new QLabel(text, host->parentWidget());
        label->setObjectName(host->objectName() + QStringLiteral("_part%1").arg(i + 1));
        label->setFont(host->font());
        label->setPalette(host->palette());
        label->setStyleSheet(host->styleSheet());
        const int left = inset->geometry().right() + 1;
        // The last part keeps at least its text's width: the inset may reach past the
        // caption's old end.
        const int right = i + 1 < byPlace.size() ? byPlace[i + 1]->x()
                                                 : std::max(row.right() + 1, left + label->sizeHint().width());
        label->setGeometry(left, row.y(), std::max(right - left, 0), row.height());
        label->setVisible(!host->isHidden());
        label->setEnabled(host->isEnabled());
        if (button)
            label->installEventFilter(new ClickThrough(button, label));
        out.push_back(label);
    }
    host->installEventFilter(new FollowHost(out, host));
    return out;
}

}  // namespace ruzi
