#pragma once

#include "views/forms/FormAppearance.h"
#include "views/forms/FormSection.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <vector>

// A form's definition: its sections of elements, whether they show grouped,
// the title, the name of the form controller class that shows it, and the
// appearance of its cells. Binding fills the elements from a record by key;
// fetching collects their values into a dictionary by the same keys, which
// is all that saving reads.
//
// Pure data: built off the GUI thread (a form class's createForm) and then
// handed to the main thread, which alone touches it afterwards. Owned by the
// form controller that shows it (shared while it is handed over).
class FormRoot
{
public:
    FormRoot() = default;
    FormRoot(const FormRoot &) = delete;
    FormRoot &operator=(const FormRoot &) = delete;

    bool grouped() const { return m_grouped; }
    void setGrouped(bool grouped) { m_grouped = grouped; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    // The class-registry name of the form controller that shows this root.
    QString controllerName() const { return m_controllerName; }
    void setControllerName(const QString &name) { m_controllerName = name; }

    FormAppearance &appearance() { return m_appearance; }
    const FormAppearance &appearance() const { return m_appearance; }

    FormSection *addSection(std::unique_ptr<FormSection> section);
    FormSection *addSection(const QString &title = {});
    QList<FormSection *> sections() const;
    FormSection *sectionAt(int index) const;
    FormSection *sectionWithKey(const QString &key) const;
    int count() const { return int(m_sections.size()); }

    // Every element in section order, and the first element with the key.
    QList<FormElement *> allElements() const;
    FormElement *elementWithKey(const QString &key) const;

    // Fills every bound element whose key the record has (FormBinding).
    void bindToObject(const QVariant &record);
    // The bound elements' values and each keyed sorting section's list of
    // element keys, by key, into `values`.
    void fetchValueIntoObject(QVariantMap &values) const;

private:
    bool m_grouped = false;
    QString m_title;
    QString m_controllerName;
    FormAppearance m_appearance;
    std::vector<std::unique_ptr<FormSection>> m_sections;
};
