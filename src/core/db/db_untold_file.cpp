#include "core/db/db_untold_file.h"

#include "core/db/db_files.h"
#include "core/db/db_handle.h"
#include "core/db/db_untold.h"
#include "core/db/db_untold_note.h"

#include <QDateTime>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QLoggingCategory>
#include <cerrno>
#include <map>
#include <optional>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <utility>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcUntoldFile, "ruzi.db.untold")

const QByteArray kMagic("RUZI.UNTOLD.AES1");
constexpr int kSaltBytes = 16;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kRounds = 64000;
constexpr qsizetype kHeaderBytes = 16 + kSaltBytes + kNonceBytes;

qint64 gDerivations = 0;
// The files kept aside in this run and not yet given to the start to tell.
std::vector<DbUntoldUnread> gKeptUnread;

void Wipe(QByteArray& bytes)
{
    OPENSSL_cleanse(bytes.data(), static_cast<size_t>(bytes.size()));
    bytes.clear();
}

// The note's keys derived in this run, by the database's key and the salt: a run reads a
// note of one salt and writes under that one, so a few entries suffice.
struct Keys {
    std::map<std::pair<QByteArray, QByteArray>, QByteArray> derived;
    QByteArray lastSalt;  // the salt of the note last read or written: writes keep it
    ~Keys() { forget(); }
    void forget()
    {
        for (auto& [which, key] : derived)
            Wipe(key);
        derived.clear();
        lastSalt.clear();
    }
};

Keys& NoteKeys()
{
    static Keys keys;
    return keys;
}

// The key of the note for the database's key `passphrase` and `salt`; empty when the
// derivation failed.
QByteArray KeyFor(const QByteArray& passphrase, const QByteArray& salt)
{
    Keys& keys = NoteKeys();
    if (const auto found = keys.derived.find({passphrase, salt}); found != keys.derived.end())
        return found->second;
    QByteArray key(kKeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(passphrase.constData(), static_cast<int>(passphrase.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), kSaltBytes, kRounds,
                          EVP_sha256(), kKeyBytes, reinterpret_cast<unsigned char*>(key.data())) != 1) {
        Wipe(key);
        return {};
    }
    ++gDerivations;
    if (keys.derived.size() >= 4) {
        Wipe(keys.derived.begin()->second);
        keys.derived.erase(keys.derived.begin());
    }
    keys.derived.emplace(std::pair{passphrase, salt}, key);
    return key;
}

const unsigned char* U(const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }
unsigned char* U(QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); }

// `plain` sealed under `key`: the header and the ciphertext with its tag; empty on failure.
QByteArray Seal(const QByteArray& plain, const QByteArray& key, const QByteArray& salt)
{
    QByteArray nonce(kNonceBytes, '\0');
    if (RAND_bytes(U(nonce), kNonceBytes) != 1)
        return {};
    const QByteArray header = kMagic + salt + nonce;
    QByteArray out = header;
    out.resize(kHeaderBytes + plain.size() + kTagBytes);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int end = 0;
    const bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
                    EVP_EncryptInit_ex(ctx, nullptr, nullptr, U(key), U(nonce)) == 1 &&
                    EVP_EncryptUpdate(ctx, nullptr, &len, U(header), static_cast<int>(header.size())) == 1 &&
                    EVP_EncryptUpdate(ctx, U(out) + kHeaderBytes, &len, U(plain), static_cast<int>(plain.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx, U(out) + kHeaderBytes + len, &end) == 1 &&
                    len + end == plain.size() &&
                    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes, U(out) + kHeaderBytes + plain.size()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? out : QByteArray();
}

// The content of the sealed file `file` under the database's key `passphrase`; nothing
// when the key does not open it or the file is not whole.
std::optional<QByteArray> Open(const QByteArray& file, const QByteArray& passphrase)
{
    if (passphrase.isEmpty() || file.size() < kHeaderBytes + kTagBytes)
        return std::nullopt;
    const QByteArray salt = file.mid(kMagic.size(), kSaltBytes);
    QByteArray key = KeyFor(passphrase, salt);
    if (key.isEmpty())
        return std::nullopt;
    const QByteArray header = file.left(kHeaderBytes);
    const QByteArray nonce = file.mid(kMagic.size() + kSaltBytes, kNonceBytes);
    const qsizetype size = file.size() - kHeaderBytes - kTagBytes;
    QByteArray tag = file.right(kTagBytes);
    QByteArray plain(size, '\0');
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    int end = 0;
    const bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, kNonceBytes, nullptr) == 1 &&
                    EVP_DecryptInit_ex(ctx, nullptr, nullptr, U(key), U(nonce)) == 1 &&
                    EVP_DecryptUpdate(ctx, nullptr, &len, U(header), static_cast<int>(header.size())) == 1 &&
                    EVP_DecryptUpdate(ctx, U(plain), &len, U(file) + kHeaderBytes, static_cast<int>(size)) == 1 &&
                    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, kTagBytes, U(tag)) == 1 &&
                    EVP_DecryptFinal_ex(ctx, U(plain) + len, &end) == 1 && len + end == size;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok) {
        Wipe(plain);
        return std::nullopt;
    }
    NoteKeys().lastSalt = salt;
    return plain;
}

