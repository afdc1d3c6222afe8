/*
 * Shows the scenario's general values in fields and writes them back to the engine when Apply is
 * pressed. Reading goes through ShowGeneralValues and ShowOptions, writing through
 * btnApplyChangesDescClick and, for the wrap boxes, ApplyWrapping. Each show and each completed
 * Apply stores a snapshot of the fields in m_shownFields, and HasUnappliedChanges compares the
 * present fields with it. Signals from the document refresh the page, except while m_applying
 * marks the page's own write. The constructor must create every field before OptionBoxes or
 * CurrentFields is first called.
 */
#include "editor/GeneralInfoPage.h"

#include "editor/DateField.h"
#include "editor/PromptService.h"
#include "editor/RecordKeys.h"
#include "editor/ScenarioDocument.h"
#include "editor/VictoryConditionsGroup.h"
#include "model/BraskEngine.h"
#include "model/text/Errors.h"
#include "model/text/FieldText.h"
#include "model/text/StringUtils.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The platform's short date form for the date picker, from the program's date format.
QString PickerFormat()
{
    QString format = ProgramFormats().ShortDateFormat;
    // Qt reads a lower-case m as minutes, so months need the capital. "mm/dd/yyyy" becomes
    // "MM/dd/yyyy" here; "m/d/yyyy" has no pair and becomes "M/d/yyyy" in the second step.
    format.replace(u"mm"_s, u"MM"_s);
    if (!format.contains(u"MM"_s))
        format.replace(u"m"_s, u"M"_s);
    return format;
}

} // namespace

