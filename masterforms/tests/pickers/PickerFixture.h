#pragma once

#include <functional>
#include <initializer_list>

#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "AccountSetFixture.h"

class PickerService;

// An account set with the administrator signed in, the library's classes served, and the
// pickers reached as the forms reach them: by name through the picker service.
class PickerFixture : public AccountSetFixture
{
protected:
    void SetUp() override;

    // Writes the rows of a test's fixture; a statement that fails is a fatal failure.
    void execAll(std::initializer_list<const char*> statements);
    // The service of `name`, prepared for a program, with the lookup's parameters set.
    PickerService* prepared(const QString& name, const QVariantMap& parameters = {}, int program = 500042);
    // Typed text looked up without showing the picker: the code and the name it gives back.
    QStringList validated(const QString& name, const QVariantMap& parameters, const QString& typed);
    // The picker shown afresh with the parameters, its window handed to `look`, then closed with 取消.
    void shownAndCancelled(const QString& name, const QVariantMap& parameters,
                           const std::function<void(QWidget*)>& look);
    // The first column of every row the picker lists when shown so.
    QStringList listed(const QString& name, const QVariantMap& parameters);
};
