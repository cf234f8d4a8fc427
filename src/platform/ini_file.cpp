#include "platform/ini_file.h"

#include "platform/cp932.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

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

void INI_Write(const QString& file, const QString& key, const QString& value)
{
    const auto keyBytes = ToCp932(key);
    const auto valueBytes = ToCp932(value);
    if (!keyBytes || !valueBytes)
        return;
    CSimpleIniA ini(false, true, false);
    ini.SetSpaces(false);
    const bool existed = QFile::exists(file);
    if (existed && !Load(file, ini))
        return;
    // Replaces the key where it first stood (and any repeat of it).
    if (ini.SetValue(kSection, keyBytes->constData(), valueBytes->constData(), nullptr, true) < 0)
        return;
    std::string out;
    if (ini.Save(out) < 0)
        return;
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(out.data(), static_cast<qint64>(out.size()));
    // The file may hold the start-up password: keep it private to the user.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.commit();
}

}  // namespace ruzi