TGeneralInfoPage::TGeneralInfoPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent)
    : QWidget(parent), m_document(document), m_prompts(prompts)
{
    setObjectName(u"pageGeneral"_s);
    auto *layout = new QVBoxLayout(this);

    auto *groupDesc = new QGroupBox(u"Description and Time Frame"_s, this);
    auto *grid = new QGridLayout(groupDesc);
    memoScenDesc = new QPlainTextEdit(groupDesc);
    memoScenDesc->setObjectName(u"memoScenDesc"_s);
    memoScenDesc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoScenDesc->setTabChangesFocus(true);
    grid->addWidget(memoScenDesc, 0, 0, 4, 1);
    grid->setRowStretch(3, 1);

    auto *dateLabel = new QLabel(u"Starting Date:"_s, groupDesc);
    dtStart = new TDateField(groupDesc);
    dtStart->setObjectName(u"dtStart"_s);
    dtStart->setCalendarPopup(true);
    // QDateEdit by itself allows nothing before September 1752; this opens the picker to earlier
    // scenarios.
    dtStart->setMinimumDate(QDate(100, 1, 1));
    dateLabel->setBuddy(dtStart);
    // The date and the rate share a row, so that the page fits a window of a small screen's
    // height.
    auto *dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(dtStart, 1);
    grid->addLayout(dateRow, 0, 1);

    auto *rateRow = new QHBoxLayout;
    auto *rateLabel = new QLabel(u"1 Impulse = 1 day *"_s, groupDesc);
    edtRate = new QLineEdit(u"1.0"_s, groupDesc);
    edtRate->setObjectName(u"edtRate"_s);
    rateLabel->setBuddy(edtRate);
    rateRow->addWidget(rateLabel);
    rateRow->addWidget(edtRate);
    grid->addLayout(rateRow, 0, 2);

    cbWrapHorz = new QCheckBox(u"Wraps Horizontally"_s, groupDesc);
    cbWrapHorz->setObjectName(u"cbWrapHorz"_s);
    cbWrapVert = new QCheckBox(u"Wraps Vertically"_s, groupDesc);
    cbWrapVert->setObjectName(u"cbWrapVert"_s);
    grid->addWidget(cbWrapHorz, 1, 1);
    grid->addWidget(cbWrapVert, 1, 2);

    // The option boxes stand in two columns right of the wrap boxes.
    struct OptionDef
    {
        // A pointer to member lets the loop below fill the page's named fields from the table; a
        // new option needs a row here and a place in OptionBoxes().
        QCheckBox *TGeneralInfoPage::*Box;
        const char16_t *Name;
        const char16_t *Caption;
        int Tag;
    };
    static const OptionDef options[] = {
        {&TGeneralInfoPage::cbOptDiplomacy, u"cbOptDiplomacy", u"Include Diplomacy", eoDiplomacy},
        {&TGeneralInfoPage::cbOptResearch, u"cbOptResearch", u"Include Research", eoResearch},
        {&TGeneralInfoPage::cbOptNewscasts, u"cbOptNewscasts", u"Include Newscasts", eoNewscasts},
        {&TGeneralInfoPage::cbOptSnowstorms, u"cbOptSnowstorms", u"Allow Snowstorms", eoSnowstorms},
        {&TGeneralInfoPage::cbOptRainstorms, u"cbOptRainstorms", u"Allow Rainstorms", eoRainstorms},
        {&TGeneralInfoPage::cbOptAirfield, u"cbOptAirfield", u"Every Zone has an Airfield", eoAllAirfields},
        {&TGeneralInfoPage::cbOptPort, u"cbOptPort", u"Every Zone has a Port", eoAllPorts},
        {&TGeneralInfoPage::cbOptBuild, u"cbOptBuild", u"Allow Building", eoBuilding},
    };
    auto *optionGrid = new QGridLayout;
    int n = 0;
    for (const OptionDef &def : options) {
        auto *box = new QCheckBox(QString::fromUtf16(def.Caption), groupDesc);
        box->setObjectName(QString::fromUtf16(def.Name));
        // The tag is the option's bit number, read back by Apply and by ShowOptions; a box without
        // it would count as bit 0.
        box->setProperty("Tag", def.Tag);
        this->*def.Box = box;
        // Two boxes to a row: the fifth box has n = 4 and stands in row 2, column 0.
        optionGrid->addWidget(box, n / 2, n % 2);
        ++n;
    }
    grid->addLayout(optionGrid, 2, 1, 1, 2);

    btnApplyChangesDesc = new QPushButton(u"&Apply Changes"_s, groupDesc);
    btnApplyChangesDesc->setObjectName(u"btnApplyChangesDesc"_s);
    grid->addWidget(btnApplyChangesDesc, 3, 2, Qt::AlignRight);
    grid->setColumnStretch(0, 1);
    ApplyDateFormat();
    layout->addWidget(groupDesc);

    groupVC = new TVictoryConditionsGroup(document, prompts, this);
    layout->addWidget(groupVC, 1);

    connect(btnApplyChangesDesc, &QPushButton::clicked, this, [this] {
        m_prompts.Run([this] { btnApplyChangesDescClick(); });
    });
    QList<QWidget *> fields{dtStart, edtRate, cbWrapHorz, cbWrapVert};
    for (QCheckBox *box : OptionBoxes())
        fields << box;
    ApplyOnEnter(fields, btnApplyChangesDesc);
    // After an undo, a redo or a load the fields show what the scenario holds; the page's own
    // Apply leaves them as typed.
    auto showAgain = [this] {
        // Without this check a signal sent during Apply would refill the fields from an engine
        // that is only partly written, and text still to be read, such as the rate, would be lost.
        if (m_applying)
            return;
        ShowGeneralValues();
        ShowOptions();
    };
    connect(&m_document, &TScenarioDocument::GeneralInfoChanged, this, showAgain);
    connect(&m_document, &TScenarioDocument::ScenarioLoaded, this, showAgain);
    // The first snapshot is of the empty page, so that a page nobody has touched reports no
    // unapplied changes.
    m_shownFields = CurrentFields();
}

