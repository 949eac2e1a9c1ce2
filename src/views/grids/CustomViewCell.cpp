/*
 * Shows a row with a text editor that takes the spare width and a button that starts hidden.
 * ShowHideKeyboard reveals the button, and clicking it calls HideKeyBoard, which takes focus off
 * the editor.
 */
#include "views/grids/CustomViewCell.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>

CustomViewCell::CustomViewCell(QWidget *parent)
    : QWidget(parent)
    , m_textView(new QPlainTextEdit(this))
    , m_button(new QPushButton(this))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(m_textView, 1);
    layout->addWidget(m_button);
    m_button->hide();
    connect(m_button, &QPushButton::clicked, this, &CustomViewCell::HideKeyBoard);
}

void CustomViewCell::HideKeyBoard()
{
    m_textView->clearFocus();
}

void CustomViewCell::ShowHideKeyboard()
{
    m_button->setHidden(false);
}
