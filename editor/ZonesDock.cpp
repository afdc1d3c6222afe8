/*
 * Shows the map's zones in a table and turns typed values, pasted text and CSV files into edits of
 * those zones. These ways in settle the Map page's pending edits, gather the values read into one
 * list, and reach Apply only when none was refused. The table looks at the model through a filter,
 * so a row number is either a model row or a view row; ZoneAtViewRow and ViewRowOf convert between
 * them. The table's selection and the Map page's follow each other, with m_syncing set during a
 * handover so that it does not echo.
 */
#include "editor/ZonesDock.h"

#include "editor/MapPage.h"
#include "editor/NationLists.h"
#include "editor/PendingEdits.h"
#include "editor/PromptService.h"
#include "editor/ScenarioDocument.h"
#include "editor/ZoneTableModel.h"
#include "editor/ZonesCsv.h"
#include "editor/commands/ZoneTableCommand.h"
#include "map/view/ZoneSpriteSurface.h"
#include "model/Nation.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QSet>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The owner filter's first two entries; the nations follow.
constexpr int kAllOwners = 0;
constexpr int kUnowned = 1;

// Tabs and line breaks separate the fields and rows of the copied text, so inside a cell each
// becomes a space; otherwise a paste would split the cell in two.
QString CellText(int column, const TBraskZone &zone)
{
    QString text = ZoneColumns::Text(column, zone);
    text.replace(u'\t', u' ');
    text.replace(u'\n', u' ');
    text.replace(u'\r', u' ');
    return text;
}

// Names the target in a command's text: the zone's own name for one, or a count such as "3 zones".
QString ZonesText(const QList<TBraskZone *> &zones)
{
    return zones.size() == 1 ? zones.first()->Name() : u"%1 zones"_s.arg(zones.size());
}

} // namespace

TZonesDock::TZonesDock(TScenarioDocument &document, TMapPage &mapPage, TPromptService &prompts, QWidget *parent)
    : QDockWidget(u"Zones"_s, parent), m_document(document), m_mapPage(mapPage), m_prompts(prompts)
{
    setObjectName(u"dockZones"_s);
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto *filters = new QHBoxLayout;
    edtZonesFilter = new QLineEdit(body);
    edtZonesFilter->setObjectName(u"edtZonesFilter"_s);
    edtZonesFilter->setPlaceholderText(u"Filter by name"_s);
    edtZonesFilter->setClearButtonEnabled(true);
    cmbZonesOwner = new QComboBox(body);
    cmbZonesOwner->setObjectName(u"cmbZonesOwner"_s);
    cmbZonesOwner->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbZonesOwner->setMinimumContentsLength(12);
    filters->addWidget(edtZonesFilter, 1);
    filters->addWidget(cmbZonesOwner);
    layout->addLayout(filters);

    m_model = new TZoneTableModel(document, this);
    m_filter = new TZoneTableFilter(this);
    m_filter->setSourceModel(m_model);
    tblZones = new QTableView(body);
    tblZones->setObjectName(u"tblZones"_s);
    tblZones->setModel(m_filter);
    tblZones->setSelectionMode(QAbstractItemView::ExtendedSelection);
    tblZones->setSelectionBehavior(QAbstractItemView::SelectItems);
    tblZones->setWordWrap(false);
    // Rows of one height and columns of fixed widths: nothing is measured over thousands of rows.
    QHeaderView *rows = tblZones->verticalHeader();
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(tblZones->fontMetrics().height() + 6);
    QHeaderView *columns = tblZones->horizontalHeader();
    // Each as wide as its header; names and owners wider.
    for (int column = 0; column < ZoneColumns::Count; ++column)
        columns->resizeSection(column, std::max(56, columns->fontMetrics().horizontalAdvance(ZoneColumns::Header(column)) + 28));
    columns->resizeSection(ZoneColumns::Name, 150);
    columns->resizeSection(ZoneColumns::Owner, 110);
    columns->resizeSection(ZoneColumns::OriginalOwner, 110);
    columns->resizeSection(ZoneColumns::BorderDefenses, 240);
    columns->setStretchLastSection(true);
    // Map order until a header is clicked.
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    // Enabling sorting sorts at once by the header's indicator, so the indicator has to be at -1
    // before this call for the map order to show first.
    tblZones->setSortingEnabled(true);
    // The copy and paste keys are caught in eventFilter.
    tblZones->installEventFilter(this);
    layout->addWidget(tblZones, 1);
    setWidget(body);

    // The model hands a typed value back through this callback, with a model row. It captures the
    // dock, so the destructor clears it.
    m_model->OnEdit = [this](int row, int column, const QString &text) { return EditCell(row, column, text); };
    connect(edtZonesFilter, &QLineEdit::textChanged, m_filter, &TZoneTableFilter::SetText);
    connect(cmbZonesOwner, &QComboBox::currentIndexChanged, this, &TZonesDock::OwnerChosen);
    // The table gets its selection model from setModel, so this connection has to come after that
    // call.
    connect(tblZones->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TZonesDock::TableSelectionChanged);
    connect(&m_mapPage, &TMapPage::SelectionChanged, this, &TZonesDock::ShowMapSelection);
    connect(&m_document, &TScenarioDocument::NationsChanged, this, &TZonesDock::FillOwners);
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, [this] {
        FillOwners();
        ShowMapSelection();
    });
    // The zones are about to be freed with their map.
    connect(m_mapPage.Surface(), &TZoneGraph::GraphClearing, m_model, &TZoneTableModel::Clear);
    // The first fill: the list is still empty, its index is -1, and so "All owners" is chosen and
    // passed to the filter.
    FillOwners();
}

