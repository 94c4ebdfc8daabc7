#include "workspace/ui/questionnairegrid.h"

#include "model/questionnaire.h"
#include "richtext/rtfreader.h"
#include "richtext/textdocumentbridge.h"
#include "widgets/cellfont.h"
#include "workspace/ui/celleditor.h"
#include "workspace/ui/cellpainter.h"
#include "workspace/ui/themetablemodel.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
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
      m_painter(std::make_unique<CellPainter>(q)), m_prerender(new QTimer(this))
{
    // Cells are drawn ahead of the scrolling, a few at a time while the program is idle, so that
    // scrolling through a theme of rich-text rows only copies pictures; only as far as a user
    // reaches soon, the next few screens, and again from wherever the view scrolls to.
    m_prerender->setInterval(0);
    connect(m_prerender, &QTimer::timeout, this, &QuestionnaireGrid::prerenderSome);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (!m_prerender->isActive())
            m_prerender->start();
    });

    m_editor = new CellEditor(viewport());
    m_editor->setLeaveCheck([this](CellEditor::Move move) {
        const QModelIndex at = m_editing;
        switch (move) {
        case CellEditor::Move::Left:
            return at.column() > 0;
        case CellEditor::Move::Right:
            return at.column() < m_model->columnCount() - 1;
        case CellEditor::Move::Up:
            return at.row() > 0;
        case CellEditor::Move::Down:
            return at.row() < ThemeTableModel::kGridRows - 1;
        case CellEditor::Move::Next:
            break;
        }
        return true;
    });
    connect(m_editor, &CellEditor::leaveRequested, this, &QuestionnaireGrid::leaveCell);
    connect(m_editor, &CellEditor::cancelRequested, this, &QuestionnaireGrid::cancelEdit);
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

QuestionnaireGrid::~QuestionnaireGrid() = default;

void QuestionnaireGrid::showTheme(int index)
{
    m_editor->hide();
    m_editing = {};
    setUpdatesEnabled(false);
    // The pictures of text cells stay for the next theme and the way back; a media file may
    // have changed since.
    m_painter->forgetMedia();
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

void QuestionnaireGrid::forgetDrawnCells()
{
    m_painter->clear();
}

void QuestionnaireGrid::prerenderSome()
{
    const int rowsInUse =
        qMin(int(m_q.themes[m_model->theme()].rowCount), ThemeTableModel::kGridRows);
    // From the top of the view to three screens below its foot.
    constexpr int kScreensAhead = 3;
    const int top = qMax(0, rowAt(0));
    int bottom = rowAt(viewport()->height() - 1);
    if (bottom < 0)
        bottom = rowsInUse - 1;
    const int reach = qMin(rowsInUse - 1, bottom + kScreensAhead * (bottom - top + 1));
    if (m_nextRow < top || m_nextRow > reach + 1)
        m_nextRow = top; // the view moved away: ahead of where it is now
    // A few rows at a time, so that a key or a scroll waits no longer than they take.
    constexpr int kRowsAtOnce = 4;
    const int last = qMin(m_nextRow + kRowsAtOnce - 1, reach);
    if (m_nextRow <= last)
        renderRows(m_nextRow, last);
    m_nextRow = last + 1;
    if (m_nextRow > reach)
        m_prerender->stop();
}

void QuestionnaireGrid::renderRows(int first, int last)
{
    const int grid = showGrid() ? 1 : 0; // the view paints a cell inside its grid lines
    QList<CellRequest> requests;
    for (int row = first; row <= last; ++row) {
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const QModelIndex index = m_model->index(row, column);
            requests.append({index.data(ThemeTableModel::CellRole).toString(),
                             QSize(columnWidth(column) - grid, rowHeight(row) - grid)});
        }
    }
    m_painter->renderAll(requests, devicePixelRatioF());
}

