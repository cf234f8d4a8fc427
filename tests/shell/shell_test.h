#pragma once
// A main window on a fixture database: draws, stored predictions and settings.
#include "core/db/db_access.h"
#include "core/db/db_rotation.h"
#include "core/globals.h"
#include "history/history_test.h"
#include "platform/ini_file.h"
#include "results/result_panel.h"
#include "shell/draw_data_actions.h"
#include "shell/frm_connect.h"
#include "shell/frm_in.h"
#include "shell/frm_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <memory>

namespace ruzi::test {

class ShellTest : public HistoryTest {
protected:
    void SetUp() override
    {
        HistoryTest::SetUp();
        Connect = QStringLiteral("0");  // as the program start reads it from no settings
    }
    void TearDown() override
    {
        SetCompactForTest({});
        window_.reset();
        HistoryTest::TearDown();
    }

    // Inserts rows of result_data for `timeNo` (SEQ from 1), one per Kumi_Key text.
    static void insertStoredPredictions(int timeNo, const QStringList& keys)
    {
        DbConnection cn;
        ASSERT_TRUE(DB_Connect(cn, DB_Path()));
        DbTransaction tx(cn);
        int seq = 0;
        for (const QString& key : keys) {
            const QStringList p = key.split('-');
            ASSERT_TRUE(DB_SQL_Exec(cn,
                                    "INSERT INTO result_data (Time_No, SEQ, TNo1, TNo2, TNo3, TNo4, TNo5, TNo6) "
                                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
                                    {timeNo, ++seq, p[0].toInt(), p[1].toInt(), p[2].toInt(), p[3].toInt(),
                                     p[4].toInt(), p[5].toInt()},
                                    "fixture"));
        }
        ASSERT_TRUE(tx.commit());
    }
    // The stored predictions of `timeNo` as "SEQ:Kumi_Key", by SEQ.
    static QStringList stored(int timeNo)
    {
        QStringList out;
        for (const QVariantList& r :
             rows(QStringLiteral("SELECT SEQ, printf('%02d-%02d-%02d-%02d-%02d-%02d', TNo1, TNo2, TNo3, TNo4, "
                                 "TNo5, TNo6) FROM result_data WHERE Time_No = %1 ORDER BY SEQ")
                      .arg(timeNo)))
            out << r[0].toString() + ':' + r[1].toString();
        return out;
    }

    frmMain& open()
    {
        window_ = std::make_unique<frmMain>();
        loadedOk_ = window_->Form_Load();
        window_->show();
        return *window_;
    }
    // Closes the window as the close box does; true when it closed.
    bool closeWindow()
    {
        const bool closed = window_->close();
        DB_Close_All();
        return closed;
    }
    // The small history with `predictions` stored for draw 106, in a database encrypted
    // under a key of the settings when `keyed` (the test's TearDown clears the key).
    void loadSmallHistory(bool keyed, const QStringList& predictions)
    {
        if (keyed)
            INI_Write(Ini_File, "DB_PassWord", "鍵");
        load(SmallHistory());
        insertStoredPredictions(106, predictions);
    }
    // A fresh program folder with the small history, encrypted under the fixtures' key when
    // `keyed`, `predictions` stored for the coming draw 106, and the window open on it,
    // its boxes cleared.
    frmMain& openFreshFolder(bool keyed, const QStringList& predictions)
    {
        window_.reset();
        DB_Close_All();
        QDir(App_Path).removeRecursively();
        QDir().mkpath(App_Path);
        INI_Write(Ini_File, "DB_PassWord", keyed ? QStringLiteral("鍵") : QString());
        load(SmallHistory());
        if (!predictions.isEmpty())
            insertStoredPredictions(106, predictions);
        frmMain& w = open();
        EXPECT_TRUE(loadedOk_);
        ui().messages.clear();
        return w;
    }
    // The main window's draw-data actions, with its modal windows answered here: OK in
    // frmConnect, and in frmIn whatever `handEntry` does before its close (終了).
    static DrawDataActions& actions(frmMain& w, std::function<void(frmIn&)> handEntry = {})
    {
        auto* a = w.findChild<DrawDataActions*>();
        EXPECT_NE(a, nullptr);
        a->showModal = [handEntry](QDialog& d) {
            if (auto* c = qobject_cast<frmConnect*>(&d))
                c->cmdOK->click();
            if (auto* f = qobject_cast<frmIn*>(&d)) {
                f->show();
                if (handEntry)
                    handEntry(*f);
                f->close();
            }
        };
        return *a;
    }
    // One whole life of the program: a start and an exit, its boxes cleared.
    void liveOnce()
    {
        open();
        ASSERT_TRUE(loadedOk_);
        ASSERT_TRUE(closeWindow());
        window_.reset();
        ui().messages.clear();
    }
    // The database file moved to `target` (in a folder made for it), and Ruzi_Tessen.mdb
    // a symbolic link to it.
    static void linkDatabaseTo(const QString& target)
    {
        DB_Close_All();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        ASSERT_TRUE(QFile::rename(DB_Path(), target));
        ASSERT_TRUE(QFile::link(target, DB_Path()));
    }
    static void addItem(frmMain& w, const QString& key)
    {
        auto* item = new QListWidgetItem(key);
        item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
        w.results->lstResult->addItem(item);
    }
    QStringList shownTexts() const
    {
        QStringList out;
        for (const ShownMessage& m : const_cast<ShellTest*>(this)->ui().messages)
            out << m.text;
        return out;
    }

    std::unique_ptr<frmMain> window_;
    bool loadedOk_ = false;
};

}  // namespace ruzi::test