// The model is a child of the dock and is deleted after this body has run, so it can still be
// reached here.
TZonesDock::~TZonesDock()
{
    // The window may have freed the map page already; the model only stops asking for edits.
    m_model->OnEdit = nullptr;
}

// Takes a row as the table shows it, sorted and filtered, and maps it to the model's row. Callers
// check the answer for null.
TBraskZone *TZonesDock::ZoneAtViewRow(int row) const
{
    return m_model->ZoneAt(m_filter->mapToSource(m_filter->index(row, 0)).row());
}

// Answers -1 both for a zone the model does not hold and for one the filter hides, since a hidden
// row maps to an invalid index.
int TZonesDock::ViewRowOf(const TBraskZone *zone) const
{
    const int row = m_model->RowOf(zone);
    return row < 0 ? -1 : m_filter->mapFromSource(m_model->index(row, 0)).row();
}

QList<TBraskZone *> TZonesDock::SelectedZones() const
{
    // Cells picked in separate columns of one row come as separate ranges, so a row is noted once
    // however many ranges touch it.
    QSet<int> seen;
    QList<int> rows;
    const QItemSelection selection = tblZones->selectionModel()->selection();
    for (const QItemSelectionRange &range : selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (!seen.contains(row)) {
                seen.insert(row);
                rows << row;
            }
    std::sort(rows.begin(), rows.end());
    const int current = tblZones->currentIndex().row();
    // The current row goes first: view rows 2, 5 and 7 with 5 current give 5, 2, 7. With no
    // current cell the row is -1, which no range holds, and the order stays.
    if (seen.contains(current)) {
        rows.removeOne(current);
        rows.prepend(current);
    }
    QList<TBraskZone *> zones;
    zones.reserve(rows.size());
    for (int row : std::as_const(rows))
        if (TBraskZone *zone = ZoneAtViewRow(row))
            zones << zone;
    return zones;
}

// ---- editing ----

bool TZonesDock::EditCell(int row, int column, const QString &text)
{
    // The row is the model's, not the view's, so it needs no mapping through the filter.
    TBraskZone *zone = m_model->ZoneAt(row);
    if (!zone)
        return false;
    // A value typed into one of several selected rows goes to all of them.
    QList<TBraskZone *> zones = SelectedZones();
    // A cell edited outside the selected rows changes its own zone alone.
    if (zones.size() < 2 || !zones.contains(zone))
        zones = {zone};
    // The message waits until the cell's editor has closed, which a message box would
    // otherwise take the focus from while it commits.
    QPointer<TZonesDock> self(this);
    // The dock is both the timer's context and a guarded pointer, so a message still waiting when
    // the dock is deleted is dropped.
    const std::function<void(const QString &)> later = [self](const QString &problem) {
        QTimer::singleShot(0, self, [self, problem] {
            if (self)
                self->m_prompts.ShowMessage(problem);
        });
    };
    // Pending fields of the Map page are settled before any value is read; if that is declined,
    // the edit is given up.
    if (!ResolvePendingEdits(m_prompts, m_mapPage))
        return false;
    QString problem;
    std::vector<ZoneColumns::TCellEdit> edits;
    for (TBraskZone *each : std::as_const(zones)) {
        // Among several zones, those without this field are passed over. A single zone is still
        // read, so that its refusal can be shown.
        if (!ZoneColumns::AppliesTo(column, *each) && zones.size() > 1)
            continue;
        ZoneColumns::TCellEdit edit{each, column, {}};
        problem = ZoneColumns::Read(column, *each, text, m_document, edit.Value);
        // Leaving here drops the edits gathered so far. None has been applied, so earlier zones in
        // the list keep their values too.
        if (!problem.isEmpty()) {
            later(zones.size() > 1 ? each->Name() + u": "_s + problem : problem);
            return false;
        }
        edits.push_back(std::move(edit));
    }
    Apply(u"Set %1 of %2"_s.arg(ZoneColumns::Header(column), ZonesText(zones)), edits);
    return true;
}

// Works as EditCell does for several zones, but no cell editor is open, so a problem is shown at
// once rather than through a timer.
bool TZonesDock::SetCells(const QList<TBraskZone *> &zones, int column, const QString &text)
{
    if (zones.isEmpty() || !ResolvePendingEdits(m_prompts, m_mapPage))
        return false;
    std::vector<ZoneColumns::TCellEdit> edits;
    QList<TBraskZone *> fields;
    for (TBraskZone *zone : zones)
        if (ZoneColumns::AppliesTo(column, *zone))
            fields << zone;
    // None has the field: the first zone's message says why.
    const QList<TBraskZone *> &reading = fields.isEmpty() ? zones : fields;
    // One refused value ends the whole call before Apply. The zone's name is put before the
    // message only when several zones were read.
    for (TBraskZone *zone : reading) {
        ZoneColumns::TCellEdit edit{zone, column, {}};
        const QString problem = ZoneColumns::Read(column, *zone, text, m_document, edit.Value);
        if (!problem.isEmpty()) {
            m_prompts.ShowMessage(reading.size() > 1 ? zone->Name() + u": "_s + problem : problem);
            return false;
        }
        edits.push_back(std::move(edit));
    }
    Apply(u"Set %1 of %2"_s.arg(ZoneColumns::Header(column), ZonesText(fields)), edits);
    return true;
}

// Records all the edits as one command. The callers here do not pass its answer on: their own true
// means that the values were accepted.
bool TZonesDock::Apply(const QString &text, const std::vector<ZoneColumns::TCellEdit> &edits)
{
    return RecordCellEdits(m_document, text, edits);
}

// ---- copy and paste ----

QString TZonesDock::SelectedText() const
{
    const QItemSelection selection = tblZones->selectionModel()->selection();
    QSet<int> seen;
    QList<int> rows;
    // Start values past either end, so that the first range sets both bounds.
    int left = ZoneColumns::Count;
    int right = -1;
    qsizetype cells = 0;
    for (const QItemSelectionRange &range : selection) {
        left = std::min(left, range.left());
        right = std::max(right, range.right());
        // The sum is compared below with the number of rows times the number of columns, to tell
        // whole rows from a block of cells.
        cells += qsizetype(range.width()) * range.height();
        for (int row = range.top(); row <= range.bottom(); ++row)
            if (!seen.contains(row)) {
                seen.insert(row);
                rows << row;
            }
    }
    // With nothing selected the current cell alone is copied; with no current cell either, the
    // text is empty.
    if (rows.isEmpty()) {
        const QModelIndex current = tblZones->currentIndex();
        if (!current.isValid())
            return QString();
        rows << current.row();
        left = right = current.column();
        cells = 1;
    }
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    // Whole rows carry a header row, which a paste reads the columns from.
    const bool wholeRows = cells == rows.size() * qsizetype(ZoneColumns::Count);
    if (wholeRows) {
        QStringList headers;
        for (int column = 0; column < ZoneColumns::Count; ++column)
            headers << ZoneColumns::Header(column);
        lines << headers.join(u'\t');
    }
    for (int row : std::as_const(rows)) {
        const TBraskZone *zone = ZoneAtViewRow(row);
        if (!zone)
            continue;
        QStringList fields;
        // Each line spans the same columns, from the leftmost to the rightmost selected, and a
        // cell not chosen leaves an empty field. With column 1 chosen in one row and column 3 in
        // the next, the lines have three fields each, filled in the first and in the last, so the
        // columns stay aligned.
        for (int column = left; column <= right; ++column) {
            const bool chosen = selection.isEmpty() || selection.contains(m_filter->index(row, column));
            fields << (chosen ? CellText(column, *zone) : QString());
        }
        lines << fields.join(u'\t');
    }
    // The last line ends with a line break as well; PasteText drops the empty line which that
    // makes.
    return lines.join(u'\n') + u'\n';
}

std::unique_ptr<QMimeData> TZonesDock::CopyData() const
{
    auto mime = std::make_unique<QMimeData>();
    mime->setText(SelectedText());
    if (OnCopy && WholeRowsSelected())
        OnCopy(*mime, SelectedZones());
    return mime;
}

// selectedRows gives the rows with all their columns selected, and the set holds the rows with any
// cell selected; equal counts mean that no row is partly selected. Two whole rows and one cell of
// a third give 2 against 3, so false.
bool TZonesDock::WholeRowsSelected() const
{
    const QItemSelectionModel &selection = *tblZones->selectionModel();
    const qsizetype whole = selection.selectedRows().size();
    if (whole == 0)
        return false;
    QSet<int> rows;
    for (const QModelIndex &cell : selection.selectedIndexes())
        rows.insert(cell.row());
    return rows.size() == whole;
}

void TZonesDock::Copy()
{
    // The clipboard takes ownership of the data, hence the release.
    QGuiApplication::clipboard()->setMimeData(CopyData().release());
}

void TZonesDock::Paste()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    // The hook goes first, so data it recognises is not also pasted as text.
    if (OnPaste && OnPaste(*mime, SelectedZones()))
        return;
    if (mime->hasText())
        PasteText(mime->text());
}

