#include "workspace/ui/questionnairegrid.h"

#include "model/questionnaire.h"
#include "workspace/ui/cellpainter.h"
#include "workspace/ui/themetablemodel.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>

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
      m_painter(new CellPainter(q)), m_prerender(new QTimer(this))
{
    // Cells are drawn ahead of the scrolling, a few at a time while the program is idle, so that
    // scrolling through a theme of rich-text rows only copies pictures.
    m_prerender->setInterval(0);
    connect(m_prerender, &QTimer::timeout, this, &QuestionnaireGrid::prerenderSome);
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
    m_nextRow = 0;
    m_prerender->start();
}

bool QuestionnaireGrid::isPrerendering() const
{
    return m_prerender->isActive();
}

void QuestionnaireGrid::prerenderSome()
{
    const int rowsInUse =
        qMin(int(m_q.themes[m_model->theme()].rowCount), ThemeTableModel::kGridRows);
    const qreal ratio = devicePixelRatioF();
    const int grid = showGrid() ? 1 : 0; // the view paints a cell inside its grid lines
    for (int drawn = 0; m_nextRow < rowsInUse && drawn < 8; ++m_nextRow, ++drawn) {
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const QModelIndex index = m_model->index(m_nextRow, column);
            const QSize size(columnWidth(column) - grid, rowHeight(m_nextRow) - grid);
            m_painter->render(index.data(ThemeTableModel::CellRole).toString(), size, ratio);
        }
    }
    if (m_nextRow >= rowsInUse)
        m_prerender->stop();
}

void QuestionnaireGrid::storeRowHeights()
{
    Theme &theme = m_q.themes[m_model->theme()];
    for (int row = 0; row <= theme.rowCount && row < ThemeTableModel::kGridRows; ++row) {
        // A height the user did not change keeps its exact twips; pixels are coarser.
        const int stored =
            theme.rows[row].rowHeight > 0 ? theme.rows[row].rowHeight : kDefaultRowHeight;
        const int pixels = rowHeight(row);
        theme.rows[row].rowHeight =
            qint16(twipsToPixels(stored) == pixels ? stored : qMin(32767, pixelsToTwips(pixels)));
    }
}

} // namespace kv
