#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

class QObject;

// What to fetch from the object store: an entity, a predicate (every condition
// must hold), sort keys, a limit and a batch size. Conditions are evaluated on
// the records' in-memory values, so unsaved edits and inserts take part; a
// condition may name a variable ("$TYPE") that a stored template fills in
// through withSubstitutionVariables(). A plain value type; any thread.
class FetchRequest
{
public:
    enum class Operator {
        Equal, // key == value (numbers compare by value)
        ContainsIgnoringCaseAndDiacritics, // key contains[cd] value
    };

    struct Condition
    {
        QString key;
        Operator op = Operator::Equal;
        QVariant value;
        QString variable; // without the "$"; set while the condition is a template
    };

    struct SortDescriptor
    {
        QString key;
        bool ascending = true;
    };

    FetchRequest() = default;
    explicit FetchRequest(const QString &entityName)
        : m_entityName(entityName)
    {
    }

    bool isValid() const { return !m_entityName.isEmpty(); }
    QString entityName() const { return m_entityName; }
    void setEntityName(const QString &name) { m_entityName = name; }

    QList<Condition> predicate() const { return m_predicate; }
    void setPredicate(const QList<Condition> &conditions) { m_predicate = conditions; }
    // Each adds one condition: "key == value", "key == $variable" (name
    // without "$"), "key contains[cd] text".
    FetchRequest &where(const QString &key, const QVariant &value);
    FetchRequest &whereVariable(const QString &key, const QString &variable);
    FetchRequest &whereContains(const QString &key, const QString &text);

    QList<SortDescriptor> sortDescriptors() const { return m_sortDescriptors; }
    void setSortDescriptors(const QList<SortDescriptor> &sorts) { m_sortDescriptors = sorts; }
    int fetchLimit() const { return m_fetchLimit; }
    void setFetchLimit(int limit) { m_fetchLimit = limit; }
    int fetchBatchSize() const { return m_fetchBatchSize; }
    void setFetchBatchSize(int size) { m_fetchBatchSize = size; }

    // A copy with every "$variable" replaced by its value. A variable missing
    // from the map stays unresolved, and its condition then matches nothing.
    FetchRequest withSubstitutionVariables(const QVariantMap &variables) const;

    // True when the record satisfies every condition of the predicate.
    bool matches(const QObject *record) const;
    // Orders records by the sort descriptors (stable), then applies the limit.
    void sortAndLimit(QList<QObject *> &records) const;

    // Equality as the store's predicates see it: unset equals unset, numbers
    // and booleans compare by value, everything else as text.
    static bool valuesEqual(const QVariant &a, const QVariant &b);
    // The text folded for a case- and diacritic-insensitive comparison.
    static QString foldCaseAndDiacritics(const QString &text);
    // True for numbers and booleans.
    static bool isNumber(const QVariant &value);
    // True for an unset value: invalid, JSON null, or a null text.
    static bool isUnset(const QVariant &value);

private:
    static bool conditionHolds(const Condition &condition, const QObject *record);

    QString m_entityName;
    QList<Condition> m_predicate;
    QList<SortDescriptor> m_sortDescriptors;
    int m_fetchLimit = 0;
    int m_fetchBatchSize = 0;
};
