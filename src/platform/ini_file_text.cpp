#include "platform/ini_file_text.h"

#include "platform/cp932.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <utility>

namespace ruzi {

namespace {

constexpr char16_t kSection[] = u"Setting";

bool IsBlank(QChar c) { return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f'; }

// Trims blanks and tabs only: a full-width blank is part of the value.
QString Trim(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b);
}

// The section name of a "[name]" line.
std::optional<QString> SectionOf(const QString& text)
{
    const QString t = Trim(text);
    if (!t.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = t.lastIndexOf(u']');
    if (close < 1)
        return std::nullopt;
    return Trim(t.mid(1, close - 1));
}

// The key and raw value of a "key=value" line.
std::optional<std::pair<QString, QString>> EntryOf(const QString& text)
{
    const QString t = Trim(text);
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return std::nullopt;
    const qsizetype eq = t.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    QString key = Trim(t.left(eq));
    if (key.isEmpty())
        return std::nullopt;
    return std::make_pair(key, Trim(t.mid(eq + 1)));
}

bool SameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The key as the index holds it: each character case-folded on its own, as the
// case-insensitive comparison of two names folds them, so two names that compare equal
// fold alike.
QString FoldedKey(const QString& key)
{
    QString out;
    out.reserve(key.size());
    for (qsizetype i = 0; i < key.size(); ++i) {
        const QChar c = key[i];
        if (c.isHighSurrogate() && i + 1 < key.size() && key[i + 1].isLowSurrogate()) {
            const char32_t folded = QChar::toCaseFolded(QChar::surrogateToUcs4(c, key[i + 1]));
            out += QString::fromUcs4(&folded, 1);
            ++i;
        } else {
            out += c.toCaseFolded();
        }
    }
    return out;
}

int UnitSize(bool utf16) { return utf16 ? 2 : 1; }

}  // namespace

// Splits the file into lines as the profile API reads it: a line ends at CR LF, LF or CR.
IniText::IniText(const QByteArray& data)
{
    if (data.startsWith("\xFF\xFE")) {
        encoding_ = Encoding::Utf16Le;
        bom_ = data.left(2);
    } else if (data.startsWith("\xFE\xFF")) {
        encoding_ = Encoding::Utf16Be;
        bom_ = data.left(2);
    } else if (data.startsWith("\xEF\xBB\xBF")) {
        encoding_ = Encoding::Utf8;
        bom_ = data.left(3);
    }
    const bool utf16 = encoding_ == Encoding::Utf16Le || encoding_ == Encoding::Utf16Be;
    const int unit = UnitSize(utf16);
    auto unitAt = [&](qsizetype i) -> char16_t {
        const auto lo = static_cast<unsigned char>(data[i]);
        if (!utf16)
            return lo;
        const auto hi = static_cast<unsigned char>(data[i + 1]);
        return encoding_ == Encoding::Utf16Le ? static_cast<char16_t>(lo | (hi << 8))
                                              : static_cast<char16_t>((lo << 8) | hi);
    };
    const qsizetype end = data.size() - (data.size() - bom_.size()) % unit;
    qsizetype start = bom_.size();
    qsizetype i = start;
    while (i < end) {
        const char16_t u = unitAt(i);
        if (u != u'\r' && u != u'\n') {
            i += unit;
            continue;
        }
        qsizetype eolEnd = i + unit;
        if (u == u'\r' && eolEnd < end && unitAt(eolEnd) == u'\n')
            eolEnd += unit;
        lines_.append({data.mid(start, i - start), data.mid(i, eolEnd - i), {}, true});
        start = i = eolEnd;
    }
    if (start < data.size())   // a last line without a line end (and an odd last byte)
        lines_.append({data.mid(start), {}, {}, true});
    for (Line& line : lines_)
        decode(line);
    buildIndex();
}

void IniText::decode(Line& line) const
{
    if (encoding_ == Encoding::Cp932 || encoding_ == Encoding::Utf8) {
        QByteArray bytes = line.raw;
        bytes.removeIf([](char c) { return c == '\0'; });
        // ASCII reads alike in both (and most lines are ASCII).
        if (std::all_of(bytes.cbegin(), bytes.cend(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            line.text = QString::fromLatin1(bytes);
            line.valid = true;
            return;
        }
        if (encoding_ == Encoding::Cp932) {
            // CP932 has no U+FFFD: one in the text marks bytes that were not CP932.
            line.text = FromCp932(bytes);
            line.valid = !line.text.contains(QChar::ReplacementCharacter);
        } else {
            QStringDecoder dec(QStringConverter::Utf8);
            line.text = dec.decode(bytes);
            line.valid = !dec.hasError();
        }
        return;
    }
    QStringDecoder dec(encoding_ == Encoding::Utf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    line.text = dec.decode(line.raw);
    line.valid = !dec.hasError() && line.raw.size() % 2 == 0;
    line.text.remove(QChar(u'\0'));
}

std::optional<QByteArray> IniText::encode(const QString& text) const
{
    switch (encoding_) {
    case Encoding::Cp932:
        return ToCp932(text);
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        QStringEncoder enc(encoding_ == Encoding::Utf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QByteArray out = enc.encode(text);
        if (enc.hasError())
            return std::nullopt;
        return out;
    }
    }
    return std::nullopt;
}

QByteArray IniText::bytes() const
{
    qsizetype size = bom_.size();
    for (const Line& line : lines_)
        size += line.raw.size() + line.eol.size();
    QByteArray out;
    out.reserve(size);
    out += bom_;
    for (const Line& line : lines_)
        out += line.raw + line.eol;
    return out;
}

// Every key of a "Setting" section (its first line wins) and the end of the first one.
void IniText::buildIndex()
{
    keys_.clear();
    sectionEnd_ = -1;
    bool inSetting = false;
    bool firstSection = false;
    for (qsizetype i = 0; i < lines_.size(); ++i) {
        const QString& text = lines_[i].text;
        if (const auto name = SectionOf(text)) {
            inSetting = SameName(*name, QString::fromUtf16(kSection));
            firstSection = inSetting && sectionEnd_ < 0;
            if (firstSection)
                sectionEnd_ = i;
            continue;
        }
        if (!inSetting)
            continue;
        if (firstSection && !Trim(text).isEmpty())
            sectionEnd_ = i;
        if (const auto entry = EntryOf(text)) {
            const QString key = FoldedKey(entry->first);
            if (!keys_.contains(key))
                keys_.insert(key, i);
        }
    }
}

std::optional<IniText::Entry> IniText::entry(const QString& key) const
{
    const auto it = keys_.constFind(FoldedKey(key));
    if (it == keys_.cend())
        return std::nullopt;
    const Line& line = lines_[*it];
    return Entry{EntryOf(line.text)->second, line.valid};
}

namespace {

bool HasBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(u'\0')); }

}  // namespace

bool IniText::set(const QString& key, const QString& value)
{
    const auto entry = encode(key + u'=' + value);
    const QString k = Trim(key);
    if (!entry || HasBreak(key) || HasBreak(value) || k.isEmpty() || k.contains(u'=') ||
        k.startsWith(u'[') || k.startsWith(u';'))
        return false;
    // A new line ends like the first line of the file that has an end, else in CR LF.
    QByteArray eol = *encode(QStringLiteral("\r\n"));
    for (const Line& line : lines_)
        if (!line.eol.isEmpty()) {
            eol = line.eol;
            break;
        }
    // The text goes with the bytes, so a later entry of the same batch finds this line.
    const QString text = key + u'=' + value;
    const QString folded = FoldedKey(k);

    if (const auto at = keys_.constFind(FoldedKey(key)); at != keys_.cend()) {
        Line& line = lines_[*at];   // its own line end stays
        line.raw = *entry;
        line.text = text;
        line.valid = true;
        return true;
    }
    qsizetype pos = 0;
    if (sectionEnd_ >= 0) {
        Line& before = lines_[sectionEnd_];
        if (before.eol.isEmpty())
            before.eol = eol;
        pos = sectionEnd_ + 1;
        lines_.insert(pos, Line{*entry, eol, text, true});
        for (auto it = keys_.begin(); it != keys_.end(); ++it)
            if (*it >= pos)
                ++*it;
    } else {
        if (!lines_.isEmpty() && lines_.last().eol.isEmpty())
            lines_.last().eol = eol;
        lines_.append(Line{*encode(QStringLiteral("[Setting]")), eol, QStringLiteral("[Setting]"), true});
        pos = lines_.size();
        lines_.append(Line{*entry, eol, text, true});
    }
    sectionEnd_ = pos;
    // A key given with blanks around it was not found above, yet its new line reads as the
    // trimmed key: it stands for that key unless the key has an earlier line.
    if (const auto it = keys_.constFind(folded); it == keys_.cend() || *it > pos)
        keys_.insert(folded, pos);
    return true;
}

}  // namespace ruzi
