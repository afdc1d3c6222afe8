/*
 * Shows the stances between nations as a coloured table, a row's nation toward a column's nation,
 * grouped by alliance. The model takes its nations from the document and lays itself out anew when
 * nations or alliances change. A typed cell goes through setData and OnEdit to EditCell, a pasted
 * block through PasteText, and both end in the document's SetStances; the model itself stores no
 * stance. The filter box narrows the rows while the columns keep all nations. Because a new layout
 * moves cells, the view and the grid find their place again by nation rather than by index.
 */
#include "editor/StanceGrid.h"

#include "editor/ScenarioDocument.h"
#include "editor/StanceText.h"
#include "editor/commands/StanceCommands.h"
#include "model/Nation.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

// The marks of the alliance groups, in group order; nations without an alliance are grey.
constexpr std::array<QRgb, 8> GroupColors = {0x1f77b4, 0xff7f0e, 0x9467bd, 0x8c564b,
                                             0xe377c2, 0x17becf, 0xbcbd22, 0x2ca02c};
const QColor NoAllianceColor(0xa0, 0xa0, 0xa0);

// Blends each colour channel in a straight line: t = 0 gives a, t = 1 gives b.
QColor Mix(const QColor &a, const QColor &b, double t)
{
    auto mix = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

QString PairText(const TNation *nation, const TNation *other)
{
    return nation->Name() + u" toward "_s + other->Name() + u": "_s + QString::number(nation->Stance(other));
}

} // namespace

// ---- the model ----

TStanceGridModel::TStanceGridModel(TScenarioDocument &document, QObject *parent)
    : QAbstractTableModel(parent), m_document(document)
{
    connect(&m_document, &TScenarioDocument::ScenarioClosing, this, &TStanceGridModel::Forget);
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, &TStanceGridModel::Rebuild);
    connect(&m_document, &TScenarioDocument::NationsChanged, this, &TStanceGridModel::Rebuild);
    connect(&m_document, &TScenarioDocument::AllianceAdded, this, &TStanceGridModel::Rebuild);
    connect(&m_document, &TScenarioDocument::AllianceRemoved, this, &TStanceGridModel::Rebuild);
    connect(&m_document, &TScenarioDocument::StancesChanged, this, &TStanceGridModel::StancesChanged);
    Rebuild();
}

// No value shows all nations, an empty text those without an alliance, and a name that one group.
// An unchanged filter returns early and so spares the view a reset.
void TStanceGridModel::SetAllianceFilter(const std::optional<QString> &alliance)
{
    if (alliance == m_filter)
        return;
    m_filter = alliance;
    Rebuild();
}

// Gives the alliance in the spelling of the document's list, so nations that write "axis" and
// "Axis" fall into one group when the list holds either. A name the list lacks is returned as it
// stands.
QString TStanceGridModel::GroupOf(const TNation *nation) const
{
    const QString &alliance = nation->Alliance();
    if (alliance.isEmpty())
        return QString();
    for (const QString &name : m_document.Alliances())
        if (name.compare(alliance, Qt::CaseInsensitive) == 0)
            return name;
    return alliance;
}

int TStanceGridModel::GroupIndex(const TNation *nation) const
{
    return int(m_groups.indexOf(GroupOf(nation)));
}

void TStanceGridModel::Rebuild()
{
    beginResetModel();
    // The groups: the alliance list, alliances only nations name, then nations without one.
    m_groups = m_document.Alliances();
    m_columns = m_document.Nations();
    // The group list has to be complete before the sort below, which ranks nations by their place
    // in it. With A and B listed and a nation naming C, the order is A, B, C and then the empty
    // group, at 0 to 3.
    for (const TNation *nation : m_columns)
        if (const QString group = GroupOf(nation); !group.isEmpty() && !m_groups.contains(group))
            m_groups << group;
    m_groups << QString();
    // A stable sort keeps the document's order of nations within each group.
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [this](const TNation *a, const TNation *b) { return GroupIndex(a) < GroupIndex(b); });
    m_rows.clear();
    // The filter applies to rows alone, so a row and a column with the same number may stand for
    // different nations. Look each one up through RowNation or ColumnNation.
    for (TNation *nation : m_columns)
        if (!m_filter || GroupOf(nation) == *m_filter)
            m_rows << nation;
    endResetModel();
}

