#pragma once
// What the condition window prepares when it opens, as plain data: the text forms of its
// lists, the draws and differences of the period as sorted texts and as hash sets for the
// per-combination look-ups of the filter, and the candidate work list with its flags.
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <unordered_set>
#include <vector>

namespace ruzi {

using SixNumbers = std::array<int, 6>;  // ascending

// Each number right-aligned in two characters, joined by "-": 1,5,12,23,34,43 gives
// " 1- 5-12-23-34-43" (Past_Kumi_Key).
QString Past_Kumi_Key(const SixNumbers& no);
// sa1..sa5, the differences of neighbours, and sa6 = TNo6 - TNo1.
SixNumbers Susa_Of(const SixNumbers& no);
// The first k differences in the two-character form joined by "-" (k 3, 4 or 6).
QString Susa_Text(const SixNumbers& sa, int k);
// A position-list item: the pattern padded (or cut) to 13 characters, the count
// right-aligned in 5, then "回".
QString Kurai_Item(const QString& pattern, qint64 count);
// A cmb9APattern / cmb12Pattern item: the pattern, the count right-aligned in seven
// characters (the rightmost seven kept), then "回".
QString Pattern_Item(const QString& pattern, qint64 count);
// The numbers of a combination as bits 1..43.
std::uint64_t Kumi_Mask(const SixNumbers& no);

// lst1Past, lst25Past_Susa, lst26Past_Susa3 and lst26Past_Susa4: one item per draw of the
// period (equal items of two draws stay two items), in ascending text order, and the same
// contents as sets for look-ups.
class PastLists {
public:
    void clear();
    // Adds a draw to lst1Past.
    void addDraw(const SixNumbers& no);
    // Adds the differences of one draw to the three difference lists.
    void addSusa(const SixNumbers& sa);
    // Puts the lists in ascending text order (after the adds).
    void sort();

    // A past draw of the period has exactly these numbers (condition 1).
    bool hasDraw(const SixNumbers& no) const { return draws_.count(Kumi_Mask(no)) != 0; }
    bool hasDrawMask(std::uint64_t mask) const { return draws_.count(mask) != 0; }
    // A past draw of the period has the same first k differences, k 3, 4 or 6
    // (conditions 25 and 26); `sa` as Susa_Of gives them.
    bool hasSusa(const SixNumbers& sa, int k) const;

    QStringList lst1Past, lst25Past_Susa, lst26Past_Susa3, lst26Past_Susa4;

private:
    static std::uint64_t SusaKey(const SixNumbers& sa, int k);
    std::unordered_set<std::uint64_t> draws_, susa3_, susa4_, susa6_;
};

// The candidate numbers and their flags (Kouho_No, Sosu_Str, Baisu_Flg, Irekae_Flg,
// Zenkai_No) and the group texts of the window.
struct CandidateWork {
    std::vector<std::int16_t> Kouho_No{0};  // entries 1..n: distinct candidates as first met
    QStringList Sosu_Str{QString()};         // entries 1..m: prime candidates, ascending
    bool Baisu_Flg = false;                  // a candidate and its double (x2, x4, ...)
    bool Irekae_Flg = false;                 // a two-digit candidate and its digit reversal
    std::array<std::int16_t, 7> Zenkai_No{}; // entries 1..6: the newest draw of the period
    std::array<QString, 5> txtGroup;         // 1 candidates, 2 axis, 3 linked, 4 excluded
    QStringList lstNo_W;                     // at the end: the other numbers, ascending

    int kouhoCount() const { return static_cast<int>(Kouho_No.size()) - 1; }
    bool isKouho(int n) const;
};

// The primes 2 to 43 in entries 1 to 14; entry 0 is 0.
std::array<std::int16_t, 15> Sosu_No_Table();

// Builds the candidate work from the number groups Sel_No_TBL1..Sel_No_TBL4 and the newest
// draw of the period, and sorts the four groups ascending in place (counts unchanged).
CandidateWork Candidate_Work_Make(const std::array<std::int16_t, 15>& Sosu_No, const SixNumbers& newest);

}  // namespace ruzi
