#include "generator/prediction_run.h"

#include <algorithm>
#include <bit>
#include <chrono>

namespace ruzi {

RunCounts Count_Run(const CandidateGroups& g, bool ren4On)
{
    RunCounts r;
    r.kumiNoCnt = 6 - static_cast<int>(g.axis.size());
    const int others = static_cast<int>(g.other.size());
    r.plain = ren4On ? 0 : Kumi_Cnt_Calc(others, r.kumiNoCnt);
    r.pairs = static_cast<int>(Ren_Kumi_Make(g.ren).size());
    r.total = r.plain + static_cast<std::int64_t>(r.pairs) * Kumi_Cnt_Calc(others, r.kumiNoCnt - 2);
    return r;
}

namespace {

class Runner {
public:
    Runner(const RunContext& ctx, const RunHooks& hooks) : ctx_(ctx), hooks_(hooks) { last_ = Clock::now(); }

    // Tests every subset of `candidates` of size r with `prefix` in front; false once
    // cancelled. The combinations go to the filter in batches, which reads the cancel flag
    // after every one of them.
    bool pass(NumberMask prefix, int prefixCount, std::span<const int> candidates, int r)
    {
        // A number of the prefix met again in the subset (or twice in the prefix) leaves
        // fewer than six numbers: no combination of the pass can survive.
        const bool six = prefixCount + r == 6;
        constexpr size_t kBatch = 256;
        NumberMask batch[kBatch];
        size_t filled = 0;
        bool going = true;
        const auto flush = [&] {
            if (six) {
                const size_t tested = jyokenCheckBatch({batch, filled}, ctx_, survivors_, hooks_.cancel);
                generated_ += static_cast<std::int64_t>(tested);
            } else {
                generated_ += static_cast<std::int64_t>(filled);
            }
            filled = 0;
            maybeYield();
            going = !cancelled();
        };
        Kumi_Make(candidates, r, [&](NumberMask subset) {
            batch[filled++] = prefix | subset;
            if (filled == kBatch)
                flush();
            return going;
        });
        if (going && filled > 0)
            flush();
        return going;
    }

    bool cancelled() const { return hooks_.cancel && hooks_.cancel->load(std::memory_order_relaxed); }

    void maybeYield(bool force = false)
    {
        if (!hooks_.progress)
            return;
        const auto now = Clock::now();
        if (force || now - last_ >= std::chrono::milliseconds(hooks_.yieldMs)) {
            last_ = now;
            hooks_.progress({generated_, static_cast<std::int64_t>(survivors_.size())});
        }
    }

    RunResult finish(bool cancelled)
    {
        std::sort(survivors_.begin(), survivors_.end(), Key_Less);
        survivors_.erase(std::unique(survivors_.begin(), survivors_.end()), survivors_.end());
        return {cancelled, generated_, std::move(survivors_)};
    }

private:
    using Clock = std::chrono::steady_clock;
    const RunContext& ctx_;
    const RunHooks& hooks_;
    Clock::time_point last_;
    std::int64_t generated_ = 0;
    std::vector<NumberMask> survivors_;
};

}  // namespace

RunResult Generate_Prediction(const CandidateGroups& g, const RunContext& ctx, const RunHooks& hooks)
{
    Runner run(ctx, hooks);
    const int axisCount = static_cast<int>(g.axis.size());
    const NumberMask axis = maskOf(g.axis);
    // Axis numbers given twice count twice, so such a combination never has six numbers.
    const int prefixCount = axisCount;
    const int r = 6 - axisCount;

    if (!ctx.c.on[4] && !run.pass(axis, prefixCount, g.other, r))
        return run.finish(true);
    for (const Ren_Kumi& pair : Ren_Kumi_Make(g.ren)) {
        if (run.cancelled())
            return run.finish(true);
        std::vector<int> candidates;
        for (int n : g.other)
            if (n != pair.No1 && n != pair.No2)
                candidates.push_back(n);
        NumberMask prefix = axis | pair.mask();
        // A pair number that is also an axis number is held twice: no survivor.
        const int count = std::popcount(prefix) == axisCount + 2 ? prefixCount + 2 : 7;
        if (!run.pass(prefix, count, candidates, r - 2))
            return run.finish(true);
    }
    run.maybeYield(true);
    return run.finish(false);
}

QString Kumi_Key(NumberMask m)
{
    // Written digit by digit into one string: the key is made for every survivor that is
    // painted, set or exported.
    QString key;
    key.reserve(17);
    for (int n = 1; n <= 43; ++n) {
        if (!(m & numberBit(n)))
            continue;
        if (!key.isEmpty())
            key += QLatin1Char('-');
        key += QLatin1Char(static_cast<char>('0' + n / 10));
        key += QLatin1Char(static_cast<char>('0' + n % 10));
    }
    return key;
}

QStringList Kumi_Keys(const std::vector<NumberMask>& survivors)
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(survivors.size()));
    for (NumberMask m : survivors)
        out << Kumi_Key(m);
    return out;
}

QString Survivor_Count_Text(std::int64_t count)
{
    QString digits = QString::number(count);
    for (qsizetype i = digits.size() - 3; i > (count < 0 ? 1 : 0); i -= 3)
        digits.insert(i, QLatin1Char(','));
    return QStringLiteral("予想組み合わせ数：") + digits + QStringLiteral("組");
}

}  // namespace ruzi
