#pragma once

#include <QList>
#include <QPointer>
#include <QToolBar>

class MPSegmentedButton;
class QLineEdit;
class QWidgetAction;

// The bar a form shows under its rows while a text entry is being edited
// (where a touch device puts it above the keyboard): a Previous / Next pair
// that walks the form's entries in order, a flexible space, and Done, which
// ends editing and hides the bar. Previous is off on the first entry, Next
// on the last. Styled by the theme as every keyboard bar.
//
// Does not own the entries (the form's cells do). Owned by the form's view;
// main thread only.
class FormKeyboardBar : public QToolBar
{
    Q_OBJECT
public:
    explicit FormKeyboardBar(QWidget *parent = nullptr);

    void setTextFields(const QList<QLineEdit *> &fields);
    QList<QLineEdit *> textFields() const;
    QLineEdit *activeTextField() const { return m_active; }
    // Makes the entry the active one, updates Previous and Next and shows
    // the bar.
    void setActiveTextField(QLineEdit *field);

    MPSegmentedButton *previousNextControl() const { return m_previousNext; }
    QWidget *doneButton() const;

public slots:
    void previous();
    void next();
    // Ends editing: the active entry gives up the focus and the bar hides.
    void done();

private slots:
    void segmentChanged(int segment);
    void donePressed();

private:
    void moveTo(int index);
    void updateButtons();

    QList<QPointer<QLineEdit>> m_fields;
    QPointer<QLineEdit> m_active;
    MPSegmentedButton *m_previousNext = nullptr;
    QWidgetAction *m_done = nullptr;
};
