#pragma once
// An end of the program that nobody watches: the system or the desktop asked the program
// to end (a shutdown or logout sends SIGTERM or asks the session to save, a closed
// terminal sends SIGHUP, Ctrl+C in it SIGINT). From the moment it begins, no message box
// waits for an answer: MsgBox shows nothing, logs what the box would say (category
// ruzi.end), hands it to the sink for the next start to tell, and answers as the end's
// table of answers says (setUnattendedAnswer; without one, as the default button would).
#include <QString>

#include <functional>

namespace ruzi {

// A box that an unattended end did not show (or answered in the user's place).
struct UnshownBox {
    QString text;
    int style = 0;
    QString title;
};

// Whether the program is ending unattended.
bool unattendedEnd();
// Begins the unattended end (`why` is logged); nothing when it has begun already.
void beginUnattendedEnd(const QString& why);
// What a box would have answered had its default button been pressed.
int defaultAnswer(int style);
// Takes the box that is not shown: logged, handed to the sink; gives its answer.
int boxNotShown(const QString& text, int style, const QString& title);
// Where the boxes not shown go (the note the next start tells from); none: logged only.
void setUnshownBoxSink(std::function<void(const UnshownBox&)> sink);
// Which answer the end gives a box (see the table in app/system_end.cpp); none: the
// box's default button (defaultAnswer).
void setUnattendedAnswer(std::function<int(const UnshownBox&)> answer);
// Whether a DoEvents or DoEventsNow (ui_service.h) is under way: a handler is running
// and lets events in, so whatever runs now is not called from the event loop itself.
bool eventsPumping();
// Tests: the program is no longer ending.
void resetUnattendedEndForTest();

// SIGTERM, SIGHUP and SIGINT handed to `request`, with the signal's number, on the event
// loop of the main thread: the handler only writes the number into a pipe, which a socket
// notifier reads. A signal ignored as the program starts (`nohup`, a script's background)
// stays ignored. Later calls replace `request` and leave an ignored signal ignored.
void installEndSignals(std::function<void(int signal)> request);

}  // namespace ruzi
