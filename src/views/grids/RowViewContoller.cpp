/*
 * Base row presenter: it holds the grid screen weakly, owns the RowsModel, and answers the
 * row-presenter protocol with empty or "not implemented" defaults that subclasses override. The
 * grid is reached by casting the held QObject to GridViewControllerProtocol, and the data
 * controller and screen through the grid. Whenever one of these links is missing, the answer is
 * null, zero or false. A disclosure tap first makes the row the grid's selection, then opens the
 * child screen for the row the grid holds. Themed images are cached by name for the presenter's
 * life.
 */
#include "views/grids/RowViewContoller.h"

#include "core/UIImage.h"
#include "core/ViewTag.h"
#include "screens/BaseDataController.h"
#include "screens/ScreenData.h"
#include "utilities/DeviceHelper.h"
#include "utilities/ExceptionGuard.h"
#include "views/grids/GridViewControllerProtocol.h"
#include "views/grids/RowsModel.h"

#include <QAbstractItemView>
#include <QLocale>
#include <QMetaObject>
#include <QMetaProperty>

RowViewContoller::RowViewContoller(QObject *gridViewController)
    : m_gridViewController(gridViewController)
    , m_model(new RowsModel(this))
{
}

RowViewContoller::~RowViewContoller()
{
    // The view belongs to the grid's widgets; it must not keep painting with
    // a delegate and model that go away with the presenter.
    if (m_layout) {
        // m_layout is a QPointer: when the grid's widgets have already deleted the view, it is
        // null and nothing is touched.
        m_layout->setItemDelegate(nullptr);
        m_layout->setModel(nullptr);
    }
}

std::unique_ptr<RowViewContoller> RowViewContoller::create(
    const QMetaObject *presenterClass, QObject *gridViewController)
{
    // The inherits() check rejects classes outside the presenter family before anything is
    // constructed; newInstance() also needs a Q_INVOKABLE constructor taking a QObject pointer.
    if (!presenterClass || !presenterClass->inherits(&RowViewContoller::staticMetaObject))
        return nullptr;
    QObject *object = presenterClass->newInstance(Q_ARG(QObject *, gridViewController));
    auto *presenter = qobject_cast<RowViewContoller *>(object);
    // A null object, when no constructor matched, also lands here; deleting null does nothing.
    if (!presenter) {
        delete object;
        return nullptr;
    }
    return std::unique_ptr<RowViewContoller>(presenter);
}

GridViewControllerProtocol *RowViewContoller::grid() const
{
    // Null when the grid screen is gone or does not implement the protocol.
    return dynamic_cast<GridViewControllerProtocol *>(m_gridViewController.data());
}

BaseDataController *RowViewContoller::dataController() const
{
    GridViewControllerProtocol *owner = grid();
    return owner ? owner->dataController() : nullptr;
}

bool RowViewContoller::showsDisclosure() const
{
    GridViewControllerProtocol *owner = grid();
    const ScreenData *screen = owner ? owner->screen() : nullptr;
    return screen && screen->disclosure();
}

void RowViewContoller::setEditing(bool editing)
{
    // Setting the same value again causes no repaint.
    if (m_editing == editing)
        return;
    m_editing = editing;
    // A repaint is enough: hasDisclosure() reads editing(), and the row count does not change.
    if (m_layout)
        m_layout->viewport()->update();
}

void RowViewContoller::reloadData()
{
    m_model->reload();
}

int RowViewContoller::rowCount() const
{
    const BaseDataController *controller = dataController();
    // Qt models count rows in int, so a larger count is clamped: 5,000,000,000 rows show as
    // 2147483647.
    return controller ? int(qMin<quint64>(controller->count(), quint64(INT_MAX))) : 0;
}

RowContent RowViewContoller::createRow(quint64, const QSizeF &)
{
    return {};
}

std::optional<QSizeF> RowViewContoller::getRowSizeForIndex(quint64)
{
    return std::nullopt;
}

std::optional<QSizeF> RowViewContoller::getRowSize()
{
    return std::nullopt;
}

QVariant RowViewContoller::CreateHeader(int, int)
{
    return {};
}

int RowViewContoller::getSpacing()
{
    // A phone gets 10, anything else 15.
    return DeviceHelper::isIPHONE() ? 10 : 15;
}

std::optional<QColor> RowViewContoller::rowbackColor(quint64)
{
    return std::nullopt;
}

std::optional<qint64> RowViewContoller::pageSize()
{
    return std::nullopt;
}

