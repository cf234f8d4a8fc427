/*
 * Gives the main window's controls their help text and Enter-key movement. mainFocusHelp maps
 * control names to a help text and a flag saying whether it also becomes a tooltip.
 * mainEnterControls lists the controls whose Enter key moves the focus. isControl matches an
 * object name to a control name, including numbered copies. MainFocusHelp::attach sets tooltips
 * and registers Enter controls over the children that exist at that moment; focusChanged writes
 * the focused control's help text into the panel label.
 */
#include "shell/focus_help.h"

#include "core/input/enter_key_mover.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace ruzi {

const std::vector<FocusHelpEntry>& mainFocusHelp()
{
    // Built on first call. EntryFor scans it in order and the first match wins; a true third field
    // also sets the text as a tooltip, while false shows it only in the panel.
    static const std::vector<FocusHelpEntry> table{
        {"cmdInport", "作者のサイトに接続して更新します", true},
        {"cmdIN", "当選データ更新用のウインドウが開きます\n", true},
        {"cmdURL", "作者のサイトに接続します", true},
        {"cmdDataOut", "当選データをCSV出力します", true},
        {"cmdHelp", "マニュアルのpdfファイルにリンクします", true},
        {"cmdEnd", "プログラムを終了します", true},
        {"msgAVR", "見出しを左クリックで昇順ソート、右クリックで降順ソート、明細行を左クリックで分析グラフ表示(平均値＝小数点はすべて切り捨て\n)", true},
        {"cmdAVR_OUT", "指定平均値の数字別出現回数を表示します", true},
        {"cmdAVR_Pattern", "指定平均値の奇数偶数パターンを表示します", true},
        {"cmdAVR_APattern", "指定平均値のエリアパターンを表示します", true},
        {"picAVR_Graph_Area", "平均値の出現順グラフです。", false},
        {"picAVR_Graph", "平均値の出現順グラフです。", false},
        {"vscAVR_Graph", "平均値の出現順グラフの表示範囲を移動します。", false},
        {"msgPattern", "見出しを左クリックで昇順ソート、右クリックで降順ソート、明細行を左クリックで分析グラフ表示", true},
        {"msgAPattern", "見出しを左クリックで昇順ソート、右クリックで降順ソート、明細行を左クリックで分析グラフ表示", true},
        {"msgSetBall", "見出しを左クリックで昇順ソート、右クリックで降順ソート、明細行を左クリックで分析グラフ表示", true},
        {"cmdPattern_Analyse", "指定奇数偶数パターンの次回のデータを表示します", true},
        {"cmdAPattern", "指定奇数偶数パターンのエリアパターンを表示します", true},
        {"cmdAPattern_AVR", "指定エリアパターンの平均値を表示します", true},
        {"cmdPattern_OUT", "奇数偶数パターン出現回数をCSV出力します", true},
        {"cmdAPattern_Analyse", "指定エリアの次回のデータを表示します", true},
        {"cmdPattern", "指定エリアパターンの奇数偶数パターンを表示します", true},
        {"cmdPattern_AVR", "指定奇数偶数パターンの平均値を表示します", true},
        {"cmdAPattern_Out", "エリアパターン出現回数をCSV出力します", true},
        {"cmdSetBall_Analyse", "指定セット球の次回のデータを表示します", true},
        {"cmdSetBall_Out", "セット球パターン出現回数をCSV出力します", true},
        {"msgNo", "見出しを左クリックで昇順ソート、右クリックで降順ソート", true},
        {"msgAisyo", "見出しを左クリックで昇順ソート、右クリックで降順ソート", true},
        {"msgShimo", "見出しを左クリックで昇順ソート、右クリックで降順ソート", true},
        {"msgWa", "見出しを左クリックで昇順ソート、右クリックで降順ソート", true},
        {"msgWa2", "見出しを左クリックで昇順ソート、右クリックで降順ソート", true},
        {"msgWa3", "見出しを左クリックで昇順ソート、右クリックで降順ソート", true},
        {"msgWa4", "見出しを左クリックで昇順ソート、右クリックで降順ソート", true},
        {"optNo", "数字別出現回数の表示種別を指定してください。", false},
        {"cmdNo_Out", "数字別出現回数をCSV出力します", true},
        {"cmbAisyo", "数字別相性の数字を指定してください。", false},
        {"optAisyo", "数字別相性の表示種別を指定してください。", false},
        {"cmdAisyo_Out", "数字別相性をCSV出力します", true},
        {"cmdShimo_Out", "下１桁集計データをCSV出力します", true},
        {"cmdWa_Out", "選択した和１データをCSV出力します", true},
        {"cmdWa2_Out", "選択した和２データをCSV出力します", true},
        {"cmdWa3_Out", "選択した和３データをCSV出力します", true},
        {"cmdWa4_Out", "選択した和４データをCSV出力します", true},
        {"lstResult", "左クリックで当選データに詳細表示、右クリックで全データ\nチェックを入れるか外すか選択", true},
        {"msgResult", "見出しを左クリックで上昇順ソート、右クリックで下降順ソート", true},
        {"cmdDel", "チェックされている予想データを削除します", true},
        {"cmdResult_OUT", "予想数字をCSV出力します", true},
        {"cmdNo", "組み合わせに使った数字別使用回数をCSV出力します", true},
        {"cmdResult_Del", "過去記録を削除します", true},
        {"cmdResult_Out2", "過去記録をCSV出力します", true},
        {"msgGraph", "", false},
        {"optAnalyse", "分析種別を指定してください。", false},
        {"msgData", "見出しの数字を左クリックで選択、右クリックで選択解除", true},
        {"cmdSet", "６個の数字が選択されていれば予想数字にセット、そうでなければお任せ予想画面を表示します。", false},
        {"cmdClear", "数字選択、ブラインド表示を解除します。", false},
        {"cmdCall", "最新の候補数字をセットします。", false},
        {"cmdDisp", "当選データをすべて表示します。", false},
        {"cmdSel", "最後に選択した条件のデータのみ抽出します。", false},
        {"cmdAnalysis", "候補数字の分析内容をCSVに出力します。", false},
        {"optTime", "当選データの表示種別を指定してください。", false},
        {"cmbTime", "当選データの直近表示回数を指定してください。", false},
        {"cmbMM", "当選データの表示月を指定してください。", false},
        {"cmbWeek", "当選データの表示週を指定してください。", false},
        {"cmbAVR", "当選データの平均値を指定してください。", false},
        {"cmbOds_Cnt", "奇数偶数パターンの奇数の数を指定してください。", false},
    };
    return table;
}

