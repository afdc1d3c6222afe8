#include "editor/NationsPage.h"

#include "editor/EditorFolder.h"
#include "editor/JpegImage.h"
#include "editor/ListClick.h"
#include "editor/NationLists.h"
#include "editor/PromptService.h"
#include "editor/RecordKeys.h"
#include "editor/ScenarioDocument.h"
#include "editor/StanceGrid.h"
#include "editor/StanceText.h"
#include "editor/commands/StanceCommands.h"
#include "model/text/AnsiText.h"
#include "model/BraskEngine.h"
#include "model/text/Errors.h"
#include "model/text/FieldText.h"
#include "model/text/StringUtils.h"
#include "sprite/widgets/ButtonEdit.h"
#include "sprite/widgets/ElasticPanel.h"
#include "sprite/widgets/GraphicPanel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QSpinBox *Spin(QWidget *parent, const QString &name, int minimum, int maximum)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    return spin;
}

QLineEdit *Edit(QWidget *parent, const QString &name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QCheckBox *Check(QWidget *parent, const QString &name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

QPushButton *Button(QWidget *parent, const QString &name, const QString &caption, QRect bounds)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(bounds);
    return button;
}

// The page's design size and where the properties stand in it.
constexpr int DesignWidth = 624;
constexpr int DesignHeight = 387;
constexpr QRect PropertiesDesignRect(208, 4, 409, 347);

// The width a text field needs to show `characters` average characters.
int FieldWidth(const QWidget *field, int characters)
{
    // The 12 pixels come on top of the text: 14 characters of 7 pixels give 110.
    return field->fontMetrics().averageCharWidth() * characters + 12;
}

// Shows a text from the model from its start, as a file name or a long number is best read.
void ShowText(QLineEdit *edit, const QString &text)
{
    edit->setText(text);
    edit->setCursorPosition(0);
}

// A read-only caption panel for a total: left-aligned, lowered, no inner bevel, no border.
TGraphicPanel *TotalPanel(QWidget *parent, const QString &name)
{
    auto *panel = new TGraphicPanel(parent);
    panel->setObjectName(name);
    panel->SetAlignment(Qt::AlignLeft);
    panel->SetBevelOuter(TPanelBevel::bvLowered);
    panel->SetBevelInner(TPanelBevel::bvNone);
    panel->SetBorderStyle(TPanelBorderStyle::bsNone);
    panel->setFixedHeight(21);
    panel->setMinimumWidth(60);
    return panel;
}

} // namespace

