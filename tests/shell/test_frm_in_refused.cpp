// 当選データ更新: what a refused or unconfirmed entry leaves behind. A red date leaves nothing
// for the next look-up or store, a month or day typed alone keeps its digits, the calendar's
// Escape leaves the date, and a full-width digit is what its number field holds.
#include "shell/frm_in_test.h"

namespace ruzi::test {
namespace {

using namespace frm_in_test;

// How a user leaves a red text before looking up another draw.
enum class Leave { Cancel, RefusedThenCancel, TabThenCancel, RealDateStored };

// Every red text that the tables of the date field's key sequences (frm_in_test.h) make,
// left in each way; then other draws looked up, each stored again with nothing touched, and a
// new draw shown. Each look-up shows exactly the stored date in black (a new draw today's),
// and every stored row keeps its date, but the one the user typed a real date into.
TEST_F(FrmInTest, NothingOfARedTextSurvivesALookUpOrAStore)
{
    struct Red {
        QString timeNo;  // the draw it is typed into: "2" stored, "3" new
        QString keys;
        QString shows;
        QString clipboard;
    };
    std::vector<Red> reds;
    for (const TypedDate& c : kTypedDates)
        if (c.shows)
            reds.push_back({QString::fromLatin1(c.timeNo), QString::fromLatin1(c.keys), QString::fromLatin1(c.shows),
                            QString()});
    for (const FieldChange& c : kFieldChanges)
        if (c.red)
            reds.push_back({QStringLiteral("3"), QString::fromUtf8(c.keys), QString::fromLatin1(c.shows),
                            QString::fromUtf8(c.clipboard)});
    ASSERT_GE(reds.size(), 20u);

    const QColor normalText = f->dtpYMD->palette().color(QPalette::Text);
    const auto shownInBlack = [&] { return f->dtpYMD->palette().color(QPalette::Text) == normalText; };
    ShowRealBoxesAnsweredWithEnter(ui());
    for (const Red& red : reds) {
        for (Leave leave : {Leave::Cancel, Leave::RefusedThenCancel, Leave::TabThenCancel, Leave::RealDateStored}) {
            SCOPED_TRACE(red.timeNo.toStdString() + " " + red.keys.toStdString() + " left as " +
                         std::to_string(static_cast<int>(leave)));
            ASSERT_TRUE(LoadDraws(StoredDraws()));
            std::map<qint64, QString> expected;
            for (const DrawRecord& d : StoredDraws())
                expected[d.timeNo] = d.ymd.toString(Qt::ISODate);
            ui().messages.clear();
            QApplication::clipboard()->setText(red.clipboard);
            lookUp(red.timeNo);
            ASSERT_TRUE(f->editing());
            enterNumbers();
            TypeIntoDate(*f, red.keys);
            ASSERT_EQ(f->dtpYMD->text(), red.shows);
            ASSERT_FALSE(shownInBlack());
            switch (leave) {
            case Leave::Cancel: break;
            case Leave::RefusedThenCancel:
                ASSERT_NO_FATAL_FAILURE(refusedBack(QStringLiteral("日付が正しくありません！")));
                ui().messages.clear();
                break;
            case Leave::TabThenCancel:
                TypeIntoDate(*f, QStringLiteral("<Y><T>"));
                ASSERT_EQ(QApplication::focusWidget(), f->txtTNo[0]);
                break;
            case Leave::RealDateStored:
                TypeIntoDate(*f, QStringLiteral("<Y><Home>2025/05/22"));  // a Thursday
                ClickButton(f->cmdOK);
                ASSERT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
                expected[red.timeNo.toLongLong()] = QStringLiteral("2025-05-22");
                break;
            }
            if (f->editing())
                f->cmdEnd->click();  // 中止
            for (qint64 other : {2000, 2136, 1, 2100}) {
                const QDate stored = QDate::fromString(expected[other], Qt::ISODate);
                lookUp(QString::number(other));
                ASSERT_TRUE(f->editing()) << other;
                EXPECT_EQ(f->dtpYMD->text(), stored.toString(QStringLiteral("yyyy/MM/dd"))) << other;
                EXPECT_TRUE(shownInBlack()) << other;
                ClickButton(f->cmdOK);  // 更新 with nothing touched
                EXPECT_TRUE(ui().messages.empty()) << other << ": " << ui().messages[0].text.toStdString();
                ui().messages.clear();
                if (f->editing())
                    f->cmdEnd->click();
            }
            lookUp(QStringLiteral("3000"));
            EXPECT_EQ(f->dtpYMD->text(), QDate::currentDate().toString(QStringLiteral("yyyy/MM/dd")));
            EXPECT_TRUE(shownInBlack());
            f->cmdEnd->click();
            EXPECT_EQ(storedDates(), expected);
        }
    }
}

// A month or a day typed alone over a shown date keeps every digit, also one that makes no
// date: the text stays red and 更新 refuses it until the section is typed again.
TEST_F(FrmInTest, ASectionTypedAloneKeepsEveryDigit)
{
    const struct {
        const char* timeNo;
        const char* keys;
        const char* shows;   // red
        const char* mended;  // typed after the refusal's OK
        const char* stored;
    } cases[] = {
        {"2136", "<End>31", "2026/09/31", "<End>07", "2026-09-07"},
        {"2136", "<D>31", "2026/09/31", "<D>24", "2026-09-24"},
        {"2136", "<R><R>31", "2026/09/31", "<R><R>3", "2026-09-03"},
        {"2100", "<D>29", "2026/02/29", "<End>26", "2026-02-26"},
        {"2100", "<D>30<Up><Wheel>", "2026/02/30", "<D>23", "2026-02-23"},
        {"2136", "<M>13", "2026/13/10", "<M>12", "2026-12-10"},
        {"2136", "<R>00", "2026/00/10", "<R>09", "2026-09-10"},
        {"2136", "<Y>1700", "1700/09/10", "<Y>2026", "2026-09-10"},
        {"2136", "<End>31<T><B>", "2026/09/31", "2026/09/17", "2026-09-17"},
    };
    const QColor normalText = f->dtpYMD->palette().color(QPalette::Text);
    ShowRealBoxesAnsweredWithEnter(ui());
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.timeNo) + " " + c.keys);
        ASSERT_TRUE(LoadDraws(StoredDraws()));
        const std::map<qint64, QString> before = storedDates();
        ui().messages.clear();
        lookUp(QString::fromLatin1(c.timeNo));
        ASSERT_TRUE(f->editing());
        TypeIntoDate(*f, QString::fromLatin1(c.keys));
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(c.shows));
        EXPECT_NE(f->dtpYMD->palette().color(QPalette::Text), normalText);
        ASSERT_NO_FATAL_FAILURE(refusedBack(QStringLiteral("日付が正しくありません！")));
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
        EXPECT_EQ(ui().messages[0].style, 48);
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(c.shows));
        EXPECT_EQ(storedDates(), before);
        ui().messages.clear();
        TypeIntoDate(*f, QString::fromLatin1(c.mended));
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(c.stored).replace(QLatin1Char('-'), QLatin1Char('/')));
        EXPECT_EQ(f->dtpYMD->palette().color(QPalette::Text), normalText);
        ClickButton(f->cmdOK);
        EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
        EXPECT_EQ(row(QString::fromLatin1(c.timeNo).toLongLong()).left(10), QString::fromLatin1(c.stored));
        if (f->editing())
            f->cmdEnd->click();
    }
}

