#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

class ViewController;

// One page of a tab strip: the text of its tab, the controller whose view
// is the page's content, and the owner's payload for the page, which the
// strip never reads. `index` is the page's place in the strip; the strip
// numbers its pages again on every change, so it is always current.
//
// Owned by its strip; owns its controller (made its QObject child) and
// anything the owner parents to it, so a payload object can live exactly as
// long as its page. Main thread only.
class TabPage : public QObject
{
    Q_OBJECT
public:
    TabPage(
        ViewController *controller, const QString &title, int index, QObject *parent = nullptr);

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }
    ViewController *tabpageController() const { return m_controller; }
    QVariant tabData() const { return m_tabData; }
    void setTabData(const QVariant &data) { m_tabData = data; }

private:
    QString m_title;
    int m_index = 0;
    QPointer<ViewController> m_controller;
    QVariant m_tabData;
};
