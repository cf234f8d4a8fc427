/*
 * Checks and writes the hand entry of one draw. Number texts pass through Check_Number_Text, and
 * Check_Draw_Entry runs the whole entry in a fixed order. The first refusal it finds returns its
 * message together with the field to focus. A passing entry comes back as a DrawValues with its
 * numbers sorted. Draw_Entry_Store then writes it inside one transaction, deleting the old draw
 * first when it is replacing one.
 */
#include "shell/draw_entry.h"

#include "core/input/check.h"

#include <QVariantList>

#include <algorithm>

namespace ruzi {

namespace {

// True for an empty text, but empty texts are handled before this check is reached.
bool AllDigits(const QString& s)
{
    return std::all_of(s.begin(), s.end(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

const QString kRepeat = QStringLiteral("この数字は他の数字とだぶっています！");

EntryCheck Refuse(const QString& message, EntryField field)
{
    EntryCheck c;
    c.message = message;
    c.field = field;
    return c;
}

// Relies on TNo1 to TNo6 following each other in EntryField, so index 0 gives TNo1 and 5 gives
// TNo6.
EntryField NumberField(int i) { return static_cast<EntryField>(static_cast<int>(EntryField::TNo1) + i); }

}  // namespace

std::optional<QString> Check_Number_Text(const QString& text, bool required, const QString& caption,
                                         int minimum, int maximum)
{
    if (IsNull_Str(text)) {
        if (!required)
            return std::nullopt;
        return caption + QStringLiteral("が未入力です！");
    }
    if (!Hankaku_Check(text))
        return caption + QStringLiteral("は半角数字のみの入力です！");
    // IsNum_Check alone would pass texts such as "+5" or "5.0". AllDigits turns these away, so
    // they get the range message.
    if (IsNum_Check(text, minimum, maximum) && AllDigits(text))
        return std::nullopt;
    return caption + QStringLiteral("は") + QString::number(minimum) + QStringLiteral("～") +
           QString::number(maximum) + QStringLiteral("の半角数字のみの入力です！");
}

std::optional<QString> Check_Time_No(const QString& text)
{
    return Check_Number_Text(text, true, QStringLiteral("回数"), 1, 99999);
}

EntryCheck Check_Draw_Entry(const DrawEntryInput& in, qint64 timeNo)
{
    if (!in.ymd.isValid())
        return Refuse(QStringLiteral("日付が正しくありません！"), EntryField::YMD);
    const int day = in.ymd.dayOfWeek();
    if (day != Qt::Monday && day != Qt::Thursday)
        return Refuse(QStringLiteral("日付が月・木曜日ではありません！"), EntryField::YMD);
    // The first failing box wins, checked from the first box to the sixth, and the bonus only
    // after all six pass.
    for (int i = 0; i < 6; ++i)
        if (auto m = Check_Number_Text(in.no[static_cast<size_t>(i)], true, QStringLiteral("当選番号"), 1, 43))
            return Refuse(*m, NumberField(i));
    if (auto m = Check_Number_Text(in.bonus, true, QStringLiteral("ボーナス数字"), 1, 43))
        return Refuse(*m, EntryField::TNoB);

    EntryCheck c;
    std::vector<int> seen;
    // The later copy of a repeat is refused. For example, 5, 12, 5 puts the focus on TNo3.
    for (int i = 0; i < 6; ++i) {
        const int n = in.no[static_cast<size_t>(i)].toInt();
        if (std::find(seen.begin(), seen.end(), n) != seen.end())
            return Refuse(kRepeat, NumberField(i));
        seen.push_back(n);
    }
    const int bonus = in.bonus.toInt();
    if (std::find(seen.begin(), seen.end(), bonus) != seen.end())
        return Refuse(kRepeat, EntryField::TNoB);
    // The set ball is trimmed and upper-cased, so " b " is stored as "B". An empty text is
    // accepted.
    const QString ball = in.setBall.trimmed().toUpper();
    if (!ball.isEmpty() && (ball.size() != 1 || ball[0] < QLatin1Char('A') || ball[0] > QLatin1Char('J')))
        return Refuse(QStringLiteral("セット球はA～Jの半角英字のみの入力です！"), EntryField::SetBall);

    // Sorting happens only after the repeat check, so the refused field still matches the box
    // order the user typed.
    std::sort(seen.begin(), seen.end());
    c.ok = true;
    c.draw.timeNo = timeNo;
    c.draw.ymd = in.ymd;
    std::copy(seen.begin(), seen.end(), c.draw.no.begin());
    c.draw.bonus = bonus;
    c.draw.setBall = ball;
    return c;
}

bool Draw_Entry_Store(DbConnection& cn, const DrawValues& draw, bool replace)
{
    DbTransaction tx(cn);
    // When the transaction cannot start, nothing is deleted or inserted.
    if (!tx.ok())
        return false;
    // A failed delete returns before commit, leaving the old draw in place.
    if (replace && !Draw_Entry_Delete(cn, draw.timeNo))
        return false;
    if (!DB_SQL_Exec(cn, Past_Data_Insert_Sql(false), Past_Data_Values(draw), QStringLiteral("当選データ登録")))
        return false;  // rolled back: a replaced draw is still there
    return tx.commit();
}

// This runs without a transaction of its own; called from Draw_Entry_Store, it runs inside that
// store's transaction.
bool Draw_Entry_Delete(DbConnection& cn, qint64 timeNo)
{
    return DB_SQL_Exec(cn, QStringLiteral("DELETE FROM past_data WHERE Time_No = ?"), QVariantList{timeNo},
                       QStringLiteral("当選データ削除"));
}

QString drawNotWrittenWhileHeldText(qint64 timeNo, DrawWrite what)
{
    const QString draw = QStringLiteral("第") + QString::number(timeNo) + QStringLiteral("回の当選データを");
    const QString held = QStringLiteral("データベースをほかのプログラムが使用中のため、");
    const QString after = QStringLiteral("\nそのプログラムがデータベースを使い終わってから、もう一度");
    switch (what) {
    case DrawWrite::Add:
        return held + draw + QStringLiteral("登録できませんでした！") + after +
               QStringLiteral("「登録」を押して下さい。入力した当選データは画面に残っています。");
    case DrawWrite::Replace:
        return held + draw + QStringLiteral("更新できませんでした！データベースの当選データは元のままです。") + after +
               QStringLiteral("「更新」を押して下さい。入力した当選データは画面に残っています。");
    // Delete leaves the switch and takes the final return; only the Replace text adds that the
    // stored draw is unchanged.
    case DrawWrite::Delete:
        break;
    }
    return held + draw + QStringLiteral("削除できませんでした！") + after + QStringLiteral("「削除」を押して下さい。");
}

}  // namespace ruzi
