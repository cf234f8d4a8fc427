#include "core/input/replace.h"

#include "core/input/check.h"
#include "platform/vb_value.h"

namespace ruzi {

QString Null_To_Str(const QVariant& value) { return VarText(value); }

QString Num_UnFormat(const QString& text, const QString& format)
{
    // Keep the minus signs (also the half-width long-vowel mark typed for one) and
    // whatever reads as a single digit or point; drop separators, signs and the rest.
    QString kept;
    for (const QChar c : text) {
        if (c == QLatin1Char('-') || c == QChar(0xFF70) || IsNum_Check(QString(c), 0, 9))
            kept += c;
    }
    return Format(Val(kept), format) == text ? kept : text;
}

}  // namespace ruzi
