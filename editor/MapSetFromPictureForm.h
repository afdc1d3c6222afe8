#pragma once

#include "map/MapImport.h"

#include <QDialog>
#include <optional>

class QCheckBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class TEditorPrompts;

// "New Map Set from Picture": the regions picture (one colour per zone), an optional names
// file, an optional background picture, the tolerance and the tile size, with a small preview
// of the traced outlines over the picture, the zone and link counts and the import's warnings.
// The dialog only reads files; the window writes the map set it builds.
class TfrmMapSetFromPicture : public QDialog
{
    Q_OBJECT
public:
    TfrmMapSetFromPicture(TEditorPrompts &prompts, QWidget *parent = nullptr);

    // Traces the regions picture with the fields as they stand and shows the preview, the
    // counts and the warnings; on failure shows the message instead and answers false.
    bool Trace();
    // The map set the fields make, background tiles included. Raises EBraskError naming the
    // file and the line or the reason; nothing is written.
    TImportedMap Build() const;
    // Where the map set goes: the field, or else the regions picture's name in the working
    // folder, always ending in ".mapset".
    QString MapSetFile() const;

private:
    QLineEdit *edtRegions = nullptr;
    QLineEdit *edtNames = nullptr;
    QLineEdit *edtBackground = nullptr;
    QDoubleSpinBox *spnTolerance = nullptr;
    QSpinBox *spnTileSize = nullptr;
    QCheckBox *cbDither = nullptr;
    QLineEdit *edtMapSet = nullptr;
    QPushButton *btnPreview = nullptr;
    QLabel *imPreview = nullptr;
    QLabel *lblCounts = nullptr;
    QLabel *lblMessage = nullptr;
    QListWidget *lbWarnings = nullptr;

    // Reads the names file and the regions picture and traces them.
    TImportedMap TraceFields(QImage &picture) const;
    void ShowPreview(const QImage &picture, const TImportedMap &map);
    void Browse(QLineEdit *field, const QString &title, const QString &filter);

    TEditorPrompts &m_prompts;
};

// The number of link lines of a map set.
int MapSetLinkCount(const TMapSet &set);
