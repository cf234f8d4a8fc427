#include "shell/frm_main.h"

#include "core/db/db_schema.h"
#include "core/frm_about.h"
#include "core/globals.h"
#include "platform/single_form.h"
#include "platform/ui_service.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace ruzi {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);
    setCentralWidget(central);
    resize(1024, 720);
}

frmMain::~frmMain() = default;

bool frmMain::Form_Load()
{
    if (loaded_)
        return true;
    setWindowTitle(kAppTitle);
    if (!DB_Ensure_Created())
        return false;
    loaded_ = true;
    SetMousePointer(vbDefault);
    return true;
}

void frmMain::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
    QMainWindow::changeEvent(event);
}

void frmMain::Form_Activate() { SingleForm<frmAbout>::unload(); }

void frmMain::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void frmMain::Form_Unload() {}

}  // namespace ruzi