TNationsPage::TNationsPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent)
    : QWidget(parent), m_document(document), m_prompts(prompts)
{
    setObjectName(u"pageNations"_s);
    auto *pageLayout = new QVBoxLayout(this);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    ElasticPanel1 = new TElasticPanel(this);
    ElasticPanel1->setObjectName(u"ElasticPanel1"_s);
    ElasticPanel1->SetDTWidth(DesignWidth);
    ElasticPanel1->SetDTHeight(DesignHeight);
    ElasticPanel1->SetResizeEditHeights(false);
    ElasticPanel1->resize(DesignWidth, DesignHeight);
    pageLayout->addWidget(ElasticPanel1);

    // Left: nations and alliances. Children are placed at the design size.
    auto *nations = new QGroupBox(u"Nations"_s, ElasticPanel1);
    nations->setObjectName(u"grpNations"_s);
    nations->setGeometry(8, 4, 192, 218);
    auto *nationsLayout = new QVBoxLayout(nations);
    lbNations = new QListWidget(nations);
    lbNations->setObjectName(u"lbNations"_s);
    lbNations->setSelectionMode(QAbstractItemView::SingleSelection);
    nationsLayout->addWidget(lbNations);
    btnDeleteNation = Button(ElasticPanel1, u"btnDeleteNation"_s, u"&Delete Selected Nation"_s, QRect(8, 226, 192, 25));

    auto *alliances = new QGroupBox(u"Alliances"_s, ElasticPanel1);
    alliances->setObjectName(u"grpAlliances"_s);
    alliances->setGeometry(8, 256, 192, 125);
    auto *alliancesLayout = new QGridLayout(alliances);
    lbAlliances = new QListWidget(alliances);
    lbAlliances->setObjectName(u"lbAlliances"_s);
    lbAlliances->setSelectionMode(QAbstractItemView::SingleSelection);
    btnDeleteAlliance = new QPushButton(u"De&lete"_s, alliances);
    btnDeleteAlliance->setObjectName(u"btnDeleteAlliance"_s);
    btnNewAlliance = new QPushButton(u"&Create New ..."_s, alliances);
    btnNewAlliance->setObjectName(u"btnNewAlliance"_s);
    alliancesLayout->addWidget(lbAlliances, 0, 0, 1, 2);
    alliancesLayout->addWidget(btnDeleteAlliance, 1, 0);
    alliancesLayout->addWidget(btnNewAlliance, 1, 1);

    // Right: the nation's properties and stances, and the two commands.
    PageControl2 = new QTabWidget(ElasticPanel1);
    PageControl2->setObjectName(u"PageControl2"_s);
    PageControl2->setGeometry(PropertiesDesignRect);
    PageControl2->addTab(BuildPropertiesPage(), u"Properties"_s);
    PageControl2->addTab(BuildStancesPage(), u"Diplomatic Stances"_s);
    PageControl2->addTab(BuildStanceGridPage(), u"Stance Grid"_s);
    PageControl2->setCurrentIndex(0);
    btnApplyChanges = Button(ElasticPanel1, u"btnApplyChanges"_s, u"&Apply Changes"_s, QRect(208, 356, 130, 25));
    btnSaveAsNew = Button(ElasticPanel1, u"btnSaveAsNew"_s, u"&Save as New"_s, QRect(346, 356, 130, 25));
    ElasticPanel1->Loaded();
    // The panel scales its children in proportion to the design size and does not look at
    // their needs: it stays large enough for the properties to show in full.
    const QSize need = PageControl2->minimumSizeHint();
    ElasticPanel1->setMinimumSize(
        int(std::ceil(need.width() * double(DesignWidth) / PropertiesDesignRect.width())),
        int(std::ceil(need.height() * double(DesignHeight) / PropertiesDesignRect.height())));

    setTabOrder(lbNations, btnDeleteNation);
    setTabOrder(btnDeleteNation, lbAlliances);
    setTabOrder(lbAlliances, btnDeleteAlliance);
    setTabOrder(btnDeleteAlliance, btnNewAlliance);
    setTabOrder(btnNewAlliance, PageControl2);

    auto run = [this](void (TNationsPage::*handler)()) {
        return [this, handler] { m_prompts.Run([this, handler] { (this->*handler)(); }); };
    };
    // A nation is shown once it is selected, by the mouse or the keyboard; a click on the
    // nation already selected shows it again, which brings back its stored values.
    ConnectListClick(lbNations, this, run(&TNationsPage::lbNationsClick));
    connect(cmbUnitTypes, &QComboBox::currentIndexChanged, this, run(&TNationsPage::cmbUnitTypesClick));
    connect(btnApplyChanges, &QPushButton::clicked, this, run(&TNationsPage::btnApplyChangesClick));
    connect(btnSaveAsNew, &QPushButton::clicked, this, run(&TNationsPage::btnSaveAsNewClick));
    connect(btnDeleteNation, &QPushButton::clicked, this, run(&TNationsPage::btnDeleteNationClick));
    connect(btnNewAlliance, &QPushButton::clicked, this, run(&TNationsPage::btnNewAllianceClick));
    connect(btnDeleteAlliance, &QPushButton::clicked, this, run(&TNationsPage::btnDeleteAllianceClick));
    connect(edtFlagFile, &TButtonEdit::OnButtonClick, this, run(&TNationsPage::edtFlagFileButtonClick));
    connect(edtAI, &TButtonEdit::OnButtonClick, this, run(&TNationsPage::edtAIButtonClick));
    DeleteOnDeleteKey(lbNations, btnDeleteNation);
    DeleteOnDeleteKey(lbAlliances, btnDeleteAlliance);
    ApplyOnEnter({edtNationName, edtPossessiveName, cmbAlliance, cbMajorPower, cbImperial, cbFanatical, spinStability,
                  cmbUnitTypes, edtTechLevel, spinDiplomatic, spinNeutrality, edtAI, edtFlagFile, cmbColorIndex},
                 btnApplyChanges);
    connect(&m_document, &TScenarioDocument::ScenarioClosing, this, &TNationsPage::DocumentClosing);
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, &TNationsPage::ShowLists);
    // The lists follow the nations and alliances only; the nation shown stays shown.
    connect(&m_document, &TScenarioDocument::NationsChanged, this, [this] {
        ShowNationList();
        // Undone or redone: the fields show what the nation holds now.
        if (!m_applying && m_shownChanged && m_shown)
            ShowNation(m_shown);
        m_shownChanged = false;
    });
    connect(&m_document, &TScenarioDocument::NationRemoved, this, [this](TNation *nation) {
        if (nation == m_shown)
            ForgetRemoved();
    });
    connect(&m_document, &TScenarioDocument::NationChanged, this, [this](TNation *nation) {
        m_shownChanged = m_shownChanged || nation == m_shown;
    });
    // A stance edit (the grid's, or its undo or redo) shows in the memo of the nation shown.
    connect(&m_document, &TScenarioDocument::StancesChanged, this, [this](const QList<TNation *> &changed) {
        if (!m_applying && m_shown && changed.contains(m_shown))
            ShowStancesOf(m_shown);
    });
    connect(&m_document, &TScenarioDocument::AllianceAdded, this, &TNationsPage::ShowAllianceLists);
    connect(&m_document, &TScenarioDocument::AllianceRemoved, this, &TNationsPage::ShowAllianceLists);
}

TNationsPage::~TNationsPage()
{
    // The children outlive this part of the page while they are destroyed: their signals
    // must not reach the handlers any more.
    for (QObject *child : findChildren<QObject *>())
        disconnect(child, nullptr, this, nullptr);
}

