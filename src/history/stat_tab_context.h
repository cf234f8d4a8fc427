#pragma once
// What a statistics tab of the main window needs of the window around it. The main
// window fills one of these and hands it to every statistics tab it creates; a tab
// tested on its own gets one from its test. An unset entry does nothing.
#include <QString>
#include <functional>

namespace ruzi {

struct StatTabContext {
    // Data_Redisp of the draw list: all draws of the period again in their plain colours.
    std::function<bool()> dataRedisp;
    // Analyse_Graph(kind, value, "", "", ""); false when it failed (it has reported).
    std::function<bool(const QString& kind, const QString& value)> analyseGraph;
    // The first panel of the status bar.
    std::function<void(const QString& text)> statusText;
    // Kikan_Title: the period text that starts the title line of a tab's CSV file.
    std::function<QString()> kikanTitle;
};

}  // namespace ruzi
