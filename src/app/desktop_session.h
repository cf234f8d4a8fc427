#pragma once
// The desktop's session (X11's session management, XSMP, through Qt's session manager).
// What the desktop sends and what the program does:
//
//   the desktop sends                      the program
//   -------------------------------------  ------------------------------------------------
//   a save, for a logout or a checkpoint   stores the settings that the main window's unload
//     (SaveYourself; Qt's                  writes and the prediction list (as at a change of
//     commitDataRequest, then its          the list), and ends nothing: no window closes, no
//     saveStateRequest)                    box is answered. A box that the store would show
//                                          (it failed) is not shown during the save: it is
//                                          shown within the save when the desktop lets the
//                                          program ask the user (allowsInteraction, then
//                                          release), otherwise as soon as the save is done;
//                                          a logout that then goes on answers and notes it
//                                          as it does every open box
//   the logout cancelled                   nothing: the program goes on as it was, with any
//     (ShutdownCancelled)                  box still waiting for the user
//   the session ends (Die; Qt's xcb        the end the system asks for (system_end.h),
//     session manager then sends           exactly as at SIGTERM: Qt's quit, which would
//     QEvent::Quit to the application,     close every window at once (a box as its escape
//     which QApplication turns into        button) before the end's table answered it, is
//     closing every window)                taken in its place
//
// A quit while no window is shown (the one Qt posts once the program's own 終了 closed
// the last window) goes on as Qt's own.
namespace ruzi {

// Connects the session's save and takes its quit, once. installSystemEnd calls it.
void installDesktopSession();

}  // namespace ruzi
