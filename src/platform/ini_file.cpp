#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <optional>

#include <SimpleIni.h>

namespace ruzi {

namespace {

constexpr const char* kSection = "Setting";
constexpr int kMaxValueBytes = 1023;

bool Load(const QString& file, CSimpleIniA& ini)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = f.readAll();
    return ini.LoadData(data.constData(), static_cast<size_t>(data.size())) >= 0;
}

// Cuts CP932 bytes at `max`, never in the middle of a double-byte character.
QByteArray CutBytes(const QByteArray& bytes, int max)
{
    if (bytes.size() <= max)
        return bytes;
    int i = 0;
    while (i < max) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        const int len = lead ? 2 : 1;
        if (i + len > max)
            break;
        i += len;
    }
    return bytes.left(i);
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

QString INI_Read(const QString& file, const QString& key, const QString& def)
{
    // Multi-key, so that a key written twice by hand reads its first value, as the
    // profile API read it (a single-key load keeps the last).
    CSimpleIniA ini(false, true, false);
    const auto keyBytes = ToCp932(key);
    if (!keyBytes || !Load(file, ini))
        return def;
    const char* value = ini.GetValue(kSection, keyBytes->constData(), nullptr);
    if (!value)
        return def;
    QByteArray bytes(value);
    bytes = bytes.trimmed();
    if (bytes.size() >= 2 && ((bytes.startsWith('"') && bytes.endsWith('"')) ||
                              (bytes.startsWith('\'') && bytes.endsWith('\''))))
        bytes = bytes.mid(1, bytes.size() - 2);
    return FromCp932(CutBytes(bytes, kMaxValueBytes));
}

namespace {

// The section name of a "[name]" line, or nothing for any other line.
std::optional<QByteArray> SectionOf(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (t.size() < 2 || !t.startsWith('[') || !t.endsWith(']'))
        return std::nullopt;
    return t.mid(1, t.size() - 2).trimmed();
}

// The key of a "key=value" line, or nothing for any other line.
std::optional<QByteArray> KeyOf(const QByteArray& line)
{
    const QByteArray t = line.trimmed();
    if (t.isEmpty() || t.startsWith(';'))
        return std::nullopt;
    const auto eq = t.indexOf('=');
    if (eq <= 0)
        return std::nullopt;
    return t.left(eq).trimmed();
}

bool SameName(const QByteArray& a, const QByteArray& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

namespace {

// The lines of the settings file and its line end; false when it exists but cannot be read.
bool ReadLines(const QString& file, QList<QByteArray>& lines, QByteArray& eol)
{
    QByteArray data;
    if (QFile::exists(file)) {
        QFile in(file);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        data = in.readAll();
    }
    eol = data.contains('\n') && !data.contains("\r\n") ? "\n" : "\r\n";
    lines = data.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (auto& line : lines)
        if (line.endsWith('\r'))
            line.chop(1);
    return true;
}

// Puts "key=value" in place of the key's line in section "Setting", or at the end of the
// section, or in a new section at the end of the file.
void SetLine(QList<QByteArray>& lines, const QByteArray& keyBytes, const QByteArray& valueBytes)
{
    // Edit the file line by line, as the profile API did, so that every other line,
    // comment and line ending stays as it was.
    const QByteArray entry = keyBytes + '=' + valueBytes;
    int section = -1;   // index of the "[Setting]" line
    int lastEntry = -1; // last non-blank line of that section
    bool done = false;
    for (int i = 0; i < lines.size() && !done; ++i) {
        if (const auto name = SectionOf(lines[i])) {
            if (section >= 0)
                break;  // past the end of the section
            if (SameName(*name, kSection))
                section = lastEntry = i;
            continue;
        }
        if (section < 0)
            continue;
        if (!lines[i].trimmed().isEmpty())
            lastEntry = i;
        if (const auto k = KeyOf(lines[i]); k && SameName(*k, keyBytes)) {
            lines[i] = entry;
            done = true;
        }
    }
    if (!done && section >= 0) {
        lines.insert(lastEntry + 1, entry);
    } else if (!done) {
        lines.append(QByteArray("[") + kSection + ']');
        lines.append(entry);
    }
}

}  // namespace

void INI_Write(const QString& file, const QString& key, const QString& value)
{
    const auto keyBytes = ToCp932(key);
    const auto valueBytes = ToCp932(value);
    if (!keyBytes || !valueBytes)
        return;
    QList<QByteArray> lines;
    QByteArray eol;
    if (!ReadLines(file, lines, eol))
        return;
    SetLine(lines, *keyBytes, *valueBytes);
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(lines.join(eol) + eol);
    // The file may hold the start-up password: keep it private to the user.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.commit();
}

bool INI_Write_All(const QString& file, const std::vector<std::pair<QString, QString>>& entries)
{
    QList<QByteArray> lines;
    QByteArray eol;
    if (!ReadLines(file, lines, eol))
        return false;
    bool ok = true;
    for (const auto& [key, value] : entries) {
        const auto keyBytes = ToCp932(key);
        const auto valueBytes = ToCp932(value);
        if (keyBytes && valueBytes)
            SetLine(lines, *keyBytes, *valueBytes);
        else
            ok = false;
    }
    QDir().mkpath(QFileInfo(file).absolutePath());
    return Write_File_Atomic(file, lines.join(eol) + eol,
                             static_cast<int>(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
               .ok() &&
           ok;
}

}  // namespace ruzi