// The calendar drop-down of the date field: keys move its day; Escape closes it and leaves
// the field as it was (a red text too), Return or a click on a day picks that day.
TEST_F(FrmInTest, TheCalendarPicksWithReturnOrAClickAndEscapeLeavesTheDate)
{
    enum class Close { Escape, Return, Click };
    const struct {
        const char* typed;          // before the calendar opens
        std::vector<Qt::Key> keys;  // in the open calendar
        Close close;
        int clickedDay;  // the day of the shown month a click picks
        const char* shows;
        bool red;
    } cases[] = {
        {"", {}, Close::Escape, 0, "2026/09/10", false},
        {"", {Qt::Key_Right, Qt::Key_Down}, Close::Escape, 0, "2026/09/10", false},
        {"", {Qt::Key_PageDown, Qt::Key_Left}, Close::Escape, 0, "2026/09/10", false},
        {"<D>17", {Qt::Key_Up}, Close::Escape, 0, "2026/09/17", false},
        {"2026/02/29", {}, Close::Escape, 0, "2026/02/29", true},
        {"2026/02/29", {Qt::Key_Down, Qt::Key_Right}, Close::Escape, 0, "2026/02/29", true},
        {"", {Qt::Key_Down}, Close::Return, 0, "2026/09/17", false},
        {"", {Qt::Key_Left, Qt::Key_Left, Qt::Key_Left}, Close::Return, 0, "2026/09/07", false},
        {"", {Qt::Key_PageDown, Qt::Key_Down, Qt::Key_Left, Qt::Key_Left}, Close::Return, 0, "2026/10/15", false},
        {"", {}, Close::Click, 21, "2026/09/21", false},
        {"", {Qt::Key_Down, Qt::Key_Down}, Close::Click, 14, "2026/09/14", false},
        {"2026/02/29", {Qt::Key_Right}, Close::Click, 16, "2026/02/16", false},
    };
    const QColor normalText = f->dtpYMD->palette().color(QPalette::Text);
    ASSERT_TRUE(LoadDraws(StoredDraws()));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.typed) + " closed by " + std::to_string(static_cast<int>(c.close)));
        ui().messages.clear();
        lookUp(QStringLiteral("2136"));
        ASSERT_TRUE(f->editing());
        TypeIntoDate(*f, QString::fromLatin1(c.typed));
        const QPoint arrow(f->dtpYMD->width() - 8, f->dtpYMD->height() / 2);
        PressAt(f->dtpYMD, arrow);
        ReleaseAt(f->dtpYMD, arrow);
        ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
        // The calendar's days are written in their own colours, not in the red of the field.
        auto* days = f->dtpYMD->calendarWidget()->findChild<QTableView*>();
        ASSERT_NE(days, nullptr);
        EXPECT_EQ(days->palette().color(QPalette::Text), normalText);
        EXPECT_EQ(days->palette().color(QPalette::Disabled, QPalette::Text),
                  QApplication::palette().color(QPalette::Disabled, QPalette::Text));
        for (Qt::Key key : c.keys)
            PressKey(QApplication::focusWidget(), key);
        switch (c.close) {
        case Close::Escape: PressKey(QApplication::focusWidget(), Qt::Key_Escape); break;
        case Close::Return: PressEnter(QApplication::focusWidget()); break;
        case Close::Click: {
            QModelIndex day;
            for (int r = 1; r < days->model()->rowCount() && !day.isValid(); ++r)
                for (int col = 0; col < days->model()->columnCount(); ++col) {
                    const QModelIndex i = days->model()->index(r, col);
                    if (i.data().toInt() == c.clickedDay)
                        day = i;
                }
            ASSERT_TRUE(day.isValid());
            const QPoint at = days->visualRect(day).center();
            PressAt(days->viewport(), at);
            ReleaseAt(days->viewport(), at);
            break;
        }
        }
        ASSERT_TRUE(WaitUntil([] { return QApplication::activePopupWidget() == nullptr; }));
        EXPECT_EQ(f->dtpYMD->text(), QString::fromLatin1(c.shows));
        EXPECT_EQ(f->dtpYMD->palette().color(QPalette::Text) != normalText, c.red);
        ClickButton(f->cmdOK);
        if (c.red) {
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, QStringLiteral("日付が正しくありません！"));
            EXPECT_EQ(row(2136).left(10), QStringLiteral("2026-09-10"));
            f->cmdEnd->click();
        } else {
            EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
            EXPECT_EQ(row(2136).left(10), QString::fromLatin1(c.shows).replace(QLatin1Char('/'), QLatin1Char('-')));
        }
        ASSERT_FALSE(f->editing());
        ASSERT_TRUE(LoadDraws(StoredDraws()));
    }
}

