/*
 * Computes the app's look and copies it onto widgets. Construction runs loadStyle(), which reads
 * the background, bartheme, imagetheme and statusbar preferences, sets the pattern brush and
 * fonts, and passes the bar, image and tile colours to loadColors(), whose luminance rules fill
 * the other colours in a fixed order. The apply* methods only copy those members into palettes,
 * fonts and brushes, so they show the result of the last loadStyle(); reloadStyle() recomputes the
 * shared current() instance in place.
 */
#include "core/Theme.h"

#include "core/BButton.h"
#include "core/MPSegmentedButton.h"
#include "core/TrelkAppDelegate.h"
#include "core/UIColor.h"
#include "core/UIImage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

namespace {
// Every theme font uses the same family list at a fixed pixel size; `medium` adds only the weight.
QFont themeFont(int pixelSize, bool medium)
{
    QFont font;
    font.setFamilies({ QStringLiteral("Helvetica Neue"), QStringLiteral("Helvetica"),
        QStringLiteral("Arial"), QStringLiteral("DejaVu Sans") });
    font.setPixelSize(pixelSize);
    if (medium)
        font.setWeight(QFont::Medium);
    return font;
}

double L(const QColor &color)
{
    return UIColor::luminance(color);
}

// Flat bar look: background and buttons in `background`, both text roles in `tint`; auto-fill
// makes the Window colour actually drawn.
void setBarPalette(QWidget *widget, const QColor &background, const QColor &tint)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Button, background);
    palette.setColor(QPalette::WindowText, tint);
    palette.setColor(QPalette::ButtonText, tint);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

// Auto-fill is on only when the brush draws something, so NoBrush leaves the widget transparent.
void setBarBrush(QWidget *widget, const QBrush &brush)
{
    QPalette palette = widget->palette();
    palette.setBrush(QPalette::Window, brush);
    widget->setPalette(palette);
    widget->setAutoFillBackground(brush.style() != Qt::NoBrush);
}
} // namespace

// Values are computed at once, so a QGuiApplication must exist; the QPointer lets a deleted
// `preferences` fall back to the delegate's.
Theme::Theme(Preferences *preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    loadStyle();
}

Theme *Theme::getDefaultTheme()
{
    auto *delegate = TrelkAppDelegate::ApplicationDelegate();
    return new Theme(delegate ? delegate->currentPreferences() : nullptr);
}

// The fallback is parented to the application and watched by a QPointer, so once it is deleted a
// later call builds a fresh one.
Theme *Theme::current()
{
    if (auto *delegate = TrelkAppDelegate::ApplicationDelegate()) {
        if (Theme *style = delegate->currentStyle())
            return style;
    }
    static QPointer<Theme> fallback;
    if (!fallback)
        fallback = new Theme(nullptr, QCoreApplication::instance());
    return fallback;
}

// Explicit preferences win; otherwise the delegate's are looked up on each call, so a delegate
// created later is picked up.
Preferences *Theme::preferences() const
{
    if (m_preferences)
        return m_preferences;
    auto *delegate = TrelkAppDelegate::ApplicationDelegate();
    return delegate ? delegate->currentPreferences() : nullptr;
}

bool Theme::gradient() const
{
    if (Preferences *p = preferences())
        return p->gradient();
    return Preferences().gradient();
}

// Strictly greater: a luminance of exactly 0.8 counts as dark.
bool Theme::isLightLuminance(double luminance)
{
    return luminance > ContrastThreshold;
}

// Fixed on purpose, black and a 0.6 grey: the contrast rules are tuned to
// these two.
QColor Theme::darkFallbackColor()
{
    return QColor::fromRgbF(0, 0, 0, 1);
}

QColor Theme::lightFallbackColor()
{
    return QColor::fromRgbF(0.6f, 0.6f, 0.6f, 1);
}

