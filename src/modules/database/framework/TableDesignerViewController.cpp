/*
 * Builds the table designer screen, with a top area above the inherited grid that holds the table
 * name field and, when the dialect has a schema call, a schema label whose control is added later.
 * loadView creates the widgets and viewDidLoad colours them from the theme. layoutSubviews pins
 * the top area where the grid would start, and gridviewContentSize pushes the grid down by the
 * same height. loadData fills the name when editing, sets the title, starts the single schema
 * fetch and then loads the grid. The schema reply fills m_schemas, and initSchemaPickerView adds
 * either a read-only field when editing or a picker when adding.
 */
#include "modules/database/framework/TableDesignerViewController.h"

#include "bridge/BridgeCaller.h"
#include "bridge/BridgeResponse.h"
#include "bridge/MatrixResponse.h"
#include "core/Theme.h"
#include "modules/database/framework/TableDesignerDataController.h"
#include "screens/ButtonCode.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"
#include "utilities/Strings.h"
#include "views/navigation/ToolBar.h"
#include "views/widgets/ImageButton.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// The top area's height; the grid is shifted down by exactly this much, so the two never overlap.
constexpr int TopHeight = 70;
constexpr int LabelWidth = 80;
// The schema row sits at 8 + 25 + 4 = 37 and ends at 62, inside the 70-high top area.
constexpr int RowHeight = 25;
constexpr int ControlWidth = 200;

// The schema controls' colours: the theme's button title colour on a
// darker shade of the bar, so that the text reads on the top area.
QPalette controlPalette(QPalette palette, const Theme &theme)
{
    // darker(140) divides the bar colour's brightness by 1.4.
    const QColor back = theme.toolbarColor().darker(140);
    // All three groups get the same colours, so a disabled control such as the read-only schema
    // field keeps them.
    for (const QPalette::ColorGroup group :
        { QPalette::Active, QPalette::Inactive, QPalette::Disabled }) {
        palette.setColor(group, QPalette::Button, back);
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::ButtonText, theme.buttonTitleColor());
        palette.setColor(group, QPalette::Text, theme.buttonTitleColor());
    }
    return palette;
}

} // namespace

TableDesignerViewController::TableDesignerViewController(QObject *parent)
    : MainCollectionViewController(parent)
{
}

TableDesignerViewController::~TableDesignerViewController() = default;

TableDesignerDataController *TableDesignerViewController::designer() const
{
    // Null when the data controller is not a TableDesignerDataController; every caller here checks
    // for that.
    return qobject_cast<TableDesignerDataController *>(dataController());
}

void TableDesignerViewController::loadView()
{
    MainCollectionViewController::loadView();
    QWidget *host = view();
    m_topcontainerView = new QWidget(host);
    m_topcontainerView->setObjectName(QStringLiteral("topcontainerView"));
    m_topcontainerView->setAutoFillBackground(true);

    m_labelTable = new QLabel(LocalizedStrings::Table(), m_topcontainerView);
    m_labelTable->setObjectName(QStringLiteral("labelTable"));
    m_labelTable->setGeometry(10, 8, LabelWidth, RowHeight);
    m_table = new QLineEdit(m_topcontainerView);
    m_table->setObjectName(QStringLiteral("table"));
    m_table->setAccessibleName(LocalizedStrings::Table());
    // The field starts at 10 + 80 + 20 = 110, which leaves a 20-pixel gap after the label.
    m_table->setGeometry(10 + LabelWidth + 20, 8, ControlWidth, RowHeight);
    // With the field as the label's buddy, a mnemonic in the label's text moves focus to the
    // field.
    m_labelTable->setBuddy(m_table);

    const TableDesignerDataController *controller = designer();
    // Only the label is made here, because its control needs the fetched schema list and the table
    // mode, so initSchemaPickerView creates it later.
    if (controller && !controller->dialect().schemaMethod.isEmpty()) {
        m_labelSchema = new QLabel(LocalizedStrings::Schema(), m_topcontainerView);
        m_labelSchema->setObjectName(QStringLiteral("labelSchema"));
        m_labelSchema->setGeometry(10, 8 + RowHeight + 4, LabelWidth, RowHeight);
    }
    // Positions the new top area at once rather than waiting for a resize.
    layoutSubviews();
}

