#pragma once

#include <QPushButton>
#include <QString>
#include <QWidget>

// The push button of `parent` with this caption ("&Fermer"), or null.
inline QPushButton *button(QWidget *parent, const QString &text)
{
    for (QPushButton *candidate : parent->findChildren<QPushButton *>())
        if (candidate->text() == text)
            return candidate;
    return nullptr;
}