std::array<QCheckBox *, EngineOptionCount> TGeneralInfoPage::OptionBoxes() const
{
    return {cbOptDiplomacy, cbOptResearch, cbOptNewscasts, cbOptSnowstorms,
            cbOptRainstorms, cbOptAirfield, cbOptPort, cbOptBuild};
}

void TGeneralInfoPage::btnApplyChangesDescClick()
{
    TBraskEngine &engine = m_document.Engine();
    // The lines are joined with nothing between them.
    const QString description = memoScenDesc->toPlainText().remove(QLatin1Char('\n'));
    const QString problem = FieldTextProblem(u"Description"_s, description, RecordSeparators::Line);
    // Thrown before the edit begins, so a description that cannot be stored leaves the engine
    // untouched.
    if (!problem.isEmpty())
        throw EBraskError(problem);
    TEngineOptions options = 0;
    for (const QCheckBox *box : OptionBoxes())
        if (box->isChecked())
            options |= TEngineOptions(1u << box->property("Tag").toInt());
    // A rate that is no number raises EConvertError: description and date are written by then.
    const QScopedValueRollback applying(m_applying, true);
    m_document.ApplyGeneralInfo([&] {
        engine.SetDescription(description);
        engine.SetStartDate(DateTimeOf(dtStart->date()));
        engine.SetImpulseRate(float(StrToFloat(edtRate->text())));
        engine.SetOptions(options);
    });
    // Not reached when the rate is refused, so the fields go on counting as unapplied.
    m_shownFields = CurrentFields();
}

void TGeneralInfoPage::ApplyWrapping()
{
    const QScopedValueRollback applying(m_applying, true);
    m_document.SetWrapping(cbWrapHorz->isChecked(), cbWrapVert->isChecked());
}

QStringList TGeneralInfoPage::CurrentFields() const
{
    QString boxes;
    // One character per box in a fixed order, the eight options and then the two wrap boxes: with
    // only the first option set the text is "1000000000".
    for (const QCheckBox *box : OptionBoxes())
        boxes += box->isChecked() ? u'1' : u'0';
    boxes += cbWrapHorz->isChecked() ? u'1' : u'0';
    boxes += cbWrapVert->isChecked() ? u'1' : u'0';
    // The date is taken in ISO form, so a change of display format does not look like an edit. The
    // rate is compared as text: "1" and "1.0" differ.
    return {memoScenDesc->toPlainText(), dtStart->date().toString(Qt::ISODate), edtRate->text(), boxes};
}

bool TGeneralInfoPage::HasUnappliedChanges() const
{
    return CurrentFields() != m_shownFields;
}

void TGeneralInfoPage::ShowOptions()
{
    const TBraskEngine &engine = m_document.Engine();
    for (QCheckBox *box : OptionBoxes()) {
        const int tag = box->property("Tag").toInt();
        // The range is tested before the cast, so a tag above 7 leaves its box clear and never
        // reaches HasOption.
        box->setChecked(tag <= 7 && HasOption(engine.Options(), TEngineOption(tag)));
    }
    cbWrapHorz->setChecked(engine.WrapsHorizontally());
    cbWrapVert->setChecked(engine.WrapsVertically());
    // The snapshot covers the whole page, not just these boxes: text typed in the other fields
    // counts as shown from here on. The document's signals therefore run ShowGeneralValues first.
    m_shownFields = CurrentFields();
}

void TGeneralInfoPage::ApplyDateFormat()
{
    dtStart->setDisplayFormat(PickerFormat());
}

void TGeneralInfoPage::ShowGeneralValues()
{
    const TBraskEngine &engine = m_document.Engine();
    // appendPlainText adds to what is there, so the old description has to go first.
    memoScenDesc->clear();
    memoScenDesc->appendPlainText(engine.Description());
    dtStart->setDate(DateOf(engine.StartDate()));
    edtRate->setText(FloatToStr(double(engine.ImpulseRate())));
    m_shownFields = CurrentFields();
}
