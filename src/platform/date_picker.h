#pragma once
// The date field of a window (the old date picker): a date edit with a calendar drop-down
// whose text is its one truth. Typed digits follow DateTyping (date_typing.h) and show at
// once; the date the field holds is the one its text makes, and a text that makes none
// (2026/02/29, or a year still being typed) is written in red and holds no date
// (enteredDate() is invalid) until a date is typed, pasted, picked from the calendar or
// set by code.
//
// The section being typed into stays selected; a click on a section, Left, Right, Home
// and End choose the section; Tab and Shift+Tab leave the field as they leave any other.
// Up, Down, Page Up, Page Down and the wheel step the current section of the date shown,
// and change nothing while the text makes no date; the wheel over the field without the
// focus changes nothing and gives no focus. BackSpace and Delete erase the section
// (BackSpace on an emptied section erases the one before it). Ctrl+V of a whole date
// replaces the date, whichever section is selected.
//
// The calendar drop-down changes the field only when a day is picked in it (Return, a
// click); its keys move the calendar's day alone, and Escape leaves the field as it was.
//
// Whenever the field takes the focus (Tab, Shift+Tab, a click, its window coming back
// after a message box), the year is selected and typing starts there: a date typed then
// is a whole date. The click that gives the focus only gives it; a click on a section of
// the focused field chooses that section.
#include "platform/date_typing.h"

#include <QDateEdit>

namespace ruzi {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    // The date the field's text makes; invalid while it makes none.
    QDate enteredDate() const;
    // Shows `date` afresh (a look-up, a new draw), in place of whatever was typed, with
    // typing starting at the year. (Hides QDateEdit's setDate, which would leave a text
    // that made no date when the date is the one under it.)
    void setDate(QDate date);

protected:
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    bool focusNextPrevChild(bool next) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void stepBy(int steps) override;
    QString textFromDateTime(const QDateTime& dateTime) const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

private:
    void show(const DateTyping& typing);
    void showSelection();
    void restartAt(DateSection section);
    void paste();

    DateTyping typing_;     // what the field shows and where typing goes
    bool undated_ = false;  // the shown text makes no date
    bool showing_ = false;  // show() is setting the edit's date
    bool focusClick_ = false;  // the focus came with a mouse press not yet delivered
};

}  // namespace ruzi
