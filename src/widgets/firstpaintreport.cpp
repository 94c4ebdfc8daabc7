/*
 * Reports a window's first paint through an event filter that then removes and deletes itself.
 */
#include "widgets/firstpaintreport.h"

#include <QEvent>
#include <QWidget>

#include <cstdio>

namespace kv {

namespace {

class FirstPaintReport : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            std::fputs("painted\n", stdout);
            // The program goes on running, so without the flush the word could stay in the buffer.
            std::fflush(stdout);
            watched->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void reportFirstPaint(QWidget *window)
{
    window->installEventFilter(new FirstPaintReport(window));
}

} // namespace kv
