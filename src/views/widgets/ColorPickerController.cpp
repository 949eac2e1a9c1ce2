/*
 * A colour picker screen: one selected colour shown at once as HSV, RGB and hexadecimal fields, as
 * a hue–saturation map with a crosshair, and as a brightness bar with a slider. All input ends in
 * setSelectedColor, which stores the colour and calls setColorValues; that refreshes every field,
 * the swatch, the bar's gradient and the map's opacity, and recomputes the HSV record that
 * moveSelectors uses to place both markers. The root view's event filter sends resizes to
 * layoutViews and mouse events to touch, and field focus changes to the begin and end editing
 * handlers. Cancel and Save only report to the delegate.
 */
#include "views/widgets/ColorPickerController.h"

#include "core/UIImage.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "views/navigation/NavigationController.h"
#include "views/viewers/ViewerResources.h"
#include "views/widgets/ColorFieldValidator.h"
#include "views/widgets/ColorPickerDelegate.h"
#include "views/widgets/GradientView.h"

#include <QAction>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace {

double clamped(double value)
{
    // Keeps every fraction within 0 to 1, so a drag past the map's or bar's edge pins to that
    // edge.
    return std::clamp(value, 0.0, 1.0);
}

// Exact for every level n / 255: the colour keeps 16 bits a component, and
// 65535 is 255 x 257.
double component(int sixteenBits)
{
    return double(sixteenBits) / 65535.0;
}

int level(double value)
{
    // Truncates after adding 1e-9, so a product a hair under a whole level still counts as that
    // level; 0.5 gives 127 (127.5 cut), not 128.
    return int(value * 255.0 + 1e-9);
}

} // namespace

ColorPickerController::ColorPickerController(
    const QColor &color, const QString &title, QObject *parent)
    : OrietnationViewController(parent)
    , m_selectedColor(color.isValid() ? color.toRgb() : QColor(Qt::white))
{
    ViewerResources::ensureLoaded();
    m_hsvColor = hsvColorFromColor(m_selectedColor);
    setTitle(title);
}

ColorPickerController::~ColorPickerController() = default;

RGBType ColorPickerController::rgbColorFromColor(const QColor &color)
{
    // Red level 128 is stored as 128 × 257 = 32896, so red = 128/255 exactly, and level() gives
    // back 128.
    const QRgba64 rgb = color.toRgb().rgba64();
    RGBType record;
    record.red = component(rgb.red());
    record.green = component(rgb.green());
    record.blue = component(rgb.blue());
    record.redValue = level(record.red);
    record.greenValue = level(record.green);
    record.blueValue = level(record.blue);
    return record;
}

HSVType ColorPickerController::hsvColorFromRgbColor(const RGBType &rgb)
{
    const double r = rgb.red;
    const double g = rgb.green;
    const double b = rgb.blue;
    const double max = std::max({ r, g, b });
    const double min = std::min({ r, g, b });
    const double d = max - min;
    double hue = 0;
    bool wrap = false;
    // A grey (max equals min) keeps hue 0; black keeps saturation 0 through the max == 0 test
    // below.
    if (max != min) {
        // Example: r 1, g 0.5, b 0 has max r and d 1, so hue = 0.5 × 60 = 30, saturation 100 and
        // brightness 100.
        if (max == r) {
            hue = (g - b) * 60 / d;
            // Only the red case can go below zero, when blue exceeds green: r 1, g 0, b 0.5 gives
            // −30, stored as 330.
            wrap = true;
        } else if (max == g) {
            hue = (b - r) * 60 / d + 120;
        } else if (max == b) {
            hue = (r - g) * 60 / d + 240;
        }
    }
    const double saturation = max == 0 ? 0 : (1 - min / max) * 100;
    const double brightness = max * 100;

    HSVType record;
    record.hueValue = int(std::lround(float(hue)));
    if (wrap && record.hueValue < 0)
        record.hueValue += 360;
    record.saturationValue = int(std::lround(float(saturation)));
    record.brightnessValue = int(std::lround(float(brightness)));
    // The fractions come from the rounded whole numbers, so the crosshair and the slider sit
    // exactly where the shown fields say.
    record.hue = float(record.hueValue) / 360.0f;
    record.saturation = float(record.saturationValue) / 100.0f;
    record.brightness = float(record.brightnessValue) / 100.0f;
    return record;
}

HSVType ColorPickerController::hsvColorFromColor(const QColor &color)
{
    return hsvColorFromRgbColor(rgbColorFromColor(color));
}

