// This file leaves out support/qt_printers.h on purpose: the build puts it in front of
// every test file, and these cases fail when it does not.
#include <QByteArray>
#include <QColor>
#include <QDate>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace ruzi::test {
namespace {

using ::testing::PrintToString;

TEST(QtPrinters, TextsAndDatesReadAsThemselves)
{
    EXPECT_EQ(PrintToString(QStringLiteral("当選データ更新")), "\"当選データ更新\"");
    EXPECT_EQ(PrintToString(QStringLiteral("a\"b\\\r\n")), "\"a\\\"b\\\\\\r\\n\"");
    EXPECT_EQ(PrintToString(QString()), "QString()");
    EXPECT_EQ(PrintToString(QStringList{QStringLiteral("呼"), QStringLiteral("他")}), "{ \"呼\", \"他\" }");
    EXPECT_EQ(PrintToString(QDate(2026, 4, 30)), "2026/04/30 (Thu)");
    EXPECT_EQ(PrintToString(QDate()), "QDate()");
    EXPECT_EQ(PrintToString(QByteArray("1,2\r\n")), "QByteArray \"1,2\\r\\n\"");
    // CP932 bytes (the program's files) and UTF-8 bytes show the text they hold.
    EXPECT_EQ(PrintToString(QByteArray("\x89\xf1\x90\x94")), "QByteArray \"\\x89\\xf1\\x90\\x94\" (CP932 \"回数\")");
    EXPECT_EQ(PrintToString(QByteArray("\xe5\x9b\x9e")), "QByteArray \"\\xe5\\x9b\\x9e\" (UTF-8 \"回\")");
    EXPECT_EQ(PrintToString(QVariant(QStringLiteral("回数"))), "QVariant(QString, \"回数\")");
    EXPECT_EQ(PrintToString(QVariant(42)), "QVariant(int, \"42\")");
    EXPECT_EQ(PrintToString(QColor(0xFF, 0xFF, 0xC0)), "#ffffc0");
    EXPECT_EQ(PrintToString(QSize(1366, 768)), "1366x768");
    EXPECT_EQ(PrintToString(QRect(10, 20, 30, 40)), "30x40+10+20");
}

TEST(QtPrinters, AFailedAssertionShowsTheTextsItCompared)
{
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QStringLiteral("当選データ更新"), QStringLiteral("当選データ")),
                            "\"当選データ\"");
    EXPECT_NONFATAL_FAILURE(EXPECT_EQ(QDate(2026, 2, 2), QDate(2026, 4, 30)), "2026/02/02");
}

}  // namespace
}  // namespace ruzi::test
