#include "workspace/ui/paperoutput.h"

#include "core/paths.h"
#include "platform/printers.h"
#include "platform/prompter.h"
#include "publish/paperdocument.h"
#include "widgets/workinthread.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QStandardPaths>

namespace kv {

namespace {

void setMargins(QPrinter &printer)
{
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
}

} // namespace

bool PaperOutput::print(const QString &html, const QString &documentName, QWidget *parent,
                        Prompter &prompter)
{
    // The printer of the system, with its own dialog (a PDF file is one of its choices).
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(documentName);
    setMargins(printer);
    // Without a printer the dialog proposes a PDF file in the user's documents: this system
    // always offers one, and a teacher may print it elsewhere.
    if (!defaultPrinterExists()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString name = paths::safeFileName(documentName.trimmed());
        // A documents folder that does not exist yet would refuse the file: the home then.
        QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!QFileInfo(folder).isDir())
            folder = QDir::homePath();
        printer.setOutputFileName(folder + u'/' +
                                  (name.isEmpty() ? QStringLiteral("Kavelio") : name) +
                                  QStringLiteral(".pdf"));
    }
    QPrintDialog chooser(&printer, parent);
    if (chooser.exec() != QDialog::Accepted)
        return false;
    // A large exam takes a while: it is laid out and printed in a thread of its own, part by
    // part, while the window shows how far it is and lets the user stop it.
    QString error;
    const bool toFile =
        printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    const WorkOutcome outcome = runInThread(
        parent, QStringLiteral("Imprimer"), QStringLiteral("Impression en cours..."),
        [&](const WorkProgress &progress) {
            // Written whole or not at all: Qt's own PDF output reports no full disk.
            if (toFile)
                return printHtmlToPdf(html, printer.outputFileName(), documentName, &error,
                                      progress);
            // Stopped, the printer drops the job rather than print the pages done so far.
            return printPaperDocument(html, printer, progress, [&printer] { printer.abort(); }) &&
                   printer.printerState() != QPrinter::Error;
        });
    if (outcome.cancelled)
        return false;
    if (!outcome.succeeded)
        prompter.message(MessageIcon::Warning, QStringLiteral("Imprimer"),
                         QStringLiteral("L'impression a échoué.") +
                             (error.isEmpty() ? QString() : u' ' + error));
    return outcome.succeeded;
}

void PaperOutput::preview(const QString &html, QWidget *parent)
{
    QPrinter printer(QPrinter::HighResolution);
    setMargins(printer);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("Aperçu avant impression"));
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&html](QPrinter *target) { printPaperDocument(html, *target); });
    dialog.showMaximized();
    dialog.exec();
}

} // namespace kv
