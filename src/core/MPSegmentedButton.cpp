/*
 * The segmented control, made as a horizontal row of auto-raised QToolButtons, one per item, kept
 * in m_segments in item order. Each index-based accessor goes through segment(), so an
 * out-of-range index gives a null title, false, or no change instead of an out-of-range lookup.
 */
#include "core/MPSegmentedButton.h"

#include "core/Theme.h"

#include <QHBoxLayout>
#include <QToolButton>

MPSegmentedButton::MPSegmentedButton(const QStringList &items, QWidget *parent)
    : QWidget(parent)
{
    const Theme *theme = Theme::current();
    const TextAttributes attributes = theme->buttonTextAttributes();
    m_tint = theme->buttonTitleColor();

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QToolButton(this);
        button->setText(items.at(i));
        // Segments are not checkable, so none keeps a pressed state after a click.
        button->setCheckable(false);
        button->setAutoRaise(true);
        button->setFont(attributes.font);
        QPalette colours = button->palette();
        colours.setColor(QPalette::ButtonText, attributes.foregroundColor);
        button->setPalette(colours);
        // The index is captured by value when the button is made. Changing a title later does not
        // change what is emitted, and the signal carries only the index.
        connect(button, &QToolButton::clicked, this, [this, i] { emit valueChanged(i); });
        layout->addWidget(button);
        m_segments.append(button);
    }
}

int MPSegmentedButton::numberOfSegments() const
{
    return int(m_segments.size());
}

QToolButton *MPSegmentedButton::segment(int segment) const
{
    return segment >= 0 && segment < m_segments.size() ? m_segments.at(segment) : nullptr;
}

QString MPSegmentedButton::titleForSegment(int index) const
{
    QToolButton *button = segment(index);
    return button ? button->text() : QString();
}

void MPSegmentedButton::setTitle(const QString &title, int index)
{
    if (QToolButton *button = segment(index))
        button->setText(title);
}

bool MPSegmentedButton::isEnabledForSegment(int index) const
{
    QToolButton *button = segment(index);
    return button && button->isEnabled();
}

void MPSegmentedButton::setEnabledForSegment(bool enabled, int index)
{
    if (QToolButton *button = segment(index))
        button->setEnabled(enabled);
}
