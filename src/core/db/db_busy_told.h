#pragma once
// A scope in which the database layer leaves the telling of another program's hold to its
// caller (see DbBusyToldByCaller).
namespace ruzi {

// While one lives, a failure because another program holds the database (ＤＢ使用中エラー)
// is logged and noted in the DbFaultWatch, but not shown: the caller tells it in one box
// that says what was not done and that it can be done again once the other program has
// finished. Every other failure is shown as always. Scopes nest.
class DbBusyToldByCaller {
public:
    DbBusyToldByCaller();
    ~DbBusyToldByCaller();
    DbBusyToldByCaller(const DbBusyToldByCaller&) = delete;
    DbBusyToldByCaller& operator=(const DbBusyToldByCaller&) = delete;
    // Whether the layer left such a failure untold while this scope lived (a step inside
    // may have watched its own cause: DbFaultWatch notes the innermost watch alone).
    bool held() const { return held_; }
    static bool active();
    // The layer: a hold left untold, noted in every open scope.
    static void noteHeld();

private:
    bool held_ = false;
    DbBusyToldByCaller* outer_ = nullptr;
};

}  // namespace ruzi