QWidget *TNationsPage::BuildPropertiesPage()
{
    // Two columns of label and field; the tech level, the default AI script and the totals
    // take a whole row each, so that every field is wide enough for what it shows.
    auto *page = new QWidget;
    auto *grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // The next free grid row. It is advanced with the last widget of a row, so a left-hand field
    // has to be added before its right-hand neighbour: the name and the possessive both land in
    // row 1.
    int row = 0;
    Label32 = new QLabel(u"Make sure that all Major Powers are created first!"_s, page);
    Label32->setObjectName(u"Label32"_s);
    grid->addWidget(Label32, row++, 0, 1, 4);

    auto label = [page](const QString &text, QWidget *buddy) {
        auto *l = new QLabel(text, page);
        l->setBuddy(buddy);
        return l;
    };
    auto field = [&](const QString &caption, QWidget *w, int r, int c, int span = 1) {
        grid->addWidget(label(caption, w), r, c);
        grid->addWidget(w, r, c + 1, 1, span);
    };

    edtNationName = Edit(page, u"edtNationName"_s);
    edtPossessiveName = Edit(page, u"edtPossessiveName"_s);
    for (QLineEdit *edit : {edtNationName, edtPossessiveName})
        edit->setMinimumWidth(FieldWidth(edit, 14));
    field(u"Name:"_s, edtNationName, row, 0);
    field(u"Possessive:"_s, edtPossessiveName, row++, 2);

    cmbAlliance = new QComboBox(page);
    cmbAlliance->setObjectName(u"cmbAlliance"_s);
    // "-None-" has to stay at index 0: WriteFields reads 0 as no alliance, and DocumentChanged
    // places the document's alliance n at index n + 1.
    cmbAlliance->addItem(u"-None-"_s);
    cmbAlliance->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    cmbAlliance->setMinimumContentsLength(15);
    field(u"Alliance:"_s, cmbAlliance, row, 0);
    cbMajorPower = Check(page, u"cbMajorPower"_s, u"Major Power"_s);
    grid->addWidget(cbMajorPower, row++, 3);
    cbImperial = Check(page, u"cbImperial"_s, u"Imperial"_s);
    cbFanatical = Check(page, u"cbFanatical"_s, u"Fanatical"_s);
    grid->addWidget(cbImperial, row, 1);
    grid->addWidget(cbFanatical, row++, 3);

    // A spin box limits what it is given: a stored stability of 150 is shown as 100, and 100 is
    // what applying then writes.
    spinStability = Spin(page, u"spinStability"_s, -100, 100);
    spinDiplomatic = Spin(page, u"spinDiplomatic"_s, -100, 100);
    spinNeutrality = Spin(page, u"spinNeutrality"_s, 0, 100);
    field(u"Stability:"_s, spinStability, row, 0);
    field(u"Diplomatic:"_s, spinDiplomatic, row++, 2);
    field(u"Neutrality:"_s, spinNeutrality, row, 0);
    cmbColorIndex = new QComboBox(page);
    cmbColorIndex->setObjectName(u"cmbColorIndex"_s);
    // The position of an entry is the colour index stored in the nation, Red being 0 and Blue 6.
    // Reordering the entries would change what existing nations show and what is written for them.
    cmbColorIndex->addItems({u"Red"_s, u"Orange"_s, u"Pink"_s, u"Olive"_s, u"Cyan"_s, u"Green"_s, u"Blue"_s});
    cmbColorIndex->setCurrentIndex(-1);
    field(u"Color Index:"_s, cmbColorIndex, row++, 2);

    cmbUnitTypes = new QComboBox(page);
    cmbUnitTypes->setObjectName(u"cmbUnitTypes"_s);
    cmbUnitTypes->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The box stays empty until FormShow, so its width is reserved here from the longest name, in
    // time for the minimum size the constructor works out. There must be at least one name, since
    // std::ranges::max needs an element.
    cmbUnitTypes->setMinimumContentsLength(int(std::ranges::max(UnitTypeNames(), {}, &QString::size).size()));
    edtTechLevel = Edit(page, u"edtTechLevel"_s);
    edtTechLevel->setMinimumWidth(FieldWidth(edtTechLevel, 8));
    // A readable number to start with, so that a nation saved as new before any was shown gets
    // level 1 for the chosen unit type.
    edtTechLevel->setText(u"1"_s);
    auto *tech = new QHBoxLayout;
    tech->addWidget(cmbUnitTypes);
    tech->addWidget(edtTechLevel, 1);
    grid->addWidget(label(u"Tech Level:"_s, cmbUnitTypes), row, 0);
    grid->addLayout(tech, row++, 1, 1, 3);

    edtAI = new TButtonEdit(page);
    edtAI->setObjectName(u"edtAI"_s);
    edtAI->SetGlyph(TButtonEdit::EllipsisGlyph());
    edtAI->setMinimumWidth(FieldWidth(edtAI, 20) + 20);
    field(u"Default AI:"_s, edtAI, row++, 0, 3);

    // The totals' long labels get a grid of their own, so that they do not widen the first
    // column of the fields above.
    auto *totals = new QGridLayout;
    gpnlTotalZones = TotalPanel(page, u"gpnlTotalZones"_s);
    gpnlTotalForces = TotalPanel(page, u"gpnlTotalForces"_s);
    totals->addWidget(label(u"Total Zone Value:"_s, gpnlTotalZones), 0, 0);
    totals->addWidget(gpnlTotalZones, 0, 1);
    totals->addWidget(label(u"Land/Air/Sea Attack Strength:"_s, gpnlTotalForces), 1, 0);
    totals->addWidget(gpnlTotalForces, 1, 1);
    totals->setColumnStretch(1, 1);
    grid->addLayout(totals, row++, 0, 1, 4);

    auto *flag = new QGroupBox(u"Flag Image"_s, page);
    flag->setObjectName(u"grpFlag"_s);
    auto *flagLayout = new QHBoxLayout(flag);
    edtFlagFile = new TButtonEdit(flag);
    edtFlagFile->setObjectName(u"edtFlagFile"_s);
    edtFlagFile->SetGlyph(TButtonEdit::EllipsisGlyph());
    edtFlagFile->setMinimumWidth(FieldWidth(edtFlagFile, 20) + 20);
    imFlag = new QLabel(flag);
    imFlag->setObjectName(u"imFlag"_s);
    // With scaled contents a picture of whatever size is stretched to 32 by 19, so a flag cannot
    // change the layout.
    imFlag->setFixedSize(32, 19);
    imFlag->setScaledContents(true);
    flagLayout->addWidget(edtFlagFile, 1);
    flagLayout->addWidget(imFlag);
    grid->addWidget(flag, row++, 0, 1, 4);
    // By now `row` is the empty row below the last one. It takes the spare height, which keeps the
    // fields together at the top.
    grid->setRowStretch(row, 1);
    return page;
}

