#pragma once
// What the selection analysis window (frmAnalysis) shows for the picked numbers: every
// attribute with the positions at which it occurs, the interval of each number and the
// past occurrences of each set of three of them.
#include "core/attributes/period_history.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <span>

namespace ruzi {

struct SelectionAnalysisRows {
    QString caption;      // 第1234回　組み合わせ分析
    bool okEnabled = false;  // セット only for six picks
    QString kumi;         // [01-05-12-23-34-43]
    QString sosu, sosuKurai;
    QString kisu, kisuKurai;
    QString shimo, shimoKurai;
    QString ren, renKurai;
    QString tobi1, tobi1Kurai;
    QString tobi2, tobi2Kurai;
    QString baisu, baisuKurai;
    QString zengo, zengoKurai;
    QString cyokuzen, cyokuzenKurai;
    QString slide, slideKurai;
    QString wa1, wa1Kurai;
    QString wa2, wa2Kurai;
    QString wa3, wa3Kurai;
    QString wa4, wa4Kurai;
    QString kankaku;      // 01(3)-05(0)-12()-...; empty without the period
    QStringList set3;     // ●01,05,12 :    4; empty without the period
};

// `picks` ascending; `previous` the draw list's first draw; `history` the period's draws,
// nullptr when they could not be read (the interval and the sets then stay empty).
SelectionAnalysisRows selectionAnalysisRows(std::span<const int> picks,
                                              const std::optional<std::array<int, 6>>& previous,
                                              const PeriodHistory* history, int nowTime);

}  // namespace ruzi
