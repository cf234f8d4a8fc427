// The CSV records as bytes (quoting, numbers, empty and NULL fields, CP932, CR LF) and the
// export frame (dialog, hourglass, disabled window, messages, no partial file).
#include "support/folder_rights.h"
#include "support/test_env.h"

#include "core/csv/csv_out_frame.h"
#include "core/csv/csv_writer.h"
#include "platform/atomic_file.h"
#include "platform/cp932.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace ruzi::test {
namespace {

// Turns a UTF-8 literal into its CP932 bytes for the expected output, falling back to "?" when it
// has no CP932 form.
QByteArray Cp932(const char* utf8) { return ToCp932(QString::fromUtf8(utf8)).value_or("?"); }

}  // namespace

TEST(CsvWriterTest, FieldFormsAsBytes)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CsvWriter w(buf);
    // Each field call returns the writer for chaining, and endLine reports whether the whole
    // record was written.
    EXPECT_TRUE(w.text(QStringLiteral("第1234回　予想")).text(QString()).empty().number(7).endLine());
    EXPECT_TRUE(w.number(-3).number(2.5).number(0.0).null().endLine());
    EXPECT_TRUE(w.value(QVariant()).value(12).value(QStringLiteral("A")).value(1.25).endLine());
    EXPECT_TRUE(w.text(QStringLiteral("say \"hi\", ok")).endLine());
    EXPECT_TRUE(w.endLine());  // a record without fields is an empty line
    EXPECT_TRUE(w.textLine({QStringLiteral("【素数】"), QStringLiteral("[02,03]")}));

    // Read against the calls: texts are quoted even when empty, while empty() writes nothing
    // between the commas; numbers are bare, 2.5 stays 2.5 and 0.0 becomes 0; null() and an invalid
    // QVariant both give #NULL#; value() quotes strings only; inner quotes are doubled; every
    // record ends in CR LF.
    const QByteArray expected = "\"" + Cp932("第1234回　予想") + "\",\"\",,7\r\n"
                                "-3,2.5,0,#NULL#\r\n"
                                "#NULL#,12,\"A\",1.25\r\n"
                                "\"say \"\"hi\"\", ok\"\r\n"
                                "\r\n"
                                "\"" + Cp932("【素数】") + "\",\"[02,03]\"\r\n";
    EXPECT_EQ(buf.data(), expected);
}

TEST(CsvWriterTest, WaveDashAndFullWidthMinusAreCp932NotShiftJis)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CsvWriter w(buf);
    ASSERT_TRUE(w.text(QStringLiteral("1～5－")).endLine());
    // CP932 gives ～ as 81 60 and － as 81 7C.
    EXPECT_EQ(buf.data(), QByteArray("\"1\x81\x60" "5\x81\x7C\"\r\n"));
}

TEST(CsvWriterTest, ACharacterWithoutCp932FormStopsTheWriterAndDropsItsLine)
{
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    CsvWriter w(buf);
    ASSERT_TRUE(w.text(QStringLiteral("ok")).endLine());
    // The record breaks on its second field: the first field "a" and the 1 after it are not
    // written either, and unencodable names only the emoji, not the whole field.
    w.text(QStringLiteral("a")).text(QStringLiteral("x😀y")).number(1);
    EXPECT_FALSE(w.endLine());
    EXPECT_EQ(w.failure(), CsvWriter::Failure::Encoding);
    EXPECT_EQ(w.unencodable(), QStringLiteral("😀"));
    // Once failed, the writer refuses every later line.
    EXPECT_FALSE(w.textLine({QStringLiteral("later")}));
    EXPECT_EQ(buf.data(), QByteArray("\"ok\"\r\n"));
}

TEST(CsvWriterTest, ADeviceThatRefusesTheBytesIsADeviceFailure)
{
    QBuffer buf;  // not open: every write fails
    CsvWriter w(buf);
    EXPECT_FALSE(w.textLine({QStringLiteral("x")}));
    // A refused write is told apart from an encoding failure by failure().
    EXPECT_EQ(w.failure(), CsvWriter::Failure::Device);
}

class CsvOutFrameTest : public RuziTest {
protected:
    void TearDown() override
    {
        // -1 turns the injected write fault off, so a case that set one cannot reach the next
        // test.
        SetFileWriteFaultForTest(-1);
        RuziTest::TearDown();
    }
    CsvFill twoLines()
    {
        // Records the window state and pointer from inside the fill, that is while the file is
        // being written.
        return [this](CsvWriter& w) {
            enabledWhileWriting = window.isEnabled();
            pointerWhileWriting = ui().pointer;
            return w.textLine({QStringLiteral("題")}) && w.number(1).text(QStringLiteral("a")).endLine();
        };
    }
    QWidget window;
    bool enabledWhileWriting = true;
    int pointerWhileWriting = -1;
    const QString kLocked = QStringLiteral("出力ファイルに書き込みできません！指定したファイルが開いている可能性があります！");
    const QString kFailed = QStringLiteral("csvファイルの出力に失敗しました！");
};

