#include "platform/window_fit.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// Counts the layout requests a widget receives.
class LayoutRequests : public QObject {
public:
    explicit LayoutRequests(QWidget* w) { w->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
};

void StayIdle(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// A dialog with a caption and a button that shows only in one of its states.
struct SmallDialog {
    SmallDialog()
    {
        dialog.setWindowTitle(QStringLiteral("確認"));
        auto* layout = new QVBoxLayout(&dialog);
        caption = new QLabel(QStringLiteral("短い文"), &dialog);
        extra = new QPushButton(QStringLiteral("削除"), &dialog);
        extra->hide();
        layout->addWidget(caption);
        layout->addWidget(extra);
        keepFittedToContents(&dialog);
    }
    QDialog dialog;
    QLabel* caption;
    QPushButton* extra;
};

}  // namespace

TEST(WindowFit, AFittedDialogFollowsItsControlsAndTitle)
{
    SmallDialog d;
    d.dialog.show();
    StayIdle(50);
    const QSize first = d.dialog.size();
    EXPECT_EQ(d.dialog.minimumSize(), first);
    EXPECT_EQ(d.dialog.maximumSize(), first);

    d.caption->setText(QStringLiteral("ずっと長い文になりましたので、窓はこの文の幅まで広がります"));
    StayIdle(50);
    EXPECT_GT(d.dialog.width(), first.width());
    EXPECT_GE(d.dialog.width(), d.caption->sizeHint().width());

    const int beforeButton = d.dialog.height();
    d.extra->show();
    StayIdle(50);
    EXPECT_GT(d.dialog.height(), beforeButton);
    d.extra->hide();
    StayIdle(50);
    EXPECT_EQ(d.dialog.height(), beforeButton);

    d.caption->setText(QStringLiteral("短い文"));
    StayIdle(50);
    EXPECT_EQ(d.dialog.size(), first);

    d.dialog.setWindowTitle(QStringLiteral("過去記録削除対象回数指定の確認をお願いします"));
    StayIdle(50);
    EXPECT_GE(d.dialog.width(), titleBarNeed(d.dialog.windowTitle()));
}

// Shown or not yet shown, a fitted dialog left alone takes no layout requests; after a
// change it takes a few and is at rest again.
TEST(WindowFit, AFittedDialogAtRestTakesNoLayoutRequests)
{
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "not shown");
        SmallDialog d;
        if (shown)
            d.dialog.show();
        StayIdle(50);
        const LayoutRequests requests(&d.dialog);
        StayIdle(200);
        EXPECT_EQ(requests.count, 0);
        d.extra->show();
        d.caption->setText(QStringLiteral("少し長い文"));
        fitToContentsNow(&d.dialog);
        StayIdle(50);
        const int afterChange = requests.count;
        EXPECT_LE(afterChange, 3);
        StayIdle(200);
        EXPECT_EQ(requests.count, afterChange);
    }
}

}  // namespace ruzi::test
