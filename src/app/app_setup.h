#pragma once
// What the program sets up on its application before the first window opens: Qt's own
// Japanese texts for the standard dialogs and controls, Enter pressing a focused
// push button, and option buttons and check boxes that answer a click anywhere on them.
// The test programs set up theirs the same way.

namespace ruzi {

void setUpApplication();

}  // namespace ruzi