// Drops the nation pointers when the scenario closes, inside a reset so that the view lets go of
// its indexes too. The filter stays until the next scenario's groups are known.
void TStanceGridModel::Forget()
{
    beginResetModel();
    m_rows.clear();
    m_columns.clear();
    endResetModel();
}

// Reports the whole grid as changed without a reset, so the current cell and the selection stay.
// An empty grid has no corner cells to name and reports nothing.
void TStanceGridModel::StancesChanged()
{
    if (!m_rows.isEmpty() && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(int(m_rows.size()) - 1, int(m_columns.size()) - 1));
}

// A row outside the table gives null, including the -1 of an invalid index, so callers can pass
// the current index's row without testing it first.
TNation *TStanceGridModel::RowNation(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row] : nullptr;
}

TNation *TStanceGridModel::ColumnNation(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : nullptr;
}

int TStanceGridModel::RowOf(const TNation *nation) const
{
    return int(m_rows.indexOf(nation));
}

int TStanceGridModel::ColumnOf(const TNation *nation) const
{
    return int(m_columns.indexOf(nation));
}

int TStanceGridModel::rowCount(const QModelIndex &parent) const
{
    // In a table a cell has no children, so a valid parent must answer 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int TStanceGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QColor TStanceGridModel::StanceColor(int stance)
{
    const QColor neutral(236, 236, 236), hostile(215, 48, 39), friendly(26, 152, 80);
    // The clamp keeps the blend within its two end colours. A stance of 50 lies halfway between
    // neutral and friendly: (131, 194, 158).
    const int v = std::clamp(stance, -100, 100);
    return Mix(neutral, v < 0 ? hostile : friendly, std::abs(v) / 100.0);
}

QVariant TStanceGridModel::data(const QModelIndex &index, int role) const
{
    const TNation *nation = RowNation(index.row());
    const TNation *other = ColumnNation(index.column());
    if (!nation || !other)
        return {};
    const int stance = nation->Stance(other);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::number(stance);
    case StanceRole:
        return stance;
    case Qt::BackgroundRole:
        return StanceColor(stance);
    case Qt::ForegroundRole:
        if (!nation->Alive() || !other->Alive())
            return QColor(Qt::darkGray);
        // Strong stances have a dark background and need light text: 60 is still written in black,
        // 61 and -61 in white.
        return std::abs(stance) > 60 ? QColor(Qt::white) : QColor(Qt::black);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ToolTipRole:
        return PairText(nation, other);
    default:
        return {};
    }
}

// Answers for both headers. Pass m_rows or m_columns itself, not a copy, because the decoration
// tells the two apart by address.
QVariant TStanceGridModel::HeaderOf(const QList<TNation *> &nations, int section, int role) const
{
    if (section < 0 || section >= nations.size())
        return {};
    const TNation *nation = nations[section];
    const QString group = GroupOf(nation);
    // The colours repeat when the groups outnumber them: the ninth group, index 8, gets the first
    // colour again.
    const QColor mark = group.isEmpty() ? NoAllianceColor : QColor(GroupColors[size_t(GroupIndex(nation)) % GroupColors.size()]);
    switch (role) {
    case Qt::DisplayRole:
        return nation->Name();
    case Qt::DecorationRole: {
        // A square of the group's colour before the row's name; the columns are too narrow
        // for one and show the colour as their background.
        if (&nations != &m_rows)
            return {};
        QPixmap square(8, 8);
        square.fill(mark);
        return square;
    }
    case Qt::BackgroundRole:
        return Mix(QColor(Qt::white), mark, 0.35);
    case Qt::ToolTipRole:
        return nation->Name() + u" ("_s + (group.isEmpty() ? u"no alliance"_s : group) + u')'
             + (nation->Alive() ? QString() : u", out of play"_s);
    case AllianceRole:
        return group;
    case GroupStartRole:
        // True where the group differs from that of the section before. The delegate reads this to
        // place its lines and leaves out section 0, which has nothing before it.
        return section == 0 || GroupOf(nations[section - 1]) != group;
    default:
        return {};
    }
}

QVariant TStanceGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return HeaderOf(orientation == Qt::Vertical ? m_rows : m_columns, section, role);
}