void TableDesignerViewController::viewDidLoad()
{
    MainCollectionViewController::viewDidLoad();
    // Prefers the screen's own style and falls back to the current theme; with neither, the
    // default palettes stay.
    const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
    if (!theme || !m_topcontainerView)
        return;
    QPalette top = m_topcontainerView->palette();
    top.setColor(QPalette::Window, theme->toolbarColor());
    m_topcontainerView->setPalette(top);
    // The schema label is null for a dialect without a schema call, so null entries are skipped.
    for (QLabel *label : { m_labelTable.data(), m_labelSchema.data() }) {
        if (!label)
            continue;
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, theme->labelColor());
        label->setPalette(palette);
    }
}

void TableDesignerViewController::layoutSubviews()
{
    MainCollectionViewController::layoutSubviews();
    // Below the search bar, above the grid.
    if (m_topcontainerView && isViewLoaded()) {
        // Calls the base class's rectangle, not this class's override, so the top area starts at
        // the unshifted grid top rather than 70 below it.
        const QRectF grid = MainCollectionViewController::gridviewContentSize();
        m_topcontainerView->setGeometry(0, int(grid.y()), view()->width(), TopHeight);
    }
}

QRectF TableDesignerViewController::gridviewContentSize()
{
    const QRectF base = MainCollectionViewController::gridviewContentSize();
    // Only the top edge moves, which shrinks the grid's height by 70.
    return base.adjusted(0, TopHeight, 0, 0);
}

QList<QWidget *> TableDesignerViewController::getTextFields()
{
    // Empty until loadView has created the field.
    if (!m_table)
        return {};
    return { m_table.data() };
}

QString TableDesignerViewController::tableName() const
{
    return m_table ? m_table->text() : QString();
}

QString TableDesignerViewController::chosenSchema() const
{
    const TableDesignerDataController *controller = designer();
    // When editing, the schema comes from the disabled text field, because no picker is created in
    // that mode.
    if (controller && controller->tableMode() == BUTTON_EDIT)
        return m_textSchema ? m_textSchema->text() : QString();
    // With no picker yet (schemas not fetched) or an empty list, the index is -1 and the schema is
    // empty.
    if (!m_schemaPicker || m_schemaPicker->currentIndex() < 0)
        return QString();
    return m_schemas.value(m_schemaPicker->currentIndex());
}

void TableDesignerViewController::setColumnsAvailable(bool available)
{
    // Does nothing when the toolbar or its Add button is absent.
    if (ToolBar *bar = toolBar()) {
        if (ImageButton *add = bar->buttonForCode(BUTTON_ADD))
            add->setEnabled(available);
    }
}

void TableDesignerViewController::loadData()
{
    TableDesignerDataController *controller = designer();
    // Without a designer controller, the screen loads like a plain grid.
    if (!controller) {
        MainCollectionViewController::loadData();
        return;
    }
    const TableDesignerDialect &words = controller->dialect();
    if (controller->tableMode() == BUTTON_EDIT) {
        if (m_table) {
            // When editing, the name comes from the row selected on the dialect's tables screen,
            // and the field is disabled so it cannot be changed.
            m_table->setText(Strings::getString(controller->getColumnValueInScreen(
                words.tablesScreen, words.tableColumn, parentNode())));
            m_table->setEnabled(false);
        }
        setTitle(LocalizedStrings::EditTable());
    } else {
        setTitle(LocalizedStrings::AddTable());
    }
    // Schemas are requested before the grid loads, and the two replies arrive independently.
    loadSchema();
    MainCollectionViewController::loadData();
}

