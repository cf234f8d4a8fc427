#pragma once
// A main window on a loaded history, in the program's font, with one window of the
// registry opened over it.
#include "shell/shell_test.h"
#include "walk/window_registry.h"

#include <QApplication>
#include <QFont>

namespace ruzi::test {

class WalkFixture : public ShellTest, public ::testing::WithParamInterface<size_t> {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        savedFont_ = QApplication::font();
        QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));  // as the program sets it
    }
    void TearDown() override
    {
        if (window && window != window_.get())
            delete window;
        window = nullptr;
        ShellTest::TearDown();
        QApplication::setFont(savedFont_);
    }
    const WalkWindow& entry() const { return WalkWindows()[GetParam()]; }

    // Loads the entry's history, opens the main window and the entry's window (`window`).
    void openEntry()
    {
        if (entry().history == WalkHistory::Small)
            load(SmallHistory());
        else
            load(publicHistory());
        frmMain& main = open();
        ASSERT_TRUE(loadedOk_);
        QApplication::processEvents();
        window = entry().open(main);
        ASSERT_NE(window, nullptr) << entry().name << " did not open";
        QApplication::processEvents();
    }

    QWidget* window = nullptr;

private:
    QFont savedFont_;
};

// Case names: the registry's names.
inline std::string WalkCaseName(const ::testing::TestParamInfo<size_t>& info)
{
    return WalkWindows()[info.param].name;
}

inline auto AllWalkWindows() { return ::testing::Range(size_t{0}, WalkWindows().size()); }

}  // namespace ruzi::test
