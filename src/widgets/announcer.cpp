#include "widgets/announcer.h"

#include <QAccessibleWidget>
#include <QTimer>

namespace kv {
namespace {

constexpr int kShownMs = 4000;

QAccessibleInterface *announcerAccessible(const QString &className, QObject *object)
{
    if (className == u"kv::Announcer" && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Notification);
    return nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent) : QLabel(parent), m_hide(new QTimer(this))
{
    static const bool installed = [] {
        QAccessible::installFactory(announcerAccessible);
        return true;
    }();
    Q_UNUSED(installed);
    QFont small = font();
    small.setItalic(true);
    setFont(small);
    m_hide->setSingleShot(true);
    m_hide->setInterval(kShownMs);
    connect(m_hide, &QTimer::timeout, this, &QWidget::hide);
    hide();
}

void Announcer::announce(const QString &message)
{
    // Hidden while it changes, then shown anew: a reader says it once, as it appears.
    hide();
    setText(message);
    setAccessibleName(message);
    show();
    m_hide->start();
}

void Announcer::clear()
{
    // Only hidden: a name emptied would be said as an empty notification.
    m_hide->stop();
    hide();
}

} // namespace kv
