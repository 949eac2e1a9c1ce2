/*
 * A form controller that lets the user reorder the items supplied by the calling data controller.
 * createForm returns an empty root named for this class. createFields fills it with one sorting
 * section of labels, keyed by item, followed by a Save button. onSave collects the key order and
 * returns it through "onOrderingComplete", calling afterSave only on a true result. orderingData
 * asks the data controller again on every call, including when sizing the popup.
 */
#include "views/forms/OrderingDetailViewController.h"

#include "screens/BaseDataController.h"
#include "screens/DataControllerPtotocol.h"
#include "utilities/ExceptionGuard.h"
#include "utilities/LocalizedStrings.h"

namespace {

const QString SortingSectionKey = QStringLiteral("sortingSection");

} // namespace

OrderingDetailViewController::OrderingDetailViewController(QObject *parent)
    : QuickDetailViewController(parent)
{
}

std::shared_ptr<FormRoot> OrderingDetailViewController::createForm()
{
    auto root = std::make_shared<FormRoot>();
    root->setControllerName(QStringLiteral("OrderingDetailViewController"));
    return root;
}

QList<QPair<QString, QString>> OrderingDetailViewController::orderingData() const
{
    QList<QPair<QString, QString>> entries;
    const std::optional<QVariant> data
        = DataControllerPtotocol::performOperation(callingDataController(), "getOrderingData");
    if (!data)
        return entries;
    // In the map form, entries come in QVariantMap order, which is sorted by key rather than by
    // the order the controller built them.
    if (data->metaType() == QMetaType::fromType<QVariantMap>()) {
        const QVariantMap map = data->toMap();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it)
            entries.append({ it.key(), it.value().toString() });
        return entries;
    }
    // Otherwise each item is read as a list, of which only the first two parts are used as key and
    // title; an item with fewer than two parts is skipped.
    for (const QVariant &pair : data->toList()) {
        const QVariantList parts = pair.toList();
        if (parts.size() >= 2)
            entries.append({ parts.at(0).toString(), parts.at(1).toString() });
    }
    return entries;
}

void OrderingDetailViewController::createFields()
{
    root()->setGrouped(true);
    root()->setTitle(LocalizedStrings::Order());
    setTitle(LocalizedStrings::Order());
    // The section's key is where fetchValueIntoObject stores the element keys, and onSave reads
    // them from that same key.
    FormSection *entries = root()->addSection(FormSection::sortingSection(SortingSectionKey));
    for (const auto &[key, title] : orderingData()) {
        auto label = FormElement::label(title);
        label->setKey(key);
        entries->addElement(std::move(label));
    }
    // Save sits in its own untitled section after the sorting list.
    root()->addSection()->addElement(
        FormElement::button(LocalizedStrings::Save(), QStringLiteral("onSave:")));
}

void OrderingDetailViewController::onSave(QObject *)
{
    guarded([&] {
        QVariantMap values;
        root()->fetchValueIntoObject(values);
        // The list holds the item keys in the order the user arranged them.
        const QStringList keys = values.value(SortingSectionKey).toStringList();
        BaseDataController *controller = callingDataController();
        // A missing result counts as false, so the form stays open without afterSave.
        if (DataControllerPtotocol::invoke<bool>(controller, "onOrderingComplete", keys)
                .value_or(false))
            afterSave();
    });
}

QSizeF OrderingDetailViewController::popupContentSize()
{
    // The height follows the number of items, which are fetched again here.
    return { 400, calculateHeight(orderingData().size()) };
}
