/*
 * Implements the forms' shared helpers as static functions that keep no state between calls. The
 * AmountInWords overloads converge: a variant is sorted by its type, a double becomes Money, and
 * Money becomes whole fen, which wordsOfFen splits and spell writes out in groups of four digits.
 * SaveLayout and RestoreLayout meet only through the file, so both must build the same path and
 * the same keys. The dialog functions write to the caller's variables only after the user accepts.
 */
#include "UiHelper.h"

#include "Money.h"

#include "DialogService.h"
#include "FilterDialog.h"
#include "FindDialog.h"
#include "IniFile.h"
#include "VSFlexGrid.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include <cmath>

namespace {
// The position in the string is the digit's value, so kDigits[0] is 零.
const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
const QString kLayoutSection = QStringLiteral("Layout");

// The widget and the last of its focus proxies must both be enabled and visible, but the Tab
// policy is asked of the proxy alone, because that is where the focus ends up. A proxy in another
// window is refused.
bool takesFocus(QWidget* widget, const QWidget* window)
{
    QWidget* target = widget;
    while (target->focusProxy())
        target = target->focusProxy();
    return widget->isEnabled() && widget->isVisibleTo(window) && target->window() == window && target->isEnabled()
           && target->isVisibleTo(window) && (target->focusPolicy() & Qt::TabFocus);
}

// 1 to 9999: digits with their units; inner zeros collapse into one 零, trailing ones vanish.
QString belowTenThousand(qint64 n)
{
    static const QString units[] = {QString(), QStringLiteral("拾"), QStringLiteral("佰"), QStringLiteral("仟")};
    static const qint64 places[] = {1, 10, 100, 1000};
    QString out;
    bool started = false;
    bool zero = false;
    for (int pos = 3; pos >= 0; --pos) {
        const int digit = int(n / places[pos] % 10);
        if (digit == 0) {
            // A zero is only remembered here and written when a later digit follows. 1001 gives
            // 壹仟, passes two zeros, then writes one 零 before 壹; in 1010 the last zero is never
            // written. Leading zeros do not count because started is still false.
            zero = started;
            continue;
        }
        if (zero)
            out += kDigits[0];
        zero = false;
        out += kDigits[digit] + units[pos];
        started = true;
    }
    return out;
}

// 1 and up: groups of 亿 and 万, with a 零 where a group starts below its highest place.
QString spell(qint64 n)
{
    // The part above 亿 is spelled by recursion, so it may contain 万 itself: 1000000000000 /
    // 100000000 is 10000, which gives 壹万亿.
    if (n >= 100000000) {
        const qint64 low = n % 100000000;
        QString out = spell(n / 100000000) + QStringLiteral("亿");
        if (low > 0)
            out += (low < 10000000 ? QString(kDigits[0]) : QString()) + spell(low);
        return out;
    }
    if (n >= 10000) {
        const qint64 low = n % 10000;
        // n is below 100000000 here, so the quotient is at most 9999, as belowTenThousand
        // requires. For 10010 the rest is 10, below 1000, so 零 goes between 壹万 and 壹拾.
        QString out = belowTenThousand(n / 10000) + QStringLiteral("万");
        if (low > 0)
            out += (low < 1000 ? QString(kDigits[0]) : QString()) + belowTenThousand(low);
        return out;
    }
    return belowTenThousand(n);
}

// Whole fen of |amount|, rounded by Money on the decimal the double stands for (so 1.005 is 101,
// not the 100 that its binary neighbour would give). Past the amounts Money holds a double keeps
// only its whole yuan and a binary fraction, which is rounded apart from them.
QString layoutFile(QWidget* control, const QString& name, const QString& folder)
{
    // Taking only the file name drops any directory part, so the layout stays directly inside the
    // folder.
    const QString fileName = QFileInfo(name.isEmpty() ? control->objectName() : name).fileName();
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return QString();
    return QDir(folder).filePath(fileName + QStringLiteral(".txt"));
}
}  // namespace

bool UiHelper::FocusNext(QWidget* control)
{
    if (!control)
        return false;
    const QWidget* window = control->window();
    QWidget* widget = control;
    // The focus chain is a ring: the search starts with the control itself and ends when it comes
    // round to it again.
    do {
        if (takesFocus(widget, window)) {
            widget->setFocus(Qt::OtherFocusReason);
            return true;
        }
        widget = widget->nextInFocusChain();
    } while (widget && widget != control);
    return false;
}

