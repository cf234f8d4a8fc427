/*
 * Exercises QtUiService's message boxes and save dialog against the real Qt widgets. msgBox and
 * saveFileName run a modal event loop, so each test first queues a zero-delay timer. The timer
 * fires inside that loop, finds the active modal widget, records what it shows into variables
 * captured by reference, and answers or closes it. The test checks the recorded values after the
 * call returns. The cases cover line wrapping and size, copying the text, Japanese captions with
 * and without Qt's translation, the dialog's filters, columns and start folder, centring, icons,
 * default buttons and the hourglass.
 */
#include "platform/qt_ui_service.h"

#include "platform/qt_japanese.h"
#include "platform/window_fit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QTemporaryDir>
#include <QStyle>
#include <QTreeView>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>

#include "platform/screen_room.h"
#include "support/wait_until.h"
#include <functional>

namespace ruzi::test {

namespace {

// Runs `inspect` on the message box once it is up, then presses `press`.
void AnswerNextBox(std::function<void(QMessageBox*)> inspect, QMessageBox::StandardButton press)
{
    // Must be queued before the modal call: the timer only fires once the box's own event loop is
    // running, and by then the box is the active modal widget.
    QTimer::singleShot(0, [inspect, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        inspect(box);
        box->button(press)->click();
    });
}

// The captions of the box's buttons, sorted.
QStringList Captions(QMessageBox* box)
{
    QStringList out;
    for (QAbstractButton* b : box->buttons())
        out << b->text();
    // Sorting makes the comparison ignore the order in which the box lays out its buttons.
    out.sort();
    return out;
}

// The program's font for one test.
struct ProgramFont {
    // Sets IPAPGothic at size 9 for the test's lifetime; the destructor restores the font that was
    // in effect before.
    ProgramFont() { QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9)); }
    ~ProgramFont() { QApplication::setFont(saved); }
    // Member initialisers run before the constructor body, so this captures the application font
    // before the constructor replaces it.
    QFont saved = QApplication::font();
};

// Captions of the standard boxes, with Qt's translation and, as on a machine without it,
// without.
class QtUiServiceCaptions : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        // Records whether the translation was loaded before the test, so TearDown reloads it only
        // in that case.
        hadJapanese_ = qtJapaneseLoaded();
        // A false parameter runs the case as on a machine without Qt's Japanese translation.
        if (!GetParam())
            unloadQtJapanese();
    }
    void TearDown() override
    {
        if (hadJapanese_)
            loadQtJapanese();
    }

private:
    bool hadJapanese_ = false;
};

// The box's text label.
QLabel* TextLabel(QMessageBox* box) { return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")); }

// Presses Ctrl+C on `w` as the keyboard would.
void PressCopy(QWidget* w)
{
    // Sends the key with the control character that Ctrl+C produces, followed by its release, as a
    // real key press would.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
    QApplication::sendEvent(w, &release);
}

}  // namespace

