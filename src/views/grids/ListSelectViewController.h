#pragma once

#include "screens/ListSelectScreen.h"
#include "views/grids/MainCollectionViewController.h"

// The list picker: a grid of captions, with one image on every row or one
// image per row, that hands the chosen row (its cell payload, or a module's
// own row object) and its index to a handler. A tap on a row, or on its
// disclosure, chooses it. Its owner sets the screen ("SCREEN_LIST_SELECT" or
// "List Image Selector"), wraps it in a navigation stack and shows it in a
// popup on a tablet, or pushes it on a phone; the handler closes it. Every
// constructor builds the same screen.
//
// Owned by the stack that shows it; lives for one choice. Main thread only.
class ListSelectViewController : public MainCollectionViewController, public ListSelectScreen
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit ListSelectViewController(QObject *parent = nullptr);
    ListSelectViewController(
        const QStringList &rows, const ListSelectHandler &handler, QObject *parent = nullptr);
    ~ListSelectViewController() override;

    QStringList rows() const override { return m_rows; }
    void setRows(const QStringList &rows) { m_rows = rows; }
    ListSelectHandler listSelectHandler() const override { return m_listSelectHandler; }
    void setListSelectHandler(const ListSelectHandler &handler) { m_listSelectHandler = handler; }
    QString image() const override { return m_image; }
    void setImage(const QString &image) { m_image = image; }
    QVariantList bridgeParameters() const override { return m_bridgeParameters; }
    void setBridgeParameters(const QVariantList &parameters) { m_bridgeParameters = parameters; }
    QStringList images() const override { return m_images; }
    void setImages(const QStringList &images) { m_images = images; }

    void tapOnItem(qint64 index) override;
    void tapOnDisclosure(qint64 index) override;

private:
    QStringList m_rows;
    ListSelectHandler m_listSelectHandler;
    QString m_image;
    QVariantList m_bridgeParameters;
    QStringList m_images;
};
