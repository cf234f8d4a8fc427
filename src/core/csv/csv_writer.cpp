/*
 * Builds CSV records as CP932 bytes. Each field method adds one field to a pending line, and
 * endLine hands the whole line to the device in one write. The first failure, of encoding or of
 * the device, stays in failure_ and turns every later call into a no-op. A caller can therefore
 * chain calls and check once at endLine.
 */
#include "core/csv/csv_writer.h"

#include "platform/cp932.h"
#include "platform/vb_value.h"

#include <QIODevice>

namespace ruzi {

namespace {

// The first character (a surrogate pair counts as one) that has no CP932 form.
QString firstUnencodable(const QString& s)
{
    for (qsizetype i = 0; i < s.size(); ++i) {
        // A high surrogate at the very end has no partner, so it is tested alone.
        const qsizetype len = (s[i].isHighSurrogate() && i + 1 < s.size()) ? 2 : 1;
        const QString ch = s.mid(i, len);
        if (!ToCp932(ch))
            return ch;
        // Skips the low half of a pair; the loop's ++i supplies the other step.
        i += len - 1;
    }
    return {};
}

}  // namespace

CsvWriter::CsvWriter(QIODevice& out) : out_(out) {}

void CsvWriter::field(const QByteArray& bytes)
{
    if (!ok())
        return;
    // A comma goes before every field but the first, so empty fields still keep their place:
    // empty().empty() gives ",".
    if (lineStarted_)
        line_ += ',';
    lineStarted_ = true;
    line_ += bytes;
}

CsvWriter& CsvWriter::text(const QString& s)
{
    if (!ok())
        return *this;
    QString quoted = s;
    // Doubles each quote, so a"b becomes "a""b" once wrapped.
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    const std::optional<QByteArray> bytes = ToCp932(quoted);
    if (!bytes) {
        failure_ = Failure::Encoding;
        // The whole text failed to encode, so it is scanned one character at a time to name the
        // first offender; nothing of this field reaches line_.
        unencodable_ = firstUnencodable(quoted);
        return *this;
    }
    field('"' + *bytes + '"');
    return *this;
}

CsvWriter& CsvWriter::number(long long n)
{
    field(QByteArray::number(n));
    return *this;
}

CsvWriter& CsvWriter::number(double v)
{
    field(NumberText(v).toLatin1());
    return *this;
}

CsvWriter& CsvWriter::empty()
{
    field(QByteArray());
    return *this;
}

CsvWriter& CsvWriter::null()
{
    field(QByteArrayLiteral("#NULL#"));
    return *this;
}

CsvWriter& CsvWriter::value(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return null();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return number(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return number(v.toDouble());
    default:
        // Every other type, strings included, is written as quoted text.
        return text(VarText(v));
    }
}

bool CsvWriter::endLine()
{
    if (!ok())
        return false;
    line_ += "\r\n";
    // A short write counts as a device failure; the writer then stays failed.
    if (out_.write(line_) != line_.size()) {
        failure_ = Failure::Device;
        return false;
    }
    line_.clear();
    lineStarted_ = false;
    return true;
}

bool CsvWriter::textLine(std::initializer_list<QString> texts)
{
    // A failing text does not stop the loop, but the fields after it do nothing and endLine
    // returns false.
    for (const QString& t : texts)
        text(t);
    return endLine();
}

bool CsvWriter::textLine(const QStringList& texts)
{
    for (const QString& t : texts)
        text(t);
    return endLine();
}

}  // namespace ruzi
