#include "editor/ResearchPage.h"

#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Cells take the text as it is typed, so that a save started while a cell is being edited
// (by its shortcut or from the menu, which leave the cell's editor open) writes what the cell
// shows.
class TTypedCellDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto *line = qobject_cast<QLineEdit *>(editor)) {
            auto *self = const_cast<TTypedCellDelegate *>(this);
            connect(line, &QLineEdit::textEdited, self, [self, line] { Q_EMIT self->commitData(line); });
        }
        return editor;
    }
};

} // namespace

TResearchPage::TResearchPage(TScenarioDocument &document, TPromptService &, QWidget *parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(u"pageResearch"_s);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(u"Specify the Threshhold values for the Research Groups.  If you want to eliminate a Group, just give it an extremely high value."_s, this);
    label->setWordWrap(true);
    layout->addWidget(label);
    gridResearch = new QTableWidget(1 + ResearchGroupCount, 2, this);
    gridResearch->setObjectName(u"gridResearch"_s);
    gridResearch->horizontalHeader()->hide();
    gridResearch->verticalHeader()->hide();
    gridResearch->horizontalHeader()->setDefaultSectionSize(85);
    gridResearch->verticalHeader()->setDefaultSectionSize(20);
    gridResearch->setEditTriggers(QAbstractItemView::AllEditTriggers);
    gridResearch->setItemDelegate(new TTypedCellDelegate(gridResearch));
    gridResearch->setTabKeyNavigation(false);
    gridResearch->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QBrush fixedBrush = palette().button();
    for (int row = 0; row < gridResearch->rowCount(); ++row)
        for (int column = 0; column < 2; ++column) {
            auto *item = new QTableWidgetItem;
            if (row == 0 || column == 0) {
                item->setFlags(Qt::ItemIsEnabled);
                item->setBackground(fixedBrush);
            }
            gridResearch->setItem(row, column, item);
        }
    layout->addWidget(gridResearch, 1);
    FillGrid();
    // A threshold typed is an edit of the document; the keystrokes into one cell are one.
    connect(gridResearch, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (m_filling || item->column() != 1 || item->row() < 1)
            return;
        m_document.SetResearchCell(item->row() - 1, item->text());
    });
    connect(&m_document, &TScenarioDocument::ResearchChanged, this, &TResearchPage::FillGrid);
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, &TResearchPage::FillGrid);
}

void TResearchPage::FillGrid()
{
    const QScopedValueRollback filling(m_filling, true);
    SetCell(0, 0, u"Research Group"_s);
    SetCell(1, 0, u"Threshhold"_s);
    for (int group = 0; group < ResearchGroupCount; ++group) {
        SetCell(0, group + 1, ResearchGroupNames()[size_t(group)]);
        SetCell(1, group + 1, m_document.ResearchCells()[size_t(group)]);
    }
    FitFirstColumn();
}

QString TResearchPage::Cell(int column, int row) const
{
    return gridResearch->item(row, column)->text();
}

void TResearchPage::SetCell(int column, int row, const QString &text)
{
    gridResearch->item(row, column)->setText(text);
}

std::array<QString, ResearchGroupCount> TResearchPage::ThresholdCells() const
{
    std::array<QString, ResearchGroupCount> cells;
    for (int group = 0; group < ResearchGroupCount; ++group)
        cells[size_t(group)] = Cell(1, group + 1);
    return cells;
}

void TResearchPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    FitFirstColumn();
}

void TResearchPage::FitFirstColumn()
{
    // Before the page is first laid out the grid has no width yet: the column is then at
    // least as wide as its longest name, so the names show in full on first view.
    int names = 85;
    for (int row = 0; row < gridResearch->rowCount(); ++row)
        names = std::max(names, gridResearch->fontMetrics().horizontalAdvance(Cell(0, row)) + 12);
    const int width = gridResearch->viewport()->width() - gridResearch->columnWidth(1);
    gridResearch->setColumnWidth(0, std::max(names, width));
}

void TResearchPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    FitFirstColumn();
}