void TableDesignerViewController::loadSchema()
{
    TableDesignerDataController *controller = designer();
    // m_schemasRequested makes the fetch happen at most once, even when loadData runs again.
    if (!controller || m_schemasRequested)
        return;
    const TableDesignerDialect &words = controller->dialect();
    if (words.schemaMethod.isEmpty())
        return;
    m_schemasRequested = true;
    m_schemas.clear();
    QVariantList parameters
        = words.schemaParameters ? words.schemaParameters(*controller) : QVariantList();
    BridgeCaller::InvokeAppMatrix(words.schemaService, words.schemaMethod,
        { { QStringLiteral("PageSize"), -1 } }, parameters, this, this,
        [this](const BridgeResponsePtr &response) {
            const MatrixResponse *reply = response ? response->matrixResponse() : nullptr;
            // A failed or missing reply leaves m_schemas empty and shows no control; because the
            // flag stays set, the fetch is not retried.
            if (!reply || !reply->Success())
                return;
            const TableDesignerDataController *controller = designer();
            if (!controller)
                return;
            // Only the reply's first table is read, and each row adds its schemaNameColumn text,
            // so duplicates are kept.
            if (!reply->Tables().isEmpty()) {
                const ResponseTable &table = reply->Tables().first();
                for (const ResponseRow &row : table.Rows())
                    m_schemas.append(Strings::getString(row.GetColumnValue(
                        controller->dialect().schemaNameColumn, table.Columns())));
            }
            // The control is built only after the whole list is collected, because the picker is
            // filled from m_schemas just once.
            guarded([this] { initSchemaPickerView(); });
        });
}

void TableDesignerViewController::initSchemaPickerView()
{
    TableDesignerDataController *controller = designer();
    // Needs the schema label from loadView; a dialect without a schema call has no label, so
    // nothing is built.
    if (!controller || !m_topcontainerView || !m_labelSchema)
        return;
    const TableDesignerDialect &words = controller->dialect();
    const Theme *theme = currentStyle() ? currentStyle() : Theme::current();
    const QRect label = m_labelSchema->geometry();
    // The control starts 20 pixels right of the label, at 10 + 80 + 20 = 110.
    const int x = label.x() + label.width() + 20;
    if (controller->tableMode() == BUTTON_EDIT) {
        // If the control already exists, a repeated call adds nothing.
        if (m_textSchema)
            return;
        m_textSchema = new QLineEdit(m_topcontainerView);
        m_textSchema->setObjectName(QStringLiteral("textSchema"));
        m_textSchema->setAccessibleName(LocalizedStrings::Schema());
        // Shows the edited table's schema, read from tableSchemaColumn of the row selected on the
        // tables screen.
        m_textSchema->setText(Strings::getString(controller->getColumnValueInScreen(
            words.tablesScreen, words.tableSchemaColumn, parentNode())));
        m_textSchema->setEnabled(false);
        if (theme) {
            m_textSchema->setFont(theme->inputFont());
            m_textSchema->setPalette(controlPalette(m_textSchema->palette(), *theme));
        }
        // On iPad the field sits 2 pixels lower at the label-relative x; elsewhere it lines up
        // with the table field's x, or uses x when there is no table field.
        if (DeviceHelper::isIPAD())
            m_textSchema->setGeometry(x, label.y() + 2, ControlWidth, RowHeight);
        else
            m_textSchema->setGeometry(
                m_table ? m_table->x() : x, label.y(), ControlWidth, RowHeight);
        m_textSchema->show();
        return;
    }
    if (m_schemaPicker)
        return;
    m_schemaPicker = new QComboBox(m_topcontainerView);
    m_schemaPicker->setObjectName(QStringLiteral("schemaPickerView"));
    m_schemaPicker->setAccessibleName(LocalizedStrings::Schema());
    m_schemaPicker->setGeometry(x, label.y(), ControlWidth, RowHeight);
    if (theme) {
        m_schemaPicker->setFont(theme->RowLabelFont());
        m_schemaPicker->setPalette(controlPalette(m_schemaPicker->palette(), *theme));
    }
    m_schemaPicker->addItems(m_schemas);
    // Picks the preferred schema when it is listed, otherwise the first entry, and an empty list
    // gets -1 (no selection). For example, schemas {a, b} with b preferred select index 1.
    const qsizetype preferred = m_schemas.indexOf(words.preferredSchema);
    m_schemaPicker->setCurrentIndex(
        preferred >= 0 ? int(preferred) : (m_schemas.isEmpty() ? -1 : 0));
    m_schemaPicker->show();
}
