/*
 * Finds the ledger codes for one program and keeps each only after gl_code confirms it as a detail
 * account. The two public methods differ only in how many rows they ask fill for; the first
 * failure shows a box and ends the fill with false.
 */
#include "clsKjType.h"

#include "Database.h"
#include "DialogService.h"
#include "ProgramAttributes.h"
#include "Setting.h"
#include "SystemObject.h"

namespace {

struct CodeRow
{
    const char* caption;
    const char* settingKey;
    const char* defaultCode;
};

// Row i fills m_codes[i], which the header's getters read by fixed index, so the order may not
// change. 预收帐款 has to stay last, because ux_Init leaves it out by stopping after six.
const CodeRow kRows[7] = {
    {"会卡金额", "glcode_hk", "1920"},   {"会卡积分", "glcode_jf", "1921"},  {"现金", "glcode_xj", "1001"},
    {"信用卡", "glcode_yh", "1002"},     {"现金折扣", "glcode_xz", "560303"}, {"应收帐款", "glcode_ys", "1122"},
    {"预收帐款", "glcode_yus", "2203"},
};

bool reportFailure(const QString& description)
{
    DialogService::MsgBox(QStringLiteral("初始化记帐科目时出错：") + description, DialogService::Critical,
                          QStringLiteral("提示："));
    return false;
}

}  // namespace

bool clsKjType::Ux_Init(qint32 plProgID, SystemObject* pcSystem)
{
    return fill(plProgID, pcSystem, 7);
}

bool clsKjType::ux_Init(qint32 plProgID, SystemObject* pcSystem)
{
    return fill(plProgID, pcSystem, 6);
}

bool clsKjType::fill(qint32 progId, SystemObject* system, int count)
{
    // Emptied first so no code of an earlier fill survives. A fill that fails at i = 2 leaves
    // codes 0 and 1 set and the rest empty.
    for (QString& code : m_codes)
        code.clear();
    if (!system || !system->Database())
        return reportFailure(QStringLiteral("没有数据库连接"));
    Database& db = *system->Database();
    for (int i = 0; i < count; ++i) {
        const QString caption = QString::fromUtf8(kRows[i].caption);
        QString code;
        // Program 0 has no attributes to look up and goes straight to the system setting.
        if (progId != 0) {
            ProgramAttributes attributes(db, progId);
            code = attributes.text(QStringLiteral("glcode"), caption).trimmed();
            if (!attributes.lastError().isEmpty())
                return reportFailure(attributes.lastError());
        }
        if (code.isEmpty())
            code = system->Setting(QString::fromLatin1(kRows[i].settingKey), QStringLiteral("system")).Value().trimmed();
        if (code.isEmpty())
            code = QString::fromLatin1(kRows[i].defaultCode);
        const QVariant detail = db.Command(QStringLiteral("SELECT bend FROM gl_code WHERE ccode = :c"))
                                    .bind(QStringLiteral("c"), code)
                                    .Scalar();
        // Tested before the value, since a failed read would otherwise be told as an account that
        // is not at detail level.
        if (!db.Errors().isEmpty())
            return reportFailure(db.Errors().Description());
        // An account missing from gl_code gives Null, which converts to 0 and is refused like one
        // whose bend is 0.
        if (detail.toDouble() == 0) {
            DialogService::MsgBox(QStringLiteral("[") + caption + QStringLiteral("：") + code
                                      + QStringLiteral("]不是明细级科目，请与供应商联系！"),
                                  DialogService::Exclamation, QStringLiteral("提示："));
            return false;
        }
        m_codes[i] = code;
    }
    return true;
}
