#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class BaseDataController;
class ScreenData;

// One node of the navigation chain: the screen that made it, the row selected
// there (held as a value), that screen's data controller and the node that
// screen was itself opened with. The screen, the controller and the node
// above are weak links: the view controllers on the navigation stack own
// them, so a link reads as null once its screen is gone. Owned by the view
// controller it was handed to. Main thread only.
//
// The link upwards is parentNode(), not parent(), so it is never mistaken
// for the QObject owner.
class Parent : public QObject
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit Parent(QObject *owner = nullptr);
    ~Parent() override;

    ScreenData *screen() const { return m_screen; }
    void setScreen(ScreenData *screen) { m_screen = screen; }
    QVariant data() const { return m_data; }
    void setData(const QVariant &data) { m_data = data; }
    Parent *parentNode() const { return m_parent; }
    void setParentNode(Parent *node) { m_parent = node; }
    BaseDataController *dataController() const;
    void setDataController(BaseDataController *controller);

    // True when this node or one above it was made by a screen of that id.
    bool isParentScreen(const QString &screenId) const;
    // The segue for the next screen: the node above's screen's segue when it
    // has one, else this node's own screen's segue.
    QString nextSegue() const;

private:
    QPointer<ScreenData> m_screen;
    QVariant m_data;
    QPointer<Parent> m_parent;
    QPointer<QObject> m_dataController;
};
