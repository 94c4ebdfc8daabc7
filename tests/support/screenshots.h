#pragma once

#include <QString>
#include <QWidget>

namespace kv::test {

// Saves a picture of `widget` when KAVELIO_SCREENSHOTS names a folder, to look at what a UI test
// showed.
inline void saveScreenshot(QWidget *widget, const QString &name)
{
    const QString folder = qEnvironmentVariable("KAVELIO_SCREENSHOTS");
    if (!folder.isEmpty())
        widget->grab().save(folder + u'/' + name + QStringLiteral(".png"));
}

} // namespace kv::test
