/*
 * Holds the table of the sixteen export kinds and the checks run when 決定 is pressed.
 * Dispatch_Export looks up a kind's row, runs its check on the dialog's texts, and runs its
 * builder only when nothing is refused. A check returns a refusal naming a message and the control
 * to focus. The kind-2 check also fills p.stages with the draw span of each stage, which its
 * builder then uses.
 */
#include "data_export/export_kinds.h"

#include "data_export/attr_data.h"
#include "data_export/export_sql.h"
#include "data_export/kankaku_data.h"
#include "data_export/interval_pattern.h"
#include "data_export/interval_tally.h"
#include "data_export/kurai_data.h"
#include "data_export/kuraia_export.h"
#include "data_export/past_data_csv.h"
#include "data_export/susa_data.h"
#include "data_export/three_sets.h"
#include "platform/vb_value.h"

#include <QLoggingCategory>

namespace ruzi {

namespace {

Q_LOGGING_CATEGORY(lcKinds, "ruzi.export")

using C = ExportControl;
using P = ExportPanel;

// Builds the refusal returned by the checks: the text to show and where the focus should go.
ExportRefusal Refuse(const QString& message, ControlRef focus) { return {message, focus}; }

// Accepts only ASCII 0-9, so full-width digits, signs and blanks are refused; an empty text is
// also refused.
bool AllDigits(const QString& s)
{
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !s.isEmpty();
}

}  // namespace

// The row order follows the kind numbers, so Export_Kind finds kind k at index k - 1.
const std::array<ExportKind, 16>& Export_Kinds()
{
    static const std::array<ExportKind, 16> kinds{{
        {1, "Out_Past_Data", "当籤データ", P::None, {}, nullptr, Out_Past_Data},
        {2, "Out_Kankaku_Data", "■第【", P::fraSel, {C::txtTime_No, 0}, Check_Kankaku_Params, Out_Kankaku_Data},
        {3, "Out_Susa1_Data", "数差1", P::None, {}, nullptr, Out_Susa1_Data},
        {4, "Out_Susa2_Data", "数差2", P::None, {}, nullptr, Out_Susa2_Data},
        {5, "Out_Susa3_Data", "数差3  ", P::fraSel2, {C::cmbSusa, 1}, Check_Susa_Range, Out_Susa3_Data},
        {6, "Out_Susa4_Data", "数差4", P::fraSel3, {C::cmbAVR, 1}, Check_Avr_Range, Out_Susa4_Data},
        {7, "Out_Susa5_Data", "数差5", P::fraSel2, {C::cmbSusa, 1}, Check_Susa_Range, Out_Susa5_Data},
        {8, "Out_Susa6_Data", "数差6", P::fraSel2, {C::cmbSusa, 1}, Check_Susa_Range, Out_Susa6_Data},
        {9, "Out_Kurai_Data", "数位別出現回数1", P::None, {}, nullptr, Out_Kurai_Data},
        {10, "Out_Kurai_Data2", "第", P::fraSel4, {C::cmbKurai, 0}, nullptr, Out_Kurai_Data2},
        {11, "Out_KuraiA_Data", "位別属性出現回数", P::None, {}, nullptr, Out_KuraiA_Data},
        {12, "Out_Kankaku_Data1", "位別直前間隔集計", P::None, {}, nullptr, Out_Kankaku_Data1},
        {13, "Out_Kankaku_Data2", "当籤全数字直前間隔別集計", P::None, {}, nullptr, Out_Kankaku_Data2},
        {14, "Out_ATTR_Data", "属性別集計", P::None, {}, nullptr, Out_ATTR_Data},
        {15, "Out_Kankaku_Data3", "間隔パターン", P::fraSel5, {C::cmbTimeE, 2}, Check_Interval_Classes, Out_Kankaku_Data3},
        {16, "Out_3set_Data", "３個数字セット別集計", P::None, {}, nullptr, Out_3set_Data},
    }};
    return kinds;
}

const ExportKind* Export_Kind(int kind)
{
    // Any number outside 1..16, including 0 and negatives, has no row.
    if (kind < 1 || kind > 16)
        return nullptr;
    return &Export_Kinds()[static_cast<size_t>(kind - 1)];
}

std::optional<ExportRefusal> Check_Kankaku_Params(ExportParams& p)
{
    // Cleared first, so a refused check leaves no plan from an earlier run in p.
    p.stages = StagePlan{};
    // The reference draw: present, half-width digits, an existing draw number.
    const QString caption = QStringLiteral("最新回");
    const ControlRef box{C::txtTime_No, 0};
    // nowTime is one past the newest draw, so nowTime 1235 allows reference draws 1..1234.
    const int newest = p.nowTime - 1;
    if (p.timeNo.isEmpty())
        return Refuse(caption + QStringLiteral("が未入力です！"), box);
    if (!AllDigits(p.timeNo))
        return Refuse(caption + QStringLiteral("は半角数字のみの入力です！"), box);
    // Val takes the text's leading number; AllDigits has already made the whole text a decimal.
    const double reference = Val(p.timeNo);
    if (reference < 1 || reference > newest)
        return Refuse(caption + QStringLiteral("は1～") + QString::number(newest) +
                          QStringLiteral("の半角数字のみの入力です！"),
                      box);

    // The stages in use: A onwards up to the first empty one; none may follow it.
    int used = 0;
    // The stages in use are the non-empty lists from stage A up to the first empty one.
    while (used < 10 && !p.stageTimes[static_cast<size_t>(used)].isEmpty())
        ++used;
    // Scanning starts one past the first empty list; the focus index is i + 1 because cmbTime is
    // numbered from 1.
    for (int i = used + 1; i < 10; ++i)
        if (!p.stageTimes[static_cast<size_t>(i)].isEmpty())
            return Refuse(QStringLiteral("間隔未指定後に間隔が指定されています！正しく設定してください！"),
                          {C::cmbTime, i + 1});
    if (used == 0)
        return Refuse(QStringLiteral("段階Aの間隔が未指定です！正しく設定してください！"), {C::cmbTime, 1});

    StagePlan plan;
    // Stages run backwards from the reference draw: with reference 100 and intervals 10 and 5, A
    // covers 100..91 and B covers 90..86, for a total of 15.
    int s = static_cast<int>(reference);
    for (int i = 0; i < used; ++i) {
        const int interval = static_cast<int>(Val(p.stageTimes[static_cast<size_t>(i)]));
        const int end = s - interval + 1;
        // Refused when a stage would start or end before draw 1, e.g. reference 5 with interval 10
        // gives end -4.
        if (s < 1 || end < 1)
            return Refuse(QStringLiteral("この間隔では１回目より前までの対象回数となります！正しく設定してください！"), {});
        plan.start.push_back(s);
        plan.end.push_back(end);
        plan.interval.push_back(interval);
        plan.total += interval;
        s = end - 1;
    }

    // The reference draw must be in the draw table: its numbers head the file.
    std::optional<ExportDraw> draw;
    // A failed read has already shown the database message, so the refusal carries an empty
    // message.
    if (!Draw_Read(plan.start.front(), draw))
        return Refuse(QString(), box);
    if (!draw)
        return Refuse(Missing_Draw_Message(plan.start.front()), box);
    p.stages = plan;
    return std::nullopt;
}

std::optional<ExportRefusal> Check_Susa_Range(ExportParams& p)
{
    if (p.susaS.isEmpty())
        return Refuse(QStringLiteral("数差の範囲が未指定です！正しく設定してください！"), {C::cmbSusa, 1});
    if (p.susaE.isEmpty())
        return Refuse(QStringLiteral("数差の範囲が未指定です！正しく設定してください！"), {C::cmbSusa, 2});
    // Val compares the lists numerically, so "9" < "10" holds even though it fails as text.
    if (Val(p.susaE) < Val(p.susaS))
        return Refuse(QStringLiteral("数差の範囲が不正です！正しく設定してください！"), {C::cmbSusa, 1});
    return std::nullopt;
}

std::optional<ExportRefusal> Check_Avr_Range(ExportParams& p)
{
    // Only the order of the two averages is checked; an equal pair passes.
    if (Val(p.avrE) < Val(p.avrS))
        return Refuse(QStringLiteral("平均値の設定範囲の数字が違っております！正しく設定してください！"), {C::cmbAVR, 1});
    return std::nullopt;
}

int Period_Count_Of(const QString& shown)
{
    QString digits = shown;
    // Commas are thousands separators, so "1,234" becomes 1234 before Val reads it.
    digits.remove(QLatin1Char(','));
    return static_cast<int>(Val(digits));
}

std::optional<ExportRefusal> Check_Interval_Classes(ExportParams& p)
{
    const QString message = QStringLiteral("間隔の大小関係が不正です！正しく設定してください！");
    // n is the period's draw count shown as the end of class d; classes b and c must leave room
    // above them.
    const int n = Period_Count_Of(p.timeE4);
    const double e2 = Val(p.timeE2);
    const double e3 = Val(p.timeE3);
    // With n = 100, cmbTimeE(2) may be at most 96 and cmbTimeE(3) at most 98, and cmbTimeE(3) must
    // exceed cmbTimeE(2).
    if (e2 > n - 4)
        return Refuse(message, {C::cmbTimeE, 2});
    if (e3 > n - 2)
        return Refuse(message, {C::cmbTimeE, 3});
    if (e3 < e2 + 1)
        return Refuse(message, {C::cmbTimeE, 2});
    return std::nullopt;
}

ExportDispatch Dispatch_Export(ExportParams& p, const ExportTarget& target)
{
    ExportDispatch d;
    const ExportKind* kind = Export_Kind(p.kind);
    // An unknown kind returns neither a refusal nor a run: the result stays Cancelled.
    if (!kind)
        return d;
    if (kind->check) {
        // A refusal stops here, before the builder or any save dialog has run.
        d.refusal = kind->check(p);
        if (d.refusal)
            return d;
    }
    // A row without a builder is logged and reported as Cancelled.
    if (!kind->builder) {
        qCWarning(lcKinds) << "no builder for kind" << p.kind << kind->builderName;
        return d;
    }
    d.result = kind->builder(p, target);
    return d;
}

}  // namespace ruzi
