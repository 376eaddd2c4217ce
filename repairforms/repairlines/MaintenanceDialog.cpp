/*
 * Sets up the fixed modal window, and ties the system object and grid helper to one run of the
 * dialog: keep() starts it, done() ends it.
 */
#include "MaintenanceDialog.h"

#include "GridHelper.h"
#include "ListGridOle.h"
#include "SystemObject.h"

MaintenanceDialog::MaintenanceDialog(const QString& name, const QString& caption, int widthTwips, int heightTwips,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(true);
    setFixedSize(ListGridOle::pixelsFromTwips(widthTwips), ListGridOle::pixelsFromTwips(heightTwips));
}

// Defined here because unique_ptr needs the complete GridHelper to delete it.
MaintenanceDialog::~MaintenanceDialog() = default;

void MaintenanceDialog::keep(SystemObject* system)
{
    m_system = system;
    m_gridHelper = std::make_unique<GridHelper>();
    m_ok = false;
}

void MaintenanceDialog::done(int result)
{
    // A flag set earlier does not survive a cancel.
    if (result != Accepted)
        m_ok = false;
    // Cleared before QDialog::done emits its signals, so slots on finished or accepted find
    // neither object.
    m_system = nullptr;
    m_gridHelper.reset();
    QDialog::done(result);
}

#include "moc_MaintenanceDialog.cpp"
