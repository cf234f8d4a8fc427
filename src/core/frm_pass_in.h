#pragma once

namespace ruzi {

// Shows the start-up password window (when a start-up password is set).
void Show_Password_Window();

}  // namespace ruzi
