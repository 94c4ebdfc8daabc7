#pragma once

#include "publish/standalonepackage.h"

#include <QWidget>

namespace kv {

// The standalone program's window ("Examen"): the title area, the page area and the buttons.
// It shows the welcome page of its package.
class PlayerWindow : public QWidget
{
    Q_OBJECT

public:
    explicit PlayerWindow(const package::Contents &contents, QWidget *parent = nullptr);

private:
    QWidget *titleArea();
    QWidget *welcomePage();

    const package::Contents &m_contents;
};

} // namespace kv