const std::vector<const char*>& mainEnterControls()
{
    // Matched through isControl, so numbered copies such as "optNo_2" count too.
    static const std::vector<const char*> names{
        "msgAVR", "msgPattern", "msgAPattern", "msgSetBall", "msgNo", "msgAisyo", "msgShimo",
        "msgWa", "msgWa2", "msgWa3", "msgWa4", "msgResult", "msgData",
        "optDisp_Area", "optNo", "optAnalyse", "optAisyo", "optTime",
        "cmbAisyo", "cmbTime", "cmbMM", "cmbWeek", "cmbAVR", "cmbOds_Cnt",
        "vscAVR_Graph", "sstResult", "lstResult",
    };
    return names;
}

// A name matches its control exactly, or as the control plus "_" plus one or more digits. With
// "optNo", "optNo_12" matches, while "optNo_", "optNo_x" and "optNoA" do not; "msgWa2" does not
// match "msgWa", because the next character is not '_'.
bool isControl(const QString& objectName, const char* control)
{
    const QLatin1String name(control);
    if (objectName == name)
        return true;
    // The size check demands at least one character after the underscore.
    if (!objectName.startsWith(name) || objectName.size() < name.size() + 2 ||
        objectName.at(name.size()) != QLatin1Char('_'))
        return false;
    for (qsizetype i = name.size() + 1; i < objectName.size(); ++i)
        if (!objectName.at(i).isDigit())
            return false;
    return true;
}

namespace {

const FocusHelpEntry* EntryFor(const QString& objectName)
{
    // An unnamed widget never gets help.
    if (objectName.isEmpty())
        return nullptr;
    for (const FocusHelpEntry& e : mainFocusHelp())
        if (isControl(objectName, e.control))
            return &e;
    return nullptr;
}

}  // namespace

MainFocusHelp::MainFocusHelp(QWidget* window, QLabel* panel) : QObject(window), window_(window), panel_(panel)
{
    // focusChanged is application-wide, so the handler itself filters to this window's
    // descendants.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { focusChanged(now); });
}

void MainFocusHelp::attach()
{
    // Only children present now are covered: widgets created later get neither a tooltip nor Enter
    // handling. Each call creates another EnterKeyMover, parented to the window.
    const auto widgets = window_->findChildren<QWidget*>();
    auto* mover = new EnterKeyMover(window_);
    for (QWidget* w : widgets) {
        const QString name = w->objectName();
        if (const FocusHelpEntry* e = EntryFor(name); e && e->toolTip)
            w->setToolTip(QString::fromUtf8(e->text));
        for (const char* c : mainEnterControls())
            if (isControl(name, c)) {
                mover->watch(w);
                // Stops at the first matching name, so a widget is watched only once.
                break;
            }
    }
}

void MainFocusHelp::focusChanged(QWidget* now)
{
    // Ignores the focus leaving the application (null) or moving into another window.
    if (!panel_ || !now || !window_->isAncestorOf(now))
        return;
    // The focus coming back to the control that had it (after the window was disabled by
    // a handler, or after another window) is no new focus: the panel keeps what a handler
    // wrote there meanwhile, such as a grid's sort message.
    if (now == last_)
        return;
    // Set before the lookup, so it also records a control that has no help text.
    last_ = now;
    // The control itself, or the control a focused part belongs to (a grid's cell view).
    for (QWidget* w = now; w && w != window_; w = w->parentWidget()) {
        if (const FocusHelpEntry* e = EntryFor(w->objectName())) {
            panel_->setText(QString::fromUtf8(e->text));
            return;
        }
    }
}

}  // namespace ruzi