bool TZonesDock::PasteText(const QString &text)
{
    QList<QStringList> lines;
    // Lines may end in a line feed alone or with a carriage return before it; the latter is cut so
    // that it does not end up in the row's last value.
    for (QString line : text.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines << line.split(u'\t');
    }
    // Drops empty lines at the end, such as the one after a closing line break. A line of empty
    // fields with tabs between them has more than one field and stays.
    while (!lines.isEmpty() && lines.last().size() == 1 && lines.last().first().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return false;
    const QModelIndex current = tblZones->currentIndex();
    if (!current.isValid()) {
        m_prompts.ShowMessage(u"Choose the cell to paste into."_s);
        return false;
    }
    // A header row names the columns; otherwise they follow from the current one.
    QList<int> columns;
    for (const QString &cell : std::as_const(lines.first()))
        columns << ZoneColumns::ByHeader(cell);
    // The first line is a header only if every one of its cells names a column; a single unknown
    // cell makes it a row of data.
    const bool header = !columns.contains(-1);
    if (header)
        lines.removeFirst();
    else
        columns.clear();
    if (lines.isEmpty())
        return false;
    // One value fills the current column of every selected row.
    const QList<TBraskZone *> selected = SelectedZones();
    // This comes before the size checks because a fill goes to the selected rows, wherever they
    // are, and not downwards from the current one.
    if (!header && lines.size() == 1 && lines.first().size() == 1 && selected.size() > 1)
        return SetCells(selected, current.column(), lines.first().first());

    const int startRow = current.row();
    // Counted in the rows the filter shows: with 100 shown and the current row at 97, there is
    // room for 3 lines.
    const int rowsLeft = m_filter->rowCount() - startRow;
    if (lines.size() > rowsLeft) {
        m_prompts.ShowMessage(u"The text has %1 rows; the table has %2 from the current row."_s.arg(lines.size()).arg(rowsLeft));
        return false;
    }
    qsizetype width = 0;
    for (const QStringList &line : std::as_const(lines))
        width = std::max(width, line.size());
    if (header) {
        // A line may be shorter than the header but not longer, which keeps columns[j] in range in
        // the loop below.
        if (width > columns.size()) {
            m_prompts.ShowMessage(u"The text has %1 columns where its header names %2."_s.arg(width).arg(columns.size()));
            return false;
        }
    } else {
        const int columnsLeft = ZoneColumns::Count - current.column();
        if (width > columnsLeft) {
            m_prompts.ShowMessage(u"The text has %1 columns; the table has %2 from the current column."_s.arg(width).arg(columnsLeft));
            return false;
        }
        // The columns run on from the current one: a width of 2 at column 3 gives columns 3 and 4.
        for (int j = 0; j < width; ++j)
            columns << current.column() + j;
    }
    // Asked only once the text is known to fit, so a paste refused for its size leaves the pending
    // fields alone.
    if (!ResolvePendingEdits(m_prompts, m_mapPage))
        return false;
    std::vector<ZoneColumns::TCellEdit> edits;
    QList<TBraskZone *> zones;
    // Lines go to the rows in the order shown. Nothing is applied until the loop has ended, so an
    // edit to a sorted or filtered column cannot move the rows that later lines are meant for.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        TBraskZone *zone = ZoneAtViewRow(startRow + int(i));
        if (!zone)
            continue;
        zones << zone;
        // A line shorter than the others leaves its remaining columns untouched, whereas an empty
        // field is read as a value like any other.
        for (qsizetype j = 0; j < lines[i].size(); ++j) {
            ZoneColumns::TCellEdit edit{zone, columns[j], {}};
            const QString problem = ZoneColumns::Read(edit.Column, *zone, lines[i][j], m_document, edit.Value);
            if (!problem.isEmpty()) {
                // The row's number as its header shows it: the zone's place on the map.
                m_prompts.ShowMessage(u"Row %1 (%2), column %3: %4"_s.arg(m_model->RowOf(zone) + 1).arg(zone->Name(),
                                      ZoneColumns::Header(edit.Column), problem));
                return false;
            }
            edits.push_back(std::move(edit));
        }
    }
    Apply(u"Paste into "_s + ZonesText(zones), edits);
    return true;
}

