#pragma once
// The settings file as text in memory: its lines as stored, its encoding, and where each
// key of section "Setting" stands. One line-by-line parser serves both the reader and the
// writer, so a key the file holds is always the key the reader sees and the line the
// writer replaces. Used by ini_file.cpp only.
//
// Lines end in CR LF, LF or CR; each line keeps its own end when the file is rewritten.
// The file is CP932 text, or UTF-16 (either byte order) or UTF-8 when it starts with a
// byte-order mark, and is written back in its own encoding. A NUL byte is dropped from
// its line and affects no other line.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

namespace ruzi {

class IniText {
public:
    // An empty file (a file that does not exist yet): CP932, no lines.
    IniText() = default;
    explicit IniText(const QByteArray& data);

    // The file's bytes: what was read, with every change made since.
    QByteArray bytes() const;

    struct Entry {
        QString value;      // trimmed, still with any surrounding quotes
        bool valid = true;  // every byte of the key's line was text of the file's encoding
    };
    // The first entry of `key` (case-insensitive) in a "Setting" section; nothing when absent.
    std::optional<Entry> entry(const QString& key) const;

    // Puts "key=value" in place of the key's line, at the end of the first "Setting"
    // section, or in a new section at the end. False, with nothing changed, when the file's
    // encoding cannot hold the entry or the key or value would not read back as written (a
    // line break, an empty key, "=", a key opening a section or a comment).
    bool set(const QString& key, const QString& value);

private:
    enum class Encoding { Cp932, Utf8, Utf16Le, Utf16Be };
    struct Line {
        QByteArray raw;  // the bytes as stored, without the line end
        QByteArray eol;  // its own line end ("" on a last line without one)
        QString text;
        bool valid = true;
    };

    void decode(Line& line) const;
    std::optional<QByteArray> encode(const QString& text) const;
    void buildIndex();

    Encoding encoding_ = Encoding::Cp932;
    QByteArray bom_;
    QList<Line> lines_;
    // Case-folded key -> its first line in a "Setting" section.
    QHash<QString, qsizetype> keys_;
    // The last non-blank line of the first "Setting" section (where a new key goes), -1 when
    // the file has no such section.
    qsizetype sectionEnd_ = -1;
};

}  // namespace ruzi