void Theme::loadStyle()
{
    // A temporary Preferences that reads the store when no preferences object is reachable.
    Preferences fallbackPreferences;
    Preferences *p = preferences() ? preferences() : &fallbackPreferences;

    const QImage pattern = UIImage::imageNamed(p->background());
    // A background with no matching image logs a warning and falls back to the plain template
    // colour.
    if (pattern.isNull()) {
        qWarning("No background pattern \"%s\"", qUtf8Printable(p->background()));
        m_BackColor = QBrush(UIColor::TemplateBackGround());
    } else {
        m_BackColor = QBrush(pattern);
    }

    loadColors(UIColor::themeColor(p->bartheme()), UIColor::themeColor(p->imagetheme()),
        UIColor::ThemeGrey());

    m_MetroRowLabelFont = themeFont(17, true);
    m_RowLabelHeaderFont = themeFont(14, true);
    m_RowLabelHeaderBackColor = Qt::transparent;
    m_RowLabelFont = themeFont(13, false);
    m_RowLabelBackColor = Qt::transparent;
    m_RowLabelForeColor = Qt::black;
    m_DetailRowLabelBackColor = UIColor::white();
    m_DetailRowLabelForeColor = UIColor::black();
    m_RowBorderColor = UIColor::darkBrown();
    m_DetailRowLabelFont = themeFont(15, true);
    m_SectionHeaderFont = themeFont(15, true);
    m_SectionHeaderBackColor = m_BackColor;
    m_SectionHeaderForeColor = UIColor::black();
    m_RowBorderWidth = 0.25;
    m_RowBackColor = Qt::lightGray;
    m_RowAlternateBackColor = UIColor::white();
    m_buttonTitleFont = themeFont(13, false);
    m_inputFont = themeFont(13, false);
    m_labelFont = themeFont(14, false);
    m_RowLabelHeaderFont1 = themeFont(14, false);
    m_subbuttonTitleFont = themeFont(11, false);
    m_popupMenuFont = themeFont(13, true);
    m_smallFont = themeFont(10, false);

    applyStyleToStatusBar();
}

void Theme::loadColors(const QColor &bar, const QColor &image, const QColor &tiles)
{
    m_toolbarColor = bar;
    m_SearchBarColor = bar;
    m_dimmedToolbarColor = UIColor::darkerColor(bar);
    m_imageColor = image;

    // Button colour is white on a dark bar; on a light bar it is the image colour if that is below
    // the threshold, else black. Example: bar 0.9 and image 0.3 give the image colour, while an
    // image at exactly 0.8 gives black.
    if (!isLightLuminance(L(bar)))
        m_toolbarButtonColor = UIColor::white();
    else if (L(image) < ContrastThreshold)
        m_toolbarButtonColor = image;
    else
        m_toolbarButtonColor = darkFallbackColor();

    // A 51 × 27 rounded rectangle with the bar colour inside and a 2.5-wide outline in the button
    // colour, so it must follow the choice above.
    m_ButtonBackGround = UIImage::resizableImageWithCapInsets2(
        getRectangle(m_toolbarButtonColor, m_toolbarColor, QSizeF(51, 27), 2.5),
        QMargins(10, 10, 10, 10));

    m_MetroRowBackColor = tiles;
    m_MetroRowLabelBackColor = Qt::transparent;

    // The darker of bar and image colour; a tie takes the bar colour.
    const QColor darker = L(bar) > L(image) ? image : bar;
    // Both derive from the darker of the bar and image colours; the highlight may still be
    // replaced below.
    m_RowHighLightColor = UIColor::lighterColor(darker);
    m_AnimateColor = UIColor::darkerColor(darker);

    // White labels on dark tiles; on light tiles, black if even the darker colour is light, else
    // the darker colour if it is brighter than the highlight, else one step darker.
    if (!isLightLuminance(L(tiles)))
        m_MetroRowLabelForeColor = UIColor::white();
    else if (L(darker) >= ContrastThreshold)
        m_MetroRowLabelForeColor = darkFallbackColor();
    else if (L(darker) > L(m_RowHighLightColor))
        m_MetroRowLabelForeColor = darker;
    else
        m_MetroRowLabelForeColor = UIColor::darkerColor(darker);

    const double highlight = L(m_RowHighLightColor);
    const double label = L(m_MetroRowLabelForeColor);
    // The highlight becomes a darkened 0.6 grey when it is within 0.08 of the label or the tiles,
    // or is light next to light tiles or a light label. Example: highlight 0.50 against tiles 0.55
    // differ by 0.05, so the grey is used.
    if (qAbs(highlight - label) < 0.08 || qAbs(highlight - L(tiles)) < 0.08
        || (isLightLuminance(highlight)
            && (isLightLuminance(L(tiles)) || isLightLuminance(label)))) {
        m_RowHighLightColor = UIColor::darkerColor(lightFallbackColor());
        m_AnimateColor = UIColor::darkerColor(m_RowHighLightColor);
    }

    // This must come after m_toolbarButtonColor is set, since titleColor() returns it; header
    // labels reuse the same colour.
    m_buttonTitleColor = titleColor();
    m_RowHeaderBackColor = m_toolbarColor;
    m_RowLabelHeaderForeColor = m_buttonTitleColor;

    const double black = L(UIColor::black());
    // Sub-labels are black unless black's luminance is within 0.25 of the highlight or the tiles.
    // Example: with black at 0.0, tiles at 0.2 are too close, so the tile label colour is used.
    if (qAbs(black - L(m_RowHighLightColor)) < 0.25 || qAbs(black - L(tiles)) < 0.25)
        m_MetroRowSubLabelColor = m_MetroRowLabelForeColor;
    else
        m_MetroRowSubLabelColor = UIColor::black();

    m_statusBarLightContent = !isLightLuminance(L(m_toolbarColor));
}

