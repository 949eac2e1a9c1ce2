#pragma once

#include "views/forms/FormAppearance.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

class FormElement;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class FormSwitch;

// The row that shows one form element: a text or number entry, a choice
// list, a switch, a label, a multi-line text or entry, or a button, with its title and
// optional themed image. Every change the user makes is written back into
// the element at once; updateFromElement() shows the element's state again.
//
// Text entries and choice lists of a section line up in one column: with t
// the section's title column width, m the right margin (10 with a clear button, 15
// without), b the appearance's cell border width, W the cell's width and H
// its height, an entry (or list) with a title takes (t + 20, 10, W - t - b - m, H - 20);
// one without title or image (10, 10, W - 10 - m, H - 20); one with an image
// g wide (plus 16) and no title (g + 10, 10, W - 10 - g - m, H - 20).
//
// The element is owned by the form's root, which outlives the cell. Owned
// by the form table; main thread only.
class FormCell : public QWidget
{
    Q_OBJECT
public:
    // The side of the square a themed image is shown in.
    static constexpr int ImageSide = 30;

    FormCell(FormElement *element, const FormAppearance &appearance, double titleColumnWidth,
        QWidget *parent = nullptr);

    FormElement *element() const { return m_element; }
    // The widget the user acts on (entry, list, switch, button); null for
    // labels and texts.
    QWidget *control() const { return m_control; }
    QLineEdit *textField() const;
    // The text of a multi-line entry.
    QPlainTextEdit *textView() const;
    QComboBox *comboBox() const;
    FormSwitch *switchControl() const;
    QPushButton *button() const;
    // The title and the value label of a label element; the image shown.
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *valueLabel() const { return m_valueLabel; }
    QLabel *imageLabel() const { return m_imageLabel; }

    void updateFromElement();

    // The frame of a text entry by the column rule above.
    static QRectF entryFrame(double titleColumnWidth, bool hasTitle, double imageWidth,
        bool clearButton, double width, double height, double borderWidth);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

signals:
    // A button's action, with the button as sender.
    void actionTriggered(const QString &action, QObject *sender);
    // A text entry began editing.
    void textFieldActivated(QLineEdit *field);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildEntry();
    void buildRadio();
    void buildBoolean();
    void buildLabel();
    void buildMultiline();
    void buildMultilineEntry();
    void buildButton();
    QLabel *makeTitle();
    void makeImage(const QString &name);
    void showImage(const QString &name);
    void layoutColumn();

    FormElement *m_element;
    FormAppearance m_appearance;
    double m_titleColumnWidth;
    QPointer<QWidget> m_control;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_valueLabel = nullptr;
    QLabel *m_imageLabel = nullptr;
};
