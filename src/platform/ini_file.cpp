#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

namespace ruzi {

Q_LOGGING_CATEGORY(lcSettings, "ruzi.settings")

namespace {

constexpr char16_t kSection[] = u"Setting";
constexpr int kMaxValueBytes = 1023;

enum class Encoding { Cp932, Utf8, Utf16Le, Utf16Be };

// One line of the file: its bytes as stored (without the line end), its own line end,
// and its text.
struct Line {
    QByteArray raw;
    QByteArray eol;
    QString text;
    bool valid = true;   // every byte of the line was text of the file's encoding
};

struct IniText {
    Encoding encoding = Encoding::Cp932;
    QByteArray bom;
    QList<Line> lines;
};

int UnitSize(Encoding e) { return e == Encoding::Utf16Le || e == Encoding::Utf16Be ? 2 : 1; }

char16_t UnitAt(const QByteArray& b, qsizetype i, Encoding e)
{
    const auto lo = static_cast<unsigned char>(b[i]);
    if (UnitSize(e) == 1)
        return lo;
    const auto hi = static_cast<unsigned char>(b[i + 1]);
    return e == Encoding::Utf16Le ? static_cast<char16_t>(lo | (hi << 8))
                                  : static_cast<char16_t>((lo << 8) | hi);
}

void Decode(Line& line, Encoding e)
{
    if (e == Encoding::Cp932 || e == Encoding::Utf8) {
        QByteArray bytes = line.raw;
        bytes.removeIf([](char c) { return c == '\0'; });
        if (e == Encoding::Cp932) {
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
    QStringDecoder dec(e == Encoding::Utf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    line.text = dec.decode(line.raw);
    line.valid = !dec.hasError() && line.raw.size() % 2 == 0;
    line.text.remove(QChar(u'\0'));
}

std::optional<QByteArray> Encode(const QString& text, Encoding e)
{
    switch (e) {
    case Encoding::Cp932:
        return ToCp932(text);
    case Encoding::Utf8:
        return text.toUtf8();
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
        QStringEncoder enc(e == Encoding::Utf16Le ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        QByteArray out = enc.encode(text);
        if (enc.hasError())
            return std::nullopt;
        return out;
    }
    }
    return std::nullopt;
}

// Splits the file into lines as the profile API reads it: a line ends at CR LF, LF or CR.
IniText Parse(const QByteArray& data)
{
    IniText ini;
    if (data.startsWith("\xFF\xFE")) {
        ini.encoding = Encoding::Utf16Le;
        ini.bom = data.left(2);
    } else if (data.startsWith("\xFE\xFF")) {
        ini.encoding = Encoding::Utf16Be;
        ini.bom = data.left(2);
    } else if (data.startsWith("\xEF\xBB\xBF")) {
        ini.encoding = Encoding::Utf8;
        ini.bom = data.left(3);
    }
    const int unit = UnitSize(ini.encoding);
    const qsizetype end = data.size() - (data.size() - ini.bom.size()) % unit;
    qsizetype start = ini.bom.size();
    qsizetype i = start;
    while (i < end) {
        const char16_t u = UnitAt(data, i, ini.encoding);
        if (u != u'\r' && u != u'\n') {
            i += unit;
            continue;
        }
        qsizetype eolEnd = i + unit;
        if (u == u'\r' && eolEnd < end && UnitAt(data, eolEnd, ini.encoding) == u'\n')
            eolEnd += unit;
        ini.lines.append({data.mid(start, i - start), data.mid(i, eolEnd - i), {}, true});
        start = i = eolEnd;
    }
    if (start < data.size())   // a last line without a line end (and an odd last byte)
        ini.lines.append({data.mid(start), {}, {}, true});
    for (Line& line : ini.lines)
        Decode(line, ini.encoding);
    return ini;
}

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

// Where `key` stands: the index of its first line in a "Setting" section, and the last
// non-blank line of the first "Setting" section (where a new key goes), -1 when absent.
struct Place {
    qsizetype keyLine = -1;
    qsizetype sectionEnd = -1;
};

Place Find(const IniText& ini, const QString& key)
{
    Place p;
    bool inSetting = false;
    bool firstSection = false;
    for (qsizetype i = 0; i < ini.lines.size(); ++i) {
        const QString& text = ini.lines[i].text;
        if (const auto name = SectionOf(text)) {
            inSetting = SameName(*name, QString::fromUtf16(kSection));
            firstSection = inSetting && p.sectionEnd < 0;
            if (firstSection)
                p.sectionEnd = i;
            continue;
        }
        if (!inSetting)
            continue;
        if (firstSection && !Trim(text).isEmpty())
            p.sectionEnd = i;
        if (const auto entry = EntryOf(text); entry && SameName(entry->first, key) && p.keyLine < 0)
            p.keyLine = i;
    }
    return p;
}

// The value as the profile API hands it over: without surrounding quotes, cut at 1023
// bytes of its CP932 form, never inside a character.
QString ProfileValue(QString v)
{
    if (v.size() >= 2 && ((v.startsWith(u'"') && v.endsWith(u'"')) ||
                          (v.startsWith(u'\'') && v.endsWith(u'\''))))
        v = v.mid(1, v.size() - 2);
    int bytes = 0;
    qsizetype i = 0;
    while (i < v.size()) {
        const qsizetype len = (v[i].isHighSurrogate() && i + 1 < v.size()) ? 2 : 1;
        const int n = Cp932Length(v.mid(i, len));
        if (bytes + n > kMaxValueBytes)
            break;
        bytes += n;
        i += len;
    }
    return v.left(i);
}

enum class LoadResult { Loaded, Missing, Unreadable };

LoadResult Load(const QString& file, IniText& ini)
{
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink())
        return LoadResult::Missing;
    QFile f(file);
    if (info.isDir() || !f.open(QIODevice::ReadOnly))
        return LoadResult::Unreadable;
    const QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError)
        return LoadResult::Unreadable;
    ini = Parse(data);
    return LoadResult::Loaded;
}

bool gWriteFailureShown = false;

void ReportWriteFailure(const QString& file)
{
    if (gWriteFailureShown)
        return;
    gWriteFailureShown = true;
    MsgBox(QStringLiteral("設定ファイルに書き込めません！！設定は保存されていません！\n") + file,
           vbExclamation, QStringLiteral("設定ファイル書き込みエラー"));
}

}  // namespace

QString Get_WinDir()
{
    QString dir = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (dir.isEmpty())
        dir = QDir::homePath() + QStringLiteral("/.config");
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

IniValue INI_Read_Value(const QString& file, const QString& key, const QString& def)
{
    IniText ini;
    if (Load(file, ini) != LoadResult::Loaded)
        return {def, false, true};
    const Place p = Find(ini, key);
    if (p.keyLine < 0)
        return {def, false, true};
    const Line& line = ini.lines[p.keyLine];
    return {ProfileValue(EntryOf(line.text)->second), true, line.valid};
}

QString INI_Read(const QString& file, const QString& key, const QString& def)
{
    return INI_Read_Value(file, key, def).text;
}

bool INI_File_Readable(const QString& file)
{
    IniText ini;
    return Load(file, ini) != LoadResult::Unreadable;
}

void INI_Report_Unreadable_File(const QString& file)
{
    MsgBox(QStringLiteral("設定ファイルを読み込めません！！\n") + file, vbExclamation,
           QStringLiteral("設定ファイル読み込みエラー"));
}

void INI_Report_Unreadable_Value(const QString& file, const QString& key)
{
    MsgBox(QStringLiteral("設定ファイルの「") + key +
               QStringLiteral("」に文字として読めないデータがあります！！設定ファイルを直してください！\n") + file,
           vbExclamation, QStringLiteral("設定ファイル読み込みエラー"));
}

namespace {

bool HasBreak(const QString& s) { return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(u'\0')); }

// Puts "key=value" into the parsed file: in place of the key's line, at the end of
// section "Setting", or in a new section at the end. False when the file's encoding
// cannot hold the entry, or the key or value would not read back as written (a line
// break, an empty key, "=", a key opening a section or a comment).
bool SetEntry(IniText& ini, const QString& key, const QString& value)
{
    const auto entry = Encode(key + u'=' + value, ini.encoding);
    const QString k = Trim(key);
    if (!entry || HasBreak(key) || HasBreak(value) || k.isEmpty() || k.contains(u'=') ||
        k.startsWith(u'[') || k.startsWith(u';'))
        return false;
    // A new line ends like the first line of the file that has an end, else in CR LF.
    QByteArray eol = *Encode(QStringLiteral("\r\n"), ini.encoding);
    for (const Line& line : ini.lines)
        if (!line.eol.isEmpty()) {
            eol = line.eol;
            break;
        }
    // The text goes with the bytes, so a later entry of the same batch finds this line.
    const QString text = key + u'=' + value;
    auto newLine = [&](const QByteArray& raw, const QString& t) { return Line{raw, eol, t, true}; };

    const Place p = Find(ini, key);
    if (p.keyLine >= 0) {
        Line& line = ini.lines[p.keyLine];   // its own line end stays
        line.raw = *entry;
        line.text = text;
        line.valid = true;
    } else if (p.sectionEnd >= 0) {
        Line& before = ini.lines[p.sectionEnd];
        if (before.eol.isEmpty())
            before.eol = eol;
        ini.lines.insert(p.sectionEnd + 1, newLine(*entry, text));
    } else {
        if (!ini.lines.isEmpty() && ini.lines.last().eol.isEmpty())
            ini.lines.last().eol = eol;
        ini.lines.append(newLine(*Encode(QStringLiteral("[Setting]"), ini.encoding), QStringLiteral("[Setting]")));
        ini.lines.append(newLine(*entry, text));
    }
    return true;
}

enum class WriteOutcome { Written, Unreadable, Failed };

// Writes the entries into the file in one write. `refused` collects the keys whose
// entries the file cannot hold; the others are written.
WriteOutcome WriteEntries(const QString& file, const std::vector<std::pair<QString, QString>>& entries,
                          QStringList& refused)
{
    IniText ini;
    if (Load(file, ini) == LoadResult::Unreadable) {
        // Never replace a file that could not be read: its settings would be lost.
        qCWarning(lcSettings) << "settings file cannot be read, nothing written";
        return WriteOutcome::Unreadable;
    }
    for (const auto& [key, value] : entries)
        if (!SetEntry(ini, key, value))
            refused << key;
    if (refused.size() == static_cast<qsizetype>(entries.size()))
        return WriteOutcome::Written;
    QByteArray out = ini.bom;
    for (const Line& line : ini.lines)
        out += line.raw + line.eol;
    // The file may hold the start-up password and the database key: private to the user.
    const auto r = Write_File_Atomic(file, out, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!r.ok()) {
        qCWarning(lcSettings) << "settings file not written:" << r.reason;
        return WriteOutcome::Failed;
    }
    return WriteOutcome::Written;
}

}  // namespace

bool INI_Write(const QString& file, const QString& key, const QString& value)
{
    QStringList refused;
    const WriteOutcome outcome = WriteEntries(file, {{key, value}}, refused);
    if (outcome != WriteOutcome::Written) {
        ReportWriteFailure(file);
        return false;
    }
    if (!refused.isEmpty()) {
        MsgBox(QStringLiteral("「") + key +
                   QStringLiteral("」の値に設定ファイルに保存できない文字があります！！設定は保存されていません！"),
               vbExclamation, QStringLiteral("設定ファイル書き込みエラー"));
        return false;
    }
    gWriteFailureShown = false;
    return true;
}

bool INI_Write_All(const QString& file, const std::vector<std::pair<QString, QString>>& entries)
{
    QStringList refused;
    if (WriteEntries(file, entries, refused) != WriteOutcome::Written)
        return false;
    gWriteFailureShown = false;
    return refused.isEmpty();
}

}  // namespace ruzi