TEST_F(CsvOutFrameTest, WritesTheFileWithTheHourglassAndTheWindowDisabled)
{
    const QString path = tmpPath() + "/out.csv";
    ui().savePaths.push_back(path);
    // The queued path answers the save dialog.
    EXPECT_EQ(Csv_Out_Frame(&window, QStringLiteral("予想数字"), twoLines()), CsvOutResult::Written);

    // The dialog title is the name passed to Csv_Out_Frame followed by ファイル指定.
    EXPECT_EQ(ui().saveTitles, QStringList{QStringLiteral("予想数字ファイル指定")});
    EXPECT_EQ(ui().saveFilters, QStringList{QStringLiteral("csvﾌｧｲﾙ(*.csv)|*.csv|全てのﾌｧｲﾙ|*.*")});
    EXPECT_EQ(readFile(path), "\"" + Cp932("題") + "\"\r\n1,\"a\"\r\n");
    EXPECT_FALSE(enabledWhileWriting);
    EXPECT_EQ(pointerWhileWriting, vbHourglass);
    // The window is enabled again and the pointer back to default once the export ends.
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(ui().pointer, vbDefault);
    EXPECT_TRUE(ui().messages.empty());
    // Only the output is left in the folder: nothing written on the way remains beside it.
    EXPECT_EQ(QDir(tmpPath()).entryList(QDir::Files), QStringList{"out.csv"});
}

TEST_F(CsvOutFrameTest, AnEmptyNameCancelsWithoutWritingOrMessage)
{
    // No path is queued, so the dialog answers empty: the fill never runs and the pointer is never
    // touched.
    bool filled = false;
    EXPECT_EQ(Csv_Out_Frame(&window, QStringLiteral("x"), [&](CsvWriter&) { return filled = true; }),
              CsvOutResult::Cancelled);
    EXPECT_FALSE(filled);
    EXPECT_TRUE(ui().messages.empty());
    EXPECT_TRUE(ui().pointerHistory.empty());
}

TEST_F(CsvOutFrameTest, FailuresShowTheirMessageAndKeepTheOldFile)
{
    struct Case {
        const char* name;
        std::function<bool(CsvWriter&)> fill;
        // Passed to SetFileWriteFaultForTest for the case; -1 leaves writes working.
        qint64 faultAt;
        QString message;
    };
    // The first case writes a line and then reports failure itself; the third adds the character
    // with no CP932 form on a second line of the message.
    const std::vector<Case> cases{
        {"fill reports failure", [](CsvWriter& w) { return w.textLine({QStringLiteral("half")}) && false; }, -1,
         kFailed},
        {"disk fails part-way", [](CsvWriter& w) { return w.textLine({QStringLiteral("0123456789")}); }, 4,
         kFailed},
        {"no CP932 form", [](CsvWriter& w) { return w.textLine({QStringLiteral("♔")}); }, -1,
         kFailed + QStringLiteral("\nShift_JISで書けない文字「♔」が含まれています。")},
    };
    const QString path = tmpPath() + "/keep.csv";
    for (const Case& c : cases) {
        // The old content is put back each round so every case shows the earlier file surviving.
        writeFile(path, "old");
        ui().messages.clear();
        ui().savePaths.push_back(path);
        SetFileWriteFaultForTest(c.faultAt);
        EXPECT_EQ(Csv_Out_Frame(&window, QStringLiteral("x"), c.fill), CsvOutResult::Failed) << c.name;
        // Turned off at once so the next round's writeFile is not hit by the fault.
        SetFileWriteFaultForTest(-1);
        ASSERT_EQ(ui().messages.size(), 1u) << c.name;
        EXPECT_EQ(ui().messages[0].text, c.message) << c.name;
        EXPECT_EQ(ui().messages[0].title, QStringLiteral("csvファイル出力エラー"));
        EXPECT_EQ(ui().messages[0].style, vbExclamation);
        EXPECT_EQ(readFile(path), "old") << c.name;
        // No partial or temporary file is left beside keep.csv.
        EXPECT_EQ(QDir(tmpPath()).entryList(QDir::Files), QStringList{"keep.csv"}) << c.name;
        EXPECT_TRUE(window.isEnabled());
        EXPECT_EQ(ui().pointer, vbDefault);
    }
}

TEST_F(CsvOutFrameTest, AFolderThatCannotBeWrittenGivesTheLockedMessage)
{
    const QString dir = tmpPath() + "/ro";
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    FolderPermissionsApply rights;  // also under root
    ASSERT_TRUE(rights.ok());
    // Confirms the folder really refuses a new file before the export is tried.
    ASSERT_FALSE(QFile(dir + "/probe").open(QIODevice::WriteOnly));
    ui().savePaths.push_back(dir + "/out.csv");
    EXPECT_EQ(Csv_Out_Frame(&window, QStringLiteral("x"), twoLines()), CsvOutResult::Failed);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, kLocked);
    EXPECT_FALSE(QFile::exists(dir + "/out.csv"));
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(CsvOutFrameTest, AFileThatCannotBeOpenedGivesTheLockedMessage)
{
    // A folder standing at the output's name cannot be replaced, whatever the rights of
    // the user, as a file held open by another program could not be.
    QDir().mkpath(tmpPath() + "/held.csv");
    ui().savePaths.push_back(tmpPath() + "/held.csv");
    EXPECT_EQ(Csv_Out_Frame(&window, QStringLiteral("x"), twoLines()), CsvOutResult::Failed);
    ASSERT_EQ(ui().messages.size(), 1u);
    EXPECT_EQ(ui().messages[0].text, kLocked);
    EXPECT_EQ(ui().messages[0].title, QStringLiteral("csvファイル出力エラー"));
    // The folder at the output's name is left in place.
    EXPECT_TRUE(QFileInfo(tmpPath() + "/held.csv").isDir());
    EXPECT_TRUE(window.isEnabled());
    EXPECT_EQ(ui().pointer, vbDefault);
}

}  // namespace ruzi::test