// ---- CSV ----

bool TZonesDock::ExportCsv(const QString &path)
{
    QList<TBraskZone *> zones;
    // Goes through the model and not the filter, so the file holds every zone in the model's
    // order, whatever the table is filtered or sorted by.
    for (int row = 0; row < m_model->rowCount(); ++row)
        zones << m_model->ZoneAt(row);
    const QString problem = ZonesCsv::Write(path, zones);
    if (!problem.isEmpty()) {
        m_prompts.ShowMessage(problem);
        return false;
    }
    return true;
}

bool TZonesDock::ImportCsv(const QString &path)
{
    if (!ResolvePendingEdits(m_prompts, m_mapPage))
        return false;
    std::vector<ZoneColumns::TCellEdit> edits;
    // The whole file is read into edits first; a problem on any line returns before Apply, so no
    // part of the file is imported.
    const QString problem = ZonesCsv::Read(path, m_document, edits);
    if (!problem.isEmpty()) {
        m_prompts.ShowMessage(problem);
        return false;
    }
    Apply(u"Import zones from "_s + QFileInfo(path).fileName(), edits);
    return true;
}

void TZonesDock::ExportZones()
{
    TFileDialogSettings settings;
    settings.Title = u"Export Zones"_s;
    settings.DefaultSuffix = u"csv"_s;
    settings.Filter = u"CSV Files (*.csv)"_s;
    settings.OverwritePrompt = true;
    const QString path = m_prompts.Prompts().SaveFileName(m_prompts.Window(), settings);
    if (!path.isEmpty())
        ExportCsv(path);
}

