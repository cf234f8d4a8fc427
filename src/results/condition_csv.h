#pragma once
// The condition summary CSV of the result window frmNo_Disp (button 条件csv出力): one file
// that documents a prediction run as a whole:
//   "設定条件",,legend
//   "【候補数字】…", "【軸数字】…", "【連数字】…", "【削除数字】…"   (the four group texts)
//   "【条件】", then the summary lines of the switched-on conditions (condition_summary.h)
//   the 40-cell header, its first cell "【選択組み合わせ数】" + the survivor count + "組"
//   one kumiAttrSummaryRow per survivor, in list order, " ◎" on the checked ones
//
// The conditions are those of the run that produced the survivors (a ConditionSet taken
// when the run started), not the controls as they stand at the time of the export, so a
// list shown again later still comes with the conditions that made it.
#include "condition_model/condition_set.h"
#include "core/attributes/combo_attributes.h"
#include "core/csv/csv_writer.h"
#include "results/kumi_attr_row.h"

#include <QStringList>
#include <vector>

class QWidget;

namespace ruzi {

// The most survivors the result window lets the user select or export.
inline constexpr std::size_t kMaxSelectableSurvivors = 32767;

// The whole file. `groupTexts`: the texts of txtGroup(1) to txtGroup(4); `checked[i]` marks
// survivor i (missing entries count as unchecked). `ctx.sumDraw` and `ctx.hitDraw` are the
// newest draw of the period (nothing when the period holds none).
bool writeConditionCsv(CsvWriter& w, const ConditionSet& snapshot, const QStringList& groupTexts,
                       const std::vector<NumberMask>& survivors, const std::vector<bool>& checked,
                       const KumiAttrContext& ctx);

// frmNo_Disp_cmdExport_Click: refuses more than 32767 survivors ("予想組み合わせ数が32767を
// 超えているので、選択できません！", titled "入力エラー") before any dialog; asks for the file
// ("予想数字ファイル指定"), reads the newest draw and the period's draws, writes the file
// with `parent` disabled. True when the file was written.
bool exportConditionCsv(const ConditionSet& snapshot, const QStringList& groupTexts,
                          const std::vector<NumberMask>& survivors, const std::vector<bool>& checked,
                          QWidget* parent);

}  // namespace ruzi
