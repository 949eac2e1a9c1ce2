/*
 * Shows a horizontally scrolling pad of SQL keyword keys arranged in columns. The constructor
 * fills the keyword list, makes one button per item through keyForItem, then places them with
 * layoutKeys, which runs again on every resize. A click passes the key's text to the receiver,
 * which is held weakly, so when the receiver is gone the click does nothing. Wheel events go to
 * ViewAdditions::scrollSideways before the scroll area's own handler.
 */
#include "views/widgets/SqlKeyboardView.h"

#include "core/BButton.h"
#include "core/Theme.h"
#include "core/ViewTag.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/MessageHelper.h"
#include "views/widgets/ViewAdditions.h"

#include <QApplication>
#include <QResizeEvent>
#include <QScrollBar>

#include <exception>

SqlKeyboardView::SqlKeyboardView(SqlKeyboardProtocol *receiver, QWidget *parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("sqlKeyboard"));
    setFrameShape(QFrame::NoFrame);
    // The height is fixed, so only the horizontal scroll bar can ever be needed.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // layoutKeys sizes the content widget; the scroll area does not resize it.
    setWidgetResizable(false);
    // The pad itself never takes focus, so typing stays in the field it feeds.
    setFocusPolicy(Qt::NoFocus);
    setFixedHeight(PadHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const Theme *theme = Theme::current();
    QPalette colours = palette();
    colours.setColor(QPalette::Window, theme->toolbarColor());
    colours.setColor(QPalette::Base, theme->toolbarColor());
    setPalette(colours);
    setAutoFillBackground(true);
    // A null receiver is allowed; clicks then do nothing.
    m_parent.set(receiver);

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("sqlKeys"));
    content->setPalette(colours);
    content->setAutoFillBackground(true);
    setWidget(content);
    viewport()->setAutoFillBackground(true);

    initKeywords();
    // Creates and titles the keys in row order, so m_keys ends up indexed the same way as
    // m_keywords.
    for (int row = 0; row < numberOfItems(); ++row)
        keyForItem(row);
    layoutKeys();
}

void SqlKeyboardView::initKeywords()
{
    m_keywords = { QStringLiteral("SELECT"), QStringLiteral("*"), QStringLiteral("FROM"),
        QStringLiteral("WHERE"), QStringLiteral("DISTINCT"), QStringLiteral("ORDER BY"),
        QStringLiteral("GROUP BY"), QStringLiteral("HAVING"), QStringLiteral("OR"),
        QStringLiteral("AND"), QStringLiteral("JOIN"), QStringLiteral("INNER"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("INSERT"),
        QStringLiteral("UPDATE"), QStringLiteral("DELETE"), QStringLiteral("CREATE"),
        QStringLiteral("ALTER"), QStringLiteral("DROP"), QStringLiteral("IF"),
        QStringLiteral("ELIF"), QStringLiteral("CASE"), QStringLiteral("WHEN"),
        QStringLiteral("THEN"), QStringLiteral("BEGIN"), QStringLiteral("END"),
        QStringLiteral("TABLE"), QStringLiteral("VIEW"), QStringLiteral("INDEX"),
        QStringLiteral("PROCEDURE"), QStringLiteral("FUNCTION"), QStringLiteral("CONSTRAINT"),
        QStringLiteral("TRIGGER"), QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK") };
}

BButton *SqlKeyboardView::keyForItem(int row)
{
    if (row < 0 || row >= numberOfItems())
        return nullptr;
    // An existing key is only retitled. A missing key is created and stored at its row, with
    // m_keys padded with nulls if earlier rows are absent.
    BButton *key = row < m_keys.size() ? m_keys.at(row) : nullptr;
    try {
        if (!key) {
            key = new BButton(widget());
            key->resize(KeyWidth, KeyHeight);
            ViewTag::setTag(key, KeyTag);
            // A key must not take the keyboard from the text it types into.
            key->setFocusPolicy(Qt::NoFocus);
            // The key is a child of the content widget, which the scroll area owns, so the
            // captured pointer is destroyed together with the connection.
            connect(key, &QAbstractButton::clicked, this, [this, key] { buttonClicked(key); });
            while (m_keys.size() <= row)
                m_keys.append(nullptr);
            m_keys[row] = key;
        }
        const QString title = m_keywords.at(row);
        key->setText(title);
        key->setAccessibleName(title);
        // Only the asterisk uses the application font, bold at 20 points; every other key uses the
        // theme's sub-button font.
        if (title == QLatin1String("*")) {
            QFont bold = QApplication::font();
            bold.setBold(true);
            bold.setPointSizeF(20);
            key->setFont(bold);
        } else {
            key->setFont(Theme::current()->subbuttonTitleFont());
        }
    } catch (...) {
        // Filling goes on for the other keys; one report is enough.
        if (row == 0)
            MessageHelper::ShowException(std::current_exception());
    }
    // After a failure this can return a partly set-up key, or null if creating it threw.
    return key;
}

void SqlKeyboardView::buttonClicked(BButton *key)
{
    guarded([&] {
        if (SqlKeyboardProtocol *receiver = m_parent.get(); receiver && key)
            receiver->clickedSql(key->text());
    });
}

void SqlKeyboardView::layoutKeys()
{
    QWidget *content = widget();
    if (!content)
        return;
    // Columns from top to bottom, as many keys a column as the band holds,
    // the rows sharing the height left over; a band wider than the view
    // gives up the height of its scroll bar.
    auto widthFor = [this](int height, int *rows) {
        *rows = qMax(1, (height - 2 * Inset + Spacing) / (KeyHeight + Spacing));
        // Ceiling division: 36 keys in 5 rows need 8 columns.
        const int columns = (int(m_keys.size()) + *rows - 1) / *rows;
        return 2 * Inset + columns * KeyWidth + qMax(0, columns - 1) * Spacing;
    };
    // Before the first resize the height can be 0, so the fixed pad height is used instead.
    int height = this->height() > 0 ? this->height() : PadHeight;
    int rows = 1;
    int width = widthFor(height, &rows);
    // When the keys must scroll, the bar's height is taken from the band, which can lower the row
    // count and widen it; the second result is kept even if it still overflows.
    if (width > this->width()) {
        height -= horizontalScrollBar()->sizeHint().height();
        width = widthFor(height, &rows);
    }
    const int usable = height - 2 * Inset;
    // The pitch spreads the rows so the last key ends at the bottom inset. For example, with
    // usable 100, key height 30 and 3 rows, the pitch is 30 + (100 - 90) / 2 = 35, so the rows sit
    // at 0, 35 and 70; a single row needs no pitch.
    const int pitch = rows > 1 ? KeyHeight + (usable - rows * KeyHeight) / (rows - 1) : 0;
    for (int i = 0; i < m_keys.size(); ++i) {
        if (BButton *key = m_keys.at(i))
            key->move(Inset + (i / rows) * (KeyWidth + Spacing), Inset + (i % rows) * pitch);
    }
    // The content takes the computed width, which is what the scroll area scrolls across.
    content->resize(width, height);
}

void SqlKeyboardView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    // The row count depends on the height, so the keys are laid out again on every resize.
    layoutKeys();
}

void SqlKeyboardView::wheelEvent(QWheelEvent *event)
{
    if (!ViewAdditions::scrollSideways(this, event))
        QScrollArea::wheelEvent(event);
}