QWidget *TNationsPage::BuildStancesPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *explanation = new QLabel(
        u"Specify Diplomatic Stances as Name=Value paris, with Name being the name of an Alliance or Nation, and "
        u"Value being the stance.  Value should range from -100 (Hostile) to 100 (Friendly) with 0 being Neutral."_s,
        page);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto *group = new QGroupBox(u"Nation to Nation Stances"_s, page);
    auto *groupLayout = new QVBoxLayout(group);
    memoNationStance = new QPlainTextEdit(group);
    memoNationStance->setObjectName(u"memoNationStance"_s);
    // Without wrapping, a line on screen is a line of text, which is the unit WriteFields and
    // TestFields split the memo into.
    memoNationStance->setLineWrapMode(QPlainTextEdit::NoWrap);
    groupLayout->addWidget(memoNationStance);
    layout->addWidget(group, 1);
    return page;
}

QWidget *TNationsPage::BuildStanceGridPage()
{
    m_stanceGrid = new TStanceGrid(m_document);
    m_stanceGrid->ShowMessage = [this](const QString &text) { m_prompts.ShowMessage(text); };
    // The grid's edits reach the nations at once: what the fields hold and was not applied is
    // settled first, as for any edit from elsewhere.
    m_stanceGrid->BeforeEdit = [this] { return ResolvePendingEdits(m_prompts, *this); };
    // The current cell's row is the nation shown; the column's is named above the grid.
    m_stanceGrid->OnRowNation = [this](TNation *nation) {
        if (nation == SelectedNation())
            return;
        SelectNation(nation);
        if (SelectedNation() != nation && m_shown)
            m_stanceGrid->ShowRowOf(m_shown);
    };
    return m_stanceGrid;
}

// Refills the unit types and chooses the first. Until this has run the box has no current entry,
// and ShowNation and WriteFields leave the tech level out.
void TNationsPage::FormShow()
{
    // Clearing the box and adding its first item change the current index, which would otherwise
    // run cmbUnitTypesClick in the middle of the refill.
    const QSignalBlocker quiet(cmbUnitTypes);
    cmbUnitTypes->clear();
    for (const QString &name : UnitTypeNames())
        cmbUnitTypes->addItem(name);
    cmbUnitTypes->setCurrentIndex(0);
}

void TNationsPage::SelectNation(TNation *nation)
{
    lbNations->setCurrentRow(NationLists::IndexOf(lbNations, nation));
}

void TNationsPage::SelectNationRow(int row)
{
    if (row >= 0 && row < lbNations->count())
        lbNations->setCurrentRow(row);
}

void TNationsPage::SelectAllianceRow(int row)
{
    if (row >= 0 && row < lbAlliances->count())
        lbAlliances->setCurrentRow(row);
}

// The nation of the highlighted row, or null. This is the list's choice, which can differ for a
// moment from m_shown, the nation whose values stand in the fields.
TNation *TNationsPage::SelectedNation() const
{
    const int row = lbNations->currentRow();
    // A list widget can have a current row that is not selected, so the current row alone does not
    // prove a choice.
    if (row < 0 || !lbNations->item(row)->isSelected())
        return nullptr;
    return NationLists::NationAt(lbNations, row);
}

// Goes through every zone of the engine. The zone value counts owned zones only, while the
// strengths of a nation in slots other than 7 count its forces wherever they stand. For slot 7,
// land and air count only in zones the nation owns, and sea is not counted. Three units of a type
// with attack strength 4 add 12 to the total of that type's class.
TNationsPage::TTotals TNationsPage::NationTotals(const TBraskEngine &engine, const TNation &nation)
{
    TTotals totals;
    const int slot = nation.ForceSlot();
    for (int i = 0; i < engine.ZoneCount(); ++i) {
        const TBraskZone *zone = engine.Zones(i);
        const bool owned = zone->Owner() == &nation;
        if (owned)
            totals.ZoneValue += zone->Value();
        for (int t = 0; t < UnitTypeCount; ++t) {
            // Widened before the multiplication, so that a large count times the strength is
            // worked out in 64 bits.
            const qint64 strength = qint64(zone->ForceCount(slot, t)) * UnitAttackStrength[size_t(t)];
            switch (UnitTypeClass[size_t(t)]) {
            case 0:
                if (owned || slot != 7)
                    totals.Land += strength;
                break;
            case 1:
                if (owned || slot != 7)
                    totals.Air += strength;
                break;
            default:
                if (slot != 7)
                    totals.Sea += strength;
                break;
            }
        }
    }
    return totals;
}

