#pragma once

#include <QString>

class SystemObject;

// The ledger account codes with which a program posts money and points. Each code comes from
// the program's row in xt_billAttribute (attribute 'glcode', by caption), else from the system
// setting (section "system"), else from its default, and must be a detail account of gl_code:
//   i会卡金额  会卡金额  glcode_hk   1920       i信用卡    信用卡    glcode_yh   1002
//   i会卡积分  会卡积分  glcode_jf   1921       i现金折扣  现金折扣  glcode_xz   560303
//   i现金      现金      glcode_xj   1001       i应收帐款  应收帐款  glcode_ys   1122
//   i预收帐款  预收帐款  glcode_yus  2203
class clsKjType
{
public:
    // Fills the seven codes in this order; true when all are detail accounts. The first code
    // that is not says "[<caption>：<code>]不是明细级科目，请与供应商联系！" and stops the fill.
    bool Ux_Init(qint32 plProgID, SystemObject* pcSystem);
    // The master-data forms' fill: the first six codes only (no prepayments).
    bool ux_Init(qint32 plProgID, SystemObject* pcSystem);

    QString i会卡金额() const { return m_codes[0]; }
    void seti会卡金额(const QString& code) { m_codes[0] = code; }
    QString i会卡积分() const { return m_codes[1]; }
    void seti会卡积分(const QString& code) { m_codes[1] = code; }
    QString i现金() const { return m_codes[2]; }
    void seti现金(const QString& code) { m_codes[2] = code; }
    QString i信用卡() const { return m_codes[3]; }
    void seti信用卡(const QString& code) { m_codes[3] = code; }
    QString i现金折扣() const { return m_codes[4]; }
    void seti现金折扣(const QString& code) { m_codes[4] = code; }
    QString i应收帐款() const { return m_codes[5]; }
    void seti应收帐款(const QString& code) { m_codes[5] = code; }
    QString i预收帐款() const { return m_codes[6]; }
    void seti预收帐款(const QString& code) { m_codes[6] = code; }

private:
    bool fill(qint32 progId, SystemObject* system, int count);

    QString m_codes[7];
};
