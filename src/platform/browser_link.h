#pragma once
// Opens a web address in the user's browser. Only http: and https: addresses are opened;
// anything else (a file, a program, a mistyped setting) is refused.
#include <QString>
#include <functional>

class QUrl;

namespace ruzi {

// Hands the address to the browser; false when it could not be handed over at all (no
// web address, no way to open one). Where the desktop's own opener (xdg-open) is on the
// path, it is run and watched without waiting for it: when it ends having found no
// browser (a status other than 0, or it did not start), `failed` is called later from
// the event loop. An opener that keeps running (a browser it started in the foreground)
// is left to run.
bool openBrowserLink(const QString& address, std::function<void()> failed = {});
// Whether `address` is one that openBrowserLink opens.
bool isWebAddress(const QString& address);

// Tests: replaces the hand-over to the browser (nullptr restores it).
void SetBrowserOpenerForTest(std::function<bool(const QUrl&)> opener);
// Tests: the desktop openers started that have not ended yet.
int browserOpenersRunningForTest();

}  // namespace ruzi
