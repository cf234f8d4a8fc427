#pragma once
// The settings file: one section "Setting", values kept as CP932 text, read and written
// key by key with the behaviour of the old profile API.
#include <QString>
#include <utility>
#include <vector>

namespace ruzi {

// The folder that stands for the Windows directory: $XDG_CONFIG_HOME (or ~/.config).
QString Get_WinDir();
// Value of `key` in section "Setting" of `file`; `def` when the file or the key is missing.
// A key present with an empty value gives "". Values come back trimmed, without
// surrounding quotes, and cut at 1023 bytes.
QString INI_Read(const QString& file, const QString& key, const QString& def);
// Stores `value` under `key`, creating file, section and key as needed. Other lines are
// kept. The file is created private to the user. Failures are silent.
void INI_Write(const QString& file, const QString& key, const QString& value);
// Stores every key with its value, in order, as INI_Write would one by one, in one write
// of the file. False when the file could not be written or a key or value has a
// character the file cannot hold (the other entries are still written).
bool INI_Write_All(const QString& file, const std::vector<std::pair<QString, QString>>& entries);

}  // namespace ruzi
