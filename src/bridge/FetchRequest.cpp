/*
 * Evaluates fetch predicates, sort order and limits in memory against QObject records, reading
 * each key as a Qt property. Conditions are built with the where functions; a condition that holds
 * a variable name matches nothing until withSubstitutionVariables fills it in. matches() requires
 * every condition to hold, and sortAndLimit() orders records by each descriptor in turn before
 * trimming them. Comparisons go through valuesEqual and compareValues, which treat unset values
 * and numbers specially and otherwise fall back to text.
 */
#include "bridge/FetchRequest.h"

#include <QObject>

#include <algorithm>
#include <cmath>

namespace {

bool isNumeric(const QVariant &v)
{
    // Bool and char types count as numbers, so true equals 1 under valuesEqual.
    switch (v.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Float:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

bool isWhole(const QVariant &v)
{
    const int id = v.metaType().id();
    // Integral types are whole by type. A float or double is whole only when it is finite and has
    // no fraction, so 3.0 is whole, while 3.5, infinity and NaN are not.
    if (id != QMetaType::Double && id != QMetaType::Float)
        return true;
    const double d = v.toDouble();
    return std::isfinite(d) && std::floor(d) == d;
}

// -1, 0 or 1; unset sorts before everything else.
int compareValues(const QVariant &a, const QVariant &b)
{
    const bool aUnset = FetchRequest::isUnset(a);
    const bool bUnset = FetchRequest::isUnset(b);
    if (aUnset || bUnset)
        return aUnset == bUnset ? 0 : (aUnset ? -1 : 1);
    // Two numbers compare as doubles. Anything else, including a number against text, compares as
    // case-sensitive text, so 10 against "9" is decided by the characters "1" and "9".
    if (isNumeric(a) && isNumeric(b)) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = QString::compare(a.toString(), b.toString());
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

FetchRequest &FetchRequest::where(const QString &key, const QVariant &value)
{
    m_predicate.append({ key, Operator::Equal, value, {} });
    return *this;
}

FetchRequest &FetchRequest::whereVariable(const QString &key, const QString &variable)
{
    m_predicate.append({ key, Operator::Equal, {}, variable });
    return *this;
}

FetchRequest &FetchRequest::whereContains(const QString &key, const QString &text)
{
    m_predicate.append({ key, Operator::ContainsIgnoringCaseAndDiacritics, text, {} });
    return *this;
}

FetchRequest FetchRequest::withSubstitutionVariables(const QVariantMap &variables) const
{
    FetchRequest copy = *this;
    // Conditions without a variable, or whose variable is missing from the map, are copied
    // unchanged; the request itself is left unaltered.
    for (Condition &condition : copy.m_predicate) {
        if (condition.variable.isEmpty())
            continue;
        const auto it = variables.constFind(condition.variable);
        if (it == variables.constEnd())
            continue;
        condition.value = it.value();
        condition.variable.clear();
    }
    return copy;
}

bool FetchRequest::matches(const QObject *record) const
{
    if (!record)
        return false;
    // An empty predicate holds for every non-null record.
    return std::all_of(m_predicate.cbegin(), m_predicate.cend(),
        [record](const Condition &c) { return conditionHolds(c, record); });
}

bool FetchRequest::conditionHolds(const Condition &condition, const QObject *record)
{
    if (!condition.variable.isEmpty())
        return false; // never substituted: the template was used without its variable
    // A key that is not a property of the record yields an invalid QVariant; that counts as unset
    // and equals only an unset value.
    const QVariant value = record->property(condition.key.toUtf8().constData());
    switch (condition.op) {
    case Operator::Equal:
        return valuesEqual(value, condition.value);
    case Operator::ContainsIgnoringCaseAndDiacritics:
        // An unset record value or unset search text never matches, while an empty but non-null
        // search text matches any set value.
        if (isUnset(value) || isUnset(condition.value))
            return false;
        return foldCaseAndDiacritics(value.toString())
            .contains(foldCaseAndDiacritics(condition.value.toString()));
    }
    return false;
}

void FetchRequest::sortAndLimit(QList<QObject *> &records) const
{
    if (!m_sortDescriptors.isEmpty()) {
        // The stable sort keeps the incoming order of records that tie on every descriptor. The
        // first descriptor that finds a difference decides the order, and descending flips the
        // test.
        std::stable_sort(records.begin(), records.end(), [this](QObject *l, QObject *r) {
            for (const SortDescriptor &sort : m_sortDescriptors) {
                const QByteArray key = sort.key.toUtf8();
                const int c
                    = compareValues(l->property(key.constData()), r->property(key.constData()));
                if (c != 0)
                    return sort.ascending ? c < 0 : c > 0;
            }
            return false;
        });
    }
    // A limit of zero or below means no limit; with a limit of 5, eight sorted records are cut to
    // the first five.
    if (m_fetchLimit > 0 && records.size() > m_fetchLimit)
        records.resize(m_fetchLimit);
}

bool FetchRequest::valuesEqual(const QVariant &a, const QVariant &b)
{
    const bool aUnset = isUnset(a);
    const bool bUnset = isUnset(b);
    if (aUnset || bUnset)
        return aUnset && bUnset;
    if (isNumeric(a) && isNumeric(b)) {
        // Whole numbers compare as 64-bit integers, so large values that doubles would merge stay
        // distinct; 3 and 3.0 are equal here.
        if (isWhole(a) && isWhole(b))
            return a.toLongLong() == b.toLongLong();
        return a.toDouble() == b.toDouble();
    }
    // Values of the same type use QVariant equality; non-numeric values of different types compare
    // by their text.
    if (a.metaType() == b.metaType())
        return a == b;
    return a.toString() == b.toString();
}

QString FetchRequest::foldCaseAndDiacritics(const QString &text)
{
    // Compatibility decomposition splits an accented letter into its base letter and a combining
    // mark, and the marks are then dropped. For example, "Café" becomes "Cafe" plus a mark, and
    // then "cafe" after case folding.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
            || category == QChar::Mark_Enclosing)
            continue;
        folded.append(c);
    }
    return folded.toCaseFolded();
}

bool FetchRequest::isNumber(const QVariant &value)
{
    return isNumeric(value);
}

bool FetchRequest::isUnset(const QVariant &value)
{
    // A null QVariant, the JSON null type and a null QString count as unset; an empty but non-null
    // string does not.
    if (!value.isValid() || value.isNull())
        return true;
    if (value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return true;
    if (value.metaType() == QMetaType::fromType<QString>())
        return value.toString().isNull();
    return false;
}
