#pragma once
// Opens a web address in the user's browser. Only http: and https: addresses are opened;
// anything else (a file, a program, a mistyped setting) is refused.
#include <QString>
#include <functional>

class QUrl;

namespace ruzi {

// True when the address was handed to the browser.
bool openBrowserLink(const QString& address);
// Whether `address` is one that openBrowserLink opens.
bool isWebAddress(const QString& address);

// Tests: replaces the hand-over to the browser (nullptr restores it).
void SetBrowserOpenerForTest(std::function<bool(const QUrl&)> opener);

}  // namespace ruzi