Qt::ItemFlags TStanceGridModel::flags(const QModelIndex &index) const
{
    const TNation *nation = RowNation(index.row());
    const TNation *other = ColumnNation(index.column());
    if (!nation || !other)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    // The setter changes nothing for a nation out of play.
    if (nation->Alive() && other->Alive())
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool TStanceGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    TNation *nation = RowNation(index.row());
    TNation *other = ColumnNation(index.column());
    if (role != Qt::EditRole || !nation || !other || !OnEdit)
        return false;
    const QString text = value.toString().trimmed();
    // Closing an editor on an unchanged number stops here, so it makes no edit in the document.
    if (text == QString::number(nation->Stance(other)))
        return false;
    return OnEdit(nation, other, text);
}

// ---- the band between groups ----

void TStanceGridDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The cell is painted first, as its background would otherwise cover the lines.
    QStyledItemDelegate::paint(painter, option, index);
    const QAbstractItemModel *model = index.model();
    // headerData is asked through the base model class, so the delegate depends on the role and
    // not on the model's own methods.
    const bool rowStart =
        index.row() > 0 && model->headerData(index.row(), Qt::Vertical, TStanceGridModel::GroupStartRole).toBool();
    const bool columnStart = index.column() > 0
                          && model->headerData(index.column(), Qt::Horizontal, TStanceGridModel::GroupStartRole).toBool();
    if (!rowStart && !columnStart)
        return;
    painter->save();
    painter->setPen(QPen(QColor(40, 40, 40), 2));
    const QRect r = option.rect;
    if (rowStart)
        painter->drawLine(r.topLeft(), r.topRight());
    if (columnStart)
        painter->drawLine(r.topLeft(), r.bottomLeft());
    painter->restore();
}

// ---- the view ----

bool TStanceGridView::event(QEvent *event)
{
    // The table's copy and paste win over the window's shortcuts while it has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste)) {
            // Accepting the override tells Qt to deliver the key as an ordinary key press, which
            // then reaches keyPressEvent instead of a window shortcut.
            event->accept();
            return true;
        }
    }
    return QTableView::event(event);
}

void TStanceGridView::keyPressEvent(QKeyEvent *event)
{
    // Both keys are handled before the base class sees them, since any key press may otherwise
    // open an editor. Without a callback they pass on as usual.
    if (event->matches(QKeySequence::Copy) && OnCopy) {
        OnCopy();
        return;
    }
    if (event->matches(QKeySequence::Paste) && OnPaste) {
        OnPaste();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TStanceGridView::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    // Pending edits of the page are settled before a cell opens for typing; settling them can
    // lay the table out anew, and then the designer starts again on the new table.
    const bool wouldEdit = index.isValid() && (index.flags() & Qt::ItemIsEditable)
                        && (trigger == AllEditTriggers || (editTriggers() & trigger));
    // Asked once, when an editor is really about to open: not for a read-only cell, a trigger that
    // is switched off, or a cell already being edited.
    if (wouldEdit && state() != EditingState && BeforeEdit) {
        // An index does not outlast a model reset. If the count has moved after BeforeEdit, the
        // index belongs to the old layout and might name another pair of nations, so no editor
        // opens.
        const int resets = m_resets;
        if (!BeforeEdit() || resets != m_resets)
            return false;
    }
    return QTableView::edit(index, trigger, event);
}

void TStanceGridView::setModel(QAbstractItemModel *model)
{
    QTableView::setModel(model);
    if (model)
        connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { ++m_resets; });
}

// ---- the grid ----

