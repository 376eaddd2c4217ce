#include "AddonRunner.h"

#include "ClassRegistry.h"
#include "ErrorInfo.h"
#include "ExtPluginParameters.h"
#include "IExtPluginUI.h"
#include "ProgramRecord.h"
#include "SecurityObject.h"
#include "StartupHooks.h"
#include "SystemObject.h"
#include "TextNumber.h"
#include "bMain.h"

#include <QRegularExpression>

#include <exception>
#include <memory>
#include <stdexcept>

namespace {

struct AddonHolder
{
    QObject* object = nullptr;
    ~AddonHolder() { delete object; }
};

IExtPluginUI* createAddon(const QString& classId, AddonHolder& holder)
{
    QString error;
    holder.object = ClassRegistry::instance().create(classId, nullptr, &error);
    if (!holder.object)
        throw std::runtime_error(error.toStdString());
    IExtPluginUI* addon = qobject_cast<IExtPluginUI*>(holder.object);
    if (!addon)
        throw std::runtime_error(QStringLiteral("%1 不是外接程序").arg(classId).toStdString());
    return addon;
}

void logFailure(const char* what)
{
    StartupHooks::Log(QStringLiteral("程序执行错误，原因：") + QString::fromUtf8(what), LogLevelError, QStringLiteral("错误："));
}

} // namespace

AddonRunner::AddonRunner(SystemObject* system, SecurityObject* security)
    : m_system(system), m_security(security), m_prompt([](const QString& text, int mode) { SetStatusPrompt(text, mode); })
{
}

void AddonRunner::prompt(const QString& text)
{
    if (m_prompt)
        m_prompt(text, 0);
}

bool AddonRunner::hasRight(int progId)
{
    if (m_system->Rights(progId).HasRight(1))
        return true;
    StartupHooks::Log(QStringLiteral("没有运行权限，请检查后再试"), LogLevelNotice, QStringLiteral("提示："));
    return false;
}

bool AddonRunner::loginValid()
{
    if (m_security && m_security->LoginValid())
        return true;
    StartupHooks::Log(m_security ? m_security->LastError()->Description() : QString(), LogLevelNotice);
    return false;
}

bool AddonRunner::mayRun(int progId, bool* endQuietly)
{
    *endQuietly = false;
    if (!hasRight(progId))
        return false;
    if (!loginValid()) {
        *endQuietly = true;
        return false;
    }
    return true;
}

// Records the run, starts the add-on and lets it act; the two kinds of add-on item prompt
// differently while it starts.
void AddonRunner::run(IExtPluginUI* addon, const QString& startPrompt)
{
    const QString name = addon->FriendlyName();
    prompt(startPrompt);
    StartupHooks::LogAction(QStringLiteral("操作插件[") + name + QStringLiteral("]"), 0);
    if (addon->Init(m_system)) {
        prompt(QStringLiteral("正在运行") + name);
        addon->Action(QString());
    }
    addon->Clear();
}

void AddonRunner::RunPluginMenu(int ProgID, const QString& ModeCode, const QString& Caption)
{
    if (ProgID <= 0) {
        StartupHooks::Log(QStringLiteral("插件未定义！"), LogLevelWarning, QStringLiteral("提示："));
        return;
    }
    AddonHolder holder;
    try {
        StartupHooks::Log(QStringLiteral("检查外接程序的程序权限操作，progID=") + QString::number(ProgID), LogLevelInformation);
        if (hasRight(ProgID)) {
            ProgramRecord record(m_system->Database());
            record.Load(ProgID);
            const QString classId = record.ClassName().trimmed();
            if (!classId.isEmpty()) {
                // A program without an add-on ends quietly whatever the sign-in; one with an add-on
                // is not run for a sign-in that is no longer valid.
                if (!loginValid())
                    return;
                IExtPluginUI* addon = createAddon(classId, holder);
                if (ExtPluginParameters* parameters = addon->Parameters()) {
                    parameters->Add(QStringLiteral("ProgID"), QString(), ProgID);
                    parameters->Add(QStringLiteral("ModeCode"), QString(), ModeCode);
                    parameters->Add(QStringLiteral("Caption"), QString(), Caption);
                    parameters->Add(QStringLiteral("CommandLine"), QString(), record.CommandLine());
                }
                const QString name = addon->FriendlyName();
                run(addon, QStringLiteral("正在初始化[") + name + QStringLiteral("]对象"));
            }
        }
    } catch (const std::exception& e) {
        logFailure(e.what());
    }
    prompt(QString());
}

void AddonRunner::RunPluginMenuEx(const QString& ProgID)
{
    if (ProgID.trimmed().isEmpty()) {
        StartupHooks::Log(QStringLiteral("插件未定义！"), LogLevelWarning, QStringLiteral("提示："));
        return;
    }
    AddonHolder holder;
    try {
        // A number with anything after it is no program number: the record is not even read.
        static const QRegularExpression whole(QStringLiteral("^\\s*[+-]?\\d+\\s*$"));
        const int progId = TextNumber::int32Of(ProgID);
        ProgramRecord record(m_system->Database());
        record.Load(progId);
        const QString classId = record.ClassName().trimmed();
        if (!classId.isEmpty()) {
            StartupHooks::Log(QStringLiteral("检查外接程序的程序权限操作，progID=") + ProgID, LogLevelInformation);
            if (!whole.match(ProgID).hasMatch())
                throw std::runtime_error(QStringLiteral("类型不匹配: ") .append(ProgID).toStdString());
            bool endQuietly = false;
            // The right is tested before the add-on is created: nothing of it runs for a user without it.
            if (mayRun(progId, &endQuietly)) {
                IExtPluginUI* addon = createAddon(classId, holder);
                const QString name = addon->FriendlyName();
                run(addon, QStringLiteral("正在初始化") + name + QStringLiteral("对象"));
            } else if (endQuietly) {
                return;
            }
        }
    } catch (const std::exception& e) {
        logFailure(e.what());
    }
    prompt(QString());
}