namespace {

QString wordsOfFen(qint64 fen, bool negative)
{
    // 10005 fen split into 100 yuan, 0 jiao and 5 cent, giving 壹佰元零伍分. The 零 for the missing jiao
    // needs yuan before it, so 5 fen alone are just 伍分.
    const qint64 yuan = fen / 100;
    const int jiao = int(fen / 10 % 10);
    const int cent = int(fen % 10);

    QString out = yuan > 0 ? spell(yuan) + QStringLiteral("元") : QString();
    if (jiao == 0 && cent == 0) {
        out += yuan > 0 ? QStringLiteral("整") : QStringLiteral("零元整");
    } else {
        if (jiao > 0)
            out += kDigits[jiao] + QStringLiteral("角");
        else if (yuan > 0)
            out += kDigits[0];
        out += cent > 0 ? kDigits[cent] + QStringLiteral("分") : QStringLiteral("整");
    }
    // The sign depends on the rounded fen, so -0.004 gives 零元整 without 负.
    return negative && fen > 0 ? QStringLiteral("负") + out : out;
}

} // namespace

QString UiHelper::AmountInWords(double amount)
{
    // Taken as the amount it stands for, once; what the money type cannot hold is no amount.
    if (!std::isfinite(amount) || std::fabs(amount) >= 1e14)
        return QString();
    return AmountInWords(Money::fromDouble(amount, 2));
}

QString UiHelper::AmountInWords(Money amount)
{
    // Rounding to two places comes before the division, which would otherwise cut off the part
    // below one fen. The sign is taken from the original amount and passed separately, so the
    // digits are split from a non-negative number.
    return wordsOfFen(amount.abs().rounded(2).units() / 100, amount < Money());
}

QString UiHelper::AmountInWords(const QVariant& amount)
{
    if (amount.isNull())
        return QString();
    // Money and texts are handled before the general conversion, so neither passes through a
    // double.
    if (amount.metaType() == QMetaType::fromType<Money>())
        return AmountInWords(amount.value<Money>());
    if (amount.typeId() == QMetaType::QString) {
        QString text = amount.toString().trimmed();
        text.remove(QLatin1Char(','));
        text.remove(QChar(0xFF0C));  // full-width comma
        const std::optional<Money> value = Money::parse(text);
        return value ? AmountInWords(*value) : QString();
    }
    bool ok = false;
    const double value = amount.toDouble(&ok);
    return ok ? AmountInWords(value) : QString();
}

bool UiHelper::ShowFindDialog(QWidget* owner, QString& text)
{
    FindDialog dialog(owner);
    dialog.setText(text);
    // Anything but Accepted returns before the assignment, leaving the caller's text as it was.
    if (DialogService::showModal(&dialog, owner ? owner->window() : nullptr) != QDialog::Accepted)
        return false;
    text = dialog.text();
    return true;
}

bool UiHelper::ShowFilterDialog(QWidget* owner, const QList<FilterField>& fields, QList<FilterCriterion>& criteria)
{
    FilterDialog dialog(fields, owner);
    dialog.setCriteria(criteria);
    if (DialogService::showModal(&dialog, owner ? owner->window() : nullptr) != QDialog::Accepted)
        return false;
    criteria = dialog.criteria();
    return true;
}

bool UiHelper::SaveLayout(QWidget* control, const QString& name, const QString& folder)
{
    if (!control)
        return false;
    const QString path = layoutFile(control, name, folder);
    if (path.isEmpty() || !QDir().mkpath(folder))
        return false;
    IniFile file(path);
    const QList<VSFlexGrid*> grids = control->findChildren<VSFlexGrid*>();
    for (const VSFlexGrid* grid : grids) {
        // The key is made of the grid's objectName and the column number, so grids inside one
        // control need distinct names to keep separate widths.
        for (int col = 0; col < grid->Cols(); ++col)
            file.WriteInteger(kLayoutSection, QStringLiteral("%1_Col%2").arg(grid->objectName()).arg(col),
                              grid->ColWidth(col));
    }
    return file.save();
}

bool UiHelper::RestoreLayout(QWidget* control, const QString& name, const QString& folder)
{
    if (!control)
        return false;
    const QString path = layoutFile(control, name, folder);
    if (path.isEmpty() || !QFileInfo::exists(path))
        return false;
    IniFile file(path);
    const QList<VSFlexGrid*> grids = control->findChildren<VSFlexGrid*>();
    for (VSFlexGrid* grid : grids) {
        for (int col = 0; col < grid->Cols(); ++col) {
            const QString key = QStringLiteral("%1_Col%2").arg(grid->objectName()).arg(col);
            // A column without a saved key keeps its present width; reading it regardless would
            // set a width that was never saved. The result is true even if no key matched.
            if (file.hasKey(kLayoutSection, key))
                grid->setColWidth(col, file.ReadInteger(kLayoutSection, key));
        }
    }
    return true;
}
