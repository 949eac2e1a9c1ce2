#pragma once

#include "modules/database/framework/DatabaseDetailViewController.h"

// The MySQL connection form: the server form with the character set
// ("Charset") after the port; a form without port or character set saves
// 3306 and "latin1".
class MySqlDetailViewController : public DatabaseDetailViewController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit MySqlDetailViewController(QObject *parent = nullptr);

    static std::shared_ptr<FormRoot> createForm();
    QSizeF popupContentSize() override;

protected:
    QVariantMap defaults() const override;
};
