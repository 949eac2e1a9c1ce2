#pragma once

#include <QMetaType>
#include <QObject>
#include <QSharedPointer>
#include <QString>
#include <QVariant>

class ScreenData;

// The payload of one grid cell: caption, image name (null for none) and the
// object behind the cell (a response row, a filter, a sort, a stored record,
// a file item, or for a menu tile the child screen's definition, which the
// tile then owns). Value record; main thread only when it holds a definition.
class GMGridData
{
    Q_GADGET
    Q_PROPERTY(QString Menu READ Menu WRITE setMenu)
    Q_PROPERTY(QString Image READ Image WRITE setImage)
    Q_PROPERTY(QVariant Data READ Data WRITE setData)
public:
    GMGridData() = default;
    GMGridData(const QString &menu, const QString &image)
        : m_menu(menu)
        , m_image(image)
    {
    }
    explicit GMGridData(const QVariant &data)
        : m_data(data)
    {
    }

    QString Menu() const { return m_menu; }
    void setMenu(const QString &menu) { m_menu = menu; }
    QString Image() const { return m_image; }
    void setImage(const QString &image) { m_image = image; }
    QVariant Data() const { return m_data; }
    void setData(const QVariant &data) { m_data = data; }

    // A menu tile's child definition; the tile keeps it alive.
    void setScreenData(const QSharedPointer<ScreenData> &screen);
    // The definition held as Data, or nullptr when Data is something else.
    ScreenData *screenData() const;

private:
    QString m_menu;
    QString m_image;
    QVariant m_data;
};

Q_DECLARE_METATYPE(GMGridData)
