/*
 * Declares QObject classes that answer the plug-in interfaces with fixed names, styles and
 * descriptions, so that tests can compare whole rows and journal lines literally. The classes
 * built on ProbePluginBase share its state and its journalling, while the channel and the add-on
 * keep their own parameters and error object. Behaviour varies only through the journal's
 * switches, which the members defined out of line consult. The parameter, error and info pointers
 * handed out point at members, so they are valid only as long as the probe itself.
 */
#pragma once

#include "ErrorInfo.h"
#include "ExtPluginParameters.h"
#include "IExtPluginUI.h"
#include "ISmsUI.h"
#include "ParameterCollection.h"
#include "PluginInfo.h"
#include "_IPlugUI.h"
#include "_IUserFuncUI.h"

#include <QObject>

// The plug-ins the plug-in manager, the channel manager and the add-on runner are tested with: one
// class per kind, a plug-in of style 0, and one class that is both a plug-in and a custom function.
// Each writes "<Class>.<member>" into the probe journal for the calls that matter.

class ProbePluginBase : public QObject, public _IPlugUI
{
    Q_OBJECT
    Q_INTERFACES(_IPlugUI)

public:
    // The style also decides visibility: the plug-in manager neither lists a plug-in of style 0
    // nor hands it the system.
    ProbePluginBase(const QString& name, const QString& kind, int style, QObject* parent);

    QString Name() override { return m_name; }
    bool Run(const QString&) override { return true; }
    void setSystem(SystemObject* RHS) override;
    void Clear() override;
    ParameterCollection* Parameters() override { return &m_parameters; }
    IError* Error() override { return &m_error; }
    PluginInfo* Info() override { return &m_info; }
    bool Configure() override;
    QString Description() override { return m_name + QStringLiteral("的说明"); }

protected:
    // Gives "<concrete class>.<member>". Not for use in a constructor, where metaObject() would
    // still be that of the class under construction.
    QString journalName(const char* member) const;

private:
    QString m_name;
    PluginInfo m_info;
    ParameterCollection m_parameters;
    ErrorInfo m_error;
};

// Q_OBJECT is needed in each concrete class, although no signals are declared: without it
// metaObject() would be the base's and the journal would read "ProbePluginBase.Configure".
class RunPointPlugin : public ProbePluginBase
{
    Q_OBJECT
public:
    explicit RunPointPlugin(QObject* parent = nullptr)
        : ProbePluginBase(QStringLiteral("时间校对"), QStringLiteral("启动插件"), 101, parent) {}
};

// Style 0 keeps it off the manager's list; the tests check that "SilentPlugin.System" never
// appears in the journal.
class SilentPlugin : public ProbePluginBase
{
    Q_OBJECT
public:
    explicit SilentPlugin(QObject* parent = nullptr)
        : ProbePluginBase(QStringLiteral("停用插件"), QStringLiteral("无"), 0, parent) {}
};

class PrintFunction : public QObject, public _IUserFuncUI
{
    Q_OBJECT
    Q_INTERFACES(_IUserFuncUI)

public:
    explicit PrintFunction(QObject* parent = nullptr) : QObject(parent) {}

    bool Init(SystemObject* pcSystem, const QVariant& pvArg1, const QVariant& pvArg2) override;
    // Leaves no journal line, so tests can see that the function was initialised but not that it
    // was cleared.
    void Clear() override {}
    QString Name() override { return QStringLiteral("打印函数"); }
    QString Description() override { return QStringLiteral("打印函数的说明"); }
    int Style() override { return 1001; }
};

// Name, Description and Clear serve both interfaces.
class PluginAndFunction : public ProbePluginBase, public _IUserFuncUI
{
    Q_OBJECT
    Q_INTERFACES(_IPlugUI _IUserFuncUI)

public:
    // 302 is the style of the plug-in side, while Style() below answers 7 for the function side,
    // so the two rows this one class yields can be told apart.
    explicit PluginAndFunction(QObject* parent = nullptr)
        : ProbePluginBase(QStringLiteral("双重插件"), QStringLiteral("登录插件"), 302, parent) {}

    bool Init(SystemObject*, const QVariant&, const QVariant&) override { return true; }
    // The qualified call is needed, as a plain Clear() would call itself without end. The journal
    // line still reads "PluginAndFunction.Clear", because the base asks the object for its class
    // name.
    void Clear() override { ProbePluginBase::Clear(); }
    QString Name() override { return ProbePluginBase::Name(); }
    QString Description() override { return ProbePluginBase::Description(); }
    int Style() override { return 7; }
};

class ProbeChannel : public QObject, public ISmsUI
{
    Q_OBJECT
    Q_INTERFACES(ISmsUI)

public:
    explicit ProbeChannel(QObject* parent = nullptr) : QObject(parent) {}

    // The program number goes into the journal line, which lets a test check what the window
    // passed, as in "ProbeChannel.Init(100048)".
    bool Init(SystemObject* pcSystem, int plProgID) override;
    bool Send(const QString&, const QString&, const QString&, bool, QObject*) override { return false; }
    bool Receive(const QString&, bool, QObject*) override { return false; }
    bool Clear() override;
    bool Setting() override;
    ParameterCollection* parameters() override { return &m_parameters; }
    // The argument is ignored, so parameters() goes on returning the probe's own collection.
    void setParameters(ParameterCollection*) override {}
    bool Help(const QString&) override { return false; }
    IError* Error() override { return &m_error; }
    QString Description() override { return QStringLiteral("测试通道的说明"); }
    QString FriendlyName() override { return QStringLiteral("测试通道"); }

private:
    ParameterCollection m_parameters;
    ErrorInfo m_error;
};

class ProbeAddon : public QObject, public IExtPluginUI
{
    Q_OBJECT
    Q_INTERFACES(IExtPluginUI)

public:
    explicit ProbeAddon(QObject* parent = nullptr) : QObject(parent) {}

    bool Init(SystemObject* pcSystem) override;
    bool Clear() override;
    bool Configure() override;
    ExtPluginParameters* Parameters() override { return &m_parameters; }
    // Text is not recorded: the journal shows that Action was called, not with what.
    bool Action(const QString& Text) override;
    bool Help() override { return false; }
    IError* Error() override { return &m_error; }
    QString Description() override { return QStringLiteral("测试外接程序的说明"); }
    QString FriendlyName() override { return QStringLiteral("测试外接程序"); }
    QString Author() override { return QStringLiteral("探针作者"); }

private:
    ExtPluginParameters m_parameters;
    ErrorInfo m_error;
};
