#include "core/db/db_key.h"

#include <QFile>
#include <map>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sqlite3.h>
#include <utility>

namespace ruzi {

namespace {

// The engine's derivation of a file's key (SQLCipher 3: AES-256, PBKDF2-HMAC-SHA1,
// 64,000 rounds, a 16-byte salt).
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
constexpr int kRounds = 64000;
const QByteArray kPlainHeader("SQLite format 3\0", 16);

qint64 gDerivations = 0;

// Keys already derived in this run, by passphrase and salt: a run opens files of one or
// two salts (the database, its backup, a compaction copy), so a few entries suffice.
std::map<std::pair<QByteArray, QByteArray>, QByteArray>& Derived()
{
    static std::map<std::pair<QByteArray, QByteArray>, QByteArray> keys;
    return keys;
}

QByteArray DerivedKey(const QByteArray& passphrase, const QByteArray& salt)
{
    auto& keys = Derived();
    const auto found = keys.find({passphrase, salt});
    if (found != keys.end())
        return found->second;
    QByteArray key(kKeyBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(passphrase.constData(), static_cast<int>(passphrase.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), kSaltBytes, kRounds,
                          EVP_sha1(), kKeyBytes, reinterpret_cast<unsigned char*>(key.data())) != 1)
        return {};
    ++gDerivations;
    if (keys.size() >= 8) {
        OPENSSL_cleanse(keys.begin()->second.data(), static_cast<size_t>(keys.begin()->second.size()));
        keys.erase(keys.begin());
    }
    keys.emplace(std::pair{passphrase, salt}, key);
    return key;
}

}  // namespace

int dbKeyConnectionFor(sqlite3* db, const QByteArray& pageOne, const QByteArray& passphrase)
{
    // A page shorter than the engine's smallest, or a plain header: no salt to derive
    // with; the passphrase goes to the engine as it is (a new file gets its salt there).
    if (pageOne.size() < 512 || pageOne.startsWith(kPlainHeader))
        return sqlite3_key(db, passphrase.constData(), static_cast<int>(passphrase.size()));
    const QByteArray salt = pageOne.left(kSaltBytes);
    const QByteArray key = DerivedKey(passphrase, salt);
    if (key.isEmpty())
        return sqlite3_key(db, passphrase.constData(), static_cast<int>(passphrase.size()));
    QByteArray raw = "x'" + key.toHex() + salt.toHex() + "'";
    const int rc = sqlite3_key(db, raw.constData(), static_cast<int>(raw.size()));
    OPENSSL_cleanse(raw.data(), static_cast<size_t>(raw.size()));
    return rc;
}

int dbKeyConnection(sqlite3* db, const QString& path, const QByteArray& passphrase)
{
    QFile f(path);
    const QByteArray page = f.open(QIODevice::ReadOnly) ? f.read(512) : QByteArray();
    return dbKeyConnectionFor(db, page, passphrase);
}

qint64 dbKeyDerivationsForTest() { return gDerivations; }

void dbForgetKeysForTest()
{
    for (auto& [which, key] : Derived())
        OPENSSL_cleanse(key.data(), static_cast<size_t>(key.size()));
    Derived().clear();
}

}  // namespace ruzi
