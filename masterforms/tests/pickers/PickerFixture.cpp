/*
 * Gives the picker tests their signed-in start and the ways they drive a picker. Calls go through
 * prepared(), which readies the named service and sets its parameters; validated() then looks text
 * up without a window, while shownAndCancelled() opens one and listed() reads its rows through it.
 */
#include "PickerFixture.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTreeWidget>

#include "../LibraryClasses.h"
#include "PickerParameter.h"
#include "PickerParameters.h"
#include "PickerService.h"
#include "ScriptedDialogs.h"
#include "SystemObject.h"

void PickerFixture::SetUp()
{
    AccountSetFixture::SetUp();
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(signIn(adminName(), adminPassword()));
    registerLibraryClasses();
}

void PickerFixture::execAll(std::initializer_list<const char*> statements)
{
    // The first statement that fails ends the loop, and its SQL is printed with the failure.
    for (const char* sql : statements)
        ASSERT_TRUE(exec(QString::fromUtf8(sql))) << sql;
}

PickerService* PickerFixture::prepared(const QString& name, const QVariantMap& parameters, int program)
{
    PickerService* service = system().Picker(name);
    EXPECT_TRUE(service->Prepare(program)) << service->lastError().toStdString();
    // A service without parameters is returned as it is, and any passed in are ignored.
    if (!service->Parameters())
        return service;
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        service->Parameters()->Item(it.key())->setValue(it.value());
    return service;
}

QStringList PickerFixture::validated(const QString& name, const QVariantMap& parameters, const QString& typed)
{
    PickerService* service = prepared(name, parameters);
    // The question marks show up in the result if the lookup leaves an output unwritten, which an
    // empty string would hide.
    QString code = QStringLiteral("?");
    QString shown = QStringLiteral("?");
    service->ValidateText(typed, QString(), QString(), typed, code, shown);
    return {code, shown};
}

void PickerFixture::shownAndCancelled(const QString& name, const QVariantMap& parameters,
                                      const std::function<void(QWidget*)>& look)
{
    // Cleared before preparing, so the parameters are set after the reset.
    system().Picker(name)->Clear();
    prepared(name, parameters);
    ScriptedDialogs dialogs;
    // Set before Show, which returns once the script has clicked cancel.
    dialogs.onModal([&](QWidget* window) {
        look(window);
        window->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    QString text;
    QVariant value;
    system().Picker(name)->Show(QVariant(), QVariant(), text, value);
}

QStringList PickerFixture::listed(const QString& name, const QVariantMap& parameters)
{
    QStringList rows;
    shownAndCancelled(name, parameters, [&](QWidget* window) {
        auto* list = window->findChild<QTreeWidget*>(QStringLiteral("lstRows"));
        // A window without lstRows gives an empty result.
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            rows.append(list->topLevelItem(i)->text(0));
    });
    return rows;
}
