/*
 * Builds the widgets of one form row from its element's kind and keeps the two in step. Each build
 * function creates a control, connects its change signal to a setter on the element, and stores it
 * in m_control, which the typed accessors cast back. updateFromElement pushes element state into
 * the widgets with signals blocked. Entries and lists are placed by hand in layoutColumn on each
 * resize using the entryFrame rule; the other kinds use a box layout.
 */
#include "views/forms/FormCell.h"

#include "core/Theme.h"
#include "core/UIColor.h"
#include "core/UIImage.h"
#include "views/forms/FormElement.h"
#include "views/forms/FormSwitch.h"

#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int TextMargin = 10;

// Fallback order for an accessible name: the title, then the placeholder, then the key.
QString accessibleNameOf(const FormElement *element)
{
    if (!element->title().isEmpty())
        return element->title();
    if (!element->placeholder().isEmpty())
        return element->placeholder();
    return element->key();
}

// Button text on a white cell: the bar colour unless it is too light to
// read, then the image colour (the rule the theme's switches follow).
QColor actionColour()
{
    // Without a current theme the button text falls back to plain blue.
    const Theme *theme = Theme::current();
    if (!theme)
        return QColor(Qt::blue);
    return Theme::isLightLuminance(UIColor::luminance(theme->toolbarColor()))
        ? theme->imageColor()
        : theme->toolbarColor();
}

} // namespace

FormCell::FormCell(FormElement *element, const FormAppearance &appearance, double titleColumnWidth,
    QWidget *parent)
    : QWidget(parent)
    , m_element(element)
    , m_appearance(appearance)
    , m_titleColumnWidth(titleColumnWidth)
{
    // Every cell is white with black text whatever the platform palette; autoFillBackground is
    // needed for the Window colour to be painted.
    setObjectName(QStringLiteral("formCell"));
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    colours.setColor(QPalette::WindowText, Qt::black);
    setPalette(colours);
    setFont(appearance.labelFont);

    // Entry and Number share one builder, which adds a validator only for Number.
    switch (element->kind()) {
    case FormElement::Kind::Entry:
    case FormElement::Kind::Number:
        buildEntry();
        break;
    case FormElement::Kind::Radio:
        buildRadio();
        break;
    case FormElement::Kind::Boolean:
        buildBoolean();
        break;
    case FormElement::Kind::Label:
        buildLabel();
        break;
    case FormElement::Kind::MultilineText:
        buildMultiline();
        break;
    case FormElement::Kind::MultilineEntry:
        buildMultilineEntry();
        break;
    case FormElement::Kind::Button:
        buildButton();
        break;
    }
    if (m_control)
        m_control->setEnabled(element->isEnabled());
    // Fills the new widgets from the element's state once the connections exist; the blockers in
    // updateFromElement keep this first fill from writing back.
    updateFromElement();
}

QLineEdit *FormCell::textField() const
{
    // qobject_cast gives null when the control is of another class, so each of these accessors
    // also tells which kind of row this is.
    return qobject_cast<QLineEdit *>(m_control);
}

QPlainTextEdit *FormCell::textView() const
{
    return qobject_cast<QPlainTextEdit *>(m_control);
}

QComboBox *FormCell::comboBox() const
{
    return qobject_cast<QComboBox *>(m_control);
}

FormSwitch *FormCell::switchControl() const
{
    return qobject_cast<FormSwitch *>(m_control);
}

QPushButton *FormCell::button() const
{
    return qobject_cast<QPushButton *>(m_control);
}

QLabel *FormCell::makeTitle()
{
    auto *title = new QLabel(m_element->title(), this);
    title->setObjectName(QStringLiteral("formTitle"));
    title->setFont(m_appearance.labelFont);
    return title;
}

void FormCell::makeImage(const QString &name)
{
    m_imageLabel = new QLabel(this);
    m_imageLabel->setObjectName(QStringLiteral("formImage"));
    m_imageLabel->setFixedSize(ImageSide, ImageSide);
    m_imageLabel->setAlignment(Qt::AlignCenter);
    showImage(name);
}

