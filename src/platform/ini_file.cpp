#include "platform/ini_file.h"

#include "platform/atomic_file.h"
#include "platform/cp932.h"
#include "platform/file_causes.h"
#include "platform/ini_file_text.h"
#include "platform/ui_service.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace ruzi {

Q_LOGGING_CATEGORY(lcSettings, "ruzi.settings")

namespace {

constexpr int kMaxValueBytes = 1023;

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

// Where the settings file stands on disk: which file it is, its size and the time of its
// last change. The same stamp means the file as read, except for a change made by hand in
// the same instant as the read (see Cache).
struct Stamp {
    dev_t device = 0;
    ino_t inode = 0;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    bool operator==(const Stamp&) const = default;
};

enum class LoadResult { Loaded, Missing, Unreadable };

// A missing file reads as Missing; a dangling link or a folder in its place as Unreadable.
LoadResult StampOf(const QString& file, Stamp& stamp)
{
    const QByteArray path = QFile::encodeName(file);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0) {
        struct stat link {};
        return ::lstat(path.constData(), &link) == 0 && S_ISLNK(link.st_mode) ? LoadResult::Unreadable
                                                                             : LoadResult::Missing;
    }
    if (S_ISDIR(st.st_mode))
        return LoadResult::Unreadable;
    stamp = {st.st_dev, st.st_ino, static_cast<qint64>(st.st_size),
             static_cast<qint64>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec};
    return LoadResult::Loaded;
}

qint64 NowNs()
{
    timespec ts {};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<qint64>(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// The settings file as last read or written, so that a read costs one look at the file's
// stamp instead of reading and parsing the whole file. The file stays the truth: a stamp
// that differs (another file, another size or time) reads it again. A file changed within
// two seconds before it was read could change again without a new time (file times are
// coarse), so until it is older than that the bytes are read again and compared; they are
// parsed again only when they differ.
struct Cache {
    QString file;          // "" when nothing is held
    bool exists = false;
    Stamp stamp;
    qint64 readAtNs = 0;   // when the held bytes were last read or written
    QByteArray bytes;
    IniText text;

    static constexpr qint64 kCoarseNs = 2'000'000'000;
    bool settled() const { return stamp.modifiedNs + kCoarseNs < readAtNs; }
};

Cache& TheCache()
{
    static Cache cache;
    return cache;
}

void Forget() { TheCache() = Cache{}; }

// The settings file's text, read only when the file has changed since it was held.
LoadResult Load(const QString& file, IniText*& ini)
{
    Cache& c = TheCache();
    const qint64 now = NowNs();
    Stamp stamp;
    const LoadResult found = StampOf(file, stamp);
    if (found == LoadResult::Unreadable) {
        Forget();
        return found;
    }
    if (found == LoadResult::Missing) {
        if (c.file != file || c.exists) {
            Forget();
            c.file = file;
        }
        ini = &c.text;
        return found;
    }
    const bool held = c.file == file && c.exists && c.stamp == stamp;
    if (held && c.settled()) {
        ini = &c.text;
        return LoadResult::Loaded;
    }
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) {
        Forget();
        return LoadResult::Unreadable;
    }
    QByteArray data = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        Forget();
        return LoadResult::Unreadable;
    }
    if (!held || data != c.bytes) {
        c.text = IniText(data);
        c.bytes = std::move(data);
    }
    c.file = file;
    c.exists = true;
    c.stamp = stamp;
    c.readAtNs = now;
    ini = &c.text;
    return LoadResult::Loaded;
}

// After a write of `bytes` that began at `startNs`: the file now holds what the cache holds.
void Written(const QString& file, QByteArray bytes, qint64 startNs)
{
    Cache& c = TheCache();
    Stamp stamp;
    if (StampOf(file, stamp) != LoadResult::Loaded) {
        Forget();
        return;
    }
    c.file = file;
    c.exists = true;
    c.stamp = stamp;
    c.readAtNs = startNs;
    c.bytes = std::move(bytes);
}

// A file whose owner may not write it was made read-only by the user. The write
// permission is never given back, even where the process could write it anyway (root, or
// the replacement of the file through its folder).
bool ReadOnlyFile(const QString& file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

// A file that cannot be written is told at its first failed write, with its cause; the
// writes that fail after it in the same run (each close of a window, the exit's) are not
// told again, until a write succeeds (the user made the file writable) and a later
// failure is a new one.
bool gWriteFailureShown = false;

enum class WriteOutcome { Written, Unreadable, ReadOnly, Failed };

void ReportWriteFailure(const QString& file, WriteOutcome outcome)
{
    if (gWriteFailureShown)
        return;
    gWriteFailureShown = true;
    const QString cause = outcome == WriteOutcome::ReadOnly ? QStringLiteral("設定ファイルは読み取り専用です！！")
                                                            : QStringLiteral("設定ファイルに書き込めません！！");
    MsgBox(cause + QStringLiteral("設定は保存されていません！\n") + file, vbExclamation,
           QStringLiteral("設定ファイル書き込みエラー"));
}

}  // namespace

