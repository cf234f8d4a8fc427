#pragma once
// Each test gets its own data folder, settings folder and runtime folder (the XDG
// variables point into a temporary folder), App_Path and Ini_File set to them, and a
// scripted UI service.
#include "support/history_fixture.h"
#include "support/scripted_ui.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

namespace ruzi::test {

class RuziTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The public draw history of the repository (data/history.csv, draws 1 to 2137) and
    // its data.csv (draws 1 to 2094, as the data server publishes it). A file missing or
    // empty is a broken checkout: the test fails, and an empty history or file comes back.
    static std::vector<DrawRecord> publicHistory();
    static QByteArray publicDataCsv();
    // Reads a whole file.
    static QByteArray readFile(const QString& path);
    static void writeFile(const QString& path, const QByteArray& data);
    // The files among `paths` that exist, as bytes, the database closed first; and the
    // folder's files named after the database (Ruzi_Tessen*) replaced by such a set.
    using DbFiles = std::map<QString, QByteArray>;
    static DbFiles takeDbFiles(std::initializer_list<QString> paths);
    static void putDbFilesBack(const DbFiles& files);

    std::unique_ptr<QTemporaryDir> tmp_;
    std::unique_ptr<ScopedScriptedUi> ui_;
    ScriptedUi& ui() { return **ui_; }
    QString tmpPath() const { return tmp_->path(); }
};

}  // namespace ruzi::test
