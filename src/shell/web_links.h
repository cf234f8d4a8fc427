#pragma once
// The two web links of the main window (the author's page and the PDF manual), whose
// addresses are settings.
#include "platform/ini_keys.h"

namespace ruzi {

// Opens the address of the setting `setting` in the browser. An address that is not http
// or https is refused with a message that names the setting and the settings file, and so
// is a page that no browser could be started for (the message names the address): at
// once, or from the event loop when the desktop's opener ends without one.
void openWebLink(const IniKey& setting);

}  // namespace ruzi