TStanceGrid::TStanceGrid(TScenarioDocument &document, QWidget *parent) : QWidget(parent), m_document(document)
{
    setObjectName(u"StanceGrid"_s);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    auto *show = new QLabel(u"Show:"_s, this);
    cmbStanceFilter = new QComboBox(this);
    cmbStanceFilter->setObjectName(u"cmbStanceFilter"_s);
    // Neither a long alliance name nor a long pair of nations widens the page.
    cmbStanceFilter->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbStanceFilter->setMinimumContentsLength(16);
    show->setBuddy(cmbStanceFilter);
    lblStancePair = new QLabel(this);
    lblStancePair->setObjectName(u"lblStancePair"_s);
    lblStancePair->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    top->addWidget(show);
    top->addWidget(cmbStanceFilter);
    top->addSpacing(12);
    top->addWidget(lblStancePair, 1);
    layout->addLayout(top);

    m_model = new TStanceGridModel(document, this);
    m_model->OnEdit = [this](TNation *nation, TNation *other, const QString &text) {
        return EditCell(nation, other, text);
    };
    gridStances = new TStanceGridView(this);
    gridStances->setObjectName(u"gridStances"_s);
    gridStances->setModel(m_model);
    // The view does not take ownership of a delegate set on it; being its parent is what gets the
    // delegate deleted.
    gridStances->setItemDelegate(new TStanceGridDelegate(gridStances));
    gridStances->setSelectionMode(QAbstractItemView::ContiguousSelection);
    gridStances->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                 | QAbstractItemView::AnyKeyPressed);
    gridStances->setWordWrap(false);
    // Fixed sections: nothing is measured per cell, however many nations there are.
    QHeaderView *columns = gridStances->horizontalHeader();
    columns->setSectionResizeMode(QHeaderView::Interactive);
    // Narrow columns, so that many nations show at once; a name too long is cut short in its
    // header and stands in full in the header's tip and above the grid.
    columns->setDefaultSectionSize(gridStances->fontMetrics().horizontalAdvance(u"-128"_s) + 30);
    columns->setTextElideMode(Qt::ElideRight);
    QHeaderView *rows = gridStances->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(gridStances->fontMetrics().height() + 6);
    gridStances->setMinimumSize(120, 80);
    layout->addWidget(gridStances, 1);
    gridStances->OnCopy = [this] { CopySelection(); };
    gridStances->OnPaste = [this] { PasteClipboard(); };
    // The member is looked up at each call, so it can be set after construction. When it is unset,
    // editing goes ahead.
    gridStances->BeforeEdit = [this] { return !BeforeEdit || BeforeEdit(); };

    auto *note = new QLabel(u"A cell takes effect at once; Undo takes it back. Ctrl+C and Ctrl+V copy and paste "
                            u"blocks of tab-separated numbers, as a spreadsheet does."_s,
                            this);
    note->setWordWrap(true);
    layout->addWidget(note);

    // The selection model comes into being with setModel, so this connection has to follow it.
    // While m_following is set, the move came from code, and OnRowNation is not told.
    connect(gridStances->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) {
                ShowPair();
                if (!m_following && OnRowNation)
                    if (TNation *nation = m_model->RowNation(current.row()))
                        OnRowNation(nation);
            });
    // A reset clears the current cell without a currentChanged signal, so the label has to be
    // refreshed separately.
    connect(m_model, &QAbstractItemModel::modelReset, this, &TStanceGrid::ShowPair);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &TStanceGrid::ShowPair);
    // The current cell stays on its two nations when the table is laid out anew.
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_keep = {RowNation(), ColumnNation()}; });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // The kept pointers are just compared, not followed, so a nation that has gone simply
        // yields -1 and no cell is restored. This runs after the view's own reset, which setModel
        // connected earlier and which would otherwise clear the cell again.
        const int row = m_model->RowOf(m_keep.first), column = m_model->ColumnOf(m_keep.second);
        m_keep = {};
        if (row >= 0 && column >= 0) {
            const QScopedValueRollback following(m_following, true);
            gridStances->setCurrentIndex(m_model->index(row, column));
        }
    });
    // Slots run in the order they were connected. The model connected its Rebuild when it was
    // created above, so ShowFilters already finds the new groups.
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, &TStanceGrid::ShowFilters);
    connect(&m_document, &TScenarioDocument::NationsChanged, this, &TStanceGrid::ShowFilters);
    connect(&m_document, &TScenarioDocument::AllianceAdded, this, &TStanceGrid::ShowFilters);
    connect(&m_document, &TScenarioDocument::AllianceRemoved, this, &TStanceGrid::ShowFilters);
    connect(cmbStanceFilter, &QComboBox::currentIndexChanged, this, [this](int at) {
        const QVariant alliance = cmbStanceFilter->itemData(at);
        // "All Nations" carries no data and so means no filter, while "-None-" carries an empty
        // text, which is a filter of its own.
        m_model->SetAllianceFilter(alliance.isValid() ? std::optional(alliance.toString()) : std::nullopt);
    });
    ShowFilters();
}

