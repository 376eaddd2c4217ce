/*
 * Runs a form through DialogService::showModal, then calls WindowProc to enable and raise the
 * owner again, unless the QPointer shows it was destroyed in the meantime.
 */
#include "clsShowModal.h"

#include "DialogService.h"

clsShowModal::clsShowModal(QObject* parent) : QObject(parent) {}

void clsShowModal::ShowModal(QWidget* form, QWidget* owner)
{
    if (!form)
        return;
    m_owner = owner;
    DialogService::showModal(form, owner);
    WindowProc(0, 0, 0, 0);
    m_owner = nullptr;
}

int clsShowModal::WindowProc(qintptr, int, qintptr, qintptr)
{
    if (m_owner) {
        m_owner->setEnabled(true);
        m_owner->raise();
    }
    return 0;
}

#include "moc_clsShowModal.cpp"
