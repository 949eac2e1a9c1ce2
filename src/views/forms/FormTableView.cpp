/*
 * Builds a scroll area's content from a FormRoot. Each section gets an optional title label and a
 * frame holding either one FormSortingList or one FormCell per element. The frame's separator
 * colour shows through 1-pixel margins and gaps, and that is what draws the lines between rows.
 * Cells and lists are tracked by QPointer, so lookups skip any that were destroyed. The cells'
 * actionTriggered and textFieldActivated signals are forwarded unchanged, and reloadData rebuilds
 * everything before emitting reloaded.
 */
#include "views/forms/FormTableView.h"

#include "core/Theme.h"
#include "views/forms/FormCell.h"
#include "views/forms/FormRoot.h"
#include "views/forms/FormSortingList.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int SectionSpacing = 18;
constexpr int SideMargin = 10;
const QColor SeparatorColour(0xc8, 0xc7, 0xcc);

double titleWidth(const QString &title, const FormAppearance &appearance)
{
    QFont font = appearance.labelFont;
    // A font with neither a point nor a pixel size is measured at 17 points.
    if (font.pointSizeF() <= 0 && font.pixelSize() <= 0)
        font.setPointSizeF(17);
    return QFontMetricsF(font).horizontalAdvance(title);
}

} // namespace

FormTableView::FormTableView(FormRoot *root, QWidget *parent)
    : QScrollArea(parent)
    , m_root(root)
{
    setObjectName(QStringLiteral("formTable"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    build();
}

double FormTableView::titleColumnWidth(FormSection *section, const FormAppearance &appearance)
{
    // Once a width is kept, later title changes in the section do not change it.
    if (const std::optional<double> kept = section->titleColumnWidth())
        return *kept;
    double widest = 0;
    for (const FormElement *element : section->elements()) {
        // Elements without a title column or with an empty title are ignored. A section with none
        // of them gets just 10. Example: titles measuring 60 and 80, with no image, give 80 + 10 =
        // 90.
        if (!element->hasTitleColumn() || element->title().isEmpty())
            continue;
        double width = titleWidth(element->title(), appearance);
        if (element->hasImage())
            width += FormCell::ImageSide + 16;
        widest = std::max(widest, width);
    }
    const double t = widest + 10;
    section->setTitleColumnWidth(t);
    return t;
}

void FormTableView::build()
{
    // A rebuild may come from a click inside the rows (a save that goes on
    // with a fresh row): the old rows go once that click has finished.
    if (QWidget *old = takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // Both lists refer to the old rows, which are about to be deleted.
    m_cells.clear();
    m_sortingLists.clear();

    const FormAppearance &appearance = m_root->appearance();
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    QPalette colours = content->palette();
    // NoBrush marks a background the appearance did not set, so the default window colour stays.
    if (appearance.tableBackgroundColor.style() != Qt::NoBrush)
        colours.setBrush(QPalette::Window, appearance.tableBackgroundColor);
    content->setPalette(colours);
    content->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(SideMargin, SectionSpacing, SideMargin, SectionSpacing);
    layout->setSpacing(0);

    const Theme *theme = Theme::current();
    bool first = true;
    for (FormSection *section : m_root->sections()) {
        // Spacing goes only between sections, since the layout margins already pad the top and
        // bottom.
        if (!first)
            layout->addSpacing(SectionSpacing);
        first = false;
        if (!section->title().isEmpty()) {
            auto *header = new QLabel(section->title(), content);
            header->setObjectName(QStringLiteral("formSectionTitle"));
            // Without a current theme, the header uses the label font and black.
            QFont font = theme ? theme->SectionHeaderFont() : appearance.labelFont;
            header->setFont(font);
            QPalette headerColours = header->palette();
            headerColours.setColor(
                QPalette::WindowText, theme ? theme->SectionHeaderForeColor() : Qt::black);
            header->setPalette(headerColours);
            header->setContentsMargins(SideMargin, 0, 0, 6);
            layout->addWidget(header);
        }
        auto *group = new QFrame(content);
        group->setObjectName(QStringLiteral("formSection"));
        group->setAutoFillBackground(true);
        QPalette groupColours = group->palette();
        groupColours.setColor(QPalette::Window, SeparatorColour);
        group->setPalette(groupColours);
        auto *rows = new QVBoxLayout(group);
        // These 1-pixel margins and gaps expose the frame's separator colour as a border and as
        // lines between rows.
        rows->setContentsMargins(1, 1, 1, 1);
        rows->setSpacing(1);
        if (section->isSortable()) {
            // An empty sorting section still gets a hidden frame. The continue skips the shared
            // hide-and-add below, which would otherwise add the frame twice.
            if (section->count() == 0) {
                group->hide();
                layout->addWidget(group);
                continue;
            }
            // A section without a title is named after the form for assistive tools.
            const QString name = section->title().isEmpty() ? m_root->title() : section->title();
            auto *list = new FormSortingList(section, appearance, name, group);
            rows->addWidget(list);
            m_sortingLists.append(list);
        } else {
            const double column = titleColumnWidth(section, appearance);
            for (FormElement *element : section->elements()) {
                auto *cell = new FormCell(element, appearance, column, group);
                connect(cell, &FormCell::actionTriggered, this, &FormTableView::actionTriggered);
                connect(
                    cell, &FormCell::textFieldActivated, this, &FormTableView::textFieldActivated);
                rows->addWidget(cell);
                m_cells.append(cell);
            }
        }
        // A plain section with no elements has no rows, so its frame is hidden.
        if (rows->count() == 0)
            group->hide();
        layout->addWidget(group);
    }
    // The stretch keeps the groups at the top when the form is shorter than the view.
    layout->addStretch(1);
    setWidget(content);
    m_content = content;
}

void FormTableView::reloadData()
{
    build();
    emit reloaded();
}

QList<FormCell *> FormTableView::cells() const
{
    QList<FormCell *> list;
    for (const QPointer<FormCell> &cell : m_cells) {
        if (cell)
            list.append(cell);
    }
    return list;
}

FormCell *FormTableView::cellForElement(const FormElement *element) const
{
    for (FormCell *cell : cells()) {
        if (cell->element() == element)
            return cell;
    }
    return nullptr;
}

QWidget *FormTableView::controlForKey(const QString &key) const
{
    for (FormCell *cell : cells()) {
        // An empty key never matches any cell.
        if (!key.isEmpty() && cell->element()->key() == key)
            return cell->control();
    }
    return nullptr;
}

QList<QLineEdit *> FormTableView::textFields() const
{
    QList<QLineEdit *> fields;
    for (FormCell *cell : cells()) {
        if (QLineEdit *field = cell->textField())
            fields.append(field);
    }
    return fields;
}

FormSortingList *FormTableView::sortingList(const QString &sectionKey) const
{
    for (const QPointer<FormSortingList> &list : m_sortingLists) {
        if (list && list->section()->key() == sectionKey)
            return list;
    }
    return nullptr;
}

QSize FormTableView::sizeHint() const
{
    // Reports the content's own size, so a container can size itself to the whole form rather than
    // to a scroll area default.
    return m_content ? m_content->sizeHint() : QScrollArea::sizeHint();
}
