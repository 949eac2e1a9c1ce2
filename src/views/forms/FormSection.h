#pragma once

#include "views/forms/FormElement.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

// One group of a form's elements under an optional title. A sorting
// section lets the user put its elements in order by dragging; its key is
// then bound to the list of its elements' keys in the order shown.
//
// Pure data, like FormElement. Owned by its FormRoot; owns its elements.
class FormSection
{
public:
    explicit FormSection(const QString &title = {});
    // A section whose elements the user reorders; bound under `key`.
    static std::unique_ptr<FormSection> sortingSection(
        const QString &key, const QString &title = {});

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    bool isSortable() const { return m_sortable; }
    void setSortable(bool sortable) { m_sortable = sortable; }

    FormElement *addElement(std::unique_ptr<FormElement> element);
    QList<FormElement *> elements() const;
    int count() const { return int(m_elements.size()); }
    FormElement *elementAt(int index) const;
    // Moves one element to another place (a drag in a sorting section).
    void moveElement(int from, int to);
    // The keys of the elements in their current order.
    QStringList elementKeys() const;

    // The width of the title column of the section's entries and lists, measured
    // once when the section is first laid out and kept.
    std::optional<double> titleColumnWidth() const { return m_titleColumnWidth; }
    void setTitleColumnWidth(double width) { m_titleColumnWidth = width; }

private:
    QString m_title;
    QString m_key;
    bool m_sortable = false;
    std::vector<std::unique_ptr<FormElement>> m_elements;
    std::optional<double> m_titleColumnWidth;
};
