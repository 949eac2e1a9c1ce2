/*
 * Holds a section's elements through unique_ptr in display order. Reordering moves only the owning
 * pointers, so element pointers given out earlier still point to the same elements.
 */
#include "views/forms/FormSection.h"

FormSection::FormSection(const QString &title)
    : m_title(title)
{
}

std::unique_ptr<FormSection> FormSection::sortingSection(const QString &key, const QString &title)
{
    auto section = std::make_unique<FormSection>(title);
    section->setKey(key);
    section->setSortable(true);
    return section;
}

FormElement *FormSection::addElement(std::unique_ptr<FormElement> element)
{
    if (!element)
        return nullptr;
    m_elements.push_back(std::move(element));
    return m_elements.back().get();
}

QList<FormElement *> FormSection::elements() const
{
    QList<FormElement *> list;
    list.reserve(qsizetype(m_elements.size()));
    for (const auto &element : m_elements)
        list.append(element.get());
    return list;
}

FormElement *FormSection::elementAt(int index) const
{
    return index >= 0 && index < count() ? m_elements[size_t(index)].get() : nullptr;
}

void FormSection::moveElement(int from, int to)
{
    // Indexes out of range, or a move onto the same place, leave the order unchanged.
    if (from < 0 || from >= count() || to < 0 || to >= count() || from == to)
        return;
    // Example: with keys a b c d, moving 3 to 1 erases d to give a b c, then inserts it at 1 to
    // give a d b c.
    auto element = std::move(m_elements[size_t(from)]);
    m_elements.erase(m_elements.begin() + from);
    m_elements.insert(m_elements.begin() + to, std::move(element));
}

QStringList FormSection::elementKeys() const
{
    QStringList keys;
    for (const auto &element : m_elements)
        keys.append(element->key());
    return keys;
}
