#include "app/startup.h"

#include "core/startup.h"

#include "app/start_refusals.h"
#include "app/system_end.h"
#include "core/busy_window.h"
#include "core/db/db_busy_wait.h"
#include "core/db/db_untold.h"
#include "core/frm_about.h"
#include "core/frm_pass_in.h"
#include "core/globals.h"
#include "platform/ini_file.h"
#include "platform/instance_lock.h"
#include "platform/screen_room.h"
#include "platform/single_form.h"
#include "platform/stale_temporaries.h"
#include "platform/ui_service.h"
#include "platform/vb_value.h"
#include "shell/data_server.h"
#include "shell/frm_main.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QFileInfo>
#include <limits>
#include <memory>

namespace ruzi {

namespace {

// "Sel_No_Syu" as a 16-bit number; a value outside that range gives the default 4.
std::int16_t ReadSelNoSyu(const QString& stored)
{
    const double v = Val(stored);
    const double rounded = RoundHalfEven(v);
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max())
        return 4;
    return static_cast<std::int16_t>(rounded);
}

// The lock beside the database of `folder`, held for the life of the process once taken.
std::unique_ptr<InstanceLock>& HeldLock()
{
    static std::unique_ptr<InstanceLock> held;
    return held;
}

struct LockTaken {
    InstanceLock::Result result;
    int error = 0;  // the system's error when Unusable
};

LockTaken TakeInstanceLock(const QString& folder)
{
    std::unique_ptr<InstanceLock>& held = HeldLock();
    if (held)
        return {InstanceLock::Result::Acquired};
    auto lock = std::make_unique<InstanceLock>(InstanceLock::lockPathBeside(folder));
    const auto result = lock->tryLock();
    const int error = lock->error();
    if (result == InstanceLock::Result::Acquired)
        held = std::move(lock);
    return {result, error};
}

}  // namespace

void Show_Main_Window()
{
    frmMain* main = SingleForm<frmMain>::get();
    bool ok = false;
    try {
        ok = main->Form_Load();
    } catch (const std::exception& e) {
        MsgBox(QString::fromUtf8(e.what()), vbCritical, QStringLiteral("起動エラー"));
    }
    if (!ok) {
        // The failing step has reported itself; never leave a half-built window open.
        SingleForm<frmMain>::unload();
        SingleForm<frmAbout>::unload();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(kFailedStartStatus); });
        return;
    }
    placeWithinScreenRoom(main);
    main->show();
    SingleForm<frmAbout>::unload();  // the splash goes once the main window is up
}

bool Main()
{
    // 1. A second running copy is refused before anything else happens. The lock lies
    // beside the database, so every copy that would open it finds the same lock.
    // A data folder that cannot be made, or a lock file that cannot be opened, is named
    // in the box with why.
    const QString folder = Program_Folder();
    if (!QDir().mkpath(folder)) {
        showStartNotice(folderRefusalNotice(folder));
        return false;
    }
    const LockTaken lock = TakeInstanceLock(folder);
    switch (lock.result) {
    case InstanceLock::Result::Acquired:
        break;
    case InstanceLock::Result::HeldByOther:
        MsgBox(kAppTitle + QStringLiteral("は既に起動されています！"), vbCritical,
               QStringLiteral("ダブル起動"));
        return false;
    case InstanceLock::Result::Unusable:
        showStartNotice(lockRefusalNotice(folder, lock.error));
        return false;
    }
    // 2-3. Program folder and its work folder.
    App_Path = folder;
    if (!QFileInfo::exists(App_Path + QStringLiteral("tmp")))
        QDir().mkpath(App_Path + QStringLiteral("tmp"));
    // 4-6. Settings.
    Ini_File = Get_WinDir() + QStringLiteral("/Ruzi_Tessen.ini");
    // A settings file that cannot be read, or a password or key that does not read back
    // as stored, would start without the password or with another key: refuse instead.
    if (!INI_File_Readable(Ini_File)) {
        INI_Report_Unreadable_File(Ini_File);
        return false;
    }
    for (const char* key : {"PassWord", "DB_PassWord"})
        if (!INI_Read_Value(Ini_File, QString::fromLatin1(key), QString()).valid) {
            INI_Report_Unreadable_Value(Ini_File, QString::fromLatin1(key));
            return false;
        }
    Connect = INI_Read(Ini_File, QStringLiteral("Connect"), QStringLiteral("0"));
    Sel_No_Syu = ReadSelNoSyu(INI_Read(Ini_File, QStringLiteral("Sel_No_Syu"), QStringLiteral("4")));
    // Temporary files of writes that a kill cut off, in the settings and program
    // folders. The lock is held, so no other copy is writing them.
    for (const QString& target : {Ini_File, App_Path + QStringLiteral("Err_SQL.txt"),
                                  Data_Folder() + QStringLiteral("data.csv"), Data_Folder() + QStringLiteral("msg.txt"),
                                  dbUntoldPath()})
        removeStaleTemporaries(target);
    // 7. Start-up password.
    if (!INI_Read(Ini_File, QStringLiteral("PassWord"), QString()).isEmpty()) {
        Show_Password_Window(&Show_Main_Window);
        return true;
    }
    // 8. Hourglass, splash, main window. The hourglass stays until the main window is up
    // (or its load has failed).
    const BusyWindow hourglass(nullptr);
    SingleForm<frmAbout>::get()->show();
    Show_Main_Window();
    return true;
}

int runProgram()
{
    // A shutdown, a logout or a closed terminal ends the program as 終了 does.
    installSystemEnd();
    if (!Main())
        return kFailedStartStatus;
    // The start is an action: a wait that ran out in it is over once the loop waits.
    dbBusyMainLoopBegins();
    return QApplication::exec();
}

void ReleaseInstanceLockForTest() { HeldLock().reset(); }

}  // namespace ruzi
