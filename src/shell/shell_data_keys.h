#pragma once
// Settings of the draw-data maintenance: the data server.
#include "platform/ini_keys.h"

namespace ruzi {

// The data server. The default is a server on this machine, as a stock FTP server
// (python3 -m pyftpdlib) serves by default, so that nothing leaves the machine until the
// user names a server. "host" or "host:port"; the port is 21 when none is given.
inline constexpr IniKey FTP_Server_Key{"FTP_Server", "127.0.0.1:2121"};
inline constexpr IniKey FTP_User_Key{"FTP_User", "anonymous"};
// Never logged or shown. The settings file is private to the user.
inline constexpr IniKey FTP_PassWord_Key{"FTP_PassWord", ""};

}  // namespace ruzi
