#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

// One element of a form: a typed input or read-only line with a title, bound
// by its key to the same key of a record (see FormRoot::bindToObject). The
// element holds its own state (the text typed, the item chosen, the switch's
// value); the cell that shows it writes every change back here, so the
// element is what a save reads, never the widget.
//
// Pure data without widgets: a form definition is built off the GUI thread
// and handed over whole. Owned by its FormSection; after the hand-over main
// thread only.
class FormElement
{
public:
    enum class Kind {
        Entry, // text entry, optionally secure; bound: its text
        Number, // number entry; bound: its number (nil while empty)
        Radio, // choice list; bound: the text of the chosen item
        Boolean, // on/off; bound: its flag
        Label, // title and value, not bound
        MultilineText, // long read-only text, not bound
        MultilineEntry, // text entry of several lines; bound: its text
        Button, // runs a named action of the form, not bound
    };

    explicit FormElement(Kind kind, const QString &title = {}, const QString &key = {});

    static std::unique_ptr<FormElement> entry(
        const QString &title, const QString &key, const QString &placeholder = {});
    static std::unique_ptr<FormElement> secureEntry(
        const QString &title, const QString &key, const QString &placeholder = {});
    static std::unique_ptr<FormElement> number(
        const QString &title, const QString &key, const QString &placeholder = {});
    // Starts on the first item.
    static std::unique_ptr<FormElement> radio(
        const QString &title, const QStringList &items, const QString &key);
    static std::unique_ptr<FormElement> boolean(
        const QString &title, const QString &key, bool value);
    static std::unique_ptr<FormElement> label(const QString &title, const QString &value = {});
    static std::unique_ptr<FormElement> multilineText(const QString &text);
    // A title above an editable text of several lines.
    static std::unique_ptr<FormElement> multilineEntry(const QString &title, const QString &key);
    // `action` is the name of a form operation, "onSave:" for a Save button.
    static std::unique_ptr<FormElement> button(const QString &title, const QString &action);

    Kind kind() const { return m_kind; }
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // True for the kinds whose value a record's key fills and a save reads.
    bool isBound() const;
    bool isTextEntry() const { return m_kind == Kind::Entry || m_kind == Kind::Number; }
    // Text entries and choice lists share their section's title column.
    bool hasTitleColumn() const { return isTextEntry() || m_kind == Kind::Radio; }
    // An image before the title: its own, or a list's item images.
    bool hasImage() const { return !m_imageName.isEmpty() || !m_itemImages.isEmpty(); }

    // The bound value: the text of an entry, the number of a number entry
    // (nil while empty or not a number), the chosen item's text of a radio
    // list (nil while none is chosen), the flag of an on/off element.
    QVariant value() const;
    // Fills the element from a record's value. Nil empties an entry and
    // leaves a radio list without choice; a radio list chooses the item
    // whose text equals the value, or none; nil leaves an on/off as it is.
    void setValue(const QVariant &value);

    // --- text and number entries
    QString text() const { return m_text; }
    void setText(const QString &text) { m_text = text; }
    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString &placeholder) { m_placeholder = placeholder; }
    bool isSecure() const { return m_secure; }
    void setSecure(bool secure) { m_secure = secure; }
    bool autocorrection() const { return m_autocorrection; }
    void setAutocorrection(bool on) { m_autocorrection = on; }
    bool showsClearButton() const { return m_clearButton; }
    void setShowsClearButton(bool shows) { m_clearButton = shows; }
    // Digits after the decimal point a number entry accepts (0: integers).
    int fractionDigits() const { return m_fractionDigits; }
    void setFractionDigits(int digits) { m_fractionDigits = digits; }

    // --- radio lists
    QStringList items() const { return m_items; }
    void setItems(const QStringList &items);
    // -1 for no choice.
    int selected() const { return m_selected; }
    void setSelected(int index);
    // One themed image name per item: the row shows the chosen item's
    // image, or "unknown" when the choice lies outside this list.
    QStringList itemImages() const { return m_itemImages; }
    void setItemImages(const QStringList &names) { m_itemImages = names; }
    // The image for the current choice; empty without item images.
    QString selectedImageName() const;

    // --- on/off
    bool boolValue() const { return m_bool; }
    void setBoolValue(bool value) { m_bool = value; }

    // --- labels and multi-line texts: the value shown after the title
    QString textValue() const { return m_textValue; }
    void setTextValue(const QString &value) { m_textValue = value; }

    // --- buttons
    QString action() const { return m_action; }
    void setAction(const QString &action) { m_action = action; }

    // A themed image shown before the title (labels, entries).
    QString imageName() const { return m_imageName; }
    void setImageName(const QString &name) { m_imageName = name; }

private:
    Kind m_kind;
    QString m_title;
    QString m_key;
    bool m_enabled = true;
    QString m_text;
    QString m_placeholder;
    bool m_secure = false;
    bool m_autocorrection = true;
    bool m_clearButton = true;
    int m_fractionDigits = 0;
    QStringList m_items;
    int m_selected = -1;
    QStringList m_itemImages;
    bool m_bool = false;
    QString m_textValue;
    QString m_action;
    QString m_imageName;
};