void FormCell::showImage(const QString &name)
{
    if (!m_imageLabel)
        return;
    // An empty name or a null image clears the pixmap; the name is still stored as a property.
    const QImage image = name.isEmpty() ? QImage() : UIImage::themedimageNamed(name);
    m_imageLabel->setProperty("imageName", name);
    // Scaled into the ImageSide square keeping its aspect ratio, so a 60 by 40 image becomes 30 by
    // 20.
    m_imageLabel->setPixmap(image.isNull() ? QPixmap()
                                           : QPixmap::fromImage(image.scaled(ImageSide, ImageSide,
                                               Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void FormCell::buildEntry()
{
    // Entry rows have no layout: the image, title and field are positioned by layoutColumn.
    if (!m_element->imageName().isEmpty())
        makeImage(m_element->imageName());
    if (!m_element->title().isEmpty())
        m_titleLabel = makeTitle();
    auto *field = new QLineEdit(this);
    field->setObjectName(m_element->key());
    field->setFont(m_appearance.entryFont);
    field->setAlignment(m_appearance.valueAlignment | Qt::AlignVCenter);
    field->setPlaceholderText(m_element->placeholder());
    field->setAccessibleName(accessibleNameOf(m_element));
    field->setClearButtonEnabled(m_element->showsClearButton());
    field->setFrame(false);
    if (m_element->isSecure())
        field->setEchoMode(QLineEdit::Password);
    // Without autocorrection, predictive text and automatic capitals are both turned off.
    Qt::InputMethodHints hints = field->inputMethodHints();
    if (!m_element->autocorrection())
        hints |= Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase;
    if (m_element->kind() == FormElement::Kind::Number) {
        hints |= m_element->fractionDigits() > 0 ? Qt::ImhFormattedNumbersOnly : Qt::ImhDigitsOnly;
        // With two fraction digits the pattern is -?\d*([.,]\d{0,2})?, so "-12,5" and "3." pass
        // and "1.234" does not; with zero digits only an optional minus and digits pass.
        const QString fraction = m_element->fractionDigits() > 0
            ? QStringLiteral("([.,]\\d{0,%1})?").arg(m_element->fractionDigits())
            : QString();
        field->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("-?\\d*") + fraction), field));
    }
    field->setInputMethodHints(hints);
    field->installEventFilter(this);
    connect(field, &QLineEdit::textChanged, this,
        [this](const QString &text) { m_element->setText(text); });
    m_control = field;
    setMinimumHeight(m_appearance.cellHeight);
}

void FormCell::buildRadio()
{
    if (!m_element->itemImages().isEmpty())
        makeImage(m_element->selectedImageName());
    if (!m_element->title().isEmpty())
        m_titleLabel = makeTitle();
    auto *list = new QComboBox(this);
    list->setObjectName(m_element->key());
    list->setFont(m_appearance.valueFont);
    list->setFrame(false);
    list->addItems(m_element->items());
    list->setAccessibleName(accessibleNameOf(m_element));
    for (int i = 0; i < list->count(); ++i)
        list->setItemData(i, list->itemText(i), Qt::AccessibleTextRole);
    // setSelected turns an out-of-range index into -1, and the image follows the stored choice
    // rather than the raw index.
    connect(list, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_element->setSelected(index);
        showImage(m_element->selectedImageName());
    });
    m_control = list;
    setMinimumHeight(m_appearance.cellHeight);
}

void FormCell::buildBoolean()
{
    auto *layout = new QHBoxLayout(this);
    // The right margin is the appearance's border width, b in the column rule.
    layout->setContentsMargins(TextMargin, 4, int(m_appearance.cellBorderWidth), 4);
    m_titleLabel = makeTitle();
    layout->addWidget(m_titleLabel, 1);
    auto *control = new FormSwitch(this);
    control->setObjectName(m_element->key());
    control->setAccessibleName(accessibleNameOf(m_element));
    if (Theme *theme = Theme::current())
        theme->applyStyleForSwitch(control);
    connect(control, &FormSwitch::toggled, this, [this](bool on) { m_element->setBoolValue(on); });
    layout->addWidget(control, 0, Qt::AlignVCenter);
    m_control = control;
    setMinimumHeight(m_appearance.cellHeight);
}

