// The group boxes of the condition window: a long list wraps between two numbers, never
// inside one, at the box's own width and at any other; the list reads and copies as it is.
#include "conditions/no_sel_test.h"
#include "support/framed_grab.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextLayout>

namespace ruzi::test {
namespace {

using NoSelGroupBoxes = NoSelTest;

// The visual lines of the box as its document lays them out.
QStringList VisualLines(QPlainTextEdit* box)
{
    QStringList lines;
    QTextDocument* doc = box->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        doc->documentLayout()->blockBoundingRect(b);  // lays the block out at the box's width
        const QTextLayout* layout = b.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines << b.text().mid(line.textStart(), line.textLength());
        }
    }
    return lines;
}

QString TwoDigitList(int from, int to)
{
    QStringList items;
    for (int n = from; n <= to; ++n)
        items << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return items.join(QLatin1Char(','));
}

TEST_F(NoSelGroupBoxes, ALongListWrapsOnlyAfterAComma)
{
    std::vector<std::int16_t> other, excluded;
    for (std::int16_t n = 4; n <= 30; ++n)
        other.push_back(n);
    for (std::int16_t n = 31; n <= 43; ++n)
        excluded.push_back(n);
    setGroups({1, 2, 3}, {}, other, excluded);
    auto frm = open();
    QApplication::processEvents();
    ASSERT_EQ(frm->groupText(1), TwoDigitList(1, 30));
    ASSERT_EQ(frm->groupText(4), TwoDigitList(31, 43));

    // Every line is whole numbers, each but the last followed by its comma.
    const QRegularExpression wholeNumbers(QStringLiteral("^\\d\\d(,\\d\\d)*,?$"));
    for (int i : {1, 4}) {
        QPlainTextEdit* box = frm->txtGroup[static_cast<size_t>(i)];
        auto* frame = qobject_cast<QGroupBox*>(box->parentWidget());
        ASSERT_NE(frame, nullptr);
        const QSize shown = frame->size();
        const int charWidth = box->fontMetrics().horizontalAdvance(QLatin1Char('0'));
        // The box as the window shows it, then narrower and wider by a character at a time.
        for (int extra = 0; extra <= 8; ++extra) {
            const int width = shown.width() + (extra % 2 ? 1 : -1) * ((extra + 1) / 2) * charWidth;
            SCOPED_TRACE(testing::Message() << "box " << i << ", width " << width);
            frame->resize(width, shown.height());
            QApplication::processEvents();
            const QStringList lines = VisualLines(box);
            ASSERT_GT(lines.size(), 1);
            QString joined;
            for (QString line : lines) {
                line.remove(QChar(0x200B));
                EXPECT_TRUE(wholeNumbers.match(line).hasMatch()) << line.toStdString();
                joined += line;
            }
            EXPECT_EQ(joined, frm->groupText(i));
        }
        frame->resize(shown);
    }

    // What is copied from a box is the list as it reads.
    QPlainTextEdit* box = frm->txtGroup[1];
    box->selectAll();
    box->copy();
    EXPECT_EQ(QApplication::clipboard()->text(), TwoDigitList(1, 30));
    frm->close();
}

// A picture of the window with the longest lists and every condition ticked, for a look
// on a real display (RUZI_SCREENSHOT_DIR).
TEST_F(NoSelGroupBoxes, ScreenshotOfLongListsWithEveryConditionTicked)
{
    const QString out = qEnvironmentVariable("RUZI_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "RUZI_SCREENSHOT_DIR is not set";
    QDir().mkpath(out);
    std::vector<std::int16_t> other, linked, excluded;
    for (std::int16_t n = 4; n <= 30; ++n)
        other.push_back(n);
    for (std::int16_t n = 10; n <= 19; ++n)
        linked.push_back(n);
    for (std::int16_t n = 31; n <= 43; ++n)
        excluded.push_back(n);
    setGroups({1, 2, 3}, linked, other, excluded);
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
    auto frm = open();
    for (QCheckBox* box : frm->findChildren<QCheckBox*>())
        if (box->isVisible())
            box->setChecked(true);
    for (QCheckBox* box : frm->findChildren<QCheckBox*>())  // what the first pass opened
        if (box->isVisible())
            box->setChecked(true);
    frm->activateWindow();
    EXPECT_TRUE(SavePicture(frm.get(), out + QStringLiteral("/no_sel_long_lists_all_ticked.png")));
    EXPECT_TRUE(SaveScreen(frm.get(), out + QStringLiteral("/no_sel_long_lists_all_ticked_screen.png")));
    frm->close();
}

}  // namespace
}  // namespace ruzi::test
