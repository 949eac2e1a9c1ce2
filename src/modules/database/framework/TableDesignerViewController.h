#pragma once

#include "views/grids/MainCollectionViewController.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>

class TableDesignerDataController;

// The table designer's screen: the column grid below a top area holding
// the table's name and, where the dialect has one, its schema (a picker of
// the database's schemas when adding a table, the table's own schema shown
// read-only when editing one). The name is typed when adding and shown
// disabled when editing; the title says which.
//
// Owned by its navigation controller; main thread only.
class TableDesignerViewController : public MainCollectionViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit TableDesignerViewController(QObject *parent = nullptr);
    ~TableDesignerViewController() override;

    TableDesignerDataController *designer() const;

    // The name as typed (or shown), and the schema chosen: the picker's
    // entry when adding, the read-only field's text when editing; empty
    // when there is none to choose.
    QString tableName() const;
    QString chosenSchema() const;
    QStringList schemas() const { return m_schemas; }
    QLineEdit *tableField() const { return m_table; }
    QComboBox *schemaPicker() const { return m_schemaPicker; }
    QLineEdit *schemaField() const { return m_textSchema; }

    // Fills the top area and loads the columns (once) and the schemas.
    void loadData() override;
    // Fetches the schema names once, then shows the schema control.
    void loadSchema();
    void initSchemaPickerView();
    // Without the column table, the Add button is off.
    void setColumnsAvailable(bool available);

    QRectF gridviewContentSize() override;
    QList<QWidget *> getTextFields() override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void layoutSubviews() override;

private:
    QPointer<QWidget> m_topcontainerView;
    QPointer<QLabel> m_labelTable;
    QPointer<QLabel> m_labelSchema;
    QPointer<QLineEdit> m_table;
    QPointer<QComboBox> m_schemaPicker;
    QPointer<QLineEdit> m_textSchema;
    QStringList m_schemas;
    bool m_schemasRequested = false;
};
