#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include "core/Preferences.h"

class QAbstractButton;
class QPainter;
class QToolBar;
class QWidget;
class QWidgetAction;
class MPSegmentedButton;

// The colour, font and shadow of a text, as bars and buttons use it.
struct TextAttributes
{
    QColor foregroundColor;
    QFont font;
    QColor shadowColor; // invalid when the attributes have no shadow
};

#define OSTRADA_THEME_VALUE(Type, name, setter)                                                   \
public:                                                                                           \
    Type name() const                                                                             \
    {                                                                                             \
        return m_##name;                                                                          \
    }                                                                                             \
    void setter(const Type &value)                                                                \
    {                                                                                             \
        m_##name = value;                                                                         \
    }                                                                                             \
                                                                                                  \
private:                                                                                          \
    Type m_##name;

// The current look of the app: the colours, fonts, border width and button
// image every screen, row, label, bar and chart reads. Nothing is stored:
// loadStyle() derives every value from the preferences "background",
// "bartheme" and "imagetheme" and the tile colour ThemeGrey, with the
// contrast rule below. One instance, owned by the application delegate
// (currentStyle) and recomputed in place when the settings are saved, so
// every holder sees the new values; widgets copy what they need when they
// are built. Main thread only, and only once a QGuiApplication exists (fonts
// and images).
//
// The bar appearance is applied per widget by the apply* operations (the
// navigation stand-in and the toolbars call them when they build their
// bars); the title of a navigation bar is its child QLabel named
// "titleLabel". reloadStyle() recomputes the values and emits styleReloaded()
// so that the view layer can rebuild the screens on its navigation stack.
class Theme : public QObject
{
    Q_OBJECT
public:
    // Above this luminance a colour counts as light.
    static constexpr double ContrastThreshold = 0.8;

    // A theme computed from `preferences` (the store's values when null).
    explicit Theme(Preferences *preferences = nullptr, QObject *parent = nullptr);

    // A new theme with loadStyle() applied; the caller owns it.
    static Theme *getDefaultTheme();
    // The application delegate's currentStyle, or, while there is none, one
    // built from the stored preferences and owned by the application.
    static Theme *current();

    void loadStyle();
    // The colour rules of loadStyle() for a bar, image and tile colour.
    void loadColors(const QColor &bar, const QColor &image, const QColor &tiles);
    // loadStyle() and the status-bar rule on current(), then styleReloaded().
    static void reloadStyle();

    // True for a luminance above ContrastThreshold.
    static bool isLightLuminance(double luminance);
    // What the contrast rules fall back to: black and a 0.6 grey.
    static QColor darkFallbackColor();
    static QColor lightFallbackColor();

    void applyStyle(QWidget *navigationBar, QToolBar *toolbar, QWidget *searchBar, QWidget *view);
    void applyiOS7Style(
        QWidget *navigationBar, QToolBar *toolbar, QWidget *searchBar, QWidget *view);
    void applyiOS7StyleForToolbar(QToolBar *toolbar);
    void applyStyleForToolbar(QToolBar *toolbar);
    void applyStyleToNavigatioBar(QWidget *navigationBar);
    void applyStyleForSwitch(QAbstractButton *control);
    void applyStyleToStatusBar();
    // The image-based bar look: the bar-themed "bg_navbar" behind the three
    // bars (tinted flat with `gradient`), the back button (the child
    // QToolButton named "backButton") on ButtonBackGround, the title in the
    // bar buttons' colour.
    void applyStyleImage(QWidget *navigationBar, QToolBar *toolbar, QWidget *searchBar);

    // The status-bar state that applyStyleToStatusBar() decided.
    bool statusBarHidden() const { return m_statusBarHidden; }
    bool statusBarLightContent() const { return m_statusBarLightContent; }

    // A bar item whose widget is a themed BButton; triggering it (or clicking
    // the button) calls `member` of `target` (a SLOT()).
    QWidgetAction *createBarButtonItemWithTitle(
        const QString &title, QObject *target, const char *member, QObject *parent = nullptr);
    // A themed MPSegmentedButton whose value changes call `member` of `target`.
    MPSegmentedButton *createSegmentedControlWithItems(
        const QStringList &items, QObject *target, const char *member, QWidget *parent = nullptr);

    // A rounded rectangle (radius 5) of `size` filled with `fill`, its outline
    // stroked `borderWidth` wide in `stroke` (the inner half shows).
    static QImage getRectangle(
        const QColor &stroke, const QColor &fill, const QSizeF &size, double borderWidth);
    static QImage colorImage(const QColor &color, const QSizeF &size);
    QImage getBackButton() const;
    static void drawLine(QPainter *painter, const QPointF &from, const QPointF &to);

