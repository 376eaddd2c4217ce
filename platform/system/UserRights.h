#pragma once

#include <QSet>

// The rights of the signed-in user on one program. A right is a number; the named members are
// the numbers the forms ask for.
class UserRights
{
public:
    enum Right {
        Open = 1,        // may open (run) the program
        Add = 2,
        Print = 3,       // print and export
        Check = 4,       // audit
        UnCheck = 5,     // cancel an audit
        SeeAmount = 6,   // see prices and amounts
        Delete = 7,
        Edit = 8,
    };

    UserRights() = default;
    UserRights(int progId, const QSet<int>& rights) : m_progId(progId), m_rights(rights) {}

    int ProgID() const { return m_progId; }
    bool HasRight(int right) const { return m_rights.contains(right); }
    bool CanOpen() const { return HasRight(Open); }
    bool CanAdd() const { return HasRight(Add); }
    bool CanEdit() const { return HasRight(Edit); }
    bool CanDelete() const { return HasRight(Delete); }
    bool CanPrint() const { return HasRight(Print); }
    bool CanCheck() const { return HasRight(Check); }
    bool CanUnCheck() const { return HasRight(UnCheck); }
    bool CanSeeAmount() const { return HasRight(SeeAmount); }

    // "1,2,8" ⇄ {1, 2, 8}; texts that are no positive numbers are left out.
    static QSet<int> parse(const QString& text);
    static QString format(const QSet<int>& rights);
    static QSet<int> all();

private:
    int m_progId = 0;
    QSet<int> m_rights;
};
