#pragma once

#include "views/navigation/OrietnationViewController.h"
#include "views/navigation/WeakDelegate.h"
#include "views/widgets/ColorPickerDelegate.h"
#include "views/widgets/GradientView.h"
#include "views/widgets/HSVType.h"
#include "views/widgets/RGBType.h"

#include <QAction>
#include <QColor>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

// A screen for choosing one colour: hue, saturation and brightness fields,
// red, green and blue fields and a hexadecimal field beside a swatch; a
// hue / saturation map with a crosshair; a brightness bar with a marker.
// Whatever the user changes (a field, a drag on the map or the bar), every
// other control follows, since each change goes through setSelectedColor.
// Cancel and Save on the navigation bar go to the delegate, which reads
// selectedColor and closes the picker. Its size is its container's.
//
// Owned by the navigation controller it shows in; the delegate is not
// owned. Main thread only.
class ColorPickerController : public OrietnationViewController
{
    Q_OBJECT
public:
    static constexpr const char *HexadecimalCharacters = "0123456789ABCDEF";
    static constexpr const char *DecimalCharacters = "0123456789";

    // initWithColor:andTitle:
    Q_INVOKABLE explicit ColorPickerController(const QColor &color = QColor(Qt::white),
        const QString &title = QString(), QObject *parent = nullptr);
    ~ColorPickerController() override;

    // --- conversions
    // The components and the levels (component x 255, truncated).
    static RGBType rgbColorFromColor(const QColor &color);
    // Computed in double precision, each value rounded (halves away from
    // zero) in single precision; a hue that rounds below 0 takes 360 more.
    static HSVType hsvColorFromRgbColor(const RGBType &rgb);
    static HSVType hsvColorFromColor(const QColor &color);
    // "RRGGBB" in upper case.
    static QString hexValueFromRgbColor(const RGBType &rgb);
    static QString hexValueFromColor(const QColor &color);
    // The colour of a valid hexadecimal text; an invalid QColor otherwise.
    static QColor colorFromHexValue(const QString &text);
    // Six of "0123456789ABCDEF" once blanks and line ends are trimmed.
    static bool isValidHexValue(const QString &text);
    // Every character of the text is one of `characters` (true when empty).
    static bool stringIsValid(const QString &text, const QString &characters);
    // The opaque colour of a hue, saturation and brightness (fractions of 1).
    static QColor colorFromHsv(double hue, double saturation, double brightness);

    // --- the colour
    QColor selectedColor() const { return m_selectedColor; }
    // Every control shows the colour (once the view is there).
    void setSelectedColor(const QColor &color);
    HSVType hsvColor() const { return m_hsvColor; }
    ColorPickerDelegate *delegate() const { return m_delegate.get(); }
    void setDelegate(ColorPickerDelegate *delegate) { m_delegate.set(delegate); }

    void setColorValues();
    void moveSelectors();
    void cancelButtonPressed();
    void saveButtonPressed();
    // A touch at a point of the root view on the map, or on the bar.
    void evaluateTouchForHueSaturation(const QPointF &location);
    void evaluateTouchForBrightness(const QPointF &location);

    // --- the controls
    QLineEdit *hueField() const { return m_hueField; }
    QLineEdit *saturationField() const { return m_saturationField; }
    QLineEdit *brightnessField() const { return m_brightnessField; }
    QLineEdit *redField() const { return m_redField; }
    QLineEdit *greenField() const { return m_greenField; }
    QLineEdit *blueField() const { return m_blueField; }
    QLineEdit *hexField() const { return m_hexField; }
    QFrame *colorView() const { return m_colorView; }
    QWidget *mapContainer() const { return m_mapContainer; }
    QLabel *hueSaturationView() const { return m_hueSaturationView; }
    GradientView *brightnessView() const { return m_brightnessView; }
    QLabel *crosshairSelector() const { return m_crosshairSelector; }
    QLabel *horizontalSelector() const { return m_horizontalSelector; }
    QAction *cancelItem() const { return m_cancel; }
    QAction *saveItem() const { return m_save; }
    // The field being edited, or null.
    QLineEdit *entryField() const { return m_entryField; }

    void viewWillAppear(bool animated) override;

    void textFieldDidBeginEditing(QLineEdit *field);
    void textFieldDidEndEditing(QLineEdit *field);

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void orientationChanged() override;

private:
    QLineEdit *makeField(const QString &name, const QString &accessibleName, int maximum);
    QLabel *makeLabel(const QString &text);
    void layoutViews();
    void touch(QEvent::Type type, const QPointF &location);
    QList<QLineEdit *> fields() const;

    QColor m_selectedColor;
    HSVType m_hsvColor;
    WeakDelegate<ColorPickerDelegate> m_delegate;
    QPointer<QFrame> m_colorView;
    QPointer<QWidget> m_mapContainer;
    QPointer<QLabel> m_hueSaturationView;
    QPointer<QGraphicsOpacityEffect> m_mapOpacity;
    QPointer<GradientView> m_brightnessView;
    QPointer<QLabel> m_horizontalSelector;
    QPointer<QLabel> m_crosshairSelector;
    QPointer<QLineEdit> m_hueField;
    QPointer<QLineEdit> m_saturationField;
    QPointer<QLineEdit> m_brightnessField;
    QPointer<QLineEdit> m_redField;
    QPointer<QLineEdit> m_greenField;
    QPointer<QLineEdit> m_blueField;
    QPointer<QLineEdit> m_hexField;
    QPointer<QLabel> m_hsvLabel;
    QPointer<QLabel> m_rgbLabel;
    QPointer<QLabel> m_hexLabel;
    QPointer<QAction> m_cancel;
    QPointer<QAction> m_save;
    QPointer<QLineEdit> m_entryField;
    QPointer<QWidget> m_movingView;
};