// A line of a box's text that fits the smallest screen shows whole: a path is never broken
// after a "-", a "." or a "/" of its name; only a line longer than the screen wraps. The
// box stays within the screen and, left alone, takes no layout requests.
TEST(QtUiService, ABoxShowsEachLineOfItsTextWhole)
{
    const ProgramFont font;
    const QString folder = QDir::homePath() + QStringLiteral("/.local/share/Ruzi_Tessen/");
    // A name that makes the whole path 150 characters long.
    QString longName = QStringLiteral("Ruzi_Tessen.mdb-journal.unused-20260314-101500");
    while (folder.size() + longName.size() < 150)
        longName.prepend(QStringLiteral("x-"));
    const QString longPath = folder + longName.right(150 - folder.size());
    ASSERT_EQ(longPath.size(), 150);
    const struct {
        const char* name;
        QString text;
        bool wraps;  // a line longer than the screen
    } cases[] = {
        {"short", QStringLiteral("データベースを開けませんでした！！"), false},
        {"paths on their own lines",
         QStringLiteral("これまでの履歴は次のファイルに別名で残しています：\n%1\n%2\n元に戻すには、プログラムを終了してから、"
                        "このファイルの名前を Ruzi_Tessen.mdb に変えて下さい！")
             .arg(folder + QStringLiteral("Ruzi_Tessen.bak.unused-20260314-101500"), longPath),
         false},
        {"longer than the screen", QStringLiteral("履歴：") + QString(400, QLatin1Char('a')), true},
    };
    QtUiService ui;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // requests starts at -1 so that, if the inspection never ran, the later check against 0
        // fails.
        int shownHeight = 0, unwrappedHeight = 0, requests = -1;
        QSize frame;
        AnswerNextBox(
            [&](QMessageBox* box) {
                // Counts the layout requests the box receives from here on; the total is printed
                // if the box does not go quiet.
                const EventCounter opening(QEvent::LayoutRequest, box);
                ASSERT_TRUE(WaitUntilQuiet(opening)) << opening.total();  // the box settles after its first showing
                QLabel* label = TextLabel(box);
                ASSERT_NE(label, nullptr);
                // The label's height at its shown width equals its height at a huge width only
                // when no line wraps; a larger height means some line was broken.
                shownHeight = label->heightForWidth(label->width());
                unwrappedHeight = label->heightForWidth(100000);
                frame = box->frameGeometry().size();
                // A second counter, started only after the box has settled, must see no layout
                // requests during Watch(200).
                const EventCounter atRest(QEvent::LayoutRequest, box);
                Watch(200);
                requests = atRest.total();
            },
            QMessageBox::Ok);
        ui.msgBox(c.text, vbExclamation, QStringLiteral("起動エラー"));
        if (c.wraps)
            EXPECT_GT(shownHeight, unwrappedHeight);
        else
            EXPECT_EQ(shownHeight, unwrappedHeight) << "a line is broken";
        EXPECT_LE(frame.width(), kWindowRoom.width() + 16);
        EXPECT_EQ(requests, 0);
    }
}

// The text of a box can be selected by mouse and keyboard, and Ctrl+C copies it: the
// selection, or the whole text when nothing is selected, with the focus on the button
// (which still answers the box) or on the text.
TEST(QtUiService, ABoxTextCanBeSelectedAndCopied)
{
    const QString text = QStringLiteral("次のファイルを開けませんでした：\n/home/user/.local/share/Ruzi_Tessen/Ruzi_Tessen.mdb");
    QtUiService ui;
    QString wholeCopied, selectionCopied, focusedCopied;
    Qt::TextInteractionFlags flags;
    bool buttonHasFocus = false;
    AnswerNextBox(
        [&](QMessageBox* box) {
            QLabel* label = TextLabel(box);
            ASSERT_NE(label, nullptr);
            flags = label->textInteractionFlags();
            buttonHasFocus = box->focusWidget() == box->defaultButton();
            // The clipboard is cleared before each copy so that a value left over from an earlier
            // copy cannot pass the check.
            QApplication::clipboard()->clear();
            // The first copy goes to whatever has focus, normally the default button, with nothing
            // selected; the whole text must be copied.
            PressCopy(box->focusWidget() ? box->focusWidget() : box);
            wholeCopied = QApplication::clipboard()->text();
            label->setFocus();
            QApplication::clipboard()->clear();
            PressCopy(label);
            focusedCopied = QApplication::clipboard()->text();
            // The first line plus its newline are 17 characters (indices 0 to 16), so a selection
            // of 5 starting at 17 is "/home".
            label->setSelection(17, 5);
            QApplication::clipboard()->clear();
            PressCopy(label);
            selectionCopied = QApplication::clipboard()->text();
        },
        QMessageBox::Ok);
    EXPECT_EQ(ui.msgBox(text, vbCritical, QStringLiteral("起動エラー")), vbOK);
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(flags.testFlag(Qt::TextSelectableByKeyboard));
    EXPECT_TRUE(buttonHasFocus);
    EXPECT_EQ(wholeCopied, text);
    EXPECT_EQ(focusedCopied, text);
    EXPECT_EQ(selectionCopied, QStringLiteral("/home"));
}