    QColor titleColor() const { return m_toolbarButtonColor; }
    QColor labelColor() const { return titleColor(); }
    TextAttributes navbarTitleTextAttributes() const;
    TextAttributes buttonTextAttributes() const;

    OSTRADA_THEME_VALUE(QBrush, BackColor, setBackColor)
    OSTRADA_THEME_VALUE(QColor, MetroRowBackColor, setMetroRowBackColor)
    OSTRADA_THEME_VALUE(QColor, RowHighLightColor, setRowHighLightColor)
    OSTRADA_THEME_VALUE(QColor, AnimateColor, setAnimateColor)
    OSTRADA_THEME_VALUE(QFont, MetroRowLabelFont, setMetroRowLabelFont)
    OSTRADA_THEME_VALUE(QColor, MetroRowLabelBackColor, setMetroRowLabelBackColor)
    OSTRADA_THEME_VALUE(QColor, MetroRowLabelForeColor, setMetroRowLabelForeColor)
    OSTRADA_THEME_VALUE(QFont, RowLabelHeaderFont, setRowLabelHeaderFont)
    OSTRADA_THEME_VALUE(QColor, RowLabelHeaderBackColor, setRowLabelHeaderBackColor)
    OSTRADA_THEME_VALUE(QColor, RowLabelHeaderForeColor, setRowLabelHeaderForeColor)
    OSTRADA_THEME_VALUE(QFont, RowLabelFont, setRowLabelFont)
    OSTRADA_THEME_VALUE(QColor, RowLabelBackColor, setRowLabelBackColor)
    OSTRADA_THEME_VALUE(QColor, RowLabelForeColor, setRowLabelForeColor)
    OSTRADA_THEME_VALUE(QColor, DetailRowLabelBackColor, setDetailRowLabelBackColor)
    OSTRADA_THEME_VALUE(QColor, DetailRowLabelForeColor, setDetailRowLabelForeColor)
    OSTRADA_THEME_VALUE(QColor, RowBorderColor, setRowBorderColor)
    OSTRADA_THEME_VALUE(QFont, DetailRowLabelFont, setDetailRowLabelFont)
    OSTRADA_THEME_VALUE(QFont, SectionHeaderFont, setSectionHeaderFont)
    OSTRADA_THEME_VALUE(QBrush, SectionHeaderBackColor, setSectionHeaderBackColor)
    OSTRADA_THEME_VALUE(QColor, SectionHeaderForeColor, setSectionHeaderForeColor)
    OSTRADA_THEME_VALUE(double, RowBorderWidth, setRowBorderWidth)
    OSTRADA_THEME_VALUE(QColor, toolbarColor, setToolbarColor)
    OSTRADA_THEME_VALUE(QColor, RowHeaderBackColor, setRowHeaderBackColor)
    OSTRADA_THEME_VALUE(QColor, RowBackColor, setRowBackColor)
    OSTRADA_THEME_VALUE(QColor, RowAlternateBackColor, setRowAlternateBackColor)
    OSTRADA_THEME_VALUE(QColor, SearchBarColor, setSearchBarColor)
    // 51 × 27, resizable with 10-point caps (UIImage::drawResizableImage).
    OSTRADA_THEME_VALUE(QImage, ButtonBackGround, setButtonBackGround)
    OSTRADA_THEME_VALUE(QColor, dimmedToolbarColor, setDimmedToolbarColor)
    OSTRADA_THEME_VALUE(QColor, imageColor, setImageColor)
    OSTRADA_THEME_VALUE(QColor, buttonTitleColor, setButtonTitleColor)
    OSTRADA_THEME_VALUE(QFont, buttonTitleFont, setButtonTitleFont)
    OSTRADA_THEME_VALUE(QFont, inputFont, setInputFont)
    OSTRADA_THEME_VALUE(QFont, labelFont, setLabelFont)
    OSTRADA_THEME_VALUE(QFont, RowLabelHeaderFont1, setRowLabelHeaderFont1)
    OSTRADA_THEME_VALUE(QFont, subbuttonTitleFont, setSubbuttonTitleFont)
    OSTRADA_THEME_VALUE(QFont, popupMenuFont, setPopupMenuFont)
    OSTRADA_THEME_VALUE(QFont, smallFont, setSmallFont)
    OSTRADA_THEME_VALUE(QColor, toolbarButtonColor, setToolbarButtonColor)
    OSTRADA_THEME_VALUE(QColor, MetroRowSubLabelColor, setMetroRowSubLabelColor)

signals:
    void styleReloaded();

private:
    Preferences *preferences() const;
    bool gradient() const;

    QPointer<Preferences> m_preferences;
    bool m_statusBarHidden = true;
    bool m_statusBarLightContent = true;
};

#undef OSTRADA_THEME_VALUE