// How a full-width digit reaches a number field: typed by the keyboard, committed by an input
// method, or still being composed by one (underlined in the field) when the user clicks 更新
// or leaves the field with Tab.
enum class FullWidth { Keyboard, Committed, ComposedThenClick, ComposedThenTab };

// Sends `text` to `w` as an input method shows it while composing it.
void ComposeText(QWidget* w, const QString& text)
{
    QInputMethodEvent composing(text, {});
    QApplication::sendEvent(w, &composing);
    QApplication::processEvents();
}

// Sends `text` to `w` as an input method commits it.
void CommitText(QWidget* w, const QString& text)
{
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(w, &commit);
    QApplication::processEvents();
}

// A full-width digit typed into a number field (a Japanese input method in full-width mode
// gives "１") is what the field then holds, however it came; 更新 refuses it with the field's
// own caption and puts the focus back on the field, and the half-width number typed then is
// stored. The date field takes full-width digits as their half-width forms.
TEST_F(FrmInTest, AFullWidthDigitShowsInANumberFieldAndIsRefused)
{
    ASSERT_TRUE(LoadDraws(StoredDraws()));
    ShowRealBoxesAnsweredWithEnter(ui());
    const QString stored = QStringLiteral("2026-09-10 4-11-19-25-33-40 7 ");
    std::vector<std::pair<QLineEdit*, QString>> fields;
    for (QLineEdit* e : f->txtTNo)
        fields.push_back({e, QStringLiteral("当選番号は半角数字のみの入力です！")});
    fields.push_back({f->txtTNoB, QStringLiteral("ボーナス数字は半角数字のみの入力です！")});
    for (FullWidth way : {FullWidth::Keyboard, FullWidth::Committed, FullWidth::ComposedThenClick,
                          FullWidth::ComposedThenTab}) {
        for (size_t i = 0; i < fields.size(); ++i) {
            QLineEdit* field = fields[i].first;
            SCOPED_TRACE(field->objectName().toStdString() + " way " + std::to_string(static_cast<int>(way)));
            ui().messages.clear();
            lookUp(QStringLiteral("2136"));
            ASSERT_TRUE(f->editing());
            const QString number = field->text();
            PressAt(field, field->rect().center());
            ReleaseAt(field, field->rect().center());
            QApplication::processEvents();
            ASSERT_EQ(QApplication::focusWidget(), field);
            const QString typed = i % 2 ? QStringLiteral("１") : QStringLiteral("４２");
            switch (way) {
            case FullWidth::Keyboard:
                for (QChar ch : typed)
                    PressKey(field, static_cast<Qt::Key>(ch.unicode()), QString(ch));
                break;
            case FullWidth::Committed:
                ComposeText(field, typed);
                CommitText(field, typed);
                break;
            case FullWidth::ComposedThenClick: ComposeText(field, typed); break;
            case FullWidth::ComposedThenTab:
                ComposeText(field, typed);
                PressKeys(field, Qt::Key_Tab, Qt::NoModifier);
                EXPECT_NE(QApplication::focusWidget(), field);
                break;
            }
            ClickButton(f->cmdOK);
            EXPECT_EQ(field->text(), typed);
            ASSERT_EQ(ui().messages.size(), 1u);
            EXPECT_EQ(ui().messages[0].text, fields[i].second);
            EXPECT_EQ(ui().messages[0].title, QStringLiteral("入力データエラー"));
            EXPECT_EQ(ui().messages[0].style, 48);
            EXPECT_TRUE(WaitUntil([&] {
                return QApplication::activeWindow() == f.get() && QApplication::focusWidget() == field;
            })) << "the focus is not back on the field";
            EXPECT_EQ(field->text(), typed);
            EXPECT_TRUE(row(2136).startsWith(stored)) << row(2136).toStdString();
            // The half-width number typed over it is stored.
            TypeText(field, number);
            EXPECT_EQ(field->text(), number);
            ClickButton(f->cmdOK);
            EXPECT_EQ(ui().messages.size(), 1u);
            EXPECT_TRUE(row(2136).startsWith(stored)) << row(2136).toStdString();
            EXPECT_FALSE(f->editing());
        }
    }
    // The date field: full-width digits and slashes typed are the half-width date.
    ui().messages.clear();
    lookUp(QStringLiteral("2136"));
    for (QChar ch : QStringLiteral("２０２６／０９／１７"))
        PressKey(QApplication::focusWidget(), static_cast<Qt::Key>(ch.unicode()), QString(ch));
    EXPECT_EQ(f->dtpYMD->text(), QStringLiteral("2026/09/17"));
    ClickButton(f->cmdOK);
    EXPECT_TRUE(ui().messages.empty()) << ui().messages[0].text.toStdString();
    EXPECT_TRUE(row(2136).startsWith(QStringLiteral("2026-09-17 "))) << row(2136).toStdString();
}

}  // namespace
}  // namespace ruzi::test