QString ColorPickerController::hexValueFromRgbColor(const RGBType &rgb)
{
    // Two upper-case digits per level: levels 255, 128 and 0 give "FF8000".
    return QString::asprintf("%02X%02X%02X", rgb.redValue, rgb.greenValue, rgb.blueValue);
}

QString ColorPickerController::hexValueFromColor(const QColor &color)
{
    return hexValueFromRgbColor(rgbColorFromColor(color));
}

QColor ColorPickerController::colorFromHexValue(const QString &text)
{
    // A text that is not six hexadecimal digits names no colour: reading it
    // anyway would take characters that are not there.
    if (!isValidHexValue(text))
        return QColor();
    // Trimming lets blanks around the digits pass isValidHexValue and skips them when reading.
    const QString digits = text.trimmed();
    // Each pair of digits becomes a level over 255: "FF8000" gives 1.0, about 0.502, and 0.0.
    auto part = [&](int at) { return float(digits.mid(at, 2).toInt(nullptr, 16)) / 255.0f; };
    return QColor::fromRgbF(part(0), part(2), part(4), 1.0f);
}

bool ColorPickerController::isValidHexValue(const QString &text)
{
    const QString digits = text.trimmed();
    return digits.size() == 6 && stringIsValid(digits, QString::fromLatin1(HexadecimalCharacters));
}

bool ColorPickerController::stringIsValid(const QString &text, const QString &characters)
{
    // An empty text passes, since no character fails; this is how the validator accepts an emptied
    // field.
    return std::all_of(
        text.cbegin(), text.cend(), [&](QChar c) { return characters.contains(c); });
}

QColor ColorPickerController::colorFromHsv(double hue, double saturation, double brightness)
{
    // A full turn is red again, as no turn is.
    const double turn = std::fmod(clamped(hue), 1.0);
    // A hue above a full turn is clamped to 1 first, so it wraps to 0 as well.
    return QColor::fromHsvF(float(turn), float(clamped(saturation)), float(clamped(brightness)));
}

void ColorPickerController::setSelectedColor(const QColor &color)
{
    // An invalid colour keeps the current one but still refreshes every field; this is how a
    // rejected hex entry gets the old values back.
    if (color.isValid())
        m_selectedColor = color.toRgb();
    setColorValues();
}

QLineEdit *ColorPickerController::makeField(
    const QString &name, const QString &accessibleName, int maximum)
{
    // Fields are children of the root view, so they are made only after setView in loadView.
    auto *field = new QLineEdit(view());
    field->setObjectName(name);
    field->setAccessibleName(accessibleName);
    field->setAlignment(Qt::AlignCenter);
    // A maximum of 0 makes the hexadecimal field, with upper-case hints and the hexadecimal
    // validator; any positive maximum makes a number field up to that value.
    field->setInputMethodHints(Qt::ImhNoPredictiveText
        | (maximum > 0 ? Qt::ImhFormattedNumbersOnly : Qt::ImhUppercaseOnly));
    field->setValidator(
        maximum > 0 ? new ColorFieldValidator(maximum, field) : new ColorFieldValidator(field));
    QPalette palette = field->palette();
    palette.setColor(QPalette::Base, Qt::white);
    field->setPalette(palette);
    // The controller watches each field's focus, where its editing begins and ends.
    field->installEventFilter(this);
    // Return ends the editing, which is where a field's value is taken.
    connect(field, &QLineEdit::returnPressed, field, [field] { field->clearFocus(); });
    return field;
}

