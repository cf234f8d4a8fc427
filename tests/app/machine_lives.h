#pragma once
// The lives of a machine's program folder run through the real program, as a user works
// its windows: hand entry of draws and their deletion, 過去記録削除, the prediction list,
// quiet starts and exits, and the folder's files taken and put back whole, as a copy to or
// from another machine carries them.
#include "app/start_outcomes.h"

#include "core/db/db_untold_boxes.h"
#include "shell/untold_boxes.h"

#include "platform/date_picker.h"
#include "results/frm_time_no_sel.h"
#include "results/result_panel.h"
#include "shell/frm_in.h"

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <functional>
#include <map>

namespace ruzi::test {

class MachineLives : public StartOutcomes {
protected:
    frmMain& window()
    {
        frmMain* w = SingleForm<frmMain>::loaded();
        EXPECT_NE(w, nullptr);
        return *w;
    }
    // The hand entry (当籤データ更新), its window worked by `work` as the user would.
    void handEntry(const std::function<void(frmIn&)>& work)
    {
        bool reached = false;
        QTimer::singleShot(0, [&] {
            auto* in = qobject_cast<frmIn*>(QApplication::activeModalWidget());
            ASSERT_NE(in, nullptr);
            reached = true;
            work(*in);
            in->cmdEnd->click();
        });
        window().cmdIN->click();
        EXPECT_TRUE(reached);
        ui().messages.clear();
    }
    // 削除 of draw `timeNo`, confirmed.
    void deleteDraw(int timeNo)
    {
        handEntry([&](frmIn& in) {
            in.txtTime_No->setText(QString::number(timeNo));
            in.txtTime_No_KeyDown();
            ui().answers.push_back(vbYes);
            in.cmdDel->click();
        });
    }
    // 登録 of draw `timeNo` with the numbers `no` and the set ball `setBall`.
    void enterDraw(int timeNo, std::array<const char*, 6> no = {"3", "10", "17", "24", "31", "38"},
                   const char* setBall = "A")
    {
        handEntry([&](frmIn& in) {
            in.txtTime_No->setText(QString::number(timeNo));
            in.txtTime_No_KeyDown();
            in.dtpYMD->setDate(QDate(2024, 1, 4));  // a Thursday
            for (int i = 0; i < 6; ++i)
                in.txtTNo[static_cast<size_t>(i)]->setText(QString::fromLatin1(no[static_cast<size_t>(i)]));
            in.txtTNoB->setText(QStringLiteral("9"));
            in.txtSetBall->setText(QString::fromLatin1(setBall));
            in.cmdOK->click();
        });
    }
    // 過去記録削除 of the records up to draw `timeNo`.
    void deleteRecordsUpTo(int timeNo)
    {
        QTimer::singleShot(0, [timeNo] {
            auto* dlg = qobject_cast<frmTime_No_Sel*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            dlg->txtTime_No->setText(QString::number(timeNo));
            dlg->cmdOK->click();
            // A refused number leaves the window open: the run fails instead of waiting.
            if (dlg->isVisible()) {
                ADD_FAILURE() << "過去記録削除 refused draw " << timeNo;
                dlg->cmdCan->click();
            }
        });
        window().results->cmdResult_Del->click();
        ui().messages.clear();
    }
    // A start with no box; `work` done in the window; an exit with no box.
    void quietLife(const std::function<void()>& work = {})
    {
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        if (work)
            work();
        ui().messages.clear();
        ASSERT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
    }
    // The next start tells `told` (the end's told form of each box it did not show) once,
    // with the line that says why it comes now, its icon and OK alone; it leaves no box in
    // the note, and the program's starts and exits after it are quiet.
    void nextStartTells(const std::vector<UnshownBox>& told)
    {
        ui().messages.clear();
        ASSERT_TRUE(start()) << shownTexts().join('|').toStdString();
        ASSERT_EQ(ui().messages.size(), told.size()) << shownTexts().join('|').toStdString();
        for (size_t i = 0; i < told.size(); ++i) {
            EXPECT_EQ(ui().messages[i].title, told[i].title);
            EXPECT_EQ(ui().messages[i].text.toStdString(), (untoldBoxLead() + told[i].text).toStdString());
            EXPECT_EQ(ui().messages[i].style, told[i].style);
        }
        EXPECT_TRUE(dbUntoldBoxes().empty());
        ui().messages.clear();
        ASSERT_TRUE(exitProgram());
        EXPECT_TRUE(ui().messages.empty()) << shownTexts().join('|').toStdString();
        quietLife();
    }
    static QStringList keptFiles()
    {
        return QDir(App_Path).entryList({QStringLiteral("Ruzi_Tessen*.unused-*")}, QDir::Files);
    }
    // A combination added to the prediction list, as the list's own buttons add one.
    void addToList(const QString& combination)
    {
        auto* item = new QListWidgetItem(combination);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
        window().results->lstResult->addItem(item);
    }
    // A machine's folder: its files by name (all but the lock).
    using Folder = std::map<QString, QByteArray>;
    // The names of the program's files in its folder (all but the lock).
    static QStringList programFiles()
    {
        QStringList out;
        for (const QString& name : QDir(App_Path).entryList(QDir::Files | QDir::Hidden))
            if (name.startsWith(QLatin1String("Ruzi_Tessen")) && name != QLatin1String("Ruzi_Tessen.lock"))
                out << name;
        return out;
    }
    static void putFolder(const Folder& folder)
    {
        DB_Close_All();
        for (const QString& name : programFiles())
            QFile::remove(App_Path + name);
        for (const auto& [name, bytes] : folder)
            writeFile(App_Path + name, bytes);
    }
};

}  // namespace ruzi::test
