#pragma once
// The first panel of the main window's status bar: a label that always takes one line.
// Its text stays as it was set (text() reads it back whole); the panel shows it on one
// line, a line break as a blank, and cuts what does not fit with "…". A cut text shows
// whole in the panel's tool tip.
#include <QLabel>

namespace ruzi {

class StatusPanel : public QLabel {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent = nullptr);

    // The text as the panel shows it at its present width.
    QString shownText() const;
    // The tool tip the panel gives: the whole text when it is cut, else none.
    QString tipText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int lineHeight() const;
};

// `text` on one line: every line break (CR LF, LF or CR) becomes one blank.
QString oneLineText(const QString& text);

}  // namespace ruzi
