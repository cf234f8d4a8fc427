#pragma once
// The records of every CSV file the program writes, built as bytes on a QIODevice:
// fields separated by commas, each record ending in CR LF, the text in CP932.
//
//     CsvWriter w(device);
//     w.text("【素数】").text("[02,03]").endLine();   // "【素数】","[02,03]"
//     w.number(1234).empty().text("").endLine();       // 1234,,""
//
// Field forms, as the old sequential write produced them:
//   text    between double quotes ("" for the empty text); a double quote inside the
//           text is doubled so that the field still reads back as one field
//   number  plain decimal without quotes or leading zeros (1234, 2.5, -3)
//   empty   nothing at all, so that two commas follow each other
//   null    #NULL# (a NULL read from the database)
//   value   a stored value as the record holds it: NULL as null, numbers as number,
//           everything else as text
//
// A failure stops the writer: every later call does nothing and endLine() answers false.
// A character that CP932 cannot hold is a failure (failure() == Encoding, the character
// in unencodable()), never a silent "?". A line is handed to the device only when it is
// complete, so a failed line leaves nothing of itself behind.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

class QIODevice;

namespace ruzi {

class CsvWriter {
public:
    enum class Failure { None, Encoding, Device };

    explicit CsvWriter(QIODevice& out);

    CsvWriter& text(const QString& s);
    CsvWriter& number(long long n);
    CsvWriter& number(int n) { return number(static_cast<long long>(n)); }
    CsvWriter& number(double v);
    CsvWriter& empty();
    CsvWriter& null();
    CsvWriter& value(const QVariant& v);
    // Ends the record with CR LF and writes it. False once anything has failed.
    bool endLine();
    // One whole record of text fields.
    bool textLine(std::initializer_list<QString> texts);
    bool textLine(const QStringList& texts);

    bool ok() const { return failure_ == Failure::None; }
    Failure failure() const { return failure_; }
    // The first character without a CP932 form, when failure() is Encoding.
    QString unencodable() const { return unencodable_; }

private:
    void field(const QByteArray& bytes);

    QIODevice& out_;
    QByteArray line_;
    bool lineStarted_ = false;
    Failure failure_ = Failure::None;
    QString unencodable_;
};

}  // namespace ruzi