QLabel *ColorPickerController::makeLabel(const QString &text)
{
    auto *label = new QLabel(text, view());
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

void ColorPickerController::loadView()
{
    auto *root = new QWidget;
    root->setObjectName(QStringLiteral("colorPicker"));
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, QColor::fromRgbF(0.9f, 0.9f, 0.9f));
    root->setPalette(palette);
    // 320 by 480 is only the starting size; later sizes are laid out by layoutViews on each
    // resize.
    root->resize(320, 480);
    setView(root);

    m_hsvLabel = makeLabel(tr("HSV"));
    m_hueField = makeField(QStringLiteral("hue"), tr("Hue"), 360);
    m_saturationField = makeField(QStringLiteral("saturation"), tr("Saturation"), 100);
    m_brightnessField = makeField(QStringLiteral("brightness"), tr("Brightness"), 100);
    m_colorView = new QFrame(root);
    m_colorView->setObjectName(QStringLiteral("colorView"));
    m_rgbLabel = makeLabel(tr("RGB"));
    m_redField = makeField(QStringLiteral("red"), tr("Red"), 255);
    m_greenField = makeField(QStringLiteral("green"), tr("Green"), 255);
    m_blueField = makeField(QStringLiteral("blue"), tr("Blue"), 255);
    m_hexLabel = makeLabel(tr("HEX"));
    m_hexField = makeField(QStringLiteral("hex"), tr("Hexadecimal"), 0);

    m_brightnessView = new GradientView(root);
    m_brightnessView->setObjectName(QStringLiteral("brightnessView"));
    // The bar, the slider and the map container let the mouse through, so presses on them reach
    // the root view, whose filter drives every drag.
    m_brightnessView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_horizontalSelector = new QLabel(root);
    m_horizontalSelector->setPixmap(
        QPixmap::fromImage(UIImage::imageNamed(QStringLiteral("HorizontalSelector"))));
    m_horizontalSelector->adjustSize();
    m_horizontalSelector->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_mapContainer = new QWidget(root);
    m_mapContainer->setObjectName(QStringLiteral("mapContainer"));
    m_mapContainer->setAutoFillBackground(true);
    QPalette black = m_mapContainer->palette();
    black.setColor(QPalette::Window, Qt::black);
    m_mapContainer->setPalette(black);
    m_mapContainer->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_hueSaturationView = new QLabel(m_mapContainer);
    m_hueSaturationView->setScaledContents(true);
    m_hueSaturationView->setPixmap(
        QPixmap::fromImage(UIImage::imageNamed(QStringLiteral("HueSaturationGradient"))));
    // Brightness is shown by fading the hue–saturation image over the black container; opacity 0.4
    // shows the image at 40% over black.
    m_mapOpacity = new QGraphicsOpacityEffect(m_hueSaturationView);
    m_hueSaturationView->setGraphicsEffect(m_mapOpacity);
    m_crosshairSelector = new QLabel(m_mapContainer);
    m_crosshairSelector->setPixmap(
        QPixmap::fromImage(UIImage::imageNamed(QStringLiteral("CrosshairSelector"))));
    m_crosshairSelector->adjustSize();
    // Raised after the map container exists, so the slider stays stacked above it.
    m_horizontalSelector->raise();

    // Filtering the root view is what routes its resizes and mouse events to the controller.
    root->installEventFilter(this);
    // The layout comes first, placing the markers from the HSV record set in the constructor;
    // setColorValues then fills in the values.
    layoutViews();
    setColorValues();
}

