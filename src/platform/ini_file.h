#pragma once
// The settings file: one section "Setting", read and written key by key with the
// behaviour of the old profile API. The file is read and parsed once and held in memory;
// a read looks only at the file's stamp (which file, its size and time) and reads the file
// again when that has changed. Every write goes straight through to the file. A change
// made by hand that keeps the file's size and time is not seen while the program runs.
//
// Lines end in CR LF, LF or CR; each line keeps its own end when the file is rewritten.
// The file is CP932 text, or UTF-16 (either byte order) or UTF-8 when it starts with a
// byte-order mark, and is written back in its own encoding. A NUL byte is dropped from
// its line and affects no other line.
#include <QString>
#include <utility>
#include <vector>

namespace ruzi {

// The folder that stands for the Windows directory: $XDG_CONFIG_HOME (or ~/.config).
QString Get_WinDir();

// Value of `key` in section "Setting" of `file`; `def` when the file or the key is missing.
// A key present with an empty value gives "". Values come back trimmed, without
// surrounding quotes, and cut at 1023 bytes (of their CP932 form). Never shows a message.
QString INI_Read(const QString& file, const QString& key, const QString& def);

// A read that also tells whether the stored text could be decoded: `valid` is false when
// the key's line holds bytes that are not text of the file's encoding (they read as
// U+FFFD, so two different stored values could read alike).
struct IniValue {
    QString text;
    bool found = false;
    bool valid = true;
};
IniValue INI_Read_Value(const QString& file, const QString& key, const QString& def);
// The message for such a value (style 48): the setting is refused until the file is mended.
void INI_Report_Unreadable_Value(const QString& file, const QString& key);

// Whether the settings file can be read: a missing file is fine (every key takes its
// default); a file that exists but cannot be read (no permission, a folder in its place)
// would silently give defaults for keys such as "PassWord".
bool INI_File_Readable(const QString& file);
// The message for a settings file that exists but cannot be read (style 48): the file,
// then why (a link to nowhere, a folder in its place, another user's file with that
// user's name, a file the user may not read, or the system's reason) with what helps.
void INI_Report_Unreadable_File(const QString& file);

// Keeps the settings file, which may hold passwords, to its owner: a file made by hand
// that others may read or write becomes readable and writable by its owner alone. A file
// the user made read-only is left as it is.
void keepSettingsFilePrivate(const QString& file);

// Stores `value` under `key`, creating file, section and key as needed; every other line
// stays byte for byte. The file is written whole through the atomic writer, private to
// the user. A value the file's encoding cannot hold (or one with a line break) is refused
// with a message; a write that fails leaves the file as it was and shows a message once
// (later failures stay silent until a write succeeds again). A file the user made
// read-only (no write permission for its owner) is such a failure: it is never written,
// whoever runs the program, and keeps its permissions. True when stored.
bool INI_Write(const QString& file, const QString& key, const QString& value);
// What a write of many settings did.
enum class IniWriteAll {
    Written,     // every entry stored
    SomeLeftOut, // the file written without the entries its encoding cannot hold
    NotWritten,  // the file could not be written: told as INI_Write tells it
};
// Stores many settings in one write of the file, in order (a key given twice keeps its
// last value), with INI_Write's rules. A file that cannot be written is told with
// INI_Write's message, once in the same way (a read-only file with its own sentence);
// entries the file's encoding cannot hold are left out, the rest is written, and telling
// that is the caller's.
IniWriteAll INI_Write_All(const QString& file, const std::vector<std::pair<QString, QString>>& entries);

}  // namespace ruzi
