// A window's busy state nests by count: only the first level disables the window and
// remembers the focus, only the last enables it and gives the focus back; the hourglass
// is a stack over every level that shows it.
#include "core/busy_window.h"
#include "support/test_env.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace ruzi::test {
namespace {

// A window of three controls, shown, with the focus on the second.
struct Window {
    Window()
    {
        widget = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(widget.get());
        first = new QLineEdit(widget.get());
        second = new QPushButton(QStringLiteral("呼"), widget.get());
        second->setFocusPolicy(Qt::StrongFocus);
        third = new QLineEdit(widget.get());
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(third);
        widget->show();
        widget->activateWindow();
        QApplication::processEvents();
        second->setFocus(Qt::MouseFocusReason);
    }
    QWidget* focus() const { return widget->focusWidget(); }

    std::unique_ptr<QWidget> widget;
    QLineEdit* first = nullptr;
    QPushButton* second = nullptr;
    QLineEdit* third = nullptr;
};

using BusyWindowTest = RuziTest;

TEST_F(BusyWindowTest, AnInnerLevelChangesOnlyTheCount)
{
    Window w;
    // An outer switch held across calls (a handler's own busy state) and inner levels of
    // every kind: a nested handler, another switch of the same window, a write without
    // the hourglass.
    BusySwitch outer(w.second);
    outer.set(true);
    EXPECT_FALSE(w.widget->isEnabled());
    {
        const BusyWindow inner(w.third);
        EXPECT_EQ(busyDepth(w.widget.get()), 2);
    }
    {
        BusySwitch other(w.first);
        other.set(true);
        other.set(true);  // a switch holds one level however often it is set
        EXPECT_EQ(busyDepth(w.widget.get()), 2);
        other.set(false);
        other.set(false);  // and gives back only its own
    }
    {
        const BusyWindow quiet(w.widget.get(), BusyPointer::Unchanged);
        EXPECT_EQ(busyDepth(w.widget.get()), 2);
    }
    // Every inner end left the window disabled, the hourglass up and the focus away.
    EXPECT_EQ(busyDepth(w.widget.get()), 1);
    EXPECT_FALSE(w.widget->isEnabled());
    EXPECT_EQ(ui().pointer, vbHourglass);
    EXPECT_EQ(ui().pointerHistory, std::vector<int>{vbHourglass});

    outer.set(false);
    EXPECT_TRUE(w.widget->isEnabled());
    EXPECT_EQ(busyDepth(w.widget.get()), 0);
    EXPECT_EQ(w.focus(), w.second);
    EXPECT_EQ(ui().pointerHistory, (std::vector<int>{vbHourglass, vbDefault}));
}

TEST_F(BusyWindowTest, TheOuterEndGivesBackTheFocusOfTheOuterBeginOnce)
{
    Window w;
    {
        const BusyWindow outer(w.widget.get());
        const BusyWindow inner(w.third);
    }
    EXPECT_EQ(w.focus(), w.second);
    // Given back once: the next level remembers where the focus is then, not the old one.
    w.first->setFocus(Qt::MouseFocusReason);
    {
        const BusyWindow again(w.widget.get());
    }
    EXPECT_EQ(w.focus(), w.first);
    // A control that took the focus after the last end keeps it: nothing is given back late.
    w.third->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(w.focus(), w.third);
}

TEST_F(BusyWindowTest, AControlDeletedWhileTheWindowIsBusyHandsTheFocusToTheFirstControl)
{
    Window w;
    {
        const BusyWindow outer(w.second);
        {
            const BusyWindow inner(w.widget.get());
            delete w.second;  // the remembered control goes away during the work
            w.second = nullptr;
        }
        EXPECT_FALSE(w.widget->isEnabled());
    }
    EXPECT_TRUE(w.widget->isEnabled());
    EXPECT_EQ(w.focus(), w.first);
}

TEST_F(BusyWindowTest, TheHourglassIsAStackOverEveryWindow)
{
    Window a;
    Window b;
    auto la = std::make_unique<BusyWindow>(a.widget.get());
    auto lb = std::make_unique<BusyWindow>(b.widget.get());
    auto alone = std::make_unique<BusyWindow>(nullptr);  // the hourglass without a window
    la.reset();
    EXPECT_TRUE(a.widget->isEnabled());
    EXPECT_EQ(ui().pointer, vbHourglass);
    alone.reset();
    EXPECT_EQ(ui().pointer, vbHourglass);
    lb.reset();
    EXPECT_EQ(ui().pointerHistory, (std::vector<int>{vbHourglass, vbDefault}));
    // A level that holds the window alone leaves the pointer as it is.
    {
        const BusyWindow quiet(a.widget.get(), BusyPointer::Unchanged);
        EXPECT_FALSE(a.widget->isEnabled());
    }
    EXPECT_EQ(ui().pointerHistory, (std::vector<int>{vbHourglass, vbDefault}));
}

TEST_F(BusyWindowTest, AHolderOrAWindowThatGoesAwayGivesItsLevelBack)
{
    // A window closed and deleted during the work: the end still takes the hourglass down.
    {
        Window w;
        BusySwitch level(w.widget.get());
        level.set(true);
        w.widget.reset();
        level.set(false);
    }
    EXPECT_EQ(ui().pointer, vbDefault);
    // A holder destroyed with its level still on gives back the count and the hourglass;
    // the window goes on nesting from zero.
    Window w;
    {
        BusySwitch holder(w.widget.get());
        holder.set(true);
    }
    EXPECT_EQ(busyDepth(w.widget.get()), 0);
    EXPECT_EQ(ui().pointer, vbDefault);
    {
        const BusyWindow next(w.widget.get());
        EXPECT_EQ(busyDepth(w.widget.get()), 1);
        EXPECT_FALSE(w.widget->isEnabled());
    }
    EXPECT_TRUE(w.widget->isEnabled());
}

}  // namespace
}  // namespace ruzi::test