void Theme::reloadStyle()
{
    // Works on the shared instance in place, so every holder reads the new values; the signal
    // comes last so its slots see them.
    Theme *theme = current();
    theme->loadStyle();
    theme->applyStyleToStatusBar();
    emit theme->styleReloaded();
}

void Theme::applyStyle(
    QWidget *navigationBar, QToolBar *toolbar, QWidget *searchBar, QWidget *view)
{
    applyiOS7Style(navigationBar, toolbar, searchBar, view);
}

void Theme::applyiOS7Style(
    QWidget *navigationBar, QToolBar *toolbar, QWidget *searchBar, QWidget *view)
{
    // Without a navigation bar the controller is not in a navigation stack.
    if (!navigationBar)
        return;
    // Bar colour behind, a white text field, and selection in the image colour.
    if (searchBar) {
        QPalette palette = searchBar->palette();
        palette.setColor(QPalette::Window, m_toolbarColor);
        palette.setColor(QPalette::Base, UIColor::white());
        palette.setColor(QPalette::Highlight, m_imageColor);
        palette.setColor(QPalette::ButtonText, m_buttonTitleColor);
        searchBar->setPalette(palette);
        searchBar->setAutoFillBackground(true);
        // Its buttons (Cancel) carry the bar buttons' title attributes.
        const TextAttributes attributes = buttonTextAttributes();
        // Only buttons present at this call are restyled; ones created later keep their own look.
        for (QToolButton *button : searchBar->findChildren<QToolButton *>()) {
            button->setFont(attributes.font);
            QPalette buttonPalette = button->palette();
            buttonPalette.setColor(QPalette::ButtonText, attributes.foregroundColor);
            button->setPalette(buttonPalette);
        }
    }
    if (toolbar)
        applyiOS7StyleForToolbar(toolbar);
    applyStyleToNavigatioBar(navigationBar);
    if (view) {
        QPalette palette = view->palette();
        palette.setColor(QPalette::Highlight, m_toolbarColor);
        view->setPalette(palette);
    }
}

void Theme::applyiOS7StyleForToolbar(QToolBar *toolbar)
{
    if (!toolbar)
        return;
    setBarPalette(toolbar, m_toolbarColor, m_buttonTitleColor);
    toolbar->adjustSize();
}

void Theme::applyStyleForToolbar(QToolBar *toolbar)
{
    if (!toolbar)
        return;
    // With gradient on, auto-fill is off so the platform draws the bar and only text takes the bar
    // colour; otherwise the bar gets a flat fill and keeps its current button text colour for both
    // text roles.
    if (gradient()) {
        // The platform's own bar look, tinted with the bar colour.
        QPalette palette = toolbar->palette();
        palette.setColor(QPalette::ButtonText, m_toolbarColor);
        palette.setColor(QPalette::WindowText, m_toolbarColor);
        toolbar->setPalette(palette);
        toolbar->setAutoFillBackground(false);
    } else {
        setBarPalette(toolbar, m_toolbarColor, toolbar->palette().color(QPalette::ButtonText));
    }
}

void Theme::applyStyleToNavigatioBar(QWidget *navigationBar)
{
    if (!navigationBar)
        return;
    // findChild searches all descendants; without a titleLabel only the bar is coloured.
    setBarPalette(navigationBar, m_toolbarColor, m_buttonTitleColor);
    if (auto *title = navigationBar->findChild<QLabel *>(QStringLiteral("titleLabel"))) {
        const TextAttributes attributes = navbarTitleTextAttributes();
        title->setFont(attributes.font);
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, attributes.foregroundColor);
        title->setPalette(palette);
    }
}

void Theme::applyStyleForSwitch(QAbstractButton *control)
{
    if (!control)
        return;
    QPalette palette = control->palette();
    // On a light bar the on state takes the image colour, otherwise the bar colour.
    palette.setColor(
        QPalette::Highlight, isLightLuminance(L(m_toolbarColor)) ? m_imageColor : m_toolbarColor);
    control->setPalette(palette);
}

void Theme::applyStyleToStatusBar()
{
    // A desktop window has no status bar; the decision is kept for whoever
    // draws one.
    Preferences fallbackPreferences;
    Preferences *p = preferences() ? preferences() : &fallbackPreferences;
    // The status bar is hidden unless the statusbar preference is on.
    m_statusBarHidden = !p->statusbar();
    m_statusBarLightContent = !isLightLuminance(L(m_toolbarColor));
}

