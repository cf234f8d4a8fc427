#pragma once
// Settings keys of the main window's frame: its view settings and the web links. The
// number groups and the next draw number they were stored for are the selection's keys
// (selection/selection_keys.h).
#include "platform/ini_keys.h"

namespace ruzi {

// Which pattern column the draw list shows: "Pattern" (odd/even) or "APattern" (area).
inline constexpr IniKey Disp_Area_Key{"Disp_Area", "Pattern"};
// "0": the web page is opened only after the confirmation window; "1": at once.
inline constexpr IniKey Connect_Key{"Connect", "0"};
// The author's web page and the PDF manual; only http and https addresses are opened.
inline constexpr IniKey Site_URL_Key{"Site_URL", "https://example.com/ruzi_tessen/"};
inline constexpr IniKey Manual_URL_Key{"Manual_URL", "https://example.com/ruzi_tessen/manual.pdf"};

}  // namespace ruzi
