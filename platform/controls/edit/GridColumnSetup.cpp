#include "GridColumnSetup.h"

GridColumnSetup::GridColumnSetup(QObject* parent)
    : ChangeNotifier(parent)
{
}

void GridColumnSetup::Reset()
{
    {
        // One announcement for the whole reset: a column is redrawn once, not per switch.
        const QSignalBlocker quiet(this);
        setEditable(true);
        setVisible(true);
        setAlignment(AlignLeft);
        setDataType(0);
        setDomain({});
        setLookup(false);
        setMustMatch(false);
        setErrorMessage({});
        setShowTotal(false);
        setForeColor(-1);
        setBackColor(-1);
        setFormat({});
        setHelpKey({});
        setHelpQuery({});
    }
    emit changed();
}

#include "moc_GridColumnSetup.cpp"