// Lets an EBraskError from loading pass on. ShowNation catches it to finish filling the fields;
// edtFlagFileButtonClick does not, so there it travels up to the m_prompts.Run that started the
// handler.
void TNationsPage::ShowFlag(const QString &fileName)
{
    imFlag->setPixmap(QPixmap::fromImage(LoadPictureFile(fileName)));
}

// The state that tells edits from stored values, compared as a whole by PendingRecord. The order
// matters: cmbUnitTypesClick replaces entry 8, counted from 0, which is edtTechLevel. The unit
// type box is left out, because choosing a type only selects which level to look at.
QStringList TNationsPage::CurrentFields() const
{
    return FieldState({edtNationName, edtPossessiveName, cbMajorPower, cmbAlliance, memoNationStance, cbImperial,
                       cbFanatical, edtFlagFile, edtTechLevel, spinStability, spinDiplomatic, spinNeutrality,
                       cmbColorIndex, edtAI});
}

// Describes the nation whose fields hold edits not yet applied; an empty text means nothing is
// pending.
QString TNationsPage::PendingRecord() const
{
    // The row is looked up before the name is read. The lookup compares addresses only, so a
    // nation no longer listed is not followed.
    if (!m_shown || NationLists::IndexOf(lbNations, m_shown) < 0 || CurrentFields() == m_shownFields)
        return QString();
    return u"the nation \""_s + m_shown->Name() + u'"';
}

// Writes to m_shown and not to the selected nation: when lbNationsClick has the edits settled, the
// list already stands on another row. A refusal by TestFields comes back as false, with the edits
// still in the fields.
bool TNationsPage::ApplyPending()
{
    return ApplyTo(m_shown);
}

// Filling the fields anew from the stored values drops the edits. Like ApplyPending it needs a
// nation in m_shown, which a non-empty PendingRecord implies.
void TNationsPage::DiscardPending()
{
    ShowNation(m_shown);
}

// Lets go of the shown nation before it is deleted or replaced. The fields keep their texts, but
// with m_shown null PendingRecord reports nothing, so they cannot be applied to a nation that is
// gone. The document's selection is cleared only if it is this same nation.
void TNationsPage::ForgetShown()
{
    if (m_document.SelectedNation() == m_shown)
        m_document.SetSelectedNation(nullptr);
    m_shown = nullptr;
    m_shownFields.clear();
}

void TNationsPage::ForgetRemoved()
{
    ForgetShown();
    // No field keeps the nation that went.
    ClearFields({edtNationName, edtPossessiveName, cbMajorPower, cmbAlliance, memoNationStance, cbImperial, cbFanatical,
                 edtFlagFile, edtTechLevel, spinStability, spinDiplomatic, spinNeutrality, cmbColorIndex, edtAI});
}

void TNationsPage::lbNationsClick()
{
    // Fetched before the edits are settled, since applying them can rebuild the list; the pointer
    // still names the nation clicked.
    TNation *nation = SelectedNation();
    if (!nation)
        return;
    // The list has moved on while the fields still belong to m_shown. Its edits must be settled
    // now, because ShowNation overwrites them.
    if (!ResolvePendingEdits(m_prompts, *this)) {
        // The designer stays with the nation whose fields are shown.
        const QSignalBlocker quiet(lbNations);
        lbNations->setCurrentRow(NationLists::IndexOf(lbNations, m_shown));
        return;
    }
    ShowNation(nation);
}

void TNationsPage::ShowNation(TNation *nation)
{
    ShowText(edtNationName, nation->Name());
    ShowText(edtPossessiveName, nation->Possessive());
    cbMajorPower->setChecked(nation->MajorPower());
    // A nation of no alliance shows "-None-".
    cmbAlliance->setCurrentIndex(nation->Alliance().isEmpty() ? 0 : NationLists::IndexOfText(cmbAlliance, nation->Alliance()));

    memoNationStance->setPlainText(StancesText(*nation));

    cbImperial->setChecked(nation->Imperial());
    cbFanatical->setChecked(nation->Fanatical());
    ShowText(edtFlagFile, nation->FlagFile());
    // Only a bare file name is opened, relative to the current folder. A flag that cannot be
    // opened is reported once the nation is shown: the fields after it must not keep the
    // previous nation's values, which Apply Changes would write into this one.
    QString flagError;
    imFlag->clear();
    if (!nation->FlagFile().isEmpty() && IsBareFileName(nation->FlagFile())) {
        try {
            ShowFlag(nation->FlagFile());
        } catch (const EBraskError &error) {
            flagError = error.Message();
        }
    }

    if (cmbUnitTypes->currentIndex() >= 0)
        ShowText(edtTechLevel, FloatToStr(nation->TechLevel(cmbUnitTypes->currentIndex())));
    spinStability->setValue(nation->Stability());
    spinDiplomatic->setValue(nation->Diplomatic());
    spinNeutrality->setValue(nation->Neutrality());
    cmbColorIndex->setCurrentIndex(nation->ColorIndex() < cmbColorIndex->count() ? nation->ColorIndex() : -1);

    ShowTotals(*nation);
    ShowText(edtAI, BareFileName(nation->AIScript()));
    m_shown = nation;
    m_shownFields = CurrentFields();
    m_document.SetSelectedNation(nation);
    m_stanceGrid->ShowRowOf(nation);
    if (!flagError.isEmpty())
        m_prompts.ShowMessage(flagError);
}

