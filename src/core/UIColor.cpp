/*
 * Defines every named colour from the X-macro lists, each as a function returning a reference to a
 * static QColor built on first call. Theme colours are also collected into a name-to-function
 * table that serves lookup by string, with Blue as the fallback. The remaining functions are pure
 * helpers that derive lighter, darker or random colours, read components, or format a colour as
 * "{r, g, b, a}".
 */
#include "core/UIColor.h"

#include <QHash>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QStringList>

#include <algorithm>

namespace {
// Maps 0..255 levels to Qt's 0..1 components, always opaque; for example 255, 128, 0 becomes 1.0,
// about 0.502, 0.0.
QColor fromLevels(double r, double g, double b)
{
    return QColor::fromRgbF(float(r / 255.0), float(g / 255.0), float(b / 255.0), 1.0f);
}

using ColourFunction = const QColor &(*)();

const QHash<QString, ColourFunction> &themeTable()
{
    // Built once, on first use, under C++'s thread-safe static initialisation; keys are the bare
    // macro names, each mapped to the matching UIColor::Theme<name> function.
    static const QHash<QString, ColourFunction> table = [] {
        QHash<QString, ColourFunction> t;
#define OSTRADA_THEME_ENTRY(name, r, g, b) t.insert(QStringLiteral(#name), &UIColor::Theme##name);
        OSTRADA_THEME_COLOURS(OSTRADA_THEME_ENTRY)
#undef OSTRADA_THEME_ENTRY
        return t;
    }();
    return table;
}
} // namespace

// The function-local static keeps the returned reference valid for the whole program, so callers
// may hold on to it.
#define OSTRADA_DEFINE_COLOUR(name, r, g, b)                                                      \
    const QColor &UIColor::name()                                                                 \
    {                                                                                             \
        static const QColor colour = fromLevels(r, g, b);                                         \
        return colour;                                                                            \
    }
#define OSTRADA_DEFINE_THEME_COLOUR(name, r, g, b) OSTRADA_DEFINE_COLOUR(Theme##name, r, g, b)
OSTRADA_GENERAL_COLOURS(OSTRADA_DEFINE_COLOUR)
OSTRADA_OWN_COLOURS(OSTRADA_DEFINE_COLOUR)
OSTRADA_THEME_COLOURS(OSTRADA_DEFINE_THEME_COLOUR)
#undef OSTRADA_DEFINE_COLOUR
#undef OSTRADA_DEFINE_THEME_COLOUR

const QColor &UIColor::themeColor(const QString &name)
{
    // Lookup is case-sensitive, so "grey" does not find "Grey"; a miss logs a warning and answers
    // ThemeBlue rather than an invalid colour.
    const ColourFunction colour = themeTable().value(name, nullptr);
    if (colour)
        return colour();
    qWarning("Unknown theme colour \"%s\"; using Blue", qUtf8Printable(name));
    return ThemeBlue();
}

bool UIColor::isThemeName(const QString &name)
{
    return themeTable().contains(name);
}

QStringList UIColor::themeNames()
{
    QStringList names;
// Names come out in the macro list's order, which the hash table in themeTable does not keep.
#define OSTRADA_THEME_NAME(name, r, g, b) names << QStringLiteral(#name);
    OSTRADA_THEME_COLOURS(OSTRADA_THEME_NAME)
#undef OSTRADA_THEME_NAME
    return names;
}

QString UIColor::themeRGBString(const QString &name)
{
    return stringFromColor(themeColor(name));
}

const QColor &UIColor::GetRandomColor(unsigned int index)
{
    static const ColourFunction list[]
        = { &Excel1, &Excel2, &Excel3, &Excel4, &Excel5, &Excel6, &Excel7, &Excel8 };
    // The index wraps modulo the eight entries, so 0 and 8 both give Excel1 and 9 gives Excel2.
    return list[index % (sizeof list / sizeof list[0])]();
}

QColor UIColor::lighterColor(const QColor &color)
{
    if (!color.isValid())
        return {};
    float h, s, v, a;
    color.getHsvF(&h, &s, &v, &a);
    // Value is scaled by 1.3 and capped at 1, so v 0.5 becomes 0.65 and v 0.9 becomes 1.0; hue and
    // saturation stay, so an already full-value colour comes back unchanged.
    return QColor::fromHsvF(h, s, std::min(v * 1.3f, 1.0f), a).toRgb();
}

QColor UIColor::darkerColor(const QColor &color)
{
    if (!color.isValid())
        return {};
    float h, s, v, a;
    color.getHsvF(&h, &s, &v, &a);
    // Value times 0.7, so v 1.0 becomes 0.7; repeated calls approach black without reaching it.
    return QColor::fromHsvF(h, s, v * 0.7f, a).toRgb();
}

double UIColor::luminance(const QColor &color)
{
    if (!color.isValid())
        return 0.0;
    const QColor rgb = color.toRgb();
    // Rec. 709 weights applied directly to the stored components without linearising; white gives
    // 1.0 and an invalid colour gives 0.
    return 0.2126 * rgb.redF() + 0.7152 * rgb.greenF() + 0.0722 * rgb.blueF();
}

double UIColor::red(const QColor &color)
{
    return color.toRgb().redF();
}
double UIColor::green(const QColor &color)
{
    return color.toRgb().greenF();
}
double UIColor::blue(const QColor &color)
{
    return color.toRgb().blueF();
}
double UIColor::alpha(const QColor &color)
{
    return color.alphaF();
}

double UIColor::hue(const QColor &color)
{
    // Qt reports hue as -1 for greys, black and white; clamping turns that into 0.
    return std::max(0.0f, color.toHsv().hsvHueF());
}

double UIColor::saturation(const QColor &color)
{
    return color.toHsv().hsvSaturationF();
}
double UIColor::brightness(const QColor &color)
{
    return color.toHsv().valueF();
}

QColor UIColor::randomDarkColor(double factor)
{
    auto *random = QRandomGenerator::global();
    // Each channel is uniform in [0, f), so a factor of 0.3 keeps every channel below 0.3;
    // out-of-range factors are clamped first.
    const double f = std::clamp(factor, 0.0, 1.0);
    return QColor::fromRgbF(float(f * random->generateDouble()),
        float(f * random->generateDouble()), float(f * random->generateDouble()), 1.0f);
}

QColor UIColor::randomLightColor(double factor)
{
    auto *random = QRandomGenerator::global();
    const double f = std::clamp(factor, 0.0, 1.0);
    // Channels fall in [1 - f, 1), so a factor of 0.2 gives channels from 0.8 up to 1.0.
    const double base = 1.0 - f;
    return QColor::fromRgbF(float(base + f * random->generateDouble()),
        float(base + f * random->generateDouble()), float(base + f * random->generateDouble()),
        1.0f);
}

QString UIColor::stringFromColor(const QColor &color)
{
    // An invalid colour is printed as transparent, which gives four zeros.
    const QColor rgb = color.isValid() ? color.toRgb() : QColor(Qt::transparent);
    return QString::asprintf(
        "{%0.4f, %0.4f, %0.4f, %0.4f}", rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}
