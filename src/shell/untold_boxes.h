#pragma once
// The boxes an end the system asked for left untold (core/db/db_untold_boxes.h), told at
// the next start: a line that says why each comes now, then its text (a question as what
// the end answered, app/system_end.cpp), with its icon and OK alone.
#include "core/db/db_untold_file.h"
#include "platform/unattended_end.h"
#include "shell/start_notices.h"

namespace ruzi {

// The line that opens every box told so.
QString untoldBoxLead();
// The told form of a noted box; a text that opens with the lead already keeps it.
StartNotice untoldBoxNotice(const UnshownBox& box);
// Tells `box` and, once the user has answered it, takes it out of the note; a box that an
// end answered or did not show stays noted for the start after.
void tellUntoldBox(const UnshownBox& box);
// The box of a note of what was left untold that the key of now does not open
// (core/db/db_untold_file.h), kept aside: it names the file kept aside, and says that its
// boxes cannot be shown.
StartNotice untoldUnreadNotice(const DbUntoldUnread& unread);

}  // namespace ruzi
