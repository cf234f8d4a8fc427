#pragma once
// Each test gets its own data folder, settings folder and runtime folder (the XDG
// variables point into a temporary folder), App_Path and Ini_File set to them, and a
// scripted UI service.
#include "support/scripted_ui.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace ruzi::test {

class RuziTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Folder holding the public draw history, or "" when it is not beside the checkout.
    static QString sharedDataDir();
    // Reads a whole file.
    static QByteArray readFile(const QString& path);
    static void writeFile(const QString& path, const QByteArray& data);

    std::unique_ptr<QTemporaryDir> tmp_;
    std::unique_ptr<ScopedScriptedUi> ui_;
    ScriptedUi& ui() { return **ui_; }
    QString tmpPath() const { return tmp_->path(); }
};

}  // namespace ruzi::test