TEST_P(QtUiServiceCaptions, BoxesSpeakJapaneseWithOrWithoutQtsTranslation)
{
    QtUiService ui;
    struct Case {
        int style;
        QStringList captions;
        QMessageBox::StandardButton press;
        int result;
    };
    // Each case gives a style, the captions the box must show, the button to press and the value
    // msgBox must return for it. The captions are the same whether or not the translation is
    // loaded.
    const Case cases[] = {
        {vbYesNo | vbQuestion, {QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")}, QMessageBox::Yes, vbYes},
        {vbYesNo | vbQuestion | vbDefaultButton2, {QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)")},
         QMessageBox::No, vbNo},
        {vbOKCancel | vbQuestion, {QStringLiteral("OK"), QStringLiteral("キャンセル")}, QMessageBox::Cancel, vbCancel},
        {vbYesNoCancel | vbQuestion,
         {QStringLiteral("いいえ(&N)"), QStringLiteral("はい(&Y)"), QStringLiteral("キャンセル")},
         QMessageBox::Cancel, vbCancel},
        {vbExclamation, {QStringLiteral("OK")}, QMessageBox::Ok, vbOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        QStringList shown;
        AnswerNextBox([&](QMessageBox* box) { shown = Captions(box); }, c.press);
        EXPECT_EQ(ui.msgBox(QStringLiteral("よろしいですか？"), c.style, QStringLiteral("確認")), c.result);
        QStringList expected = c.captions;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
}

// Runs every caption case twice, once with the parameter true (translation kept) and once with it
// false (translation unloaded).
INSTANTIATE_TEST_SUITE_P(WithAndWithoutQtJapanese, QtUiServiceCaptions, ::testing::Bool());

TEST(QtUiService, TheSaveDialogIsQtsOwnAndSpeaksJapanese)
{
    const QString qm = QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
    // Without the translation file on the machine the dialog could not speak Japanese, so the test
    // is skipped rather than failed.
    if (!QFile::exists(qm))
        GTEST_SKIP() << "Qt's Japanese translation (qt6-translations-l10n) is not installed";
    // Installed on the machine: the program's start-up has loaded it.
    ASSERT_TRUE(qtJapaneseLoaded()) << qm.toStdString() << " is there but was not loaded";
    QtUiService ui;
    QStringList labels, buttons;
    QString title, filters;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The dialog must be Qt's own widget dialog; the searches below for its labels, buttons
        // and named children rely on that.
        EXPECT_TRUE(dialog->testOption(QFileDialog::DontUseNativeDialog));
        title = dialog->windowTitle();
        // The "|"-separated pairs passed in come out as a single "description (pattern)" filter.
        filters = dialog->nameFilters().join(QStringLiteral(";;"));
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible() && !l->text().isEmpty())
                labels << l->text();
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            if (b->isVisible())
                buttons << b->text();
        dialog->reject();
    });
    EXPECT_EQ(ui.saveFileName(QStringLiteral("予想数字ファイル指定"), QStringLiteral("csvﾌｧｲﾙ(*.csv)|*.csv"),
                              QStringLiteral("/tmp/予想数字.csv")),
              QString());
    EXPECT_EQ(title, QStringLiteral("予想数字ファイル指定"));
    EXPECT_EQ(filters, QStringLiteral("csvﾌｧｲﾙ(*.csv) (*.csv)"));
    labels.sort();
    buttons.sort();
    EXPECT_EQ(labels, (QStringList{QStringLiteral("アドレス:"), QStringLiteral("ファイルの種類:"),
                                   QStringLiteral("ファイル名(&N):")}));
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("キャンセル"), QStringLiteral("保存(&S)")}));
}

TEST(QtUiService, ABoxIsAsWideAsItsTitleNeeds)
{
    const ProgramFont font;
    QtUiService ui;
    for (const char* text : {"FTP接続に失敗しました！", "x"}) {
        int width = 0;
        AnswerNextBox([&](QMessageBox* box) { width = box->width(); }, QMessageBox::Ok);
        ui.msgBox(QString::fromUtf8(text), vbExclamation, QStringLiteral("メッセージ文の取込失敗"));
        EXPECT_GE(width, titleBarNeed(QStringLiteral("メッセージ文の取込失敗"))) << text;
    }
}

