// Wheel suppression on combo boxes through CMouseWheel, on a real (offscreen) window.
#include "core/mouse_wheel.h"
#include "support/test_env.h"

#include <QApplication>
#include <QComboBox>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <memory>

namespace ruzi::test {
namespace {

class MouseWheelTest : public RuziTest {
protected:
    void SetUp() override
    {
        RuziTest::SetUp();
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        for (QComboBox*& c : {std::ref(first), std::ref(second)}) {
            c = new QComboBox(window.get());
            for (int i = 0; i < 10; ++i)
                c->addItem(QString::number(i));
            c->setCurrentIndex(5);
            layout->addWidget(c);
        }
        window->show();
    }
    void TearDown() override
    {
        window.reset();
        RuziTest::TearDown();
    }

    // One notch of the wheel over the combo box, as the window system delivers it.
    static void turnWheel(QComboBox* combo, int notches = -1)
    {
        const QPointF pos(combo->width() / 2.0, combo->height() / 2.0);
        QWheelEvent ev(pos, combo->mapToGlobal(pos), QPoint(), QPoint(0, 120 * notches),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &ev);
    }

    // The window's protocol: an object per combo box whose handler cancels every wheel.
    std::unique_ptr<CMouseWheel> hook(QComboBox* combo, int* events = nullptr)
    {
        auto w = std::make_unique<CMouseWheel>();
        QObject::connect(w.get(), &CMouseWheel::MouseWheel, w.get(), [events](qint16& Cancel) {
            Cancel = -1;
            if (events)
                ++*events;
        });
        w->setForm(combo);
        w->SubClassHookForm();
        return w;
    }

    std::unique_ptr<QWidget> window;
    QComboBox* first = nullptr;
    QComboBox* second = nullptr;
};

TEST_F(MouseWheelTest, HookedComboIgnoresTheWheelAndAnUnhookedOneChanges)
{
    int events = 0;
    auto w = hook(first, &events);
    EXPECT_EQ(w->MouseWheelCancel(), 0);
    turnWheel(first);
    turnWheel(first, 2);
    EXPECT_EQ(first->currentIndex(), 5);
    EXPECT_EQ(events, 2);
    EXPECT_EQ(w->MouseWheelCancel(), -1);  // the handler's value stays

    turnWheel(second);
    EXPECT_NE(second->currentIndex(), 5);  // the control really reacts to the wheel

    // Other input still reaches the hooked control.
    first->setFocus();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QApplication::sendEvent(first, &down);
    EXPECT_EQ(first->currentIndex(), 6);
}

TEST_F(MouseWheelTest, UnhookingOneLeavesTheOtherSilent)
{
    auto a = hook(first);
    auto b = hook(second);
    a->SubClassUnHookForm();
    a->setForm(nullptr);
    a.reset();
    turnWheel(second);
    EXPECT_EQ(second->currentIndex(), 5);
    turnWheel(first);
    EXPECT_NE(first->currentIndex(), 5);
    EXPECT_EQ(Wheel_Hook_Of(first), nullptr);
    EXPECT_EQ(Wheel_Hook_Of(second), b.get());
}

// The main window unhooks and hooks again after each modal dialog; the combo boxes stay
// silent throughout, and hooking an already hooked control moves the hook to the new object.
TEST_F(MouseWheelTest, ResetAndSetAgainKeepsTheWheelAway)
{
    auto a = hook(first);
    a->SubClassUnHookForm();
    a->setForm(nullptr);
    a.reset();
    int events = 0;
    auto again = hook(first, &events);
    turnWheel(first);
    EXPECT_EQ(first->currentIndex(), 5);
    EXPECT_EQ(events, 1);

    int stolen = 0;
    auto other = hook(first, &stolen);
    turnWheel(first);
    EXPECT_EQ(first->currentIndex(), 5);
    EXPECT_EQ(events, 1);  // only one object answers for a control
    EXPECT_EQ(stolen, 1);
    again->SubClassUnHookForm();  // not the hook's owner any more: nothing changes
    turnWheel(first);
    EXPECT_EQ(first->currentIndex(), 5);
}

TEST_F(MouseWheelTest, HandlerThatLeavesCancelZeroLetsTheWheelThrough)
{
    CMouseWheel w;
    int events = 0;
    QObject::connect(&w, &CMouseWheel::MouseWheel, &w, [&](qint16&) { ++events; });
    w.setForm(first);
    w.SubClassHookForm();
    turnWheel(first);
    EXPECT_EQ(events, 1);
    EXPECT_NE(first->currentIndex(), 5);
}

TEST_F(MouseWheelTest, ReleasedObjectOrDestroyedControlLeavesNoHook)
{
    {
        auto w = hook(first);
    }  // released without unhooking
    EXPECT_EQ(Wheel_Hook_Of(first), nullptr);
    turnWheel(first);
    EXPECT_NE(first->currentIndex(), 5);

    auto w = hook(second);
    const QComboBox* gone = second;
    delete second;
    second = nullptr;
    EXPECT_EQ(Wheel_Hook_Of(reinterpret_cast<const QWidget*>(gone)), nullptr);
    w->SubClassUnHookForm();  // the control is gone: nothing to do
}

// A dialog hooks its own combo boxes and lets go of them when it closes; the main
// window's combo boxes, unhooked and hooked again afterwards, still ignore the wheel.
TEST_F(MouseWheelTest, DialogWithItsOwnHooksLeavesTheMainWindowSilent)
{
    auto mainHook = hook(first);
    {
        QWidget dialog;
        auto* combo = new QComboBox(&dialog);
        combo->addItems({"a", "b", "c"});
        combo->setCurrentIndex(1);
        dialog.show();
        auto dialogHook = hook(combo);
        turnWheel(combo);
        EXPECT_EQ(combo->currentIndex(), 1);
        dialogHook->SubClassUnHookForm();
        dialogHook->setForm(nullptr);
    }
    // Mouse_Wheel_Reset, then Mouse_Wheel_Set.
    mainHook->SubClassUnHookForm();
    mainHook->setForm(nullptr);
    mainHook = hook(first);
    turnWheel(first);
    EXPECT_EQ(first->currentIndex(), 5);
}

}  // namespace
}  // namespace ruzi::test
