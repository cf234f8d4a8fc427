// Every window of the program, opened over the main window: each visible option button and
// check box answers a press at its far end (a few pixels inside its right edge, where a
// stretched row holds no caption), as it does on its caption; the main window on each page
// of each of its tab controls. The press is let go outside the control, so nothing is
// clicked and no window acts on it.
#include "support/mouse_click.h"
#include "support/window_fit_check.h"
#include "walk/walk_fixture.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QRadioButton>

namespace ruzi::test {
namespace {

bool InsideComposite(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (IsComposite(p))
            return true;
    return false;
}

// What each visible, enabled option button and check box of `window` does with a press at
// its far end; one line for each that does not take it.
QStringList FarEndPressProblems(QWidget* window)
{
    QStringList problems;
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QCheckBox*>(b) && !qobject_cast<QRadioButton*>(b))
            continue;
        if (b->window() != window || !b->isVisible() || !b->isEnabled() ||
            b->testAttribute(Qt::WA_TransparentForMouseEvents) || InsideComposite(b, window))
            continue;
        const QPoint farEnd(b->width() - 2, b->height() / 2);
        const QString name = QStringLiteral("%1 \"%2\" (%3 px wide)")
                                 .arg(b->objectName(), b->text())
                                 .arg(b->width());
        if (window->childAt(b->mapTo(window, farEnd)) != b) {
            problems << name + QStringLiteral(": its far end lies under another control");
            continue;
        }
        PressAt(b, farEnd);
        const bool taken = b->isDown();
        ReleaseAt(b, QPoint(b->width() + 20, b->height() / 2));
        if (!taken)
            problems << name + QStringLiteral(": a press at x %1 is not taken").arg(farEnd.x());
        if (b->isDown())
            problems << name + QStringLiteral(": still down after the press was let go outside it");
    }
    return problems;
}

class WindowClicks : public WalkFixture {};

TEST_P(WindowClicks, EveryOptionAndCheckBoxAnswersAPressAtItsFarEnd)
{
    openEntry();
    if (IsSkipped() || HasFatalFailure())
        return;
    QStringList problems;
    ForEveryTabPage(window, [&problems, this] {
        for (const QString& p : FarEndPressProblems(window))
            if (!problems.contains(p))
                problems << p;
    });
    EXPECT_TRUE(problems.isEmpty()) << entry().name << ": " << problems.size() << " problem(s)\n  "
                                    << problems.join(QStringLiteral("\n  ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(AllWindows, WindowClicks, AllWalkWindows(), WalkCaseName);

}  // namespace
}  // namespace ruzi::test
