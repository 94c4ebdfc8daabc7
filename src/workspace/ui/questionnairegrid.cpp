#include "workspace/ui/questionnairegrid.h"

#include "model/questionnaire.h"
#include "workspace/ui/cellpainter.h"
#include "workspace/ui/themetablemodel.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace kv {
namespace {

class CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(CellPainter &painter, QObject *parent)
        : QStyledItemDelegate(parent), m_cells(painter)
    {
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        if (option.state & QStyle::State_Selected) {
            painter->fillRect(option.rect, option.palette.color(QPalette::Highlight).lighter(185));
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
            painter->restore();
        }
        m_cells.paint(*painter, option.rect, index.data(ThemeTableModel::CellRole).toString());
    }

private:
    CellPainter &m_cells;
};

} // namespace

QuestionnaireGrid::QuestionnaireGrid(Questionnaire &q, QWidget *parent)
    : QTableView(parent), m_q(q), m_model(new ThemeTableModel(q, this)),
      m_painter(new CellPainter(q))
{
    setModel(m_model);
    setItemDelegate(new CellDelegate(*m_painter, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setDefaultSectionSize(260);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    verticalHeader()->setDefaultAlignment(Qt::AlignRight | Qt::AlignVCenter);
    verticalHeader()->setMinimumWidth(36);
    setAccessibleName(QStringLiteral("Grille des questions"));
}

QuestionnaireGrid::~QuestionnaireGrid()
{
    delete m_painter;
}

void QuestionnaireGrid::showTheme(int index)
{
    setUpdatesEnabled(false);
    m_painter->clear();
    m_model->setTheme(index);
    const Theme &theme = m_q.themes[m_model->theme()];
    const int defaultHeight = twipsToPixels(kDefaultRowHeight);
    verticalHeader()->setDefaultSectionSize(defaultHeight);
    for (int row = 0; row < ThemeTableModel::kGridRows; ++row) {
        int twips = kDefaultRowHeight;
        if (row < theme.rowCount && theme.rows[row].rowHeight > 0)
            twips = theme.rows[row].rowHeight;
        if (twips != kDefaultRowHeight)
            setRowHeight(row, twipsToPixels(twips));
    }
    setUpdatesEnabled(true);
    setCurrentIndex(m_model->index(0, 0));
    scrollToTop();
}

void QuestionnaireGrid::storeRowHeights()
{
    Theme &theme = m_q.themes[m_model->theme()];
    for (int row = 0; row <= theme.rowCount && row < ThemeTableModel::kGridRows; ++row) {
        // A height the user did not change keeps its exact twips; pixels are coarser.
        const int stored = theme.rows[row].rowHeight > 0 ? theme.rows[row].rowHeight
                                                         : kDefaultRowHeight;
        const int pixels = rowHeight(row);
        theme.rows[row].rowHeight =
            qint16(twipsToPixels(stored) == pixels ? stored : qMin(32767, pixelsToTwips(pixels)));
    }
}

} // namespace kv
