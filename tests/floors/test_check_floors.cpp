// The floors check (tests/check_floors.cmake, the test SourceFloors) run on small trees of
// its own: a docs/source-layout.md with a floors table of two folders and a few sources. A
// sound tree passes; an include that runs up, written either way, and a logic file that
// includes QtWidgets, itself or through a header of the tree, each fail it with a line
// naming the file and the include; a folder of src/ without a row, and a row without a
// folder, fail it naming the folder and the document.
#include "support/test_env.h"

#include <QDir>
#include <QProcess>
#include <QStringList>

#include <utility>
#include <vector>

namespace ruzi::test {
namespace {

class FloorsCheck : public RuziTest {
protected:
    using Files = std::vector<std::pair<QString, QByteArray>>;

    // Writes the tree (docs/source-layout.md, the folders `folders` of src/ and `files`
    // under src/) and runs the check on it. The README holds a table of its own, which the
    // check does not read.
    void run(const Files& files, const QStringList& folders = {QStringLiteral("platform"), QStringLiteral("core")})
    {
        const QString root = tmpPath() + QStringLiteral("/tree");
        QDir(root).removeRecursively();
        for (const QString& folder : folders)
            ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/src/") + folder));
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/docs")));
        writeFile(root + QStringLiteral("/README.md"),
                  "# Tree\n\n## Source layout\n\n"
                  "| floor | folder | what it holds |\n|---|---|---|\n"
                  "| 1 | `platform/` | not the floors table |\n| 0 | `core/` | nor this |\n");
        writeFile(root + QStringLiteral("/docs/source-layout.md"),
                  "# Source layout\n\n## Floors\n\n"
                  "| floor | folder | what it holds |\n|---|---|---|\n"
                  "| 0 | `platform/` | the ground |\n| 1 | `core/` | above it |\n\n"
                  "## Next section\n\n| 0 | `core/` | not the floors table |\n");
        for (const auto& [path, text] : files)
            writeFile(root + QStringLiteral("/src/") + path, text);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(RUZI_CMAKE_COMMAND),
                {QStringLiteral("-DROOT=") + root, QStringLiteral("-DQT_WIDGETS_DIR=" RUZI_QT_WIDGETS_DIR),
                 QStringLiteral("-P"), QStringLiteral(RUZI_FLOORS_CHECK)});
        ASSERT_TRUE(p.waitForFinished(60000));
        exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        output = QString::fromUtf8(p.readAll());
    }

    // A sound tree: system and Qt headers either way, includes of the own folder and of
    // the floor below, QtWidgets in a window and in a file of the ground floor, a window
    // that reaches QtWidgets through a header, logic files whose headers reach none.
    static Files soundTree()
    {
        return {
            {"platform/grid.h", "#pragma once\n#include <QWidget>\n#include <vector>\n#include <sys/types.h>\n"},
            {"platform/grid_frame.h", "#pragma once\n#include \"platform/grid.h\"\n"},
            {"platform/code_page.h", "#pragma once\n#include <QByteArray>\n"},
            {"platform/cp932.h", "#pragma once\n#include <QString>\n#include \"platform/code_page.h\"\n"},
            {"core/draw_rows.h", "#pragma once\n#include <QString>\n#include \"platform/cp932.h\"\n"},
            {"core/draw_rows.cpp", "#include \"core/draw_rows.h\"\n#include <platform/cp932.h>\n#include <QtCore/QDate>\n"},
            {"core/frm_draw.cpp", "#include \"core/draw_rows.h\"\n#include \"platform/grid_frame.h\"\n"
                                  "#include <QDialog>\n#include <QtWidgets/QLabel>\n"},
        };
    }

    int exitCode = -1;
    QString output;
};

TEST_F(FloorsCheck, ASoundTreePasses)
{
    run(soundTree());
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("2 folders on their floors"))) << output.toStdString();
}

TEST_F(FloorsCheck, EachFaultFailsTheCheckAndIsNamed)
{
    const struct {
        const char* file;
        const char* text;
        const char* fault;
    } cases[] = {
        // An include that runs up, written either way.
        {"platform/up.cpp", "#include \"core/draw_rows.h\"\n", "src/platform/up.cpp: includes \"core/draw_rows.h\""},
        {"platform/up.cpp", "#include <core/draw_rows.h>\n", "src/platform/up.cpp: includes <core/draw_rows.h>"},
        {"platform/up.h", "  #  include   <core/draw_rows.h>\n", "src/platform/up.h: includes <core/draw_rows.h>"},
        // A quoted include of a folder outside the table.
        {"core/out.cpp", "#include \"tests/x.h\"\n", "src/core/out.cpp: includes \"tests/x.h\", outside"},
        // QtWidgets in a logic file, under each name it is included by.
        {"core/pick_rows.cpp", "#include <QString>\n#include <QWidget>\n", "src/core/pick_rows.cpp: includes <QWidget>"},
        {"core/pick_rows.h", "#include <QtWidgets/QLabel>\n", "src/core/pick_rows.h: includes <QtWidgets/QLabel>"},
        {"core/pick_sql.cpp", "#include <QtWidgets>\n", "src/core/pick_sql.cpp: includes <QtWidgets>"},
        {"core/pick_defs.h", "#include <qpushbutton.h>\n", "src/core/pick_defs.h: includes <qpushbutton.h>"},
        {"platform/pick_store.cpp", "#include <QApplication>\n", "src/platform/pick_store.cpp: includes <QApplication>"},
        {"core/pick_csv.h", "#include \"QComboBox\"\n", "src/core/pick_csv.h: includes \"QComboBox\""},
        // QtWidgets reached through the project's own headers: the tree's grid.h includes
        // <QWidget>, grid_frame.h includes grid.h.
        {"core/pick_sql.cpp", "#include \"core/draw_rows.h\"\n#include \"platform/grid_frame.h\"\n",
         "src/core/pick_sql.cpp: reaches <QWidget> through \"platform/grid_frame.h\" → \"platform/grid.h\""},
        {"core/pick_rows.h", "#include <platform/grid.h>\n",
         "src/core/pick_rows.h: reaches <QWidget> through \"platform/grid.h\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        Files tree = soundTree();
        tree.emplace_back(QString::fromUtf8(c.file), QByteArray(c.text));
        run(tree);
        EXPECT_NE(exitCode, 0) << output.toStdString();
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.fault))) << output.toStdString();
        EXPECT_TRUE(output.contains(QStringLiteral("1 fault(s)"))) << output.toStdString();
    }
}

TEST_F(FloorsCheck, TheTableAndTheFoldersOfSrcMustNameTheSameFolders)
{
    // A folder of src/ that the table does not name.
    run(soundTree(), {QStringLiteral("platform"), QStringLiteral("core"), QStringLiteral("extra")});
    EXPECT_NE(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("src/extra/ has no row in the floors table of docs/source-layout.md")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("1 fault(s)"))) << output.toStdString();

    // A row of the table that names no folder of src/.
    Files tree;
    for (const auto& file : soundTree())
        if (file.first.startsWith(QStringLiteral("platform/")))
            tree.push_back(file);
    run(tree, {QStringLiteral("platform")});
    EXPECT_NE(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("docs/source-layout.md names core/ on floor 1, but src/ has no such folder")))
        << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("1 fault(s)"))) << output.toStdString();
}

}  // namespace
}  // namespace ruzi::test
