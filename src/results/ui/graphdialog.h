#pragma once

#include "results/resultsgraph.h"

#include <QDialog>
#include <QImage>

#include <functional>

class QMenu;

namespace kv {

class Prompter;

// "Graphique": the listed results as a bar chart, drawn once when the window opens, with a menu
// to copy it, save it as a picture or print it.
class GraphDialog : public QDialog
{
    Q_OBJECT

public:
    GraphDialog(const results::GraphInput &input, Prompter &prompter, QWidget *parent);

    const QImage &image() const { return m_image; }
    QMenu *optionsMenu() const { return m_menu; }

    void copyGraph();
    void saveGraph();
    void printGraph();

    // Asks where to save the picture; empty when cancelled. Tests replace it.
    std::function<QString()> chooseFile;

private:
    results::GraphScene m_scene;
    QImage m_image;
    Prompter &m_prompter;
    QMenu *m_menu;
};

} // namespace kv