void ColorPickerController::viewDidLoad()
{
    OrietnationViewController::viewDidLoad();
    m_cancel = new QAction(LocalizedStrings::Cancel(), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    connect(
        m_cancel, &QAction::triggered, this, [this] { guarded([&] { cancelButtonPressed(); }); });
    m_save = new QAction(LocalizedStrings::Save(), this);
    m_save->setObjectName(QStringLiteral("save"));
    connect(m_save, &QAction::triggered, this, [this] { guarded([&] { saveButtonPressed(); }); });
    setLeftBarButtonItems({ m_cancel });
    setRightBarButtonItem(m_save);
}

QList<QLineEdit *> ColorPickerController::fields() const
{
    // Only membership matters: eventFilter checks a watched line edit against this list.
    return { m_hueField, m_saturationField, m_brightnessField, m_redField, m_greenField,
        m_blueField, m_hexField };
}

void ColorPickerController::layoutViews()
{
    QWidget *root = isViewLoaded() ? view() : nullptr;
    // m_hexField is the last field made, so its presence means every widget placed below exists.
    if (!root || !m_hexField)
        return;
    const int w = root->width();
    const int h = root->height();
    m_hsvLabel->setGeometry(10, 15, 35, 21);
    m_hueField->setGeometry(50, 10, 35, 31);
    m_saturationField->setGeometry(90, 10, 35, 31);
    m_brightnessField->setGeometry(130, 10, 35, 31);
    // The swatch fills the width right of the fields, less a 10-pixel margin: at 320 wide it is
    // 135 wide.
    m_colorView->setGeometry(175, 10, std::max(0, w - 185), 103);
    m_rgbLabel->setGeometry(10, 51, 35, 21);
    m_redField->setGeometry(50, 46, 35, 31);
    m_greenField->setGeometry(90, 46, 35, 31);
    m_blueField->setGeometry(130, 46, 35, 31);
    m_hexLabel->setGeometry(10, 87, 35, 21);
    m_hexField->setGeometry(50, 82, 75, 31);
    // The bar ends 10 pixels above the bottom: at 480 high it spans y 433 to 470.
    m_brightnessView->setGeometry(10, h - 47, std::max(0, w - 20), 37);
    // The map fills the space between the fields and the bar: at 320 by 480 it is 300 by 300,
    // starting at y 123.
    m_mapContainer->setGeometry(10, 123, std::max(0, w - 20), std::max(0, h - 180));
    // The image is scaled to the container, so the image's coordinates and the map's coordinates
    // match.
    m_hueSaturationView->setGeometry(m_mapContainer->rect());
    moveSelectors();
}

void ColorPickerController::setColorValues()
{
    // Before loadView there are no widgets; the colour is still kept and is shown when loadView
    // calls this.
    if (!isViewLoaded() || !m_hexField)
        return;
    const QColor color = m_selectedColor;
    m_colorView->setStyleSheet(
        QStringLiteral("QFrame#colorView { background-color: %1; border-radius: 5px; }")
            .arg(color.name()));
    const RGBType rgb = rgbColorFromColor(color);
    m_redField->setText(QString::number(rgb.redValue));
    m_greenField->setText(QString::number(rgb.greenValue));
    m_blueField->setText(QString::number(rgb.blueValue));
    m_hexField->setText(hexValueFromRgbColor(rgb));
    // m_hsvColor is recomputed from the colour each time, rounded to whole degrees and percents.
    m_hsvColor = hsvColorFromRgbColor(rgb);
    m_hueField->setText(QString::number(m_hsvColor.hueValue));
    m_saturationField->setText(QString::number(m_hsvColor.saturationValue));
    m_brightnessField->setText(QString::number(m_hsvColor.brightnessValue));
    // Only hue and saturation set the bar's colours; brightness falls from left to right, as
    // evaluateTouchForBrightness and moveSelectors read it.
    m_brightnessView->setColors(
        { colorFromHsv(m_hsvColor.hue, m_hsvColor.saturation, 1.0), QColor(Qt::black) });
    m_mapOpacity->setOpacity(m_hsvColor.brightness);
}

void ColorPickerController::moveSelectors()
{
    if (!isViewLoaded() || !m_crosshairSelector)
        return;
    const QSizeF map = m_mapContainer->size();
    // Hue runs left to right and saturation bottom to top, in the container's own coordinates,
    // since the crosshair is its child. Hue 0.5 with saturation 0.25 on a 300×300 map centres it
    // at (150, 225).
    const QPointF crosshair(
        m_hsvColor.hue * map.width(), map.height() * (1 - m_hsvColor.saturation));
    m_crosshairSelector->move(
        (crosshair - QPointF(m_crosshairSelector->width(), m_crosshairSelector->height()) / 2)
            .toPoint());
    const QRectF bar = m_brightnessView->geometry();
    const QPointF selector(
        bar.x() + (1 - m_hsvColor.brightness) * bar.width(), bar.y() + bar.height() / 2);
    m_horizontalSelector->move(
        (selector - QPointF(m_horizontalSelector->width(), m_horizontalSelector->height()) / 2)
            .toPoint());
}

void ColorPickerController::cancelButtonPressed()
{
    if (ColorPickerDelegate *listener = delegate())
        listener->colorPickerCancelled(this);
}

void ColorPickerController::saveButtonPressed()
{
    if (ColorPickerDelegate *listener = delegate())
        listener->colorPickerSaved(this);
}

void ColorPickerController::evaluateTouchForHueSaturation(const QPointF &location)
{
    // The root-coordinate geometry is used because touch locations come from the root view's mouse
    // events.
    const QRectF map = m_mapContainer->geometry();
    // A map with no area would mean dividing by zero, so such touches are dropped.
    if (map.width() <= 0 || map.height() <= 0)
        return;
    const QPointF at = location - map.topLeft();
    const double hue = clamped(at.x() / map.width());
    // y is flipped: the top edge is saturation 1. A touch 75 pixels below the top of a 300-high
    // map gives 225 / 300 = 0.75.
    const double saturation = clamped((map.height() - at.y()) / map.height());
    // Brightness stays as rounded in m_hsvColor, so only hue and saturation change.
    setSelectedColor(colorFromHsv(hue, saturation, m_hsvColor.brightness));
}

void ColorPickerController::evaluateTouchForBrightness(const QPointF &location)
{
    const QRectF bar = m_brightnessView->geometry();
    if (bar.width() <= 0)
        return;
    // Bar at x 10, 300 wide: a touch at x 85 gives (300 − 75) / 300 = 0.75; drags beyond either
    // end clamp to 0 or 1.
    const double brightness = clamped((bar.width() - (location.x() - bar.x())) / bar.width());
    setSelectedColor(colorFromHsv(m_hsvColor.hue, m_hsvColor.saturation, brightness));
}

void ColorPickerController::touch(QEvent::Type type, const QPointF &location)
{
    if (type == QEvent::MouseButtonPress) {
        // A touch beside the field being edited only ends its editing.
        if (m_entryField) {
            if (!m_entryField->geometry().contains(location.toPoint()))
                m_entryField->clearFocus();
            // No drag starts, so the moves and the release that follow this press are ignored.
            return;
        }
        // The press picks which marker the drag moves; later moves follow it even outside its
        // control, clamped at the edges.
        if (m_mapContainer->geometry().contains(location.toPoint()))
            m_movingView = m_crosshairSelector;
        else if (m_brightnessView->geometry().contains(location.toPoint()))
            m_movingView = m_horizontalSelector;
        else
            return;
    }
    // Moves and releases without a press on the map or the bar do nothing.
    if (!m_movingView)
        return;
    if (m_movingView == m_crosshairSelector)
        evaluateTouchForHueSaturation(location);
    else
        evaluateTouchForBrightness(location);
    // setSelectedColor refreshes only the values, so the markers are moved here.
    moveSelectors();
    if (type == QEvent::MouseButtonRelease)
        m_movingView = nullptr;
}

void ColorPickerController::textFieldDidBeginEditing(QLineEdit *field)
{
    // Recorded so that a press elsewhere ends this edit instead of starting a drag.
    m_entryField = field;
}

void ColorPickerController::textFieldDidEndEditing(QLineEdit *field)
{
    if (!field)
        return;
    if (field->text().isEmpty()) {
        // An emptied field gets the current colour's value written back, together with all the
        // other fields.
        setSelectedColor(m_selectedColor);
    } else if (field == m_hexField) {
        const QColor color = colorFromHexValue(field->text());
        // Fewer than six digits is not a colour, so the previous colour stays.
        setSelectedColor(color.isValid() ? color : m_selectedColor);
        moveSelectors();
    } else if (field == m_redField || field == m_greenField || field == m_blueField) {
        // All three RGB fields are read together, so the two not edited keep their shown levels.
        setSelectedColor(QColor::fromRgbF(m_redField->text().toFloat() / 255.0f,
            m_greenField->text().toFloat() / 255.0f, m_blueField->text().toFloat() / 255.0f));
        moveSelectors();
    } else {
        // Hue, saturation and brightness are read together as degrees and percents: 180, 50 and
        // 100 give 0.5, 0.5 and 1.0.
        setSelectedColor(colorFromHsv(m_hueField->text().toDouble() / 360.0,
            m_saturationField->text().toDouble() / 100.0,
            m_brightnessField->text().toDouble() / 100.0));
        moveSelectors();
    }
    // Cleared only after the value is taken, so the next press can start a drag again.
    m_entryField = nullptr;
}

bool ColorPickerController::eventFilter(QObject *watched, QEvent *event)
{
    if (isViewLoaded() && watched == view()) {
        switch (event->type()) {
        case QEvent::Resize:
            guarded([&] { layoutViews(); });
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: {
            const QPointF location = static_cast<QMouseEvent *>(event)->position();
            guarded([&] { touch(event->type(), location); });
            // Returning true consumes the mouse event, so the base handling never sees it.
            return true;
        }
        default:
            break;
        }
    } else if (auto *field = qobject_cast<QLineEdit *>(watched);
               field && fields().contains(field)) {
        // Return clears focus, so pressing it also ends the edit through FocusOut.
        if (event->type() == QEvent::FocusIn)
            guarded([&] { textFieldDidBeginEditing(field); });
        else if (event->type() == QEvent::FocusOut)
            guarded([&] { textFieldDidEndEditing(field); });
    }
    // Field events are not consumed, so the field still makes its own focus change.
    return OrietnationViewController::eventFilter(watched, event);
}

void ColorPickerController::viewWillAppear(bool animated)
{
    OrietnationViewController::viewWillAppear(animated);
    // Cancel and Save are on the navigation bar: no toolbar under the map.
    if (NavigationController *navigation = navigationController())
        navigation->setToolbarHidden(true, false);
}

void ColorPickerController::orientationChanged()
{
    OrietnationViewController::orientationChanged();
    moveSelectors();
}
