#pragma once
// Program-wide copies of the export dialog's settings, kept between openings of the
// dialog: what the last Load read and the last Unload wrote.
#include <QString>
#include <array>

namespace ruzi {

inline QString Out_Time_No;                  // reference draw of kind 2
inline QString Out_Syu;                      // number of the chosen kind
inline std::array<QString, 10> Out_Time;     // list positions of cmbTime(1)..(10)

}  // namespace ruzi
