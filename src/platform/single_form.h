#pragma once
// Windows are single global instances: created on first use, deleted when unloaded.
#include <QPointer>
#include <QWidget>

namespace ruzi {

template <class Form>
class SingleForm {
public:
    // The instance, created (not shown) when there is none.
    static Form* get()
    {
        if (!slot())
            slot() = new Form();
        return slot();
    }
    // The instance when loaded, else nullptr.
    static Form* loaded() { return slot(); }
    // Closes and deletes the instance; nothing when not loaded.
    static void unload()
    {
        if (Form* f = slot()) {
            slot() = nullptr;
            f->hide();
            f->deleteLater();
        }
    }

private:
    static QPointer<Form>& slot()
    {
        static QPointer<Form> instance;
        return instance;
    }
};

}  // namespace ruzi
