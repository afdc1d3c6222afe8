#pragma once

#include "editor/PendingEdits.h"

#include <QImage>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class TButtonEdit;
class TNamePicker;
class TRandomEvent;
class TPromptService;
class TScenarioDocument;
template <class T>
class TRecordListBox;

// "Random Events": lists the working set's random events by title and edits one at a time.
// Field values reach the selected event only through "Apply Changes to Random Event"; fields
// typed and not applied are pending edits of the event shown.
class TRandomEventsPage : public QWidget, public TPendingEdits
{
    Q_OBJECT
public:
    TRandomEventsPage(TScenarioDocument &document, TPromptService &prompts, QWidget *parent = nullptr);
    ~TRandomEventsPage() override;

    // The picture imEvent shows (null before the first one).
    const QImage &EventPicture() const { return m_picture; }

    // Handlers.
    void btnAddEventClick();
    void Button1Click();
    void btnRenameEventClick();
    void lbRandomEventClick();
    // Selects the entry at `row` of the list; nothing happens for a row the list lacks.
    void SelectRow(int row);
    void Button2Click();
    // Inserts a copy of the selected event after it and selects the copy.
    void btnDuplicateEventClick();
    void edtEventPictureButtonClick();
    // When the window is first shown: the first entries of the effect lists are selected.
    void FormShow();

    // Pending edits of the event shown.
    QString PendingRecord() const override;
    bool ApplyPending() override;
    void DiscardPending() override;
    // The list's events were replaced: no event is shown any more.
    void ForgetShown();
    // Forgets a record shown that is gone and empties its fields.
    void ForgetRemoved();
    // The list as the document holds it: the selected record stays selected, or else the
    // entry at `selectRow`.
    void ShowList(int selectRow = -1);

private:
    // The window's list, which owns the events it shows.
    TRecordListBox<TRandomEvent> *lbRandomEvent = nullptr;
    QPushButton *btnAddEvent = nullptr;
    QPushButton *Button1 = nullptr; // "Delete Selected Random Event"
    QPushButton *btnRenameEvent = nullptr;
    QPushButton *Button2 = nullptr; // "Apply Changes to Random Event"
    QPushButton *btnDuplicateEvent = nullptr;
    QComboBox *cmbEventType = nullptr;
    QComboBox *cmbEventTrigger = nullptr;
    QLineEdit *edtTriggerZone = nullptr;
    QTabWidget *PageControl3 = nullptr;
    TButtonEdit *edtEventPicture = nullptr;
    QLabel *imEvent = nullptr;
    QPlainTextEdit *memoEventDesc = nullptr;
    QComboBox *cmbEventAffects = nullptr;
    QComboBox *cmbEventClasses = nullptr;
    QLineEdit *edtTarget1 = nullptr;
    QComboBox *cmbEventLocation = nullptr;
    QLineEdit *edtTarget2 = nullptr;
    QLineEdit *edtMinDur = nullptr;
    QLineEdit *edtValue = nullptr;
    // The names the target fields and the trigger name offer, by the drop-down choices.
    TNamePicker *pickTarget1 = nullptr;
    TNamePicker *pickTarget2 = nullptr;
    TNamePicker *pickTriggerName = nullptr;

    void ShowPicture(const QString &fileName);
    // The picture of a name typed in edtEventPicture, or none.
    void ShowPictureNamed(const QString &fileName);
    void ShowEvent(TRandomEvent *event);
    // Writes the fields into the event; false, with a message, when a text cannot be stored.
    bool ApplyTo(TRandomEvent *event);
    void WriteFields(TRandomEvent &event, const QString &description) const;
    QStringList CurrentFields() const;
    // Asks about pending edits before another event is shown; false to stay.
    bool LeaveShownEvent();
    // Lets the name fields offer what the drop-down choices make them name.
    void UpdateNameKinds();
    // False, with a message naming the field, when a field names nothing it should name; a
    // name typed in another letter case is given the existing name's spelling.
    bool TestNames();

    TScenarioDocument &m_document;
    TPromptService &m_prompts;
    // After an undo or redo, the event at this row is shown again.
    bool m_applying = false; // the page's own Apply is under way
    QImage m_picture;
    // The event the fields were last filled from, and the fields as they were then.
    TRandomEvent *m_shown = nullptr;
    QStringList m_shownFields;
};
