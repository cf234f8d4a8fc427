#pragma once
// A settings key with its default, declared once where its subsystem keeps its keys
// (`shell/shell_keys.h`, `selection/selection_keys.h`, ...), and read and written
// through the settings file by that declaration:
//   inline constexpr IniKey Disp_Area_Key{"Disp_Area", "Pattern"};
//   QString v = INI_Read(Ini_File, Disp_Area_Key);
#include "platform/ini_file.h"

namespace ruzi {

struct IniKey {
    const char* name;  // key in section "Setting" (ASCII)
    const char* def;   // default given to the read (UTF-8)

    QString key() const { return QString::fromLatin1(name); }
    QString defaultValue() const { return QString::fromUtf8(def); }
};

inline QString INI_Read(const QString& file, const IniKey& key)
{
    return INI_Read(file, key.key(), key.defaultValue());
}

inline bool INI_Write(const QString& file, const IniKey& key, const QString& value)
{
    return INI_Write(file, key.key(), value);
}

}  // namespace ruzi
