#pragma once
// The draw file data.csv and its import into past_data.
//
// A line (Data_Csv_Line): draw number, date, 43 cells (cell k for number k: empty when k
// was not drawn, k itself when it was one of the six, any other text for the bonus),
// set ball; at least 46 fields, later ones ignored; no header, no quoting. An empty line,
// or one whose draw number is empty, is skipped.
//
// The file comes from outside, so every line is checked before anything is stored, and
// a bad line rejects the whole file. Each line rewrites every column of its draw.
#include "shell/draw_store.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <vector>

namespace ruzi {

struct DataCsvLine {
    enum Kind { Skip, Draw, Bad };
    Kind kind = Skip;
    DrawValues draw;  // when Draw
    QString reason;   // when Bad: what is wrong with it, as the user is told
};

// Reads one line (without its line end). A draw needs: a whole draw number 1 to 99999,
// a real date (yyyy/mm/dd or yyyy-mm-dd, one-digit month and day allowed), exactly six
// numeric cells each holding its own column's number, exactly one bonus cell and a set
// ball A to J (a small letter is taken as the capital).
DataCsvLine Read_Data_Csv_Line(const QString& line);

// Reads a whole file (CP932, lines ending in CR LF or LF). False at the first bad line,
// with "N行目: " and what is wrong in `error` (N counts every line of the file from 1,
// empty ones too); `draws` then holds nothing.
bool Read_Data_Csv(const QByteArray& bytes, std::vector<DrawValues>* draws, QString* error);

// Status of one applied line, as the old import counted them.
enum InportStatus : int { Inport_Skipped = 1, Inport_Replaced = 0, Inport_Added = 9 };

// Writes draws into past_data on the caller's connection and transaction with one
// prepared statement; knows which draw numbers are stored already.
class PastDataWriter {
public:
    explicit PastDataWriter(DbConnection& cn);
    bool ok() const;
    // Inport_Added or Inport_Replaced; -1 when the database refused the row (reported
    // like DB_SQL_Exec).
    int put(const DrawValues& d);

private:
    DbBatch batch_;
    std::vector<qint64> stored_;  // sorted draw numbers in past_data
    bool ok_ = false;
};

// One checked line into past_data: Inport_Skipped for a skipped line, else what put()
// gives. A Bad line is never applied (-1).
int Inport_Line(PastDataWriter& writer, const DataCsvLine& line);

struct ImportCounts {
    int added = 0;
    int replaced = 0;
};

// Why an import stopped.
struct ImportFailure {
    QString badLine;  // a bad line of the file: "N行目: " and what is wrong, for the user
    QString reason;   // every failure: what stopped the import, for the log
};

// The whole import of a file's bytes: checks every line, then applies them in file order
// inside one transaction (a later line for the same draw wins). `pump` runs after each
// line. False leaves past_data as it was; `failure` says why.
bool Inport_Data_Csv(DbConnection& cn, const QByteArray& bytes, ImportCounts* counts,
                     ImportFailure* failure, const std::function<void()>& pump = {});
// The second half of Inport_Data_Csv: checked draws into past_data, in order, inside one
// transaction.
bool importDraws(DbConnection& cn, const std::vector<DrawValues>& draws, ImportCounts* counts,
                 ImportFailure* failure, const std::function<void()>& pump = {});

}  // namespace ruzi
