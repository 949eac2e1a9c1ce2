/*
 * A combo box whose items come from two callbacks, a count and a title per index, and whose user
 * choices go to a third. reloadData rebuilds the items and selectItem moves the selection, both
 * with signals blocked, so only the activated signal from a user choice reaches the delegate.
 */
#include "views/widgets/HorizontalPickerView.h"

#include "core/Theme.h"
#include "utilities/ExceptionGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

HorizontalPickerView::HorizontalPickerView(const QSize &size, const QFont &font, QWidget *parent)
    : QComboBox(parent)
{
    setObjectName(QStringLiteral("horizontalPicker"));
    setMinimumSize(size);
    // The height never drops below what the style needs to show the text.
    setMaximumHeight(qMax(size.height(), sizeHint().height()));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    setFont(font);
    if (const Theme *theme = Theme::current()) {
        setStyleSheet(QStringLiteral("QComboBox { background: %1; color: %2; border: 0.5px solid "
                                     "%2; border-radius: 3px; padding: 0px 4px; }")
                          .arg(theme->toolbarColor().name(), theme->buttonTitleColor().name()));
    }
    connect(this, &QComboBox::activated, this, [this](int index) {
        guarded([&] {
            if (m_delegate && index >= 0)
                m_delegate(index);
        });
    });
}

QWidget *HorizontalPickerView::labelledWidget(const QString &label)
{
    // The holder has no parent, so the caller places it; adding this picker to the holder's layout
    // moves the picker into the holder.
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *name = new QLabel(label, holder);
    // The buddy link is what ties the hidden label to the picker.
    name->setBuddy(this);
    name->hide();
    layout->addWidget(this);
    return holder;
}

void HorizontalPickerView::setDataSource(CountSource count, TitleSource title)
{
    m_count = std::move(count);
    m_title = std::move(title);
}

void HorizontalPickerView::reloadData()
{
    const QSignalBlocker blocker(this);
    const int current = currentIndex();
    clear();
    // Without a count source there are no items; without a title source the items read 1, 2, 3 and
    // so on.
    const qint64 count = m_count ? m_count() : 0;
    for (qint64 i = 0; i < count; ++i)
        addItem(m_title ? m_title(i) : QString::number(i + 1));
    // The old index survives only while it is still in range: index 5 is kept after a reload to 8
    // items but not after a reload to 4.
    if (current >= 0 && current < QComboBox::count())
        setCurrentIndex(current);
}

void HorizontalPickerView::selectItem(qint64 item)
{
    if (count() == 0)
        return;
    const QSignalBlocker blocker(this);
    // Example: item 9 of 4 selects index 3, and item -2 selects index 0.
    setCurrentIndex(int(qBound<qint64>(0, item, qint64(count()) - 1)));
}
