/*
 * Lays a bar chart out once, turns it into a picture, and lets the user copy, save or print it.
 * Copying and saving use the pixel image shown in the window, while printing paints the scene anew
 * at the printer's resolution. Because both come from the one layout, the randomly drawn bar
 * colours are the same on screen, in the file and on paper. Failures to save or print are reported
 * through the prompter, but giving up the file choice ends quietly.
 */
#include "results/ui/graphdialog.h"

#include "core/safesave.h"
#include "platform/printers.h"
#include "platform/prompter.h"
#include "widgets/filedialogs.h"

#include <QBuffer>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

// The image is made from the scene, and members are initialised in the order the class declares
// them, so m_scene has to stay declared before m_image.
GraphDialog::GraphDialog(const results::GraphInput &input, Prompter &prompter, QWidget *parent)
    : QDialog(parent), m_scene(results::layoutGraph(input)), m_image(results::graphImage(m_scene)),
      m_prompter(prompter), m_menu(new QMenu(this))
{
    setWindowTitle(QStringLiteral("Graphique"));
    chooseFile = [this] {
        return filedialogs::saveTypedFile(
            this, QStringLiteral("Enregistrer le graphique dans une image"),
            QStringLiteral("graphique.bmp"),
            {QStringLiteral("Image bitmap (*.bmp)"), QStringLiteral("Image PNG (*.png)")});
    };

    // The drawing is a picture: covering the window never loses it.
    auto *area = new QLabel(this);
    area->setPixmap(QPixmap::fromImage(m_image));
    area->setFixedSize(m_image.size());
    area->setContextMenuPolicy(Qt::CustomContextMenu);
    area->setAccessibleName(QStringLiteral("Graphique des résultats"));

    QAction *copy = m_menu->addAction(QStringLiteral("Copier dans le &Presse-papiers"), this,
                                      &GraphDialog::copyGraph);
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    QAction *save = m_menu->addAction(QStringLiteral("Enregistrer dans une image &bitmap"), this,
                                      &GraphDialog::saveGraph);
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    m_menu->addSeparator();
    QAction *print = m_menu->addAction(QStringLiteral("&Imprimer"), this, &GraphDialog::printGraph);
    print->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    m_menu->setDefaultAction(print);
    // The shortcuts work in the window, without opening the menu.
    for (QAction *action : {copy, save, print}) {
        action->setShortcutContext(Qt::WindowShortcut);
        // The dialog becomes one of the action's own widgets, so the shortcut belongs to this
        // window and not just to a closed menu.
        addAction(action);
    }
    connect(area, &QWidget::customContextMenuRequested, this,
            [this, area](const QPoint &at) { m_menu->exec(area->mapToGlobal(at)); });

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *close =
        buttons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
    QPushButton *options =
        buttons->addButton(QStringLiteral("&Options"), QDialogButtonBox::ActionRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(options, &QPushButton::clicked, this,
            [this, options] { m_menu->exec(options->mapToGlobal(QPoint(0, options->height()))); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(area);
    layout->addWidget(buttons);
    // The window keeps to the size its contents ask for and can't be resized, which suits a
    // picture of fixed size.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void GraphDialog::copyGraph()
{
    QGuiApplication::clipboard()->setImage(m_image);
}

void GraphDialog::saveGraph()
{
    // An unset chooseFile counts as a cancelled choice; calling an empty std::function would
    // throw.
    const QString path = chooseFile ? chooseFile() : QString();
    if (path.isEmpty())
        return;
    // The extension alone decides the format, in either letter case: "notes.PNG" gives a PNG, any
    // other ending a bitmap.
    const bool png = path.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QString error;
    // The picture is encoded in memory first, so a failed encoding does not touch the chosen file.
    if (m_image.save(&buffer, png ? "PNG" : "BMP")) {
        if (saveFileAtomically(path, bytes, &error))
            return;
    } else {
        error = QStringLiteral("l'image n'a pas pu être préparée.");
    }
    m_prompter.beep();
    m_prompter.message(MessageIcon::Warning, QStringLiteral("Graphique"),
                       QStringLiteral("Une erreur est survenue pendant l'enregistrement du "
                                      "fichier.\r\rErreur : ") +
                           error);
}

void GraphDialog::printGraph()
{
    QString error;
    if (!defaultPrinterExists()) {
        error = QStringLiteral("aucune imprimante n'est installée.");
    } else {
        QPrinter printer(QPrinter::HighResolution);
        printer.setDocName(QStringLiteral("Graphique Kavescore"));
        QPainter painter;
        if (!painter.begin(&printer)) {
            error = QStringLiteral("l'imprimante n'a pas pu être ouverte.");
        } else {
            // The whole area on one page, as large as the page allows without distortion.
            const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
            // The smaller ratio is taken so that both sides fit. On a page of 4800 by 6800 pixels
            // the ratios are about 0.49 and 1.07; with 0.49 the chart fills the width and is about
            // 3143 pixels high.
            const double fit = std::min(page.width() / results::GraphScene::kWidth,
                                        page.height() / results::GraphScene::kHeight);
            paintGraph(painter, m_scene,
                       QRectF(0, 0, results::GraphScene::kWidth * fit,
                              results::GraphScene::kHeight * fit));
            // Ended explicitly rather than by the destructor, so that a failure to finish the job
            // can still be reported.
            if (!painter.end())
                error = QStringLiteral("l'impression n'a pas pu être terminée.");
        }
    }
    // An empty error means success, so a failing branch above has to set a text to be reported.
    if (error.isEmpty())
        return;
    m_prompter.beep();
    m_prompter.message(
        MessageIcon::Warning, QStringLiteral("Graphique"),
        QStringLiteral("Une erreur est survenue pendant l'impression.\r\rErreur : ") + error);
}

} // namespace kv
