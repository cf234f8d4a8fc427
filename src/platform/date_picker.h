#pragma once
// The date field of a window (the old date picker): a date edit with a calendar drop-down
// whose typed digits follow DateTyping (date_typing.h) instead of the edit's own text
// editing, so that a date typed as the field shows it becomes exactly that date. The
// section being typed into stays selected; a click on a section, the arrow keys, Home and
// End choose the section; Up and Down step it as before.
//
// Whenever the field takes the focus (Tab, Shift+Tab, a click, its window coming back
// after a message box), the year is selected and typing starts there: a date typed then
// is a whole date. The click that gives the focus only gives it; a click on a section of
// the focused field chooses that section.
//
// What was typed and makes no date (2026/02/29) stays shown as typed, in red,
// and the field then holds no date (enteredDate() is invalid) until a date is typed,
// stepped to, picked from the calendar or set by code.
#include "platform/date_typing.h"

#include <QDateEdit>

namespace ruzi {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The date the field holds; invalid while it shows a typed text that makes no date.
    QDate enteredDate() const;
    // Shows `date`, in place of any typed text that made no date. (Hides QDateEdit's
    // setDate, which would leave such a text when the date is the one under it.)
    void setDate(QDate date);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    DateSection shownSection() const;
    void showSection(DateSection s);
    DateTyping shownTyping(DateSection s) const;
    void showTyped();
    void leaveUndated();
    void refreshText();

    DateTyping typing_;
    bool undated_ = false;  // the field shows typing_'s sections, which make no date
    bool clicked_ = false;  // a click placed the caret since the last key
    bool focusClick_ = false;     // the focus came with a mouse press not yet delivered
    bool swallowRelease_ = false; // the release of that press
    QDate under_;           // the edit's own date while undated_
};

}  // namespace ruzi
