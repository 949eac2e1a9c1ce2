#pragma once

#include "views/BaseViewController.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

class QLineEdit;
class QPushButton;

// Stands in for the one-name form of the file browsers
// ("DirectoryDetailViewController") where the form library is not there: a
// "Name" field and a "Save" button over the record (a file item). Save puts
// the typed name into the record and hands it, with the form, to the calling
// screen's data controller (saveRow(record, sender)); afterSave() closes the
// form and reloads the calling screen, as the real form does.
class DirectoryFormStandIn : public BaseViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit DirectoryFormStandIn(QObject *parent = nullptr);

    // Registers the class as "DirectoryDetailViewController".
    static void registerAsDirectoryForm();
    static void unregister();

    Q_INVOKABLE void loadData(const QVariant &row);
    Q_INVOKABLE void afterSave();

    QLineEdit *nameField();
    QPushButton *saveButton();
    QVariant currentRow() const { return m_row; }
    // Whether the data controller took the last save.
    bool accepted() const { return m_accepted; }

protected:
    void loadView() override;

private:
    void save();

    QVariant m_row;
    bool m_accepted = false;
    QPointer<QLineEdit> m_name;
    QPointer<QPushButton> m_save;
};