void Theme::applyStyleImage(QWidget *navigationBar, QToolBar *toolbar, QWidget *searchBar)
{
    if (!navigationBar)
        return;
    QWidget *bars[] = { navigationBar, toolbar, searchBar };
    const bool tinted = gradient();
    // With gradient on, no image is loaded; that case, or a missing bg_navbar image, gives the
    // flat fill.
    const QImage image = tinted
        ? QImage()
        : UIImage::resizableImageWithCapInsets2(
            UIImage::barthemedimageNamed(QStringLiteral("bg_navbar")), QMargins(10, 10, 10, 10));
    for (QWidget *bar : bars) {
        if (!bar)
            continue;
        if (tinted || image.isNull()) {
            setBarPalette(bar, m_toolbarColor, m_buttonTitleColor);
        } else {
            // A bar not yet laid out has an empty size, so its size hint is used; the image is
            // stretched once, to this size.
            const QSize size = bar->size().isEmpty() ? bar->sizeHint() : bar->size();
            setBarBrush(bar, QBrush(UIImage::stretchedImage(image, size)));
        }
    }
    // The back button stands on the bordered button image of the theme.
    if (auto *back = navigationBar->findChild<QToolButton *>(QStringLiteral("backButton"))) {
        const QSize size = back->size().isEmpty() ? back->sizeHint() : back->size();
        QPalette palette = back->palette();
        palette.setBrush(
            QPalette::Button, QBrush(UIImage::stretchedImage(m_ButtonBackGround, QSizeF(size))));
        palette.setColor(QPalette::ButtonText, m_buttonTitleColor);
        back->setPalette(palette);
        // The Button role makes auto-fill paint the stretched image brush rather than the Window
        // colour.
        back->setBackgroundRole(QPalette::Button);
        back->setAutoFillBackground(true);
    }
    if (auto *title = navigationBar->findChild<QLabel *>(QStringLiteral("titleLabel"))) {
        QPalette palette = title->palette();
        palette.setColor(QPalette::WindowText, m_toolbarButtonColor);
        title->setPalette(palette);
    }
}

QWidgetAction *Theme::createBarButtonItemWithTitle(
    const QString &title, QObject *target, const char *member, QObject *parent)
{
    // The action owns its default widget; the action itself belongs to `parent`, or to the caller
    // when that is null.
    auto *item = new QWidgetAction(parent);
    auto *button = new BButton(title);
    item->setDefaultWidget(button);
    item->setText(title);
    // Button clicks trigger the action, so both paths reach the one connected slot.
    connect(button, &QAbstractButton::clicked, item, &QAction::trigger);
    // `member` must be a SLOT() without arguments; if either argument is null, nothing is
    // connected.
    if (target && member)
        connect(item, SIGNAL(triggered()), target, member);
    return item;
}

MPSegmentedButton *Theme::createSegmentedControlWithItems(
    const QStringList &items, QObject *target, const char *member, QWidget *parent)
{
    auto *control = new MPSegmentedButton(items, parent);
    // `member` must accept the int that valueChanged carries.
    if (target && member)
        connect(control, SIGNAL(valueChanged(int)), target, member);
    return control;
}

QImage Theme::getRectangle(
    const QColor &stroke, const QColor &fill, const QSizeF &size, double borderWidth)
{
    QImage image = UIImage::imageWithColor(Qt::transparent, size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, 0), size), 5, 5);
    // Clipping cuts off the outer half of the stroke, so a 2.5 border shows 1.25 pixels.
    painter.setClipPath(outline);
    painter.fillPath(outline, fill);
    painter.strokePath(outline, QPen(stroke, borderWidth));
    return image;
}

QImage Theme::colorImage(const QColor &color, const QSizeF &size)
{
    return UIImage::imageWithColor(color, size);
}

QImage Theme::getBackButton() const
{
    return UIImage::maskImage(QStringLiteral("bg_navbar_button"), m_buttonTitleColor);
}

void Theme::drawLine(QPainter *painter, const QPointF &from, const QPointF &to)
{
    if (painter)
        painter->drawLine(from, to);
}

TextAttributes Theme::navbarTitleTextAttributes() const
{
    return { labelColor(), m_MetroRowLabelFont, QColor() };
}

TextAttributes Theme::buttonTextAttributes() const
{
    // A transparent shadow colour, unlike the invalid one of navigation titles.
    return { m_buttonTitleColor, m_buttonTitleFont, QColor(Qt::transparent) };
}
