#pragma once
// The three list indexes of the position dialog as the settings file keeps them
// ("Sel_Kurai1" to "Sel_Kurai3"): read with their defaults, checked against the lists,
// written only when the user confirms two different positions.
#include <QString>

namespace ruzi {

struct KuraiSelIndexes {
    int pos = 0;   // cmbKurai1: 0..5, position 1..6
    int no = 0;    // cmbKurai2: 0..42, number 1..43
    int disp = 1;  // cmbKurai3: 0..5

    // The texts of the lists at these indexes.
    QString posText() const { return QString::number(pos + 1); }
    QString noText() const { return QString::number(no + 1); }
    QString dispText() const { return QString::number(disp + 1); }
};

// The stored indexes, each read as a number rounded half to even. An index outside its
// list gives that list's default; two equal positions give both positions' defaults.
KuraiSelIndexes readKuraiSel();
// Writes the three indexes; false (nothing written) when the positions are equal or an
// index is outside its list, or when the settings file cannot be written.
bool writeKuraiSel(const KuraiSelIndexes& sel);

}  // namespace ruzi
