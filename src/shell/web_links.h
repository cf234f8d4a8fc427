#pragma once
// The two web links of the main window (the author's page and the PDF manual), whose
// addresses are settings.
#include <QString>

namespace ruzi {

// Opens `address` in the browser. An address that is not http or https is refused with a
// message, and so is a page that no browser could be started for (the message names the
// address).
void openWebLink(const QString& address);

}  // namespace ruzi