void FormCell::buildLabel()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(TextMargin, 4, int(m_appearance.cellBorderWidth), 4);
    layout->setSpacing(TextMargin);
    if (!m_element->imageName().isEmpty()) {
        makeImage(m_element->imageName());
        layout->addWidget(m_imageLabel);
    }
    m_titleLabel = makeTitle();
    m_titleLabel->setAccessibleName(m_element->title());
    layout->addWidget(m_titleLabel);
    m_valueLabel = new QLabel(this);
    m_valueLabel->setObjectName(QStringLiteral("formValue"));
    // Values often come from the bridge: shown as they are, never as markup.
    m_valueLabel->setTextFormat(Qt::PlainText);
    m_valueLabel->setFont(m_appearance.valueFont);
    m_valueLabel->setAlignment(m_appearance.valueAlignment | Qt::AlignVCenter);
    m_valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_valueLabel->setAccessibleName(m_element->title());
    // The Ignored width policy lets the value shrink below its text width, so a long value cannot
    // widen the row.
    m_valueLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(m_valueLabel, 1);
    setMinimumHeight(m_appearance.cellHeight);
}

void FormCell::buildMultiline()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        TextMargin, TextMargin, int(m_appearance.cellBorderWidth), TextMargin);
    m_valueLabel = new QLabel(this);
    m_valueLabel->setObjectName(QStringLiteral("formText"));
    m_valueLabel->setTextFormat(Qt::PlainText);
    m_valueLabel->setFont(m_appearance.valueFont);
    // Word wrap gives the label a height that depends on its width, which heightForWidth below
    // relies on.
    m_valueLabel->setWordWrap(true);
    m_valueLabel->setAlignment(m_appearance.valueAlignment | Qt::AlignTop);
    m_valueLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_valueLabel);
    setMinimumHeight(m_appearance.cellHeight);
}

void FormCell::buildMultilineEntry()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(
        TextMargin, TextMargin / 2, int(m_appearance.cellBorderWidth), TextMargin / 2);
    m_titleLabel = makeTitle();
    layout->addWidget(m_titleLabel);
    auto *text = new QPlainTextEdit(this);
    text->setObjectName(m_element->key());
    text->setFont(m_appearance.entryFont);
    text->setAccessibleName(accessibleNameOf(m_element));
    text->setFrameShape(QFrame::NoFrame);
    text->setTabChangesFocus(true);
    // Fixed at three lines plus 12 px: with a line spacing of 17 px the box is 63 px high.
    text->setFixedHeight(3 * QFontMetrics(m_appearance.entryFont).lineSpacing() + 12);
    connect(text, &QPlainTextEdit::textChanged, this,
        [this, text] { m_element->setText(text->toPlainText()); });
    layout->addWidget(text);
    m_control = text;
    setMinimumHeight(m_appearance.cellHeight);
}

void FormCell::buildButton()
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = new QPushButton(m_element->title(), this);
    button->setObjectName(m_element->action());
    button->setFlat(true);
    button->setFont(m_appearance.labelFont);
    button->setAccessibleName(accessibleNameOf(m_element));
    button->setCursor(Qt::PointingHandCursor);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    QPalette colours = button->palette();
    colours.setColor(QPalette::ButtonText, actionColour());
    button->setPalette(colours);
    // Only the horizontal part of buttonAlignment is used, mapped to the style sheet's text-align;
    // any value other than left or right, including the default AlignCenter, gives center.
    const Qt::Alignment horizontal = m_appearance.buttonAlignment & Qt::AlignHorizontal_Mask;
    button->setStyleSheet(
        QStringLiteral("QPushButton { border: none; text-align: %1; padding: 0 %2px; }")
            .arg(horizontal == Qt::AlignLeft       ? QStringLiteral("left")
                    : horizontal == Qt::AlignRight ? QStringLiteral("right")
                                                   : QStringLiteral("center"))
            .arg(TextMargin));
    // The button is passed along so the receiver knows which widget triggered the action.
    connect(button, &QPushButton::clicked, this,
        [this, button] { emit actionTriggered(m_element->action(), button); });
    layout->addWidget(button);
    m_control = button;
    setMinimumHeight(m_appearance.cellHeight);
}

