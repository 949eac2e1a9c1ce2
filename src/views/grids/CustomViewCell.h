#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

// A list cell holding a text view, the key it edits and a button that
// closes the keyboard (hidden until ShowHideKeyboard()). Owned by its list;
// main thread only.
class CustomViewCell : public QWidget
{
    Q_OBJECT
public:
    explicit CustomViewCell(QWidget *parent = nullptr);

    QPlainTextEdit *textView() const { return m_textView; }
    QString key() const { return m_key; }
    void setKey(const QString &key) { m_key = key; }
    QPushButton *button() const { return m_button; }

public slots:
    // The text view gives up the keyboard focus.
    void HideKeyBoard();
    // Shows the cell's button.
    void ShowHideKeyboard();

private:
    QPlainTextEdit *m_textView = nullptr;
    QString m_key;
    QPushButton *m_button = nullptr;
};
