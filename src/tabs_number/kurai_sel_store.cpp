/*
 * Reads and writes the position dialog's three list indexes in the settings file Ini_File. A value
 * outside its list falls back to that key's default.
 */
#include "tabs_number/kurai_sel_store.h"

#include "core/globals.h"
#include "platform/vb_value.h"
#include "tabs_number/tabs_number_keys.h"

namespace ruzi {

namespace {

int StoredIndex(const IniKey& key, int count)
{
    // The value is rounded half to even before the range check. A stored "5.5" rounds to 6, which
    // is outside a position list of 6, so the key's default is used.
    const double v = RoundHalfEven(Val(INI_Read(Ini_File, key)));
    if (v >= 0 && v < count)
        return static_cast<int>(v);
    return static_cast<int>(Val(key.defaultValue()));
}

bool Valid(const KuraiSelIndexes& s)
{
    return s.pos >= 0 && s.pos < 6 && s.disp >= 0 && s.disp < 6 && s.no >= 0 && s.no < 43 && s.pos != s.disp;
}

}  // namespace

KuraiSelIndexes readKuraiSel()
{
    KuraiSelIndexes s;
    s.pos = StoredIndex(Sel_Kurai1_Key, 6);
    s.no = StoredIndex(Sel_Kurai2_Key, 43);
    s.disp = StoredIndex(Sel_Kurai3_Key, 6);
    // Both positions return to the struct's defaults 0 and 1 together, so the two are never left
    // equal.
    if (s.pos == s.disp) {
        const KuraiSelIndexes defaults;
        s.pos = defaults.pos;
        s.disp = defaults.disp;
    }
    return s;
}

bool writeKuraiSel(const KuraiSelIndexes& sel)
{
    if (!Valid(sel))
        return false;
    // The && stops at the first failed write, and the later keys are not touched.
    return INI_Write(Ini_File, Sel_Kurai1_Key, QString::number(sel.pos)) &&
           INI_Write(Ini_File, Sel_Kurai2_Key, QString::number(sel.no)) &&
           INI_Write(Ini_File, Sel_Kurai3_Key, QString::number(sel.disp));
}

}  // namespace ruzi
