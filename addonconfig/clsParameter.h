#pragma once

#include "ErrorInfo.h"
#include "ExtPluginParameters.h"
#include "IExtPluginUI.h"

#include <QObject>
#include <QPointer>

// addonconfig.clsParameter: the add-on whose Action opens the shop-wide settings window
// (frmConfig). It keeps no error of its own and ignores the parameters a menu item hands it.
class clsParameter : public QObject, public IExtPluginUI
{
    Q_OBJECT
    Q_INTERFACES(IExtPluginUI)

public:
    explicit clsParameter(QObject* parent = nullptr);
    ~clsParameter() override;

    bool Init(SystemObject* pcSystem) override;
    bool Clear() override;
    bool Configure() override { return false; }
    ExtPluginParameters* Parameters() override { return &m_parameters; }
    // Opens the window and returns true once it has closed; the text is not read.
    bool Action(const QString& Text) override;
    bool Help() override { return false; }
    IError* Error() override { return &m_error; }
    QString Description() override;
    QString FriendlyName() override;
    QString Author() override { return QStringLiteral("Veltrasoft"); }

private:
    QPointer<SystemObject> m_system;
    ExtPluginParameters m_parameters;
    ErrorInfo m_error;
};
