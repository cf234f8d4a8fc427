#pragma once
// Turning stored and shown values back into plain text.
#include <QString>
#include <QVariant>

namespace ruzi {

// "" for NULL, otherwise the value as text (numbers in plain decimal, texts unchanged).
QString Null_To_Str(const QVariant& value);
// The digits that were typed before the text was shown in `format` ("1,234" with
// "#,##0" gives "1234"); any text that is not exactly such a formatted number comes back
// unchanged ("1,234円" stays, since 1234 formats as "1,234").
QString Num_UnFormat(const QString& text, const QString& format);

}  // namespace ruzi
