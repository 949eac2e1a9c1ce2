/*
 * Creates form elements through named factories and converts between an element's typed state and
 * the plain value a record holds. Each factory sets the kind and only the fields that kind uses.
 * value and setValue switch on the kind. setItems and setSelected keep a radio list's index inside
 * its items or at -1.
 */
#include "views/forms/FormElement.h"

#include "utilities/RunTime.h"

FormElement::FormElement(Kind kind, const QString &title, const QString &key)
    : m_kind(kind)
    , m_title(title)
    , m_key(key)
{
}

std::unique_ptr<FormElement> FormElement::entry(
    const QString &title, const QString &key, const QString &placeholder)
{
    auto element = std::make_unique<FormElement>(Kind::Entry, title, key);
    element->setPlaceholder(placeholder);
    return element;
}

std::unique_ptr<FormElement> FormElement::secureEntry(
    const QString &title, const QString &key, const QString &placeholder)
{
    // Built on entry, so a secure entry has kind Entry and differs only in its flags.
    auto element = entry(title, key, placeholder);
    element->setSecure(true);
    element->setAutocorrection(false);
    return element;
}

std::unique_ptr<FormElement> FormElement::number(
    const QString &title, const QString &key, const QString &placeholder)
{
    auto element = std::make_unique<FormElement>(Kind::Number, title, key);
    element->setPlaceholder(placeholder);
    return element;
}

std::unique_ptr<FormElement> FormElement::radio(
    const QString &title, const QStringList &items, const QString &key)
{
    auto element = std::make_unique<FormElement>(Kind::Radio, title, key);
    element->setItems(items);
    // An empty list starts with no choice rather than with an index past its end.
    element->setSelected(items.isEmpty() ? -1 : 0);
    return element;
}

std::unique_ptr<FormElement> FormElement::boolean(
    const QString &title, const QString &key, bool value)
{
    auto element = std::make_unique<FormElement>(Kind::Boolean, title, key);
    element->setBoolValue(value);
    return element;
}

std::unique_ptr<FormElement> FormElement::label(const QString &title, const QString &value)
{
    auto element = std::make_unique<FormElement>(Kind::Label, title);
    element->setTextValue(value);
    return element;
}

std::unique_ptr<FormElement> FormElement::multilineText(const QString &text)
{
    auto element = std::make_unique<FormElement>(Kind::MultilineText);
    element->setTextValue(text);
    return element;
}

std::unique_ptr<FormElement> FormElement::multilineEntry(const QString &title, const QString &key)
{
    return std::make_unique<FormElement>(Kind::MultilineEntry, title, key);
}

std::unique_ptr<FormElement> FormElement::button(const QString &title, const QString &action)
{
    auto element = std::make_unique<FormElement>(Kind::Button, title);
    element->setAction(action);
    return element;
}

bool FormElement::isBound() const
{
    switch (m_kind) {
    case Kind::Entry:
    case Kind::Number:
    case Kind::Radio:
    case Kind::Boolean:
    case Kind::MultilineEntry:
        // A bound kind with an empty key counts as unbound.
        return !m_key.isEmpty();
    default:
        return false;
    }
}

QVariant FormElement::value() const
{
    switch (m_kind) {
    case Kind::Entry:
    case Kind::MultilineEntry:
        return m_text;
    case Kind::Number:
        // The number is parsed from the stored text on every read; no separate number is kept.
        return RunTime::numberFromText(m_text);
    case Kind::Radio:
        // Selected 1 of {"AND", "OR"} gives "OR"; -1 gives an invalid QVariant.
        return m_selected >= 0 && m_selected < m_items.size() ? QVariant(m_items.at(m_selected))
                                                              : QVariant();
    case Kind::Boolean:
        return m_bool;
    default:
        return {};
    }
}

void FormElement::setValue(const QVariant &value)
{
    // Nil is tested once, as RunTime defines it, before the kind decides what nil means.
    const bool nil = RunTime::isNil(value);
    switch (m_kind) {
    case Kind::Entry:
    case Kind::Number:
    case Kind::MultilineEntry:
        // Numbers show without group separators, as they are typed.
        m_text = nil ? QString() : value.toString();
        break;
    case Kind::Radio:
        // indexOf gives -1 for a text not among the items, the same as no choice: "XOR" on {"AND",
        // "OR"} selects nothing.
        m_selected = nil ? -1 : int(m_items.indexOf(value.toString()));
        break;
    case Kind::Boolean:
        if (!nil)
            m_bool = value.toBool();
        break;
    default:
        break;
    }
}

void FormElement::setItems(const QStringList &items)
{
    m_items = items;
    // A choice past the end of the new list is dropped; one still in range is kept even if the
    // text at that index changed.
    if (m_selected >= m_items.size())
        m_selected = -1;
}

void FormElement::setSelected(int index)
{
    // Any index outside 0 to count - 1 becomes -1, so value() and the cell never get a stale
    // index.
    m_selected = index >= 0 && index < m_items.size() ? index : -1;
}

QString FormElement::selectedImageName() const
{
    if (m_itemImages.isEmpty())
        return {};
    if (m_selected >= 0 && m_selected < m_itemImages.size())
        return m_itemImages.at(m_selected);
    return QStringLiteral("unknown");
}
