/*
 * Tests keepFittedToContents, which keeps a dialog's size pinned to what its controls and title
 * need. Once shown, the dialog's minimum and maximum sizes equal its size. It then widens for a
 * longer caption, grows and shrinks as a hidden button appears and goes, and returns to its first
 * size. A second test checks that a fitted dialog left alone takes no more layout requests, and
 * that one change settles after at most three.
 */
#include "platform/window_fit.h"
#include "support/wait_until.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

// A dialog with a caption and a button that shows only in one of its states.
struct SmallDialog {
    // The button starts hidden so that showing it later makes the dialog taller. Fitting is turned
    // on only after the layout holds both widgets.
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
    // The counter exists before show(), so the layout requests of the first showing are counted
    // and awaited.
    const EventCounter requests(QEvent::LayoutRequest, &d.dialog);
    d.dialog.show();
    ASSERT_TRUE(WaitUntilQuiet(requests));
    const QSize first = d.dialog.size();
    EXPECT_EQ(d.dialog.minimumSize(), first);
    EXPECT_EQ(d.dialog.maximumSize(), first);

    d.caption->setText(QStringLiteral("ずっと長い文になりましたので、窓はこの文の幅まで広がります"));
    EXPECT_TRUE(WaitUntil([&] { return d.dialog.width() > first.width(); }));
    EXPECT_GE(d.dialog.width(), d.caption->sizeHint().width());

    const int beforeButton = d.dialog.height();
    d.extra->show();
    EXPECT_TRUE(WaitUntil([&] { return d.dialog.height() > beforeButton; }));
    d.extra->hide();
    EXPECT_TRUE(WaitUntil([&] { return d.dialog.height() == beforeButton; })) << d.dialog.height();

    d.caption->setText(QStringLiteral("短い文"));
    // Shrinking the caption back brings the dialog back to exactly its first size, so fitting
    // shrinks as well as grows.
    EXPECT_TRUE(WaitUntil([&] { return d.dialog.size() == first; })) << ::testing::PrintToString(d.dialog.size());

    d.dialog.setWindowTitle(QStringLiteral("過去記録削除対象回数指定の確認をお願いします"));
    // A long title alone widens the dialog to at least titleBarNeed of that title, although the
    // controls need less.
    EXPECT_TRUE(WaitUntil([&] { return d.dialog.width() >= titleBarNeed(d.dialog.windowTitle()); }));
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
        // The counter starts after the optional show(), so only the requests from here on are
        // counted.
        const EventCounter requests(QEvent::LayoutRequest, &d.dialog);
        ASSERT_TRUE(WaitUntilQuiet(requests)) << requests.total();
        const int opening = requests.total();
        // Nothing is changed during this watch, so the count must not move.
        Watch(200);
        EXPECT_EQ(requests.total(), opening);
        d.extra->show();
        d.caption->setText(QStringLiteral("少し長い文"));
        // fitToContentsNow fits the dialog at once after both changes. What follows must stop
        // within three requests and stay stopped.
        fitToContentsNow(&d.dialog);
        ASSERT_TRUE(WaitUntilQuiet(requests)) << requests.total() - opening;
        const int afterChange = requests.total() - opening;
        EXPECT_LE(afterChange, 3);
        Watch(200);
        EXPECT_EQ(requests.total() - opening, afterChange);
    }
}

}  // namespace ruzi::test