QAbstractItemView *RowViewContoller::collectionViewLayout(QWidget *)
{
    // The base never calls setLayout(), so this stays null unless a subclass has stored a view.
    return m_layout;
}

void RowViewContoller::WillMoveItemFromIndex(int, int) { }

void RowViewContoller::DidMoveItemFromIndex(int, int) { }

QVariant RowViewContoller::cellData(quint64, int, int)
{
    return {};
}

void RowViewContoller::tapOnPart(quint64 row, int tag)
{
    // Other tags, such as edit and delete, do nothing in the base.
    if (tag == ViewTag::Disclosure)
        localtapOnDisclousure(row);
}

GridViewControllerProtocol *RowViewContoller::selectForTap(quint64 index)
{
    GridViewControllerProtocol *owner = grid();
    if (owner) {
        // The stored row is set before the grid's selection runs; localtapOnDisclousure() then
        // reads selectedRow() back, so tapOnDisclosure gets the row the grid actually holds.
        owner->setSelectedRow(qint64(index));
        owner->selectRow(qint64(index));
    }
    return owner;
}

void RowViewContoller::localtapOnDisclousure(quint64 index)
{
    guarded([&] {
        if (GridViewControllerProtocol *owner = selectForTap(index))
            owner->tapOnDisclosure(owner->selectedRow());
    });
}

void RowViewContoller::tapOnRow(quint64 row)
{
    guarded([&] {
        if (GridViewControllerProtocol *owner = grid())
            owner->selectRow(qint64(row));
    });
}

bool RowViewContoller::hasDisclosure(quint64 row) const
{
    // Example: with 3 rows, row 3 is out of range and gives false; so does any row while editing
    // or on a screen without disclosures.
    return row < quint64(qMax(0, rowCount())) && showsDisclosure() && !editing();
}

bool RowViewContoller::openRow(quint64 row)
{
    if (!hasDisclosure(row))
        return false;
    // Going through tapOnPart() lets a subclass's override handle a keyboard open exactly as it
    // handles a tap.
    tapOnPart(row, ViewTag::Disclosure);
    return true;
}

void RowViewContoller::tapOnHeader(int) { }

QImage RowViewContoller::themedImage(const QString &name)
{
    // An empty name returns at once and is never cached.
    if (name.isEmpty())
        return {};
    auto found = m_images.constFind(name);
    if (found != m_images.constEnd())
        return *found;
    // Tinting a master image is far too slow to repeat for every painted
    // cell; the theme does not change under a presenter.
    const QImage image = UIImage::themedimageNamed(name);
    // Whatever the lookup answers, even a null image, is cached, so each name is tinted at most
    // once per presenter.
    m_images.insert(name, image);
    return image;
}

QString RowViewContoller::textOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        // Flags show as "1" and "0", not "true" and "false".
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Double:
    case QMetaType::Float:
        // Shortest round-trip form: 2.50 gives "2.5" and 2.0 gives "2".
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QString:
        return value.toString();
    default:
        break;
    }
    // Other convertible types, such as integers and dates, use QVariant's own text; anything else
    // shows as empty.
    if (value.canConvert<QString>())
        return value.toString();
    return QString();
}

QVariant RowViewContoller::valueForKey(const QVariant &object, const char *key)
{
    if (!object.isValid())
        return {};
    const QMetaType type = object.metaType();
    if (type.id() == QMetaType::QVariantMap)
        return object.toMap().value(QString::fromLatin1(key));
    if (type.id() == QMetaType::QVariantHash)
        return object.toHash().value(QString::fromLatin1(key));
    // This is checked before the gadget case because QObject pointer types also carry a
    // meta-object, and reading them as a gadget would read the pointer's storage; property() also
    // finds dynamic properties.
    if (type.flags().testFlag(QMetaType::PointerToQObject)) {
        const QObject *record = object.value<QObject *>();
        return record ? record->property(key) : QVariant();
    }
    if (const QMetaObject *meta = type.metaObject()) {
        const int index = meta->indexOfProperty(key);
        if (index >= 0)
            return meta->property(index).readOnGadget(object.constData());
    }
    return {};
}

void RowViewContoller::setLayout(QAbstractItemView *view)
{
    // Stored as a QPointer, so layout() becomes null once the view is destroyed.
    m_layout = view;
}

qreal RowViewContoller::gridWidth() const
{
    GridViewControllerProtocol *owner = grid();
    // Without a grid the width is 0.
    return owner ? owner->gridviewContentSize().width() : 0;
}