void TStanceGrid::ShowFilters()
{
    // "All Nations", each alliance, then "-None-" for the nations without one.
    const std::optional<QString> filter = m_model->AllianceFilter();
    QStringList groups = m_model->Groups();
    groups.removeAll(QString());
    // Clearing and filling the box changes its current entry several times; unblocked, each change
    // would set a filter and rebuild the table.
    const QSignalBlocker quiet(cmbStanceFilter);
    cmbStanceFilter->clear();
    cmbStanceFilter->addItem(u"All Nations"_s);
    for (const QString &group : groups)
        cmbStanceFilter->addItem(group, group);
    cmbStanceFilter->addItem(u"-None-"_s, QString(u""_s));
    int at = 0;
    // Entry 0 is all nations, the groups start at 1, and the nations without an alliance come
    // last. With groups A and B, a filter on B is found at 1 and so selects entry 2.
    if (filter && filter->isEmpty())
        at = cmbStanceFilter->count() - 1;
    else if (filter)
        at = groups.contains(*filter) ? int(groups.indexOf(*filter)) + 1 : -1;
    if (at < 0) {
        // The alliance shown is gone: all nations are shown again.
        at = 0;
        // The box's signals are blocked, so the model has to be told directly.
        m_model->SetAllianceFilter(std::nullopt);
    }
    cmbStanceFilter->setCurrentIndex(at);
}

TNation *TStanceGrid::RowNation() const
{
    return m_model->RowNation(gridStances->currentIndex().row());
}

TNation *TStanceGrid::ColumnNation() const
{
    return m_model->ColumnNation(gridStances->currentIndex().column());
}

// Moves the current cell to the nation's row and keeps the column, or takes the first column when
// there was no current cell. Nothing happens when the filter hides the nation or its row is
// already current.
void TStanceGrid::ShowRowOf(const TNation *nation)
{
    const int row = m_model->RowOf(nation);
    if (row < 0 || row == gridStances->currentIndex().row())
        return;
    const int column = std::max(0, gridStances->currentIndex().column());
    if (column >= m_model->columnCount())
        return;
    // Keeps OnRowNation from being called for this move, so a caller that follows the grid's row
    // does not get its own selection sent back.
    const QScopedValueRollback following(m_following, true);
    gridStances->setCurrentIndex(m_model->index(row, column));
}

void TStanceGrid::ShowPair()
{
    const TNation *nation = RowNation();
    const TNation *other = ColumnNation();
    lblStancePair->setText(nation && other ? PairText(nation, other) : QString());
}

void TStanceGrid::Message(const QString &text) const
{
    if (ShowMessage)
        ShowMessage(text);
}

// The text is checked before ReadStance turns it into a value. The result travels back through
// OnEdit to setData, so a refused text counts there as no change.
bool TStanceGrid::EditCell(TNation *nation, TNation *other, const QString &text)
{
    if (const QString problem = StanceTextProblem(other->Name(), text); !problem.isEmpty()) {
        Message(problem);
        return false;
    }
    return m_document.SetStances(u"Set stance of "_s + nation->Name() + u" toward "_s + other->Name(),
                                 {TStanceChange{nation, other, ReadStance(text).Value}});
}

QString TStanceGrid::SelectedText() const
{
    const QModelIndexList selected = gridStances->selectionModel()->selectedIndexes();
    if (selected.isEmpty())
        return QString();
    // Copies the rectangle that encloses the selection. Each row ends with a line end, the last
    // one too, which PasteText takes off again, so a copied block can be pasted back as it is.
    int top = selected.first().row(), bottom = top, left = selected.first().column(), right = left;
    for (const QModelIndex &index : selected) {
        top = std::min(top, index.row());
        bottom = std::max(bottom, index.row());
        left = std::min(left, index.column());
        right = std::max(right, index.column());
    }
    QString text;
    for (int row = top; row <= bottom; ++row) {
        QStringList values;
        for (int column = left; column <= right; ++column)
            values << m_model->index(row, column).data().toString();
        text += values.join(u'\t') + u'\n';
    }
    return text;
}

void TStanceGrid::CopySelection()
{
    const QString text = SelectedText();
    // With nothing selected, the clipboard keeps what it held.
    if (!text.isEmpty())
        QApplication::clipboard()->setText(text);
}