void QuestionnaireGrid::paintEvent(QPaintEvent *event)
{
    // A screen of cells not drawn yet (the theme was just shown, or a jump far down) is drawn
    // all at once, on every core, before the view paints them one by one from what is drawn.
    const int first = rowAt(event->rect().top());
    if (first >= 0) {
        const int bottom = rowAt(event->rect().bottom());
        const int rowsInUse =
            qMin(int(m_q.themes[m_model->theme()].rowCount), ThemeTableModel::kGridRows);
        renderRows(first, qMin(bottom < 0 ? rowsInUse - 1 : bottom, rowsInUse - 1));
    }
    QTableView::paintEvent(event);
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

bool QuestionnaireGrid::isEditing() const
{
    return m_editor->isVisible() && m_editing.isValid();
}

int QuestionnaireGrid::currentGridRow() const
{
    return currentIndex().isValid() ? currentIndex().row() + 1 : 1;
}

QString QuestionnaireGrid::currentColumnName() const
{
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    return m_model->columnNames().value(column);
}

std::optional<gridcommands::CellAt> QuestionnaireGrid::currentCellAt() const
{
    return m_model->cellAt(currentGridRow() - 1, currentColumnName());
}

QString QuestionnaireGrid::currentCellText() const
{
    const std::optional<gridcommands::CellAt> at = currentCellAt();
    return at ? gridcommands::cellText(m_q, *at) : QString();
}

void QuestionnaireGrid::refresh()
{
    m_model->cellsChanged();
}

void QuestionnaireGrid::beginEdit(EditStart start, const QString &typed, Caret caret)
{
    if (!currentIndex().isValid())
        setCurrentIndex(m_model->index(0, 0));
    if (!currentCellAt())
        return;
    const QString stored = currentCellText();
    // A picture or a sound is changed in the organiser: a key typed on it opens the organiser
    // too, rather than replacing the reference with text.
    if (start == EditStart::Show && isMediaReference(stored)) {
        emit mediaEditRequested();
        return;
    }
    QuestionnaireSettings &s = m_q.settings;
    if (s.fontName.isEmpty())
        s.fontName = QStringLiteral("Arial");
    if (s.fontSize == 0)
        s.fontSize = 10;

    const QFont font = cellFont(s);
    const QTextCharFormat insertion = cellInsertionFormat(s);

    m_editor->clear();
    m_editor->document()->setDefaultFont(font);
    m_editor->setCurrentCharFormat(insertion);
    if (!typed.isEmpty()) {
        m_editor->insertPlainText(typed);
    } else if (!plainText(stored).isEmpty()) {
        if (rtf::isRichText(stored))
            rtf::loadRtf(*m_editor->document(), stored);
        else
            m_editor->textCursor().insertText(stored, insertion);
        QTextCursor cursor = m_editor->textCursor();
        switch (caret) {
        case Caret::SelectAll:
            cursor.select(QTextCursor::Document);
            break;
        case Caret::AtStart:
            cursor.movePosition(QTextCursor::Start);
            break;
        case Caret::AtEnd:
            cursor.movePosition(QTextCursor::End);
            break;
        }
        m_editor->setTextCursor(cursor);
    }
    // A cell passed through without a change keeps its stored form (plain text stays plain).
    if (typed.isEmpty())
        m_editor->document()->setModified(false);
    m_editing = currentIndex();
    if (start == EditStart::Prepare)
        return;
    placeEditor();
    m_editor->show();
    m_editor->setFocus();
    emit editStarted();
}

void QuestionnaireGrid::placeEditor()
{
    if (!m_editing.isValid())
        return;
    const QRect cell = visualRect(m_editing);
    m_editor->setGeometry(cell.adjusted(0, 0, -1, 0));
}

void QuestionnaireGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (isEditing())
        placeEditor();
}

void QuestionnaireGrid::commitEdit(Commit commit)
{
    if (!m_editing.isValid() || (commit == Commit::Typing && !m_editor->isVisible()))
        return;
    const QModelIndex editing = m_editing;
    m_editing = {};
    const std::optional<gridcommands::CellAt> at =
        m_model->cellAt(editing.row(), m_model->columnNames().value(editing.column()));
    if (at && m_editor->document()->isModified()) {
        // The undo level keeps the row heights as the user sees them.
        storeRowHeights();
        // A cell left empty stays empty rather than holding an empty document.
        const QString value = m_editor->document()->isEmpty()
                                  ? QString()
                                  : rtf::toRtf(*m_editor->document(), m_q.settings.fontName);
        if (gridcommands::setCell(
                m_q, *at, value, commit == Commit::Typing ? QStringLiteral("Frappe") : QString())) {
            storeRowHeights();
            emit cellCommitted();
        }
    }
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    emit editEnded();
    m_model->cellsChanged();
    if (hadFocus)
        setFocus();
}

void QuestionnaireGrid::cancelEdit()
{
    m_editing = {};
    m_editor->hide();
    emit editEnded();
    setFocus();
}

void QuestionnaireGrid::leaveCell(CellEditor::Move move)
{
    const QModelIndex from = m_editing;
    commitEdit();
    int row = from.row();
    int column = from.column();
    Caret caret = Caret::SelectAll;
    switch (move) {
    case CellEditor::Move::Next:
        if (column + 1 < m_model->columnCount()) {
            ++column;
        } else if (row + 1 < ThemeTableModel::kGridRows) {
            column = 0;
            ++row;
        }
        break;
    case CellEditor::Move::Left:
        --column;
        caret = Caret::AtEnd;
        break;
    case CellEditor::Move::Right:
        ++column;
        caret = Caret::AtStart;
        break;
    case CellEditor::Move::Up:
        --row;
        caret = Caret::AtEnd;
        break;
    case CellEditor::Move::Down:
        ++row;
        caret = Caret::AtStart;
        break;
    }
    setCurrentIndex(m_model->index(row, column));
    scrollTo(currentIndex());
    beginEdit(EditStart::Show, {}, caret);
}

void QuestionnaireGrid::keyPressEvent(QKeyEvent *event)
{
    // Tab goes from cell to cell; Ctrl+Tab leaves the grid for the window's next control.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        event->modifiers().testFlag(Qt::ControlModifier)) {
        QWidget::focusNextPrevChild(event->key() == Qt::Key_Tab &&
                                    !event->modifiers().testFlag(Qt::ShiftModifier));
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        beginEdit();
        return;
    case Qt::Key_Escape:
        commitEdit();
        return;
    default:
        break;
    }
    // Any key that types a character starts the editor with it, AltGr ones too ("€", "@",
    // "Œ"), which some keyboards report with Ctrl and Alt held; Ctrl alone or Meta is a command.
    const QString text = event->text();
    const Qt::KeyboardModifiers held = event->modifiers();
    const bool command = held.testFlag(Qt::MetaModifier) ||
                         (held.testFlag(Qt::ControlModifier) && !held.testFlag(Qt::AltModifier));
    if (!text.isEmpty() && text[0].isPrint() && !command) {
        beginEdit(EditStart::Show, text);
        return;
    }
    QTableView::keyPressEvent(event);
}

void QuestionnaireGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (currentIndex().isValid())
        beginEdit();
}

void QuestionnaireGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (isEditing() && current != m_editing)
        commitEdit();
}

} // namespace kv
