// brask-formats: writes the reference of the file formats (docs/FORMATS.md) from its
// template, with every example made by the model's own encoders and readers.
#include "model/text/Errors.h"
#include "tools/formats/FormatsDocument.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "Usage: brask-formats TEMPLATE.md OUT.md\n"
               "  e.g. build/tools/brask-formats tools/formats/FORMATS.template.md docs/FORMATS.md\n";
        return 2;
    }
    try {
        WriteFormatsDocument(args[1], args[2]);
    } catch (const EBraskError &e) {
        err << e.Message() << '\n';
        return 1;
    }
    return 0;
}
