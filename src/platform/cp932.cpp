#include "platform/cp932.h"

#include <cerrno>
#include <iconv.h>

namespace ruzi {

namespace {

// One iconv conversion of a whole buffer. Returns false when the input holds a
// sequence that cannot be converted; with `replace`, such input is replaced instead.
bool Convert(const char* to, const char* from, const QByteArray& in, QByteArray& out,
             const QByteArray& replacement)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    out.clear();
    out.reserve(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char buf[4096];
    bool ok = true;
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG)
                continue;
            if (replacement.isNull()) {
                ok = false;
                break;
            }
            // Skip one byte of the bad (or cut) sequence and put the replacement.
            out.append(replacement);
            ++src;
            --srcLeft;
        }
    }
    iconv_close(cd);
    return ok;
}

}  // namespace

std::optional<QByteArray> ToCp932(const QString& text)
{
    QByteArray out;
    if (!Convert("CP932", "UTF-8", text.toUtf8(), out, QByteArray()))
        return std::nullopt;
    return out;
}

QString FromCp932(const QByteArray& bytes)
{
    QByteArray out;
    Convert("UTF-8", "CP932", bytes, out, QByteArray("\xEF\xBF\xBD"));
    return QString::fromUtf8(out);
}

int Cp932Length(const QString& text)
{
    int bytes = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F))
            bytes += 1;  // ASCII and half-width katakana take one byte
        else if (ch.isLowSurrogate())
            continue;
        else
            bytes += 2;
    }
    return bytes;
}

}  // namespace ruzi