QString TNationsPage::StancesText(const TNation &nation) const
{
    QStringList stances;
    const TBraskEngine &engine = m_document.Engine();
    for (int i = 0; i < engine.NationCount(); ++i) {
        const TNation *other = engine.Nations(i);
        const int stance = nation.Stance(other);
        if (stance != 0)
            stances << other->Name() + u'=' + QString::number(stance);
    }
    return stances.join(u'\n');
}

void TNationsPage::ShowStancesOf(TNation *nation)
{
    // Only the memo and the totals (a hand-over moves zones): other fields typed stay.
    constexpr qsizetype stanceField = 4;
    memoNationStance->setPlainText(StancesText(*nation));
    if (m_shownFields.size() > stanceField)
        m_shownFields[stanceField] = memoNationStance->toPlainText();
    ShowTotals(*nation);
}

void TNationsPage::ShowTotals(const TNation &nation)
{
    const TTotals totals = NationTotals(m_document.Engine(), nation);
    gpnlTotalZones->SetCaption(QString::number(totals.ZoneValue));
    gpnlTotalForces->SetCaption(QString::number(totals.Land) + u", "_s + QString::number(totals.Air) + u", "_s
                                + QString::number(totals.Sea));
}

// Shows the stored level for the type just chosen. There is one field for all types, so a level
// typed for the previous type and not applied gives way to it.
void TNationsPage::cmbUnitTypesClick()
{
    const TNation *nation = SelectedNation();
    if (!nation || cmbUnitTypes->currentIndex() < 0)
        return;
    ShowText(edtTechLevel, FloatToStr(nation->TechLevel(cmbUnitTypes->currentIndex())));
    // The field now shows a stored level, which is no edit of the nation.
    constexpr qsizetype techField = 8;
    // Only this entry is renewed. A whole new snapshot would make unapplied edits in the other
    // fields look stored, and PendingRecord would no longer report them.
    if (nation == m_shown && m_shownFields.size() > techField)
        m_shownFields[techField] = edtTechLevel->text();
}

QStringList TNationsPage::StanceLines() const
{
    return memoNationStance->toPlainText().split(u'\n');
}

QStringList TNationsPage::NewNationStanceLines() const
{
    constexpr qsizetype stanceField = 4;
    if (m_shown && m_shownFields.size() > stanceField && memoNationStance->toPlainText() == m_shownFields[stanceField])
        return {};
    return StanceLines();
}

QList<TStanceChange> TNationsPage::StanceChanges(TNation *nation, const QStringList &lines) const
{
    // The stances the memo lists, 0 toward every nation it does not name. Only a stance that
    // differs from the one held is set: setting one anew carries its consequences anew (a
    // stance of 100 annexes), which an unchanged line must not do.
    const TBraskEngine &engine = m_document.Engine();
    std::vector<int> wanted(size_t(engine.NationCount()), 0);
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        const QString name = equals < 0 ? line : line.left(equals);
        const QString value = equals < 0 ? QString() : line.mid(equals + 1);
        if (TNation *other = engine.NationByName(name))
            wanted[size_t(engine.IndexOfNation(other))] = StrToIntDef(value, 0);
    }
    QList<TStanceChange> changes;
    for (int i = 0; i < engine.NationCount(); ++i)
        changes << TStanceChange{nation, engine.Nations(i), wanted[size_t(i)]};
    return TScenarioDocument::EffectiveStanceChanges(changes);
}

void TNationsPage::WriteFields(TNation *nation)
{
    nation->SetName(edtNationName->text());
    nation->SetPossessive(edtPossessiveName->text());
    nation->SetMajorPower(cbMajorPower->isChecked());
    nation->SetAlliance(cmbAlliance->currentIndex() <= 0 ? QString() : cmbAlliance->currentText());

    nation->SetImperial(cbImperial->isChecked());
    nation->SetFanatical(cbFanatical->isChecked());
    nation->SetFlagFile(edtFlagFile->text());
    nation->SetStability(spinStability->value());
    nation->SetDiplomatic(spinDiplomatic->value());
    nation->SetNeutrality(spinNeutrality->value());

    const int unitType = cmbUnitTypes->currentIndex();
    if (unitType >= 0) {
        double level = 0;
        if (TryStrToFloat(edtTechLevel->text(), level))
            nation->SetTechLevel(unitType, float(level));
        else
            ShowText(edtTechLevel, FloatToStr(nation->TechLevel(unitType)));
    }
    // Without a chosen entry (a new nation before any was shown, or colour 7, which has no
    // entry) the nation keeps its colour; one beyond the colour table becomes the first.
    if (cmbColorIndex->currentIndex() >= 0)
        nation->SetColorIndex(quint8(cmbColorIndex->currentIndex()));
    else if (nation->ColorIndex() >= NationPaletteIndex.size())
        nation->SetColorIndex(0);
    nation->SetAIScript(BareFileName(edtAI->text()));
}