TEST(QtUiService, TheSaveDialogShowsItsFiltersAsWrittenAndWholeColumns)
{
    const ProgramFont font;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QDir(dir.path()).mkdir(QStringLiteral("過去のデータ"));
    // One subfolder and two files of 123456 bytes give the list three rows, with real values in
    // the size column.
    for (const char* name : {"予想数字.csv", "平均値出現回数.csv"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(123456, 'x'));
    }
    QtUiService ui;
    QStringList shownFilters;
    QStringList problems;
    QSize frame;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(combo, nullptr);
        for (int i = 0; i < combo->count(); ++i)
            shownFilters << combo->itemText(i);
        auto* tree = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(tree, nullptr);
        // The list is read in the background: wait for its rows.
        const QModelIndex root = tree->rootIndex();
        // The file system model fills in the background, so the rows are awaited before the column
        // widths are measured.
        WaitUntil([&] { return tree->model()->rowCount(root) >= 3; });
        EXPECT_EQ(tree->model()->rowCount(root), 3);
        const QHeaderView* header = tree->header();
        // The columns taken together must fit the list's viewport, with no horizontal scrolling.
        if (header->length() > tree->viewport()->width())
            problems << QStringLiteral("columns %1 px in a list %2 px wide")
                            .arg(header->length())
                            .arg(tree->viewport()->width());
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QString head = tree->model()->headerData(c, Qt::Horizontal).toString();
            // A column needs room for its header text plus two header margins, and for each cell's
            // text plus 8 px; the name column adds the icon width plus 4 px.
            int need = header->fontMetrics().horizontalAdvance(head) +
                       2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int r = 0; r < tree->model()->rowCount(root); ++r) {
                const QModelIndex i = tree->model()->index(r, c, root);
                // The name column shows an icon before its text.
                need = std::max(need, tree->fontMetrics().horizontalAdvance(i.data().toString()) + 8 +
                                          (c == 0 ? tree->iconSize().width() + 4 : 0));
            }
            if (need > header->sectionSize(c))
                problems << QStringLiteral("%1 needs %2 px, has %3").arg(head).arg(need).arg(header->sectionSize(c));
        }
        frame = dialog->frameGeometry().size();
        dialog->reject();
    });
    EXPECT_EQ(ui.saveFileName(QStringLiteral("予想数字ファイル指定"),
                              QStringLiteral("csvﾌｧｲﾙ(*.csv)|*.csv|全てのﾌｧｲﾙ|*.*"),
                              dir.filePath(QStringLiteral("予想数字.csv"))),
              QString());
    // The combo shows each description as written, with no pattern appended: "全てのﾌｧｲﾙ" appears
    // without "(*.*)".
    EXPECT_EQ(shownFilters, (QStringList{QStringLiteral("csvﾌｧｲﾙ(*.csv)"), QStringLiteral("全てのﾌｧｲﾙ")}));
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_LE(frame.width(), 1366);
    EXPECT_LE(frame.height() + 30, 728);
}

// Given a folder, the save dialog opens in it (not in the folder the program was started
// from) with no name proposed, and a name typed there is a file in that folder.
TEST(QtUiService, TheSaveDialogOpensInTheFolderItIsGiven)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A non-ASCII folder distinct from the current folder, so opening in the current folder would
    // fail the check below.
    const QString folder = dir.filePath(QStringLiteral("出力先"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_NE(QDir::currentPath(), folder);
    QtUiService ui;
    QString shownFolder, shownName;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shownFolder = dialog->directory().absolutePath();
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        shownName = name->text();
        name->setText(QStringLiteral("予想数字.csv"));
        // Invokes the dialog's accept slot, the same path its save button takes, so the typed name
        // is returned.
        QMetaObject::invokeMethod(dialog, "accept");  // as 保存 does
    });
    EXPECT_EQ(ui.saveFileName(QStringLiteral("予想数字ファイル指定"),
                              QStringLiteral("csvﾌｧｲﾙ(*.csv)|*.csv|全てのﾌｧｲﾙ|*.*"), folder),
              folder + QStringLiteral("/予想数字.csv"));
    EXPECT_EQ(shownFolder, folder);
    EXPECT_EQ(shownName, QString());
}

