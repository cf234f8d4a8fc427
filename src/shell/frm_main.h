#pragma once
// The main window. Its load carries out the program's start-up; the program runs for as
// long as it is open. Panels are separate classes; this class wires them together.
#include "history/stats_rebuild.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class QComboBox;
class QTabWidget;

namespace ruzi {

class CMouseWheel;
class DrawListPanel;
class PeriodFrame;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    // Runs the start-up steps in order. A failing step has shown its own message;
    // the result is then false and the caller ends the program.
    bool Form_Load();
    bool isLoaded() const { return loaded_; }

    // The statistics rebuild for the period the period frame chooses.
    bool Past_Data_Syukei();
    // The fills the rebuild runs after its queries and tables, in their fixed order.
    RebuildFills& rebuildFills() { return rebuildFills_; }

    // Keeps the wheel away from the window's combo boxes; Reset lets go of them. Both run
    // again around every modal dialog that has hooked combo boxes of its own.
    void Mouse_Wheel_Set();
    void Mouse_Wheel_Reset();

    PeriodFrame* fraTime = nullptr;
    QTabWidget* sstData = nullptr;
    DrawListPanel* drawList = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Activate();
    void Form_Unload();
    std::vector<QComboBox*> Wheel_Combos() const;

    bool loaded_ = false;
    RebuildFills rebuildFills_;
    std::vector<std::unique_ptr<CMouseWheel>> clsMouseWheel_;
};

}  // namespace ruzi