bool TNationsPage::TestFields(const QStringList &stanceLines)
{
    const std::pair<QString, QString> texts[] = {
        {u"Name"_s, edtNationName->text()},
        {u"Possessive"_s, edtPossessiveName->text()},
        {u"Flag Image"_s, edtFlagFile->text()},
        {u"Default AI"_s, BareFileName(edtAI->text())},
    };
    for (const auto &[field, text] : texts) {
        const QString problem = FieldTextProblem(field, text, RecordSeparators::Nation);
        if (!problem.isEmpty()) {
            m_prompts.ShowMessage(problem);
            return false;
        }
    }
    // Every line names a nation exactly (an alliance name or a misspelt one would be dropped
    // without a word), and a nation holds each stance in one signed byte.
    for (qsizetype i = 0; i < stanceLines.size(); ++i) {
        const QString &line = stanceLines.at(i);
        if (line.trimmed().isEmpty())
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (!m_document.Engine().NationByName(equals < 0 ? line : line.left(equals))) {
            m_prompts.ShowMessage(u"Stance line %1 \""_s.arg(i + 1) + line + u"\" names no nation"_s);
            return false;
        }
        if (equals < 0)
            continue;
        // A text that is no number at all is read as 0, as it always was; one that is a
        // number too large for a stance must not turn into a different stance.
        const QString value = line.mid(equals + 1);
        if (ReadStance(value).OutOfRange) {
            m_prompts.ShowMessage(StanceOutOfRangeMessage(line.left(equals), value));
            return false;
        }
    }
    return true;
}

bool TNationsPage::ApplyTo(TNation *nation)
{
    const QStringList lines = StanceLines();
    if (!TestFields(lines))
        return false;
    {
        const QScopedValueRollback applying(m_applying, true);
        // The fields, then the stances through the command the stance grid uses; one step.
        const QList<TStanceChange> stances = StanceChanges(nation, lines);
        const QString text = u"Apply changes to "_s + nation->Name();
        if (stances.isEmpty()) {
            m_document.ApplyNation(nation, [&] { WriteFields(nation); });
        } else {
            m_document.AsOneStep(text, [&] {
                m_document.ApplyNation(nation, [&] { WriteFields(nation); });
                m_document.SetStances(text, stances);
            });
        }
    }
    if (nation == m_shown)
        m_shownFields = CurrentFields();
    return true;
}

void TNationsPage::btnApplyChangesClick()
{
    // The button goes by the list's selection, so after a deletion that left no nation it reports
    // that instead of writing.
    TNation *nation = SelectedNation();
    if (!nation)
        return m_prompts.ShowMessage(u"No nation is selected."_s);
    ApplyTo(nation);
}

void TNationsPage::btnSaveAsNewClick()
{
    if (m_document.NationByName(edtNationName->text())) {
        m_prompts.ShowMessage(WithQuotedValue(u"A Nation with this name already exists."_s, edtNationName->text()));
        return;
    }
    if (cbMajorPower->isChecked() && m_document.Engine().MajorPowerCount() > 6) {
        m_prompts.ShowMessage(u"Maximum of 7 Major Powers in this release."_s);
        return;
    }
    const QStringList lines = NewNationStanceLines();
    if (!TestFields(lines))
        return;
    // A new nation holds no stances: those the memo lists are set after it is created, through
    // the command the stance grid uses, and the two are one step.
    const bool withStances = std::ranges::any_of(lines, [this](const QString &line) {
        const qsizetype equals = line.indexOf(u'=');
        const TNation *other = m_document.Engine().NationByName(equals < 0 ? line : line.left(equals));
        return other && other->Alive() && equals >= 0 && StrToIntDef(line.mid(equals + 1), 0) != 0;
    });
    TNation *nation = nullptr;
    auto create = [&] {
        nation = m_document.CreateNation([&](TNation &created) { WriteFields(&created); });
        if (withStances)
            m_document.SetStances(u"Create nation "_s + nation->Name(), StanceChanges(nation, lines));
    };
    if (withStances)
        m_document.AsOneStep(u"Create nation "_s + edtNationName->text(), create);
    else
        create();
    // The new nation is the one selected and shown, its own stances in the memo, so that
    // Apply Changes edits it next.
    {
        const QSignalBlocker quiet(lbNations);
        lbNations->setCurrentRow(NationLists::IndexOf(lbNations, nation));
    }
    ShowNation(nation);
}

void TNationsPage::btnDeleteNationClick()
{
    TNation *nation = SelectedNation();
    if (!nation)
        return;
    if (!ConfirmDelete(m_prompts.Prompts(), this, u"the nation \""_s + nation->Name() + u'"'))
        return;
    // Released before the next nation is shown, so that its stances and totals no longer
    // count the deleted one. Reinforcements that name it stay and are shown marked.
    if (nation == m_shown)
        ForgetRemoved();
    m_document.DeleteNation(nation);
    if (lbNations->count() > 0) {
        {
            const QSignalBlocker quiet(lbNations);
            lbNations->setCurrentRow(0);
        }
        ShowNation(SelectedNation());
    }
}

