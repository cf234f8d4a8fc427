#pragma once
// The draw list of the main window: the grid msgData (one row per draw of the period,
// newest first), the draw count lblSel_Cnt, the pattern-column switch optDisp_Area, the
// extraction button cmdSel (抽出, run by its owner) and the show-all button cmdDisp. The
// header row belongs to the candidate selection.
#include "history/draw_list_rows.h"
#include "history/extraction_walks.h"

#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QRadioButton;

namespace ruzi {

class FlexGrid;

class DrawListPanel : public QWidget {
    Q_OBJECT
public:
    explicit DrawListPanel(QWidget* parent = nullptr);

    // Fills the list and the draw count from Q_Data_Disp. False after a database failure
    // (shown); the list then stays hidden.
    bool Data_Disp();
    // Loads the list again from Q_Data_Disp, has the header coloured and paints the rows.
    // False after a database failure (shown); the list keeps its rows.
    bool Data_Redisp();
    // Data_Redisp that also hands over the rows it listed (newest first).
    bool Data_Redisp(std::vector<DrawListRow>& rows);
    // The rebuild's fill and repaint in one go: the draws are read once, and the list
    // ends exactly as Data_Disp followed by Data_Redisp leaves it.
    bool Data_Disp_Redisp();
    // Writes one row by the row-counter protocol; `rowPos` ends as the row written.
    void Data_Row_Add(std::int32_t& rowPos, const DrawListRow& row);

    // An extraction over the rows the last repaint listed, the list hidden meanwhile:
    // marked rows get white on light red in columns 0, 1 and 45 to 48 and light red
    // behind their painted number cells; followers keep their colours. False (nothing
    // changed) when the list does not hold one row per mark.
    bool markExtraction(const ExtractionDecision& decision);
    // Removes the dropped rows, the oldest first, lowering Data_Row_Cnt; the list stays
    // hidden. False (nothing removed) when the list does not hold one row per mark.
    bool Sel_Row_Del(const std::vector<ExtractMark>& marks);

    void optDisp_Area_Click(int index);
    void cmdDisp_Click();

    // Colours the header row by the number groups (the candidate selection sets it).
    std::function<void()> selNoColor;
    // Hides the co-appearance bars above the list (their owner sets it).
    std::function<void()> graphBarsHide;

    FlexGrid* msgData = nullptr;
    QLabel* lblSel_Cnt = nullptr;
    std::array<QRadioButton*, 2> optDisp_Area{};
    QPushButton* cmdSel = nullptr;   // 抽出
    QPushButton* cmdDisp = nullptr;  // 全表示

private:
    // Reads Q_Data_Disp (the fill first hides the co-appearance bars); false after a
    // database failure (shown).
    bool Rows_Load(std::vector<DrawListRow>& rows, bool barsHide);
    // The fill, with or without the repaint in the same pass.
    bool Fill(bool paint);
    void Rows_Write(const std::vector<DrawListRow>& rows);
    void Count_Show(size_t count);
    // Has the header coloured and paints the rows' colours.
    void Rows_Paint(const std::vector<DrawListRow>& rows);
    void Busy(const std::function<void()>& work);
};

}  // namespace ruzi
