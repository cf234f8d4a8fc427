#pragma once
// Settings keys of the main window's frame: its view settings, the next draw number the
// stored number groups were made for, the web links, and the number-group keys that the
// start-up restores (written by the condition window when it closes).
#include "platform/ini_keys.h"

#include <QString>

namespace ruzi {

// Which pattern column the draw list shows: "Pattern" (odd/even) or "APattern" (area).
inline constexpr IniKey Disp_Area_Key{"Disp_Area", "Pattern"};
// The next draw number at the last exit (or draw import); the number groups stored in
// the file belong to it.
inline constexpr IniKey Now_Time_Key{"Now_Time", "0"};
// "0": the web page is opened only after the confirmation window; "1": at once.
inline constexpr IniKey Connect_Key{"Connect", "0"};
// The author's web page and the PDF manual; only http and https addresses are opened.
inline constexpr IniKey Site_URL_Key{"Site_URL", "https://example.com/ruzi_tessen/"};
inline constexpr IniKey Manual_URL_Key{"Manual_URL", "https://example.com/ruzi_tessen/manual.pdf"};

// The number groups as the condition window stores them.
inline constexpr IniKey Sel_No_Syu_Key{"Sel_No_Syu", "4"};
// Count of group `group` (0 the six direct picks, 1 axis, 2 linked, 3 other, 4 excluded):
// "Sel_No_Cnt", "Sel_No_Cnt1" .. "Sel_No_Cnt4"; default "0".
QString selNoCntKey(int group);
// Entry `index` (from 1) of group `group`: "Sel_No_TBL_01", "Sel_No_TBL1_01" ..; default "0".
QString selNoTblKey(int group, int index);

}  // namespace ruzi
