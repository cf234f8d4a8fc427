#include "shell/start_notices.h"

#include "platform/ui_service.h"

#include <QDir>
#include <QStringList>

namespace ruzi {

namespace {

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

const QString kRecoveryTitle = QStringLiteral("データベース復元");

// The kept-aside file that holds the history: the backup first (the last complete
// database), else the compaction copy. Empty when only a journal was kept aside.
QString HistoryFile(const DbRecoveryReport& r)
{
    for (const QString& from : {dbBakPath(), dbNewPath()})
        for (const auto& m : r.keptAside)
            if (m.from == from)
                return m.to;
    return {};
}

QStringList AsidePaths(const DbRecoveryReport& r, const QString& except = QString())
{
    QStringList out;
    for (const auto& m : r.keptAside)
        if (m.to != except)
            out << Shown(m.to);
    return out;
}

std::optional<StartNotice> RepairNotice(const DbRecoveryReport& r, bool databaseMade)
{
    if (!r.restoredFrom.isEmpty()) {
        const bool fromCopy = r.restoredFrom == dbNewPath();
        QString text = QStringLiteral("データベースが使えなかったため、") +
                       (fromCopy ? QStringLiteral("前回の終了時に最適化したファイル")
                                 : QStringLiteral("バックアップファイル")) +
                       QStringLiteral("から復元しました！\n復元元：") + Shown(r.restoredFrom) +
                       QStringLiteral("\n復元先：") + Shown(DB_Path());
        const QStringList aside = AsidePaths(r);
        if (!aside.isEmpty())
            text += QStringLiteral("\n使えなかったファイルは別名で残しています：\n") + aside.join(QLatin1Char('\n'));
        return StartNotice{text, vbInformation, kRecoveryTitle};
    }
    if (r.keptAside.empty())
        return std::nullopt;
    if (!databaseMade)
        return StartNotice{QStringLiteral("使えないファイルを別名で残しました！\n") + AsidePaths(r).join(QLatin1Char('\n')),
                           vbExclamation, kRecoveryTitle};
    QString text = QStringLiteral("使えるデータベースが無かったため、空のデータベースで起動しました！");
    const QString history = HistoryFile(r);
    if (!history.isEmpty())
        text += QStringLiteral("\nこれまでの履歴は次のファイルに別名で残しています：\n") + Shown(history) +
                QStringLiteral("\n元に戻すには、プログラムを終了してから、このファイルの名前を Ruzi_Tessen.mdb "
                               "に変えて下さい！");
    const QStringList others = AsidePaths(r, history);
    if (!others.isEmpty())
        text += (history.isEmpty() ? QStringLiteral("\n別名で残したファイル：\n")
                                   : QStringLiteral("\nほかに別名で残したファイル：\n")) +
                others.join(QLatin1Char('\n'));
    return StartNotice{text, vbExclamation, kRecoveryTitle};
}

}  // namespace

std::vector<StartNotice> recoveryNotices(const DbRecoveryReport& r, bool databaseMade)
{
    std::vector<StartNotice> out;
    if (auto n = RepairNotice(r, databaseMade))
        out.push_back(*n);
    if (r.backupAtRisk()) {
        QString text;
        for (const QString& path : r.notKeptAside)
            text += QStringLiteral("使えないファイルを別名にできませんでした！！\n") + Shown(path) + QLatin1Char('\n');
        if (!r.notSeparated.isEmpty())
            text += QStringLiteral("バックアップファイルをデータベースから切り離せませんでした！！\n") +
                    Shown(r.notSeparated) + QLatin1Char('\n');
        text += QStringLiteral("このファイルを守るため、今回の終了時は最適化とバックアップを行いません！");
        out.push_back({text, vbExclamation, QStringLiteral("バックアップ保護")});
    }
    return out;
}

std::optional<StartNotice> failedStartNotice(StartStep step, DbFileFault fault, bool backupExists,
                                             bool backupUsable)
{
    if (!backupExists)
        return std::nullopt;
    QString text;
    switch (step) {
    case StartStep::Create: text = QStringLiteral("データベースを作成できませんでした！！"); break;
    case StartStep::Open: text = QStringLiteral("データベースを開けませんでした！！"); break;
    case StartStep::Schema: text = QStringLiteral("データベースの更新に失敗しました！！"); break;
    case StartStep::Predictions: text = QStringLiteral("保存した予想数字を読み込めませんでした！！"); break;
    case StartStep::Statistics: text = QStringLiteral("集計に失敗しました！！"); break;
    }
    switch (fault) {
    case DbFileFault::ReadOnly:
        text += QStringLiteral("データベースが読み取り専用です！読み取り専用を解除してから起動して下さい！\n") +
                Shown(DB_Path());
        break;
    case DbFileFault::Busy:
        text += QStringLiteral("データベースが他のプログラムで使用中です！そのプログラムを終了してから起動して下さい！");
        break;
    case DbFileFault::Full:
        text += QStringLiteral("ディスクの空き容量が足りません！空きを作ってから起動して下さい！");
        break;
    case DbFileFault::None:
    case DbFileFault::Io:
        text += QStringLiteral("バックアップファイルは前回のまま残しています！\n") + Shown(dbBakPath());
        if (backupUsable)
            text += QStringLiteral("\n元に戻すには、プログラムを終了してから、このファイルを Ruzi_Tessen.mdb "
                                   "という名前でコピーして下さい！");
        break;
    }
    return StartNotice{text, vbExclamation, QStringLiteral("起動エラー")};
}

void showStartNotice(const StartNotice& notice) { MsgBox(notice.text, notice.style, notice.title); }

}  // namespace ruzi
