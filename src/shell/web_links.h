#pragma once
// The two web links of the main window (the author's page and the PDF manual), whose
// addresses are settings.
#include <QString>

namespace ruzi {

// Opens `address` in the browser; an address that is not http or https is refused with
// a message instead.
void openWebLink(const QString& address);

}  // namespace ruzi
