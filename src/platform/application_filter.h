#pragma once
// An event filter that watches every object of the application, installed once: later
// calls, and calls before the application exists, do nothing.
#include <QCoreApplication>

namespace ruzi {

template <class Filter>
void installApplicationFilterOnce()
{
    static Filter* filter = nullptr;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new Filter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

}  // namespace ruzi
