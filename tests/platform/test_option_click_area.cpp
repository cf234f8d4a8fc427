// An option button or check box takes a click anywhere on its row, in every window: also in
// a modal window that the click of another option opens, while that click is still being
// handled.
#include "support/mouse_click.h"
#include "support/wait_until.h"

#include <QCheckBox>
#include <QDialog>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// A control stretched across a wide row, so that its far end lies well past its caption.
template <class Button>
Button* WideButton(QWidget* parent, const QString& caption)
{
    auto* b = new Button(caption, parent);
    b->setFixedWidth(360);
    parent->layout()->addWidget(b);
    return b;
}

QPoint FarEnd(const QWidget* w) { return {w->width() - 2, w->height() / 2}; }

TEST(OptionClickArea, AWindowOpenedByAnOptionsFarEndTakesClicksAtTheFarEndOfItsOptions)
{
    QWidget window;
    new QVBoxLayout(&window);
    auto* first = WideButton<QRadioButton>(&window, QStringLiteral("一"));
    auto* opens = WideButton<QRadioButton>(&window, QStringLiteral("自"));
    first->setChecked(true);
    window.show();

    // The option's handler opens a modal window, as 自 opens その他候補数字自動設定; the
    // user clicks its check box and its option at their far ends, then closes it.
    struct Seen {
        bool opened = false;
        bool boxTaken = false;
        bool optionTaken = false;
    } seen;
    QObject::connect(opens, &QRadioButton::toggled, &window, [&](bool on) {
        if (!on)
            return;
        QDialog dialog(&window);
        new QVBoxLayout(&dialog);
        auto* box = WideButton<QCheckBox>(&dialog, QStringLiteral("直前回"));
        WideButton<QRadioButton>(&dialog, QStringLiteral("甲"))->setChecked(true);
        auto* option = WideButton<QRadioButton>(&dialog, QStringLiteral("乙"));
        QTimer::singleShot(0, &dialog, [&] {
            seen.opened = WaitUntil([&] { return dialog.isVisible() && dialog.windowHandle(); });
            ClickAt(box, FarEnd(box));
            seen.boxTaken = box->isChecked();
            ClickAt(option, FarEnd(option));
            seen.optionTaken = option->isChecked();
            dialog.reject();
        });
        dialog.exec();
    });
    ClickAt(opens, FarEnd(opens));

    EXPECT_TRUE(opens->isChecked());
    ASSERT_TRUE(seen.opened);
    EXPECT_TRUE(seen.boxTaken) << "the check box took no click at its far end";
    EXPECT_TRUE(seen.optionTaken) << "the option took no click at its far end";
}

}  // namespace
}  // namespace ruzi::test
