/*
 * Tests the form-fitting code: it builds a small fixed-size form of absolutely placed Qt widgets
 * whose Japanese texts do not fit, runs fitForm on it, and checks the sizes, gaps, rows and
 * columns that result. Every case in the table gets a fresh SmallForm, so no geometry carries over
 * from one case to the next. A second test caps the vertical gaps through FitOptions. A third cuts
 * a check box caption at its runs of blanks into labels that sit between inset controls.
 */
#include "platform/form_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ruzi::test {
namespace {

// Every form uses this face and size, and children inherit it, so the size hints the checks
// compare against come from the font the fitting sees.
QFont Ipa() { return QFont(QStringLiteral("IPAPGothic"), 9); }

// A small form as the old windows were drawn: controls at fixed places, too small for
// their texts with our font.
struct SmallForm {
    // The form owns each widget that add creates, so deleting the form at the end of a case frees
    // all of them.
    std::unique_ptr<QWidget> form = std::make_unique<QWidget>();
    SmallForm()
    {
        form->setFont(Ipa());
        // 200 by 60 is smaller than the texts need; the group box case checks that the form stays
        // fixed-size after it grows.
        form->setFixedSize(200, 60);
    }
    template <class W, class... A>
    W* add(QRect r, A&&... a)
    {
        // The constructor arguments go first and the parent last, as in QLabel(text, parent); a
        // QLineEdit gets only the parent.
        auto* w = new W(std::forward<A>(a)..., form.get());
        // Widgets are placed by hand with no layout, which is the starting state fitForm works on.
        w->setGeometry(r);
        return w;
    }
};

// QRect::right() is x + width - 1, so two widgets that touch, with the second starting at right()
// + 1, still count as apart.
bool Apart(const QWidget* a, const QWidget* b) { return !a->geometry().intersects(b->geometry()); }

// Compares against the parent's own rectangle, which starts at (0, 0).
bool Inside(const QWidget* w) { return QRect(QPoint(0, 0), w->parentWidget()->size()).contains(w->geometry()); }

struct FitCase {
    const char* name;
    std::function<void(SmallForm&)> check;
};

TEST(FormFit, ControlsTakeTheirRoomAndPushTheirNeighbours)
{
    const FitCase cases[] = {
        {"a label that grows pushes its right neighbour, which keeps its row",
         [](SmallForm& f) {
             auto* label = f.add<QLabel>(QRect(4, 10, 20, 16), QStringLiteral("平均値の範囲指定"));
             auto* right = f.add<QLineEdit>(QRect(28, 10, 40, 16));
             auto* below = f.add<QLabel>(QRect(4, 30, 20, 16), QStringLiteral("下"));
             fitForm(f.form.get());
             EXPECT_GE(label->width(), label->sizeHint().width());
             // Before fitting, the label ends at 23 and the line edit starts at 28, leaving 4
             // pixels; that same gap must follow the label's new right edge.
             EXPECT_EQ(right->x(), label->geometry().right() + 1 + 4);  // the old 4-pixel gap
             EXPECT_EQ(right->y(), label->y());
             EXPECT_TRUE(Apart(label, below));
             EXPECT_EQ(below->x(), 4);
             EXPECT_TRUE(Inside(right));
         }},
        {"a combo box grows to its widest item with its arrow",
         [](SmallForm& f) {
             auto* combo = f.add<QComboBox>(QRect(4, 10, 30, 16));
             combo->addItems({QStringLiteral("3"), QStringLiteral("000 (どこかに)"), QStringLiteral("40")});
             auto* next = f.add<QCheckBox>(QRect(34, 10, 40, 16), QStringLiteral("個数"));
             fitForm(f.form.get());
             const int text = combo->fontMetrics().horizontalAdvance(QStringLiteral("000 (どこかに)"));
             // 16 pixels beyond the widest item leaves room for the arrow and frame.
             EXPECT_GE(combo->width(), text + 16);
             EXPECT_GE(combo->width(), combo->sizeHint().width());
             EXPECT_GE(next->width(), next->sizeHint().width());
             EXPECT_TRUE(Apart(combo, next));
             // The combo box spans 4 to 33 and the check box starts at 34, so they touch and must
             // still touch after fitting.
             EXPECT_EQ(next->x(), combo->geometry().right() + 1);  // touching stays touching
         }},
        {"a group box grows around children that grew, and the form around it",
         [](SmallForm& f) {
             auto* box = f.add<QGroupBox>(QRect(4, 4, 80, 50), QStringLiteral("集計"));
             auto* a = new QRadioButton(QStringLiteral("入れる"), box);
             a->setGeometry(4, 20, 30, 16);
             auto* b = new QRadioButton(QStringLiteral("入れない"), box);
             b->setGeometry(40, 20, 30, 16);
             auto* after = f.add<QPushButton>(QRect(90, 20, 40, 20), QStringLiteral("決定"));
             fitForm(f.form.get());
             EXPECT_GE(a->width(), a->sizeHint().width());
             EXPECT_TRUE(Apart(a, b));
             EXPECT_TRUE(Inside(b));
             // The radio buttons grew inside the box, so the box must widen beyond its first 80
             // pixels.
             EXPECT_GT(box->width(), 80);
             EXPECT_TRUE(Apart(box, after));
             EXPECT_TRUE(Inside(after));
             EXPECT_EQ(f.form->minimumSize(), f.form->maximumSize());  // still a fixed size
         }},
        {"a hidden control keeps its room: showing it later moves nothing",
         [](SmallForm& f) {
             auto* hidden = f.add<QLabel>(QRect(4, 10, 20, 16), QStringLiteral("組合せ計算中..."));
             hidden->hide();
             auto* right = f.add<QPushButton>(QRect(30, 10, 40, 16), QStringLiteral("中止"));
             fitForm(f.form.get());
             // The geometry is taken after fitting and before showing, so any later move would
             // show up as a difference.
             const QRect before = right->geometry();
             EXPECT_TRUE(Apart(hidden, right));
             hidden->show();
             EXPECT_EQ(right->geometry(), before);
         }},
        {"controls of one column stay in one column; a row of boxes keeps its own spacing",
         [](SmallForm& f) {
             f.add<QLabel>(QRect(4, 10, 20, 16), QStringLiteral("選択平均値"));
             auto* upper = f.add<QComboBox>(QRect(40, 10, 30, 16));
             f.add<QLabel>(QRect(4, 30, 20, 16), QStringLiteral("位"));
             auto* lower = f.add<QComboBox>(QRect(40, 30, 30, 16));
             fitForm(f.form.get());
             // Both combo boxes started at x = 40; the longer label above must not pull the upper
             // one away from the lower.
             EXPECT_EQ(lower->x(), upper->x());
         }},
        {"a row of touching boxes stays touching where one starts under a column above",
         [](SmallForm& f) {
             f.add<QCheckBox>(QRect(4, 4, 20, 19), QStringLiteral("個数の指定"));
             auto* above = f.add<QCheckBox>(QRect(64, 4, 30, 19), QStringLiteral("0"));
             QCheckBox* boxes[3];
             for (int k = 0; k < 3; ++k)
                 boxes[k] = f.add<QCheckBox>(QRect(4 + 30 * k, 23, 30, 19), QString::number(k));
             fitForm(f.form.get());
             // boxes[2] starts at 4 + 30 * 2 = 64, under the check box above. That box moves
             // right, yet the lower row keeps its own touching spacing.
             EXPECT_GT(above->x(), 64);
             EXPECT_EQ(boxes[2]->x(), boxes[1]->geometry().right() + 1);
         }},
        {"a label set lower than its row's box to centre its text starts on the row's top",
         [](SmallForm& f) {
             auto* box = f.add<QLineEdit>(QRect(4, 10, 40, 20));
             // The label starts 3 pixels lower and reaches y = 32, past the next row at 30;
             // fitting must put it on the row's top.
             auto* label = f.add<QLabel>(QRect(48, 13, 20, 20), QStringLiteral("個以上"));
             auto* below = f.add<QCheckBox>(QRect(4, 30, 60, 19), QStringLiteral("次"));
             fitForm(f.form.get());
             EXPECT_EQ(label->y(), box->y());
             EXPECT_EQ(below->y(), 30);  // nothing pushed down by the label's old overhang
         }},
    };
    for (const FitCase& c : cases) {
        // Names the failing case in gtest's output.
        SCOPED_TRACE(c.name);
        SmallForm f;
        c.check(f);
    }
}

TEST(FormFit, TighterRowsMoveUpAndTheFormShrinks)
{
    SmallForm f;
    // The rows start at 4 and 60, so the gap below the first label, which ends at 19, is 40
    // pixels; maxGapY = 2 cuts it.
    f.form->setFixedSize(200, 200);
    auto* first = f.add<QLabel>(QRect(4, 4, 60, 16), QStringLiteral("上"));
    auto* second = f.add<QLabel>(QRect(4, 60, 60, 16), QStringLiteral("下"));
    FitOptions o;
    o.maxGapY = 2;
    fitForm(f.form.get(), o);
    // The top margin of 4 is also cut to 2.
    EXPECT_EQ(first->y(), 2);
    EXPECT_EQ(second->y(), first->geometry().bottom() + 1 + 2);
    EXPECT_LT(f.form->height(), 60);
}

TEST(FormFit, CaptionsWithBlanksAreCutAroundTheirInsets)
{
    EXPECT_EQ(captionParts(QStringLiteral(" 3.直近　　　　　回　同一数字　　　　 個以上")),
              (QStringList{" 3.直近", "回　同一数字", "個以上"}));
    EXPECT_EQ(captionParts(QStringLiteral("c = 間隔　　　    ～")), (QStringList{"c = 間隔", "～"}));

    SmallForm f;
    f.form->setFixedSize(400, 40);
    auto* host = f.add<QCheckBox>(QRect(4, 10, 300, 16), QStringLiteral(" 3.直近　　　　　回　同一数字　　　　 個以上"));
    auto* text = f.add<QLineEdit>(QRect(60, 10, 30, 16));
    auto* list = f.add<QComboBox>(QRect(170, 10, 30, 16));
    // The insets are given out of order. The host keeps the head of its caption, and the two
    // labels that come back hold the later parts in caption order.
    const std::vector<QLabel*> parts = splitCaptionAtInsets(host, {list, text});
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(host->text(), QStringLiteral(" 3.直近"));
    EXPECT_EQ(parts[0]->text(), QStringLiteral("回　同一数字"));
    EXPECT_EQ(parts[1]->text(), QStringLiteral("個以上"));
    fitForm(f.form.get());
    // Head, box, part, list, part: left to right on one row, none over another.
    const QWidget* row[] = {host, text, parts[0], list, parts[1]};
    for (size_t i = 0; i + 1 < std::size(row); ++i) {
        EXPECT_LE(row[i]->geometry().right(), row[i + 1]->x()) << i;
        EXPECT_GE(row[i]->width(), neededSize(row[i]).width()) << i;
    }
    // A part clicks its check box, and hides with it.
    parts[1]->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    EXPECT_FALSE(host->isChecked());
    // A left-button release at the part's local point (2, 2), sent straight to it, must toggle the
    // host check box.
    QMouseEvent press(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(parts[1], &press);
    EXPECT_TRUE(host->isChecked());
    // Hiding the host must hide its parts too, so no loose text is left on the form.
    host->hide();
    EXPECT_TRUE(parts[0]->isHidden());
    EXPECT_TRUE(parts[1]->isHidden());
}

}  // namespace
}  // namespace ruzi::test
