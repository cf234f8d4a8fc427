#pragma once
// frmMain's message band (picMSG): the message file's text scrolls from the right end of
// a strip of 84 "・" to past its left end, one strip character every 150 ms, and starts
// again at the right end.
#include <QFrame>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QTimer;

namespace ruzi {

class MessageBand : public QFrame {
    Q_OBJECT
public:
    explicit MessageBand(QWidget* parent = nullptr);

    // The start-up's last steps: downloads msg.txt (giving up after the bound of
    // dataServerLimits() in all) and fills the band from the local copy (an older copy
    // when the download failed). False when the download failed; the main window then
    // disables the buttons that need the data server or the web.
    bool Message_Load();
    // Fills the band with `text`, or with "Internetに接続してください！" when there is
    // no message file, and puts the message at the right end of the strip.
    void Message_Set(const std::optional<QString>& text);
    // One tick of timMSG.
    void timMSG_Timer();

    // Width of the strip and the step of one tick, in pixels.
    int stripWidth() const;
    int stepWidth() const;

    QLineEdit* txtMSGBack = nullptr;  // background strip of 84 "・"
    QLineEdit* txtMSG = nullptr;      // the moving message
    QLabel* lblMSG = nullptr;         // holds the message and measures its width
    QTimer* timMSG = nullptr;         // 150 ms, running while the band exists

protected:
    void resizeEvent(QResizeEvent* e) override;
};

}  // namespace ruzi
