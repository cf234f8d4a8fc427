#include "core/frm_pass_in.h"

#include "core/startup.h"

namespace ruzi {

// Placeholder until the password window lands: go straight to the main window.
void Show_Password_Window() { Show_Main_Window(); }

}  // namespace ruzi
