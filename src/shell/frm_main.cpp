#include "shell/frm_main.h"

#include "core/db/db_schema.h"
#include "core/frm_about.h"
#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "core/mouse_wheel.h"
#include "history/draw_list_panel.h"
#include "history/period_frame.h"
#include "platform/ini_file.h"
#include "platform/single_form.h"
#include "platform/ui_service.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ruzi {

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmMain"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    fraTime = new PeriodFrame(central);
    top->addWidget(fraTime);
    top->addStretch(1);
    layout->addLayout(top);

    sstData = new QTabWidget(central);
    sstData->setObjectName(QStringLiteral("sstData"));
    drawList = new DrawListPanel(sstData);
    sstData->addTab(drawList, QStringLiteral("当選データ"));
    layout->addWidget(sstData, 1);
    setCentralWidget(central);
    resize(1024, 720);

    fraTime->rebuild = [this] { return Past_Data_Syukei(); };
    fraTime->selNoColor = [this] {
        if (drawList->selNoColor)
            drawList->selNoColor();
    };
    // The draw list is filled and repainted, with its tab control hidden meanwhile; it
    // stays hidden when the fill fails.
    rebuildFills_.set(FillStep::Draw_List, [this] {
        sstData->setVisible(false);
        if (!drawList->Data_Disp_Redisp())
            return false;
        sstData->setVisible(true);
        return true;
    });
}

frmMain::~frmMain() = default;

bool frmMain::Form_Load()
{
    if (loaded_)
        return true;
    Mouse_Wheel_Set();
    setWindowTitle(kAppTitle);
    if (!DB_Ensure_Created())
        return false;

    Click_Skip = true;
    Disp_Area = INI_Read(Ini_File, QStringLiteral("Disp_Area"), QStringLiteral("Pattern"));
    drawList->optDisp_Area[Disp_Area == QLatin1String("Pattern") ? 0 : 1]->setChecked(true);
    Click_Skip = false;
    Grid_Title_Set(Disp_Area, true);

    if (!Past_Data_Syukei())
        return false;
    loaded_ = true;
    SetMousePointer(vbDefault);
    return true;
}

bool frmMain::Past_Data_Syukei() { return ruzi::Past_Data_Syukei(fraTime->period(), rebuildFills_); }

std::vector<QComboBox*> frmMain::Wheel_Combos() const
{
    // The combo boxes of the statistics tabs join this list as their tabs are built.
    return {fraTime->cmbMM, fraTime->cmbWeek, fraTime->cmbAVR, fraTime->cmbTime};
}

void frmMain::Mouse_Wheel_Set()
{
    Mouse_Wheel_Reset();
    for (QComboBox* combo : Wheel_Combos()) {
        auto hook = std::make_unique<CMouseWheel>();
        hook->setForm(combo);
        connect(hook.get(), &CMouseWheel::MouseWheel, this, [](qint16& cancel) { cancel = -1; });
        hook->SubClassHookForm();
        clsMouseWheel_.push_back(std::move(hook));
    }
}

void frmMain::Mouse_Wheel_Reset()
{
    for (auto& hook : clsMouseWheel_) {
        hook->SubClassUnHookForm();
        hook->setForm(nullptr);
    }
    clsMouseWheel_.clear();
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

void frmMain::Form_Unload()
{
    Mouse_Wheel_Reset();
    if (loaded_)
        INI_Write(Ini_File, QStringLiteral("Disp_Area"), Disp_Area);
}

}  // namespace ruzi