void keepSettingsFilePrivate(const QString& file)
{
    // A file the user made read-only is left as the user made it: giving it the owner's
    // write permission again would let the program write what the user meant to keep.
    if (!QFile::exists(file) || ReadOnlyFile(file))
        return;
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (QFile::permissions(file) & others)
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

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
    IniText* ini = nullptr;
    if (Load(file, ini) != LoadResult::Loaded)
        return {def, false, true};
    const auto entry = ini->entry(key);
    if (!entry)
        return {def, false, true};
    return {ProfileValue(entry->value), true, entry->valid};
}

QString INI_Read(const QString& file, const QString& key, const QString& def)
{
    return INI_Read_Value(file, key, def).text;
}

bool INI_File_Readable(const QString& file)
{
    IniText* ini = nullptr;
    return Load(file, ini) != LoadResult::Unreadable;
}

namespace {

// Why the settings file `file` cannot be read, with what would help, as the box says it.
QString UnreadableWhy(const QString& file)
{
    const QFileInfo fi(file);
    if (fi.isSymLink() && !fi.exists())
        return QStringLiteral("設定ファイルのシンボリックリンクの先にファイルがありません！リンク先のドライブやフォルダを"
                              "つないでから起動して下さい！\nリンク先：\n") +
               QDir::toNativeSeparators(fi.symLinkTarget());
    if (fi.isDir())
        return QStringLiteral("設定ファイルの場所にフォルダがあります！このフォルダを別の場所に移すか名前を変えてから"
                              "起動して下さい！");
    // Not the user's to make readable: only a change of owner helps.
    const QString owner = otherUserOwning(file);
    if (!owner.isEmpty())
        return QStringLiteral("設定ファイルはほかのユーザー（%1）のファイルです！所有者を自分に変えてから起動して"
                              "下さい！")
            .arg(owner);
    const int fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
    const int err = fd < 0 ? errno : EIO;  // opened now: the read failed
    if (fd >= 0)
        ::close(fd);
    if (err == EACCES || err == EPERM)
        return QStringLiteral("設定ファイルの読み込みが許可されていません！読み込めるようにしてから起動して下さい！");
    return QStringLiteral("原因：") + systemReasonText(err);
}

}  // namespace

void INI_Report_Unreadable_File(const QString& file)
{
    MsgBox(QStringLiteral("設定ファイルを読み込めません！！\n") + file + QLatin1Char('\n') + UnreadableWhy(file),
           vbExclamation, QStringLiteral("設定ファイル読み込みエラー"));
}

void INI_Report_Unreadable_Value(const QString& file, const QString& key)
{
    MsgBox(QStringLiteral("設定ファイルの「") + key +
               QStringLiteral("」に文字として読めないデータがあります！！設定ファイルを直してください！\n") + file,
           vbExclamation, QStringLiteral("設定ファイル読み込みエラー"));
}

namespace {

// Writes the entries into the file in one write. `refused` collects the keys whose
// entries the file cannot hold; the others are written.
WriteOutcome WriteEntries(const QString& file, const std::vector<std::pair<QString, QString>>& entries,
                          QStringList& refused)
{
    IniText* ini = nullptr;
    if (Load(file, ini) == LoadResult::Unreadable) {
        // Never replace a file that could not be read: its settings would be lost.
        qCWarning(lcSettings) << "settings file cannot be read, nothing written";
        return WriteOutcome::Unreadable;
    }
    if (ReadOnlyFile(file)) {
        qCWarning(lcSettings) << "settings file is read-only, nothing written";
        return WriteOutcome::ReadOnly;
    }
    for (const auto& [key, value] : entries)
        if (!ini->set(key, value))
            refused << key;
    if (refused.size() == static_cast<qsizetype>(entries.size()))
        return WriteOutcome::Written;
    const qint64 start = NowNs();
    QByteArray out = ini->bytes();
    // The file may hold the start-up password and the database key: private to the user.
    const auto r = Write_File_Atomic(file, out, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!r.ok()) {
        // The held text has the entries the file did not get: read the file again next time.
        Forget();
        qCWarning(lcSettings) << "settings file not written:" << r.reason;
        return WriteOutcome::Failed;
    }
    Written(file, std::move(out), start);
    return WriteOutcome::Written;
}

}  // namespace

bool INI_Write(const QString& file, const QString& key, const QString& value)
{
    QStringList refused;
    const WriteOutcome outcome = WriteEntries(file, {{key, value}}, refused);
    if (outcome != WriteOutcome::Written) {
        ReportWriteFailure(file, outcome);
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

IniWriteAll INI_Write_All(const QString& file, const std::vector<std::pair<QString, QString>>& entries)
{
    QStringList refused;
    const WriteOutcome outcome = WriteEntries(file, entries, refused);
    if (outcome != WriteOutcome::Written) {
        ReportWriteFailure(file, outcome);
        return IniWriteAll::NotWritten;
    }
    gWriteFailureShown = false;
    return refused.isEmpty() ? IniWriteAll::Written : IniWriteAll::SomeLeftOut;
}

}  // namespace ruzi
