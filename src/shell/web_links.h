#pragma once
// The two web links of the main window (the author's page and the PDF manual), whose
// addresses are settings.
#include <QString>

namespace ruzi {

// Opens `address` in the browser. An address that is not http or https is refused with a
// message, and so is a page that no browser could be started for (the message names the
// address): at once, or from the event loop when the desktop's opener ends without one.
void openWebLink(const QString& address);

}  // namespace ruzi