void TStanceGrid::PasteClipboard()
{
    PasteText(QApplication::clipboard()->text());
}

// Takes a block wholly or not at all: shape, place and each value are checked before the single
// SetStances call, so a bad value in the last line leaves the earlier ones unapplied and one edit
// covers the paste.
bool TStanceGrid::PasteText(const QString &text)
{
    // Must come before the current cell is read, because settling pending edits can lay the table
    // out anew.
    if (BeforeEdit && !BeforeEdit())
        return false;
    const QModelIndex current = gridStances->currentIndex();
    TNation *firstRow = m_model->RowNation(current.row());
    TNation *firstColumn = m_model->ColumnNation(current.column());
    if (!firstRow || !firstColumn) {
        Message(u"Select the cell where the pasted stances begin."_s);
        return false;
    }
    // Lines end with LF or CR LF; the line end after the last line makes no empty line.
    QStringList lines = text.split(u'\n');
    for (QString &line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    // One empty line is removed at the end. An empty clipboard splits into a single empty line, is
    // left with none, and ends at the next test.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return false;
    QList<QStringList> block;
    for (const QString &line : lines)
        block << line.split(u'\t');
    // An empty line still splits into one empty value, so the width is at least 1.
    const qsizetype width = block.first().size();
    for (qsizetype i = 1; i < block.size(); ++i)
        if (block[i].size() != width) {
            Message(u"Pasted line %1 holds %2 values, the first line %3: the block must be a rectangle."_s.arg(i + 1)
                        .arg(block[i].size())
                        .arg(width));
            return false;
        }
    // A block may end exactly at the edge: from row 3, two lines fit a grid of five rows, as 3 + 2
    // = 5, while three lines do not.
    if (current.row() + block.size() > m_model->rowCount() || current.column() + width > m_model->columnCount()) {
        Message(u"The pasted block of %1 lines of %2 values goes past the grid from %3 toward %4."_s
                    .arg(block.size())
                    .arg(width)
                    .arg(firstRow->Name(), firstColumn->Name()));
        return false;
    }
    QList<TStanceChange> changes;
    for (qsizetype i = 0; i < block.size(); ++i) {
        for (qsizetype j = 0; j < width; ++j) {
            TNation *nation = m_model->RowNation(current.row() + int(i));
            TNation *other = m_model->ColumnNation(current.column() + int(j));
            const QString value = block[i][j].trimmed();
            const QString where = u"Pasted line %1, value %2: "_s.arg(i + 1).arg(j + 1);
            if (const QString problem = StanceTextProblem(other->Name(), value); !problem.isEmpty()) {
                Message(where + problem);
                return false;
            }
            const int stance = ReadStance(value).Value;
            // Skipped before the test for nations out of play, so a block that covers such nations
            // can be pasted as long as their stances stay the same.
            if (stance == nation->Stance(other))
                continue;
            if (!nation->Alive() || !other->Alive()) {
                Message(where + u"the stance of "_s + nation->Name() + u" toward "_s + other->Name()
                        + u" cannot change: "_s + (nation->Alive() ? other : nation)->Name() + u" is out of play."_s);
                return false;
            }
            changes << TStanceChange{nation, other, stance};
        }
    }
    const int rows = int(block.size()), columns = int(width);
    // A block that matches the grid throughout makes no edit and returns false, yet it is still
    // selected below.
    const bool changed = !changes.isEmpty() && m_document.SetStances(u"Paste stances"_s, changes);
    // The pasted block stays selected, from the cell it began at.
    const int top = m_model->RowOf(firstRow), left = m_model->ColumnOf(firstColumn);
    // The start is looked up again by nation, since the edit may have led to a new layout, and the
    // block is selected only where it still fits.
    if (top >= 0 && left >= 0 && top + rows <= m_model->rowCount() && left + columns <= m_model->columnCount()) {
        const QScopedValueRollback following(m_following, true);
        // This comes before the block is selected, because setting the current cell reduces the
        // selection to that cell.
        gridStances->setCurrentIndex(m_model->index(top, left));
        gridStances->selectionModel()->select(
            QItemSelection(m_model->index(top, left), m_model->index(top + rows - 1, left + columns - 1)),
            QItemSelectionModel::ClearAndSelect);
    }
    return changed;
}
