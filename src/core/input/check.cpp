#include "core/input/check.h"

#include "platform/cp932.h"
#include "platform/vb_value.h"

namespace ruzi {

bool IsNull_Str(const QString& text) { return text.isEmpty(); }

bool Hankaku_Check(const QString& text)
{
    // Characters, not UTF-16 units: a character outside the BMP is one character that
    // CP932 cannot hold in one byte.
    const qsizetype characters = text.toUcs4().size();
    return Cp932Length(text) == characters;
}

bool IsNum_Check(const QString& text, int minimum, int maximum)
{
    if (text.isEmpty())
        return true;
    if (!Hankaku_Check(text))
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('-')) {
            if (i != 0)
                return false;
        } else if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('.'))) {
            return false;
        }
    }
    const double v = Val(text);
    return v >= minimum && v <= maximum;
}

}  // namespace ruzi
