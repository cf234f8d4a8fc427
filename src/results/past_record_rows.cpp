#include "results/past_record_rows.h"

#include "core/globals.h"
#include "core/grid/grid_col_def.h"
#include "platform/vb_value.h"

#include <algorithm>

namespace ruzi {

namespace {

constexpr VbColor kGroupGrey = 0xE0E0E0;
constexpr VbColor kGroupWhite = 0xFFFFFF;
constexpr VbColor kHitRed = 0x0000FF;
constexpr VbColor kHitBlue = 0xFF0000;

int IntOf(const QVariant& v)
{
    // Whole numbers, as the columns are stored, are read without the detour over a double.
    if (v.typeId() == QMetaType::LongLong)
        return static_cast<int>(v.toLongLong());
    return static_cast<int>(VarNum(v));
}

bool IsNull(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Format(n, "0") and Format(n, "00") of the numbers of a past record, written directly
// for the usual values: the grid takes seven of them per record.
QString DrawNoText(int n) { return n >= 0 ? QString::number(n) : Format(n, QStringLiteral("0")); }
QString TwoDigits(int n)
{
    if (n < 0 || n > 99)
        return Format(n, QStringLiteral("00"));
    const QChar digits[2] = {QLatin1Char(static_cast<char>('0' + n / 10)),
                             QLatin1Char(static_cast<char>('0' + n % 10))};
    return QString(digits, 2);
}

}  // namespace

std::shared_ptr<PastRecordRows> PastRecordRows::read(DbConnection& cn)
{
    // The draws below Now_Time that have records, newest first: each the greatest number
    // in the key of result_data below the one before, so that no record is visited; the
    // predicted draw joined in (a draw deleted since leaves its columns NULL).
    auto rows = std::make_shared<PastRecordRows>();
    const QString draws = QStringLiteral(
        "WITH RECURSIVE d(t) AS (SELECT max(Time_No) FROM result_data WHERE Time_No < ? "
        "UNION ALL SELECT (SELECT max(Time_No) FROM result_data WHERE Time_No < d.t) FROM d WHERE d.t IS NOT NULL) "
        "SELECT d.t, p.Time_No, p.TNo1, p.TNo2, p.TNo3, p.TNo4, p.TNo5, p.TNo6, p.TNoB "
        "FROM d LEFT JOIN past_data AS p ON p.Time_No = d.t WHERE d.t IS NOT NULL ORDER BY d.t DESC");
    bool ok = DB_SQL_Scan(cn, draws, QVariantList{Now_Time}, [&](const DbRow& r) {
        Draw d;
        d.key = r.value(0);
        d.timeNo = IntOf(d.key);
        d.known = !IsNull(r.value(1));
        if (d.known) {
            for (int i = 0; i < 6; ++i)
                d.drawn[static_cast<size_t>(i)] = IntOf(r.value(2 + i));
            const QVariant bonus = r.value(8);
            d.hasBonus = !IsNull(bonus);
            d.bonus = d.hasBonus ? IntOf(bonus) : 0;
        }
        rows->draws_.push_back(std::move(d));
    });
    // All records less those of Now_Time and later: a count of the whole table walks the
    // pages of its smallest index without reading a record.
    int total = 0;
    ok = ok && DB_SQL_Scan(cn,
                           QStringLiteral("SELECT (SELECT count(*) FROM result_data) - "
                                          "(SELECT count(*) FROM result_data WHERE Time_No >= ?)"),
                           QVariantList{Now_Time}, [&](const DbRow& r) { total = IntOf(r.value(0)); });
    if (!ok)
        return nullptr;
    rows->total_ = rows->draws_.empty() ? 0 : std::max(total, 0);
    rows->cn_ = cn;
    return rows;
}

void PastRecordRows::countNext(size_t n) const
{
    const size_t from = counted_;
    const size_t to = std::min(draws_.size(), from + n);
    // The oldest draw has the records the others leave of the total.
    const size_t queried = to == draws_.size() ? to - 1 : to;
    std::vector<int> counts(to - from, 0);
    if (queried > from && cn_.isOpen()) {
        size_t at = from;
        // Both in the newest-first order; a draw with no records left counts none.
        DB_SQL_Scan(cn_,
                    QStringLiteral("SELECT Time_No, count(*) FROM result_data WHERE Time_No <= ? AND Time_No >= ? "
                                   "GROUP BY Time_No ORDER BY Time_No DESC"),
                    {draws_[from].key, draws_[queried - 1].key},
                    [&](const DbRow& r) {
                        const double key = r.value(0).toDouble();
                        while (at < queried && draws_[at].key.toDouble() > key)
                            ++at;
                        if (at < queried && draws_[at].key.toDouble() == key)
                            counts[at - from] = IntOf(r.value(1));
                    },
                    true);
    }
    for (size_t i = from; i < to; ++i) {
        Draw& d = draws_[i];
        d.first = countedRows_;
        d.count = i < queried ? counts[i - from] : std::max(total_ - countedRows_, 0);
        countedRows_ += d.count;
    }
    counted_ = to;
}

void PastRecordRows::countUpTo(int index) const
{
    // One draw, then twice as many draws each time: the first screen costs a count of the
    // newest draw, the last row a few counts that together visit every record once.
    while (counted_ < draws_.size() && index >= countedRows_)
        countNext(std::max<size_t>(counted_, 1));
}

bool PastRecordRows::fetch(int draw, int index, Block& out) const
{
    const Draw& d = draws_[static_cast<size_t>(draw)];
    out.draw = draw;
    out.index = index;
    out.rows.clear();
    if (!cn_.isOpen())
        return false;
    // A draw shows the records it was counted with: a block reads no record past them.
    const int wanted = std::min(kBlockRows, d.count - index * kBlockRows);
    if (wanted <= 0)
        return true;
    out.rows.reserve(static_cast<size_t>(wanted));
    QVariant last;
    auto each = [&](const DbRow& r) {
        Numbers n;
        for (int i = 0; i < 6; ++i)
            n.no[static_cast<size_t>(i)] = IntOf(r.value(i));
        n.result = VarText(r.value(6));
        last = r.value(7);
        n.seq = IntOf(last);
        out.rows.push_back(std::move(n));
    };
    const QString columns = QStringLiteral("SELECT TNo1, TNo2, TNo3, TNo4, TNo5, TNo6, result, SEQ FROM result_data ");
    bool ok;
    const auto before = lastSeq_.find({draw, index - 1});
    if (index == 0)
        ok = DB_SQL_Scan(cn_, columns + QStringLiteral("WHERE Time_No = ? ORDER BY SEQ LIMIT ?"),
                         {d.key, wanted}, each, true);
    else if (before != lastSeq_.end())
        ok = DB_SQL_Scan(cn_, columns + QStringLiteral("WHERE Time_No = ? AND SEQ > ? ORDER BY SEQ LIMIT ?"),
                         {d.key, before->second, wanted}, each, true);
    else
        ok = DB_SQL_Scan(cn_, columns + QStringLiteral("WHERE Time_No = ? ORDER BY SEQ LIMIT ? OFFSET ?"),
                         {d.key, wanted, index * kBlockRows}, each, true);
    if (ok && !out.rows.empty())
        lastSeq_[{draw, index}] = last;
    return ok;
}

const PastRecordRows::Block* PastRecordRows::block(int draw, int index) const
{
    for (const Block& b : blocks_)
        if (b.draw == draw && b.index == index)
            return &b;
    Block fresh;
    if (!fetch(draw, index, fresh))
        return nullptr;  // read again next time
    if (blocks_.size() < kBlocksKept) {
        blocks_.reserve(kBlocksKept);
        blocks_.push_back(std::move(fresh));
        return &blocks_.back();
    }
    Block& slot = blocks_[nextBlock_];
    nextBlock_ = (nextBlock_ + 1) % kBlocksKept;
    slot = std::move(fresh);
    return &slot;
}

int PastRecordRows::drawOf(int index) const
{
    countUpTo(index);
    const auto counted = draws_.begin() + static_cast<std::ptrdiff_t>(counted_);
    const auto next = std::upper_bound(draws_.begin(), counted, index,
                                       [](int i, const Draw& d) { return i < d.first; });
    return static_cast<int>(next - draws_.begin()) - 1;
}

bool PastRecordRows::record(int index, PastRecord& out) const
{
    out = PastRecord{};
    if (index < 0 || index >= total_)
        return false;
    const int draw = drawOf(index);
    const Draw& d = draws_[static_cast<size_t>(draw)];
    const int within = index - d.first;
    out.timeNo = d.timeNo;
    out.drawKnown = d.known;
    const Block* b = block(draw, within / kBlockRows);
    const int at = within % kBlockRows;
    if (!b || at >= static_cast<int>(b->rows.size()))
        return false;
    const Numbers& n = b->rows[static_cast<size_t>(at)];
    out.seq = n.seq;
    out.no = n.no;
    out.result = n.result;
    if (d.known) {
        for (size_t i = 0; i < 6; ++i) {
            const int no = n.no[i];
            if (std::find(d.drawn.begin(), d.drawn.end(), no) != d.drawn.end())
                out.hit[i] = Hit::Main;
            else if (d.hasBonus && d.bonus == no)
                out.hit[i] = Hit::Bonus;
        }
    }
    return true;
}

void PastRecordRows::rowCells(int index, std::span<FlexCellValues> cells) const
{
    PastRecord r;
    const bool read = record(index, r);
    // The newest draw on grey, the next on white, and so on in turn.
    const VbColor back = drawOf(index) % 2 == 0 ? kGroupGrey : kGroupWhite;
    for (size_t c = 0; c < cells.size() && c <= 8; ++c) {
        FlexCellValues& v = cells[c];
        if (c == 0)
            v.text = DrawNoText(r.timeNo) + QStringLiteral("回");
        else if (c <= 6 && read)
            v.text = TwoDigits(r.no[c - 1]);
        else if (c == 7)
            v.text = r.result;
        else if (c == 8)
            v.text = QString::number(r.timeNo);
        if (c >= 1 && c <= 6 && read) {
            const Hit hit = r.hit[c - 1];
            v.fore = hit == Hit::Main ? kHitRed : hit == Hit::Bonus ? kHitBlue : vbWindowText;
            v.setFore = true;
        }
        v.back = back;
        v.setBack = true;
        v.align = Result_Col_Def[c].Col_Align;
    }
}

}  // namespace ruzi