// A box shown with no window under it (the refusal of a second copy, before any window
// opens) stands in the middle of the screen's room with its frame, as the main window and
// the password window do; Qt's own guess would set it a title bar's height higher.
TEST(QtUiService, ABoxWithNoWindowUnderItStandsInTheMiddleOfTheScreensRoom)
{
    const ProgramFont font;
    // Precondition: no visible top-level window, so the box is shown with no parent.
    for (QWidget* w : QApplication::topLevelWidgets())
        ASSERT_FALSE(w->isVisible()) << "a window is open: " << w->objectName().toStdString();
    QtUiService ui;
    QRect frame;
    QRect room;
    AnswerNextBox(
        [&](QMessageBox* box) {
            ASSERT_EQ(box->parentWidget(), nullptr);
            // Waits until the window is exposed, so that frameGeometry includes the frame the
            // window manager adds.
            ASSERT_TRUE(WaitUntil([box] { return box->windowHandle() && box->windowHandle()->isExposed(); }));
            frame = box->frameGeometry();
            room = box->screen()->availableGeometry();
        },
        QMessageBox::Ok);
    ui.msgBox(QStringLiteral("【zo６riduv　ルジ鉄扇】は既に起動されています！"), vbCritical, QStringLiteral("ダブル起動"));
    ASSERT_FALSE(frame.isEmpty());
    // The frame's top left is the room's top left plus half the space left over. For example, a
    // 400×200 frame in a 1920×1040 room at (0,0) must sit at (760,420).
    EXPECT_EQ(frame.topLeft(), room.topLeft() + QPoint((room.width() - frame.width()) / 2,
                                                       (room.height() - frame.height()) / 2));
}

TEST(QtUiService, ExclamationBoxShowsTextTitleAndIcon)
{
    QtUiService ui;
    AnswerNextBox(
        [](QMessageBox* box) {
            EXPECT_EQ(box->text(), QStringLiteral("指定データベースに接続できません！"));
            EXPECT_EQ(box->windowTitle(), QStringLiteral("ＤＢ接続エラー"));
            // vbExclamation gives Qt's Warning icon and a single OK button.
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
        },
        QMessageBox::Ok);
    EXPECT_EQ(ui.msgBox(QStringLiteral("指定データベースに接続できません！"), vbExclamation,
                        QStringLiteral("ＤＢ接続エラー")),
              vbOK);
}

TEST(QtUiService, QuestionWithSecondDefaultAnswersNo)
{
    QtUiService ui;
    AnswerNextBox(
        [](QMessageBox* box) {
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            // vbDefaultButton2 makes No the default button; the second box, without it, is
            // answered Yes and returns vbYes.
            EXPECT_EQ(static_cast<QAbstractButton*>(box->defaultButton()), box->button(QMessageBox::No));
        },
        QMessageBox::No);
    EXPECT_EQ(ui.msgBox("q", vbYesNo | vbQuestion | vbDefaultButton2, "t"), vbNo);
    AnswerNextBox([](QMessageBox*) {}, QMessageBox::Yes);
    EXPECT_EQ(ui.msgBox("q", vbYesNo | vbQuestion, "t"), vbYes);
}

TEST(QtUiService, CriticalBoxHasTheCriticalIcon)
{
    QtUiService ui;
    AnswerNextBox([](QMessageBox* box) { EXPECT_EQ(box->icon(), QMessageBox::Critical); },
                  QMessageBox::Ok);
    ui.msgBox("x", vbCritical, "y");
}

TEST(QtUiService, SaveDialogFilterIsConverted)
{
    // Each description|pattern pair becomes "description (pattern)", and the pairs are joined with
    // ";;".
    EXPECT_EQ(QtUiService::qtFilter(QStringLiteral("csvﾌｧｲﾙ(*.csv)|*.csv|全てのﾌｧｲﾙ|*.*")),
              QStringLiteral("csvﾌｧｲﾙ(*.csv) (*.csv);;全てのﾌｧｲﾙ (*.*)"));
}

TEST(QtUiService, HourglassSetsAndRestoresTheOverrideCursor)
{
    QtUiService ui;
    ui.setMousePointer(vbHourglass);
    // Repeated hourglass calls do not stack: the single vbDefault below must leave no override
    // cursor.
    ui.setMousePointer(vbHourglass);  // a second hourglass needs one restore only
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    ui.setMousePointer(vbDefault);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace ruzi::test