void TZonesDock::ImportZones()
{
    TFileDialogSettings settings;
    settings.Title = u"Import Zones"_s;
    settings.DefaultSuffix = u"csv"_s;
    settings.Filter = u"CSV Files (*.csv)"_s;
    settings.FileMustExist = true;
    const QString path = m_prompts.Prompts().OpenFileName(m_prompts.Window(), settings);
    if (!path.isEmpty())
        ImportCsv(path);
}

// ---- selection and filters ----

void TZonesDock::ShowMapSelection()
{
    if (m_syncing)
        return;
    // Compared as sets, since order does not matter here. Selecting again would widen single
    // chosen cells to whole rows.
    const QList<TBraskZone *> &zones = m_mapPage.Selection();
    // The table's cells already pick these zones: they stay as they are.
    if (QSet<TBraskZone *>(zones.begin(), zones.end()) == [&] {
            const QList<TBraskZone *> shown = SelectedZones();
            return QSet<TBraskZone *>(shown.begin(), shown.end());
        }())
        return;
    m_syncing = true;
    QList<int> rows;
    // Zones hidden by the filter have no view row and are left out; the map's own selection keeps
    // them.
    for (const TBraskZone *zone : zones)
        if (const int row = ViewRowOf(zone); row >= 0)
            rows << row;
    std::sort(rows.begin(), rows.end());
    // Runs of rows next to each other are one range.
    QItemSelection selection;
    // Rows 3, 4, 5 and 9 become the ranges 3 to 5 and 9 to 9. A repeated row falls within its run.
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] <= rows[j] + 1)
            ++j;
        selection.select(m_filter->index(rows[i], 0), m_filter->index(rows[j], ZoneColumns::Count - 1));
        i = j + 1;
    }
    QItemSelectionModel *model = tblZones->selectionModel();
    model->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!zones.isEmpty())
        if (const int row = ViewRowOf(zones.first()); row >= 0) {
            // The map's first zone becomes the current row, so SelectedZones puts it first as
            // well. The current column is kept, or 0 when there is none.
            const QModelIndex at = m_filter->index(row, std::max(0, tblZones->currentIndex().column()));
            // NoUpdate moves the current cell without touching the selection just made.
            model->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
            tblZones->scrollTo(at);
        }
    m_syncing = false;
}

