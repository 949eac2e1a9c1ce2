/*
 * Keeps the sections in a vector of unique_ptr, so the raw section and element pointers it hands
 * out stay valid while the root lives, even as the vector grows. Lookups, binding and fetching all
 * walk the elements in section order, and binding and fetching skip any element that is not bound.
 */
#include "views/forms/FormRoot.h"

#include "views/forms/FormBinding.h"

FormSection *FormRoot::addSection(std::unique_ptr<FormSection> section)
{
    // A null section is not stored, and the caller gets null back.
    if (!section)
        return nullptr;
    m_sections.push_back(std::move(section));
    return m_sections.back().get();
}

FormSection *FormRoot::addSection(const QString &title)
{
    return addSection(std::make_unique<FormSection>(title));
}

QList<FormSection *> FormRoot::sections() const
{
    QList<FormSection *> list;
    for (const auto &section : m_sections)
        list.append(section.get());
    return list;
}

FormSection *FormRoot::sectionAt(int index) const
{
    return index >= 0 && index < count() ? m_sections[size_t(index)].get() : nullptr;
}

FormSection *FormRoot::sectionWithKey(const QString &key) const
{
    for (const auto &section : m_sections) {
        // An empty key never matches, not even a section whose own key is empty.
        if (!key.isEmpty() && section->key() == key)
            return section.get();
    }
    return nullptr;
}

QList<FormElement *> FormRoot::allElements() const
{
    QList<FormElement *> list;
    for (const auto &section : m_sections)
        list.append(section->elements());
    return list;
}

FormElement *FormRoot::elementWithKey(const QString &key) const
{
    if (key.isEmpty())
        return nullptr;
    // When keys repeat, the first match in section order wins.
    for (FormElement *element : allElements()) {
        if (element->key() == key)
            return element;
    }
    return nullptr;
}

void FormRoot::bindToObject(const QVariant &record)
{
    for (FormElement *element : allElements()) {
        if (!element->isBound())
            continue;
        // An empty optional means the record has no value for the key, and the element then keeps
        // its current value.
        if (const std::optional<QVariant> value = FormBinding::valueForKey(record, element->key()))
            element->setValue(*value);
    }
}

void FormRoot::fetchValueIntoObject(QVariantMap &values) const
{
    for (const auto &section : m_sections) {
        // The keys are stored in the section's current order. A bound element with the same key,
        // inserted later, replaces that list in the map.
        if (section->isSortable() && !section->key().isEmpty())
            values.insert(section->key(), section->elementKeys());
        for (FormElement *element : section->elements()) {
            if (!element->isBound())
                continue;
            // A list without choice contributes nothing, so the record keeps
            // what it had and the data controller judges it.
            const QVariant value = element->value();
            if (element->kind() == FormElement::Kind::Radio && !value.isValid())
                continue;
            values.insert(element->key(), value);
        }
    }
}
