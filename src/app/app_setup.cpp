#include "app/app_setup.h"

#include "platform/button_keys.h"
#include "platform/option_click_area.h"
#include "platform/qt_japanese.h"
#include "platform/screen_room.h"

namespace ruzi {

void setUpApplication()
{
    // Without the translation Qt's own texts stay English; the message boxes carry the
    // program's own captions all the same.
    loadQtJapanese();
    installEnterPressesButtons();
    installWholeAreaClicks();
    installKeepWithinScreenRoom();
    installCentreOverOwner();
}

}  // namespace ruzi
