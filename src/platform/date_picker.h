#pragma once
// The date field of a window (the old date picker): a date edit with a calendar drop-down
// whose typed digits follow DateTyping (date_typing.h) instead of the edit's own text
// editing, so that a date typed as the field shows it becomes exactly that date. The
// section being typed into stays selected; a click on a section, the arrow keys, Home and
// End choose the section; Up and Down step it as before.
#include "platform/date_typing.h"

#include <QDateEdit>

namespace ruzi {

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    DateSection shownSection() const;
    void showSection(DateSection s);

    DateTyping typing_;
};

}  // namespace ruzi
