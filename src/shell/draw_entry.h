#pragma once
// The checks and the writes of frmIn, the hand entry of a draw: a draw is added (登録),
// replaced (更新) or deleted (削除) by its draw number.
#include "shell/draw_store.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

namespace ruzi {

// The message Check_Text_Num gives for `text` (caption & "が未入力です！", "は半角数字
// のみの入力です！" or "は" & min & "～" & max & "の半角数字のみの入力です！"), or nothing
// when the text passes. Only whole numbers pass: a decimal point or a sign gets the
// range message.
std::optional<QString> Check_Number_Text(const QString& text, bool required, const QString& caption,
                                         int minimum, int maximum);

// The draw number of the look-up: the message, or nothing when `text` is 1 to 99999.
std::optional<QString> Check_Time_No(const QString& text);

// The fields of the edit state.
struct DrawEntryInput {
    QDate ymd;                  // invalid when what was typed makes no date
    std::array<QString, 6> no;  // txtTNo(1) .. txtTNo(6)
    QString bonus;              // txtTNoB
    QString setBall;            // txtSetBall
};

// The field a refused entry puts the focus on.
enum class EntryField { YMD, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, TNoB, SetBall };

struct EntryCheck {
    bool ok = false;
    QString message;       // when refused, titled "入力データエラー"
    EntryField field = EntryField::YMD;
    DrawValues draw;       // when ok: the numbers ascending, set ball in upper case
};

// Input_Check in its order: a date (the field's typed text made one); a Monday or
// Thursday; each number box 1 to 43; the bonus 1 to 43; no number repeated (the later box
// is refused); a bonus apart from the six; a set ball that is empty (unknown) or one
// letter A to J.
EntryCheck Check_Draw_Entry(const DrawEntryInput& in, qint64 timeNo);

// 登録 (replace false) or 更新 (replace true): the old draw is deleted ("当選データ削除")
// and the new one inserted ("当選データ登録") in one transaction, so a failing insert
// leaves the old draw in place. False after the database layer's message.
bool Draw_Entry_Store(DbConnection& cn, const DrawValues& draw, bool replace);
// 削除 ("当選データ削除"). False after the database layer's message.
bool Draw_Entry_Delete(DbConnection& cn, qint64 timeNo);

// What the entry window was asked to write.
enum class DrawWrite { Add, Replace, Delete };
// The box of a 登録, 更新 or 削除 of draw `timeNo` that another program's hold kept from
// the database past the wait (at the draw's write or at the store of the prediction list
// before it): the draw was not written, the window still holds it, and the same button
// does it once the other program has finished. Titled "ＤＢ使用中エラー".
QString drawNotWrittenWhileHeldText(qint64 timeNo, DrawWrite what);

}  // namespace ruzi