void TZonesDock::TableSelectionChanged()
{
    if (m_syncing)
        return;
    const QList<TBraskZone *> zones = SelectedZones();
    // Compared as lists: the same zones with another one first still go to the map, because the
    // first is the current row's.
    if (zones == m_mapPage.Selection())
        return;
    // SelectZones may signal a change back to ShowMapSelection, which returns at once while this
    // is set.
    m_syncing = true;
    m_mapPage.SelectZones(zones);
    m_syncing = false;
    // The map may have kept its selection (pending fields kept): the table shows it again.
    const QList<TBraskZone *> &now = m_mapPage.Selection();
    if (QSet<TBraskZone *>(now.begin(), now.end()) != QSet<TBraskZone *>(zones.begin(), zones.end()))
        ShowMapSelection();
}

void TZonesDock::FillOwners()
{
    // Clearing and refilling would signal index changes halfway through; the filter is set once
    // instead, by the direct call at the end.
    const QSignalBlocker quiet(cmbZonesOwner);
    const int index = cmbZonesOwner->currentIndex();
    // The nation is noted before the list is cleared, because its index may differ in the new
    // order.
    const TNation *chosen = index > kUnowned ? NationLists::NationAt(cmbZonesOwner, index) : nullptr;
    cmbZonesOwner->clear();
    cmbZonesOwner->addItem(u"All owners"_s);
    cmbZonesOwner->addItem(u"Unowned"_s);
    for (TNation *nation : m_document.SortedNations())
        NationLists::Append(cmbZonesOwner, nation->Name(), nation);
    int again = index == kUnowned ? kUnowned : kAllOwners;
    // A nation no longer in the list gives a negative index, which falls back to "All owners".
    if (chosen)
        again = std::max(kAllOwners, NationLists::IndexOf(cmbZonesOwner, chosen));
    cmbZonesOwner->setCurrentIndex(again);
    OwnerChosen();
}

// Index 0 and the -1 of an empty list both show all owners; those above kUnowned stand for
// nations.
void TZonesDock::OwnerChosen()
{
    const int index = cmbZonesOwner->currentIndex();
    if (index == kUnowned)
        m_filter->SetOwner(TZoneTableFilter::TOwnerFilter::Unowned);
    else if (index > kUnowned)
        m_filter->SetOwner(TZoneTableFilter::TOwnerFilter::Nation, NationLists::NationAt(cmbZonesOwner, index));
    else
        m_filter->SetOwner(TZoneTableFilter::TOwnerFilter::All);
}

bool TZonesDock::eventFilter(QObject *watched, QEvent *event)
{
    // Accepting the ShortcutOverride makes Qt deliver the key to the table as a KeyPress instead
    // of triggering a menu's shortcut. Both events pass through here, so the work is done on the
    // KeyPress alone and runs once.
    if (watched == tblZones && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool copy = key->matches(QKeySequence::Copy);
        const bool paste = key->matches(QKeySequence::Paste);
        if (copy || paste) {
            // The table's own keys, before any shortcut of the window's menus.
            event->accept();
            if (event->type() == QEvent::KeyPress) {
                if (copy)
                    Copy();
                else
                    m_prompts.Run([this] { Paste(); });
            }
            return true;
        }
    }
    return QDockWidget::eventFilter(watched, event);
}