// The note as it is; `limit` bounds what is read of a plain one (0: its state alone).
UntoldFileContent Read(qint64 limit)
{
    QFile f(dbUntoldPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.read(kMagic.size());
    if (!bytes.startsWith(kMagic)) {
        if (limit > 0)
            bytes += f.read(limit + 1 - bytes.size());
        return {UntoldFileState::Read, bytes.left(limit + 1), false};
    }
    // A sealed note is never longer than the program writes it; one longer is no note of
    // the program's, and is not opened.
    bytes += f.read(kHeaderBytes + kUntoldNoteBytes + kTagBytes + 1 - bytes.size());
    f.close();
    const std::optional<QByteArray> passphrase = DbKeyFromSettings();
    if (!passphrase)
        return {UntoldFileState::KeyUnknown, {}, true};
    if (bytes.size() > kHeaderBytes + kUntoldNoteBytes + kTagBytes)
        return {UntoldFileState::Unreadable, {}, true};
    if (std::optional<QByteArray> plain = Open(bytes, *passphrase))
        return {UntoldFileState::Read, *plain, true};
    return {UntoldFileState::Unreadable, {}, true};
}

// The note kept aside under a name of its own; false (the note in place) when it could
// not be renamed.
bool KeepUnreadAside()
{
    const QString note = dbUntoldPath();
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = note + QStringLiteral(".unread-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = note + QStringLiteral(".unread-") + stamp + QLatin1Char('-') + QString::number(n);
    if (!dbRenameOver(note, aside))
        return false;
    dbSyncFolder();
    qCWarning(lcUntoldFile) << "the note" << note << "does not open with the database's key of now: kept as" << aside;
    const std::optional<QByteArray> passphrase = DbKeyFromSettings();
    gKeptUnread.push_back({aside, passphrase && !passphrase->isEmpty()});
    return true;
}

}  // namespace

UntoldFileContent dbReadUntoldFile(qint64 limit) { return Read(limit); }

FileWriteResult dbWriteUntoldFile(const QByteArray& content)
{
    const std::optional<QByteArray> passphrase = DbKeyFromSettings();
    if (!passphrase)
        return {FileWriteStatus::Failed, QStringLiteral("the database's key cannot be read from the settings"), EIO};
    if (Read(0).state == UntoldFileState::Unreadable && !KeepUnreadAside())
        return {FileWriteStatus::Locked, QStringLiteral("the note that the key does not open cannot be kept aside"),
                EACCES};
    const int ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (passphrase->isEmpty())
        return Write_File_Atomic(dbUntoldPath(), content, ownerOnly);
    // What a reader takes of a longer note: up to the last line end within the limit.
    QByteArray plain = content;
    if (plain.size() > kUntoldNoteBytes)
        plain.truncate(plain.lastIndexOf('\n', kUntoldNoteBytes - 1) + 1);
    Keys& keys = NoteKeys();
    QByteArray salt = keys.lastSalt;
    if (salt.size() != kSaltBytes || !keys.derived.contains({*passphrase, salt})) {
        salt = QByteArray(kSaltBytes, '\0');
        if (RAND_bytes(U(salt), kSaltBytes) != 1)
            return {FileWriteStatus::Failed, QStringLiteral("no random salt"), EIO};
    }
    const QByteArray key = KeyFor(*passphrase, salt);
    const QByteArray sealed = key.isEmpty() ? QByteArray() : Seal(plain, key, salt);
    Wipe(plain);
    if (sealed.isEmpty())
        return {FileWriteStatus::Failed, QStringLiteral("the note could not be sealed"), EIO};
    const FileWriteResult written = Write_File_Atomic(dbUntoldPath(), sealed, ownerOnly);
    if (written.ok())
        keys.lastSalt = salt;
    return written;
}

bool dbRemoveUntoldFile()
{
    const QString note = dbUntoldPath();
    if (!QFileInfo::exists(note))
        return true;
    if (const UntoldFileState state = Read(0).state;
        state == UntoldFileState::Unreadable || state == UntoldFileState::KeyUnknown)
        return true;  // nothing of it was told
    if (!QFile::remove(note))
        return false;
    dbSyncFolder();
    return true;
}

std::vector<DbUntoldUnread> dbUntoldKeptUnread(bool keyOpensDatabase)
{
    if (keyOpensDatabase && Read(0).state == UntoldFileState::Unreadable)
        KeepUnreadAside();
    return std::exchange(gKeptUnread, {});
}

void dbForgetUntoldKeysForTest() { NoteKeys().forget(); }

qint64 dbUntoldKeyDerivationsForTest() { return gDerivations; }

}  // namespace ruzi
