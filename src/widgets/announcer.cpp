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
    setText(message);
    setAccessibleName(message);
    // Shown anew, so that the alert appears again even when it was still on screen.
    hide();
    show();
    m_hide->start();
}

void Announcer::clear()
{
    m_hide->stop();
    hide();
    setText({});
    setAccessibleName({});
}

} // namespace kv
