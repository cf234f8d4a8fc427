#pragma once
// How gtest writes Qt values in a failed assertion: texts as their characters ("当選デー
// タ更新", not a list of QChar bytes), dates as 2026/04/30, byte arrays with their bytes
// escaped and, where they read as text, that text beside them.
//
// The printers live in the namespace of the types they print (Qt's own), so gtest finds
// them by argument-dependent lookup. The test program's build puts this header in front
// of every test file, so every assertion in every file writes a value the same way (a
// file without it would make a second, different printer for the same type).
#include <QtCore/qcontainerfwd.h>
#include <QtGlobal>

#include <iosfwd>

QT_BEGIN_NAMESPACE
class QByteArray;
class QChar;
class QColor;
class QDate;
class QDateTime;
class QPoint;
class QRect;
class QSize;
class QString;
class QTime;
class QVariant;

void PrintTo(const QString& text, std::ostream* os);
void PrintTo(QChar c, std::ostream* os);
void PrintTo(const QList<QString>& texts, std::ostream* os);  // QStringList
void PrintTo(const QByteArray& bytes, std::ostream* os);
void PrintTo(QDate date, std::ostream* os);
void PrintTo(QTime time, std::ostream* os);
void PrintTo(const QDateTime& dateTime, std::ostream* os);
void PrintTo(const QVariant& value, std::ostream* os);
void PrintTo(const QColor& color, std::ostream* os);
void PrintTo(QPoint point, std::ostream* os);
void PrintTo(QSize size, std::ostream* os);
void PrintTo(const QRect& rect, std::ostream* os);
QT_END_NAMESPACE