void TNationsPage::btnNewAllianceClick()
{
    QString name;
    // Cancelling and entering nothing both end here without a message.
    if (!m_prompts.Prompts().InputQuery(this, u"New Alliance"_s, u"Enter Alliance Name:"_s, name) || name.isEmpty())
        return;
    // The name stands in the nations' records as well as on a line of its own.
    const QString problem = FieldTextProblem(u"Alliance"_s, name, RecordSeparators::Nation);
    if (!problem.isEmpty())
        return m_prompts.ShowMessage(problem);
    m_document.AddAlliance(name);
}

void TNationsPage::btnDeleteAllianceClick()
{
    const int row = lbAlliances->currentRow();
    if (row < 0 || !lbAlliances->item(row)->isSelected())
        return;
    const QString name = lbAlliances->item(row)->text();
    if (!ConfirmDelete(m_prompts.Prompts(), this, u"the alliance \""_s + name + u'"'))
        return;
    m_document.DeleteAlliance(name);
}

void TNationsPage::DocumentClosing()
{
    m_rowToShow = lbNations->currentRow() >= 0 && lbNations->currentItem()->isSelected() ? lbNations->currentRow() : -1;
    ForgetShown();
    const QSignalBlocker quiet(lbNations);
    lbNations->clear();
}

void TNationsPage::ShowLists()
{
    ShowNationList();
    ShowAllianceLists();
    if (m_rowToShow >= 0) {
        m_rowToShow = -1;
        if (TNation *nation = SelectedNation())
            ShowNation(nation);
    }
}

void TNationsPage::ShowNationList()
{
    // Nations in engine order; the one selected stays selected.
    {
        const QSignalBlocker quiet(lbNations);
        TNation *selected = SelectedNation();
        lbNations->clear();
        for (TNation *nation : m_document.Nations())
            NationLists::Append(lbNations, nation->Name(), nation);
        const int row = selected ? NationLists::IndexOf(lbNations, selected) : m_rowToShow;
        if (row >= 0 && row < lbNations->count())
            lbNations->setCurrentRow(row);
    }
}

void TNationsPage::ShowAllianceLists()
{
    {
        const QSignalBlocker quiet(lbAlliances);
        const int row = lbAlliances->currentRow();
        const QString selected = row >= 0 && lbAlliances->item(row)->isSelected() ? lbAlliances->item(row)->text() : QString();
        lbAlliances->clear();
        lbAlliances->addItems(m_document.Alliances());
        const int again = selected.isEmpty() ? -1 : int(m_document.Alliances().indexOf(selected));
        if (again >= 0)
            lbAlliances->setCurrentRow(again);
    }
    {
        // The alliance shown for a nation stays shown; one deleted leaves no alliance chosen
        // (a neighbouring one would be given to the nation by Apply Changes).
        const QSignalBlocker quiet(cmbAlliance);
        const int current = cmbAlliance->currentIndex();
        const QString shown = cmbAlliance->currentText();
        cmbAlliance->clear();
        cmbAlliance->addItem(u"-None-"_s);
        cmbAlliance->addItems(m_document.Alliances());
        if (current <= 0)
            cmbAlliance->setCurrentIndex(current);
        else if (const qsizetype at = m_document.Alliances().indexOf(shown); at >= 0)
            cmbAlliance->setCurrentIndex(int(at) + 1);
        else
            cmbAlliance->setCurrentIndex(-1);
    }
}

// Changes only the field and the preview; the nation gets the new flag when the fields are
// applied.
void TNationsPage::edtFlagFileButtonClick()
{
    TFileDialogSettings settings;
    settings.Title = u"Select Flag Image"_s;
    settings.DefaultSuffix = u"bmp"_s;
    settings.Filter = u"Bitmaps (*.bmp)"_s;
    settings.FileMustExist = true;
    const QString path = m_prompts.Prompts().OpenFileName(this, settings);
    if (path.isEmpty())
        return;
    // Only the bare name is kept, and ShowNation opens it relative to the current folder, so a
    // file from elsewhere would not be found again.
    if (!PassesFolderRule(path)) {
        m_prompts.ShowMessage(u"Flag Bitmap must reside in same folder as Scenario Editor."_s);
        return;
    }
    const QString name = BareFileName(path);
    // The name is entered before the picture is loaded, so it stays in the field even if loading
    // throws.
    ShowText(edtFlagFile, name);
    ShowFlag(name);
}

// Like the flag button, it fills only the field, leaving an edit that PendingRecord reports until
// it is applied or discarded.
void TNationsPage::edtAIButtonClick()
{
    TFileDialogSettings settings;
    settings.Title = u"Select Default AI Script"_s;
    settings.DefaultSuffix = u"brkai"_s;
    settings.Filter = u"Brask AI Scripts (*.brkai)"_s;
    settings.FileMustExist = true;
    const QString path = m_prompts.Prompts().OpenFileName(this, settings);
    if (path.isEmpty())
        return;
    // Only the bare name is stored, so the script must lie in the working folder to be found.
    if (!PassesFolderRule(path)) {
        m_prompts.ShowMessage(u"Default AI Script must reside in same folder as Scenario Editor."_s);
        return;
    }
    ShowText(edtAI, BareFileName(path));
}
