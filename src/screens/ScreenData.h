#pragma once

#include "screens/BitManager.h"
#include "screens/ClassReference.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

// One screen's definition: identifier, module tag, title, the classes that
// make the screen work (data controller, row presenters, detail form), the
// toolbar buttons, the child screen or menu tiles and the segue that opens
// the child. Built anew by a screen factory for every request and owned by
// whoever asked for it (the screen's view controller); navigation nodes hold
// it weakly. Main thread only.
class ScreenData : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString application READ application WRITE setApplication)
    Q_PROPERTY(QString screen READ screen WRITE setScreen)
    Q_PROPERTY(QString title READ title WRITE setTitle)
    Q_PROPERTY(QString childscreen READ childscreen WRITE setChildscreen)
    Q_PROPERTY(QString toSegue READ toSegue WRITE setToSegue)
    Q_PROPERTY(bool contentismenu READ contentismenu WRITE setContentismenu)
    Q_PROPERTY(QString dataBuilder READ dataBuilder WRITE setDataBuilder)
    Q_PROPERTY(bool disclosure READ disclosure WRITE setDisclosure)
    Q_PROPERTY(QString id READ id WRITE setId)
    Q_PROPERTY(QString image READ image WRITE setImage)
    Q_PROPERTY(QStringList childScreens READ childScreens WRITE setChildScreens)
    Q_PROPERTY(QString currentSegue READ currentSegue WRITE setCurrentSegue)
    Q_PROPERTY(bool searchbarBookmark READ searchbarBookmark WRITE setSearchbarBookmark)
public:
    Q_INVOKABLE explicit ScreenData(QObject *parent = nullptr);
    ~ScreenData() override;

    QString application() const { return m_application; }
    void setApplication(const QString &v) { m_application = v; }
    QString screen() const { return m_screen; }
    void setScreen(const QString &v) { m_screen = v; }
    QString title() const { return m_title; }
    void setTitle(const QString &v) { m_title = v; }
    QString childscreen() const { return m_childscreen; }
    void setChildscreen(const QString &v) { m_childscreen = v; }
    QString toSegue() const { return m_toSegue; }
    void setToSegue(const QString &v) { m_toSegue = v; }

    // Classes: resolved lazily when held by name (see ClassReference).
    const QMetaObject *dataController() const { return m_dataController.metaObject(); }
    ClassReference dataControllerClass() const { return m_dataController; }
    void setDataController(const ClassReference &v) { m_dataController = v; }
    const QMetaObject *rowView() const { return m_rowView.metaObject(); }
    ClassReference rowViewClass() const { return m_rowView; }
    void setRowView(const ClassReference &v) { m_rowView = v; }
    const QMetaObject *alternateRowView() const { return m_alternateRowView.metaObject(); }
    ClassReference alternateRowViewClass() const { return m_alternateRowView; }
    void setAlternateRowView(const ClassReference &v) { m_alternateRowView = v; }

    bool contentismenu() const { return m_contentismenu; }
    void setContentismenu(bool v) { m_contentismenu = v; }
    QString dataBuilder() const { return m_dataBuilder; }
    void setDataBuilder(const QString &v) { m_dataBuilder = v; }
    bool disclosure() const { return m_disclosure; }
    void setDisclosure(bool v) { m_disclosure = v; }
    QString id() const { return m_id; }
    void setId(const QString &v) { m_id = v; }
    QString image() const { return m_image; }
    void setImage(const QString &v) { m_image = v; }
    QStringList childScreens() const { return m_childScreens; }
    void setChildScreens(const QStringList &v) { m_childScreens = v; }

    const QMetaObject *detailViewController() const { return m_detailViewController.metaObject(); }
    ClassReference detailViewControllerClass() const { return m_detailViewController; }
    void setDetailViewController(const ClassReference &v) { m_detailViewController = v; }

    QString currentSegue() const { return m_currentSegue; }
    void setCurrentSegue(const QString &v) { m_currentSegue = v; }
    // No set means no buttons. The toolbar shares the set, it does not copy it.
    std::shared_ptr<BitManager> buttonBits() const { return m_buttonBits; }
    void setButtonBits(std::shared_ptr<BitManager> v) { m_buttonBits = std::move(v); }
    bool searchbarBookmark() const { return m_searchbarBookmark; }
    void setSearchbarBookmark(bool v) { m_searchbarBookmark = v; }
    std::shared_ptr<BitManager> topButtonBits() const { return m_topButtonBits; }
    void setTopButtonBits(std::shared_ptr<BitManager> v) { m_topButtonBits = std::move(v); }

    // True when the screen's toolbar shows the button of that code.
    bool hasButton(quint32 code) const { return m_buttonBits && m_buttonBits->getBit(code); }

    // The segue to use for the next screen: the one given, unchanged.
    static QString nextSegueFrom(const QString &segue);

private:
    QString m_application;
    QString m_screen;
    QString m_title;
    QString m_childscreen;
    QString m_toSegue;
    ClassReference m_dataController;
    ClassReference m_rowView;
    ClassReference m_alternateRowView;
    bool m_contentismenu = false;
    QString m_dataBuilder;
    bool m_disclosure = false;
    QString m_id;
    QString m_image;
    QStringList m_childScreens;
    ClassReference m_detailViewController;
    QString m_currentSegue;
    std::shared_ptr<BitManager> m_buttonBits;
    bool m_searchbarBookmark = false;
    std::shared_ptr<BitManager> m_topButtonBits;
};
