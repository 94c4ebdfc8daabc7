/*
 * Builds the window for one finished exam: a summary form, a table of its questions, and a preview
 * that follows the table's current row. The constructor sets everything up and keeps its own copy
 * of the record, because the preview is made from it whenever the current row changes later.
 * Position ties the two together: the row's place in the table is the question index handed to
 * questionPreview.
 */
#include "results/ui/detailsdialog.h"

#include "results/recorddetails.h"
#include "widgets/screenfit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kv {

DetailsDialog::DetailsDialog(const ResultRecord &record, bool scoreAsPercent, QWidget *parent)
    : QDialog(parent), m_record(record)
{
    setWindowTitle(QStringLiteral("Détails"));

    auto *summary = new QGroupBox(QStringLiteral("Détails questionnaire"), this);
    auto *form = new QFormLayout(summary);
    for (const results::DetailLine &line : results::recordSummary(record, scoreAsPercent)) {
        // A field rather than a label: however long a title is, the window keeps its width.
        auto *value = new QLineEdit(line.value, summary);
        value->setReadOnly(true);
        value->setFrame(false);
        // Shows a long value from its beginning rather than from its end.
        value->setCursorPosition(0);
        value->setStyleSheet(QStringLiteral("QLineEdit { background: transparent }"));
        form->addRow(line.label, value);
    }

    auto *hint =
        new QLabel(QStringLiteral("&Cliquez sur une question pour avoir des détails :"), this);
    m_questions = new QTreeWidget(this);
    m_questions->setRootIsDecorated(false);
    m_questions->setUniformRowHeights(true);
    m_questions->setHeaderLabels({QStringLiteral("N°"), QStringLiteral("Thème"),
                                  QStringLiteral("Score"), QStringLiteral("Début"),
                                  QStringLiteral("Fin")});
    for (const QStringList &row : results::questionRows(record))
        new QTreeWidgetItem(m_questions, row);
    // The second column takes the spare width, so the last one has its stretching switched off
    // below; the others are fitted to their contents, which works because the rows are already
    // there.
    m_questions->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_questions->setTextElideMode(Qt::ElideRight);
    m_questions->header()->setStretchLastSection(false);
    for (int column : {0, 2, 3, 4})
        m_questions->resizeColumnToContents(column);
    // The mnemonic in the hint then moves the focus to the table.
    hint->setBuddy(m_questions);

    auto *previewBox = new QGroupBox(QStringLiteral("Aperçu de la question"), this);
    m_preview = new QPlainTextEdit(previewBox);
    m_preview->setReadOnly(true);
    m_preview->setMinimumHeight(110);
    auto *previewLayout = new QVBoxLayout(previewBox);
    previewLayout->addWidget(m_preview);
    // Connected before the first item is made current below, so that this very change fills the
    // preview. With no current item the preview is emptied.
    connect(m_questions, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        m_preview->setPlainText(
            item ? results::questionPreview(m_record, m_questions->indexOfTopLevelItem(item))
                 : QString());
    });

    // The first question is shown, and chosen in the list, from the start.
    if (QTreeWidgetItem *first = m_questions->topLevelItem(0)) {
        m_questions->setCurrentItem(first);
        first->setSelected(true);
    }

    auto *buttons = new QDialogButtonBox(this);
    // The reject role makes a click on the button emit rejected, which is what closes the window
    // below.
    QPushButton *close =
        buttons->addButton(QStringLiteral("&Fermer"), QDialogButtonBox::RejectRole);
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(summary);
    layout->addWidget(hint);
    layout->addWidget(m_questions, 1);
    layout->addWidget(previewBox);
    layout->addWidget(buttons);
    resizeWithinScreen(*this, QSize(620, 600));
    setMaximumWidth(900);
}

QString DetailsDialog::preview() const
{
    return m_preview->toPlainText();
}

} // namespace kv
