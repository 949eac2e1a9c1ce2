/*
 * Builds a read-only detail form for one response row, one entry per visible column. The static
 * builder converts the row to a name-to-value map, measures each header and value with the theme's
 * detail-label font, and picks either a single header-and-value label or a blank-valued header
 * label followed by a multi-line text. The invokable overload takes a plain QObject as the parent
 * controller, casts it, and loads the built root into this form.
 */
#include "views/forms/ResponseRowDetailViewController.h"

#include "core/Theme.h"
#include "utilities/DeviceHelper.h"
#include "utilities/LocalizedStrings.h"
#include "views/navigation/BaseViewController.h"

#include <QFontMetricsF>
#include <QWidget>

ResponseRowDetailViewController::ResponseRowDetailViewController(QObject *parent)
    : QuickDetailViewController(parent)
{
}

// Returns an empty string for an invalid or null value. A bool becomes "1" or "0", and any other
// value uses QVariant::toString. Only spaces and tabs are trimmed from both ends; newlines stay,
// so "  a\t" gives "a".
QString ResponseRowDetailViewController::displayText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    QString text = value.metaType() == QMetaType::fromType<bool>()
        ? QString::number(int(value.toBool()))
        : value.toString();
    qsizetype start = 0;
    qsizetype end = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The available width is the parent view's width when that view is loaded, and the screen width
// otherwise.
std::shared_ptr<FormRoot> ResponseRowDetailViewController::createResponseRowDetailWithTitle(
    const QString &title, const QList<ResponseColumn> &columns, const ResponseRow &row,
    BaseViewController *parentController)
{
    auto root = std::make_shared<FormRoot>();
    root->setGrouped(true);
    root->setControllerName(QStringLiteral("ResponseRowDetailViewController"));
    root->setTitle(title.isEmpty() ? LocalizedStrings::Detail() : title);

    const QVariantMap values = row.ToDictionary(columns);
    const QWidget *view = parentController && parentController->isViewLoaded()
        ? parentController->view()
        : nullptr;
    const float width = view ? float(view->width()) : float(DeviceHelper::getScreenSize().width());
    const QFontMetricsF metrics(Theme::current()->DetailRowLabelFont());

    FormSection *section = root->addSection();
    for (const ResponseColumn &column : columns) {
        // Columns whose name starts with this prefix are skipped. So is any column whose Hide is
        // anything other than exactly "N".
        if (column.Name().startsWith(QLatin1String("QDGUDP"))
            || column.Hide() != QLatin1String("N"))
            continue;
        const QString text = displayText(values.value(column.Name()));
        const float needed = float(metrics.horizontalAdvance(column.Header()))
            + float(metrics.horizontalAdvance(text));
        // For example, with a width of 400, a header of 100 and a value of 280, the needed width
        // is 380, which exceeds 340, so the header and value go on two elements.
        if (needed > width - 60.0f) {
            section->addElement(FormElement::label(column.Header(), QString()));
            section->addElement(FormElement::multilineText(text));
        } else {
            section->addElement(FormElement::label(column.Header(), text));
        }
    }
    return root;
}

void ResponseRowDetailViewController::createResponseRowDetailWithTitle(const QString &title,
    const QList<ResponseColumn> &columns, const ResponseRow &row, QObject *parentController)
{
    // A parentController that is not a BaseViewController casts to null. The builder then falls
    // back to the screen width.
    initWithRoot(createResponseRowDetailWithTitle(
        title, columns, row, qobject_cast<BaseViewController *>(parentController)));
}