void FormCell::updateFromElement()
{
    if (QLineEdit *field = textField()) {
        // Text is set only when it differs, so the cursor is not reset while the user types; the
        // blocker stops setText from writing back into the element.
        if (field->text() != m_element->text()) {
            const QSignalBlocker blocker(field);
            field->setText(m_element->text());
        }
    } else if (QPlainTextEdit *text = textView()) {
        if (text->toPlainText() != m_element->text()) {
            const QSignalBlocker blocker(text);
            text->setPlainText(m_element->text());
        }
    } else if (QComboBox *list = comboBox()) {
        // The list and the switch are always reset, with signals blocked so the element is not
        // rewritten by its own value.
        const QSignalBlocker blocker(list);
        list->setCurrentIndex(m_element->selected());
        showImage(m_element->selectedImageName());
    } else if (FormSwitch *control = switchControl()) {
        const QSignalBlocker blocker(control);
        control->setChecked(m_element->boolValue());
    }
    // Titles and value labels are refreshed as well, so changing an element's title or text value
    // and calling this updates the row.
    if (m_valueLabel)
        m_valueLabel->setText(m_element->textValue());
    if (m_titleLabel)
        m_titleLabel->setText(m_element->title());
    if (m_control)
        m_control->setEnabled(m_element->isEnabled());
}

QRectF FormCell::entryFrame(double titleColumnWidth, bool hasTitle, double imageWidth,
    bool clearButton, double width, double height, double borderWidth)
{
    // Example: t = 100 with a title, a clear button (m = 10), b = 10, W = 320, H = 44 gives (120,
    // 10, 200, 24); with no title, no image and no clear button (m = 15) it gives (10, 10, 295,
    // 24).
    const double m = clearButton ? 10 : 15;
    if (hasTitle) {
        const double t = titleColumnWidth;
        return { t + 20, 10, width - t - borderWidth - m, height - 20 };
    }
    if (imageWidth > 0) {
        // g is the image side plus a 16 px gap, e.g. 30 + 16 = 46, so the field starts at x = 56.
        const double g = imageWidth + 16;
        return { g + 10, 10, width - 10 - g - m, height - 20 };
    }
    return { 10, 10, width - 10 - m, height - 20 };
}

void FormCell::layoutColumn()
{
    // Only entries and lists are placed here; these rows have no layout, so without this their
    // widgets would keep no geometry.
    if (!m_control || !m_element->hasTitleColumn())
        return;
    QLineEdit *field = textField();
    // The image counts only when shown; with a title, entryFrame ignores imageWidth, so the field
    // starts at the title column whether or not there is an image.
    const double imageWidth = m_imageLabel ? ImageSide : 0;
    const QRectF frame = entryFrame(m_titleColumnWidth, m_titleLabel != nullptr, imageWidth,
        field && field->isClearButtonEnabled(), width(), height(), m_appearance.cellBorderWidth);
    m_control->setGeometry(frame.toRect());
    double x = TextMargin;
    if (m_imageLabel) {
        // Centred vertically: in a 44 px cell the image sits at y = 7.
        m_imageLabel->move(int(x), (height() - ImageSide) / 2);
        x += imageWidth + 16;
    }
    // The title fills the space up to 4 px before the field, clamped at zero: with t = 100 and an
    // image it spans x = 56 to 116.
    if (m_titleLabel)
        m_titleLabel->setGeometry(
            QRectF(x, 0, std::max(0.0, frame.left() - x - 4), height()).toRect());
}

void FormCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutColumn();
}

bool FormCell::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus on a single-line text field is reported; multi-line entries and lists send
    // nothing.
    if (event->type() == QEvent::FocusIn && watched == m_control && textField())
        emit textFieldActivated(textField());
    return QWidget::eventFilter(watched, event);
}

QSize FormCell::sizeHint() const
{
    // Rows with a box layout report its hint but never less than cellHeight; rows placed by hand
    // ask for 320 wide.
    if (layout())
        return layout()->sizeHint().expandedTo(QSize(0, m_appearance.cellHeight));
    return { 320, m_appearance.cellHeight };
}

bool FormCell::hasHeightForWidth() const
{
    // Only the wrapping multi-line text grows taller as it narrows; every other row keeps its
    // minimum height.
    return m_element->kind() == FormElement::Kind::MultilineText;
}

int FormCell::heightForWidth(int width) const
{
    if (!hasHeightForWidth() || !m_valueLabel)
        return QWidget::heightForWidth(width);
    // Example: width 320 and border 10 leave the label 300 px to wrap in, and the row is that
    // wrapped height plus 20, at least cellHeight.
    const int inner = std::max(1, width - TextMargin - int(m_appearance.cellBorderWidth));
    return std::max(m_appearance.cellHeight, m_valueLabel->heightForWidth(inner) + 2 * TextMargin);
}
