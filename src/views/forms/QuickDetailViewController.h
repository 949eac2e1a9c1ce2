#pragma once

#include "screens/ClassRegistry.h"
#include "views/forms/FormRoot.h"
#include "views/navigation/BaseViewController.h"

#include <QPointer>
#include <QSizeF>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

class BaseDataController;
class FormTableView;
class QLineEdit;
class QThreadPool;

// The base of every add, edit and detail form: a grouped table of typed
// elements (views/forms) bound by key to `currentRow`, shown pushed on a
// phone and in a popover of popupContentSize() on a tablet (see
// BaseViewController::ShowDetail).
//
// What a subclass provides:
// - Class side, as static functions hiding the base's, made known with
//   registerForm<T>() (which also registers T by name with the class
//   registry): createForm() and/or createFormWithTitle(title) answer the
//   definition (nullptr in the base). They run off the GUI thread, so they
//   only build elements (and may make synchronous bridge calls to fill
//   choice lists). The root's controller name must be the subclass's own
//   registered name. createServerFormWithTitle() builds the shared server
//   connection form.
// - createFields(): elements added on the main thread when the view loads,
//   before the root is bound to currentRow (the calling screen is known by
//   then). EnableDisable(bool): hook run after binding with false.
// - One of the two save operations, declared Q_INVOKABLE (they are looked up
//   by signature, like the data controllers' optional members):
//     Q_INVOKABLE bool Save(const QVariantMap &values);
//       decided at once; true closes the form (afterSave()).
//     Q_INVOKABLE void Save(const QVariantMap &values, QObject *sender);
//       completes later: whoever completes it calls afterSave() on the form.
//   A form that declares both is saved once, through the second. Either
//   usually ends in saveRecord(), which hands the calling data controller
//   the record with the values and changes currentRow only when the data
//   controller accepts it.
// - popupContentSize(), continueAdd().
//
// What the calling screen's data controller answers (all optional, looked
// up by signature):
//   Q_INVOKABLE bool saveRow(const QVariant &record);
//   Q_INVOKABLE bool saveRow(const QVariant &record, QObject *sender);
//   Q_INVOKABLE QVariant getnewRow();
// For a stored record (Bridge, Server) `record` holds the record itself as
// QObject* (qobject_cast it), with the typed values written in just before
// the call and put back when saveRow refuses or throws; saveRow saves it
// (ManagedObject::Save() inserts a record that is in no context, such as a
// new one a list reload dropped). For a value record (Filter, Sort,
// QVariantMap) `record` is the edited copy, while the form's currentRow()
// still holds the value as it was shown, so that a list can tell which
// entry is being edited and keeps only what it accepted. saveRow answers
// false after showing its own message; the form then stays open with the
// user's input. For the asynchronous form, answering true means the save is
// under way and the data controller calls the sender's afterSave() when it
// succeeded. getnewRow answers the fresh record a continue-add form shows.
//
// The widgets edit the elements, never the record, so reloading a list
// while a form is open loses nothing. Leaving a form unsaved after an add
// (lastClickedButton 1) or an edit (2) rolls the store back, which drops a
// record the data controller inserted for the add.
//
// Owned by the navigation stack or the popover that shows it; the root is
// shared with whoever built it until then. Main thread only, but for the
// class-side builders.
class QuickDetailViewController : public BaseViewController
{
    Q_OBJECT
public:
    using FormFactory = std::function<std::shared_ptr<FormRoot>()>;
    using TitledFormFactory = std::function<std::shared_ptr<FormRoot>(const QString &)>;

    Q_INVOKABLE explicit QuickDetailViewController(QObject *parent = nullptr);
    ~QuickDetailViewController() override;

    // --- class side
    static std::shared_ptr<FormRoot> createForm();
    static std::shared_ptr<FormRoot> createFormWithTitle(const QString &title);
    // Grouped: Name "name", Server "server", Port "port" (number); the
    // section Login Info with User "user" and Password "password" (secure);
    // then the Save button. Every entry without autocorrection.
    static std::shared_ptr<FormRoot> createServerFormWithTitle(
        const QString &title, const QString &controller);

    // Registers T's builders and T itself by class name.
    template <class T> static void registerForm()
    {
        registerFormBuilders(
            &T::staticMetaObject, [] { return T::createForm(); },
            [](const QString &title) { return T::createFormWithTitle(title); });
        ClassRegistry::registerClass(&T::staticMetaObject);
    }
    static void registerFormBuilders(const QMetaObject *formClass, FormFactory createForm,
        TitledFormFactory createFormWithTitle);
    // The definition of a form class (or of its nearest registered base):
    // createFormWithTitle when a title is given, else createForm; a class
    // without a titled form falls back to its createForm under the given
    // title. Any thread; nullptr when the class builds none.
    static std::shared_ptr<FormRoot> buildRoot(const QMetaObject *formClass, const QString &title);
    // The threads that run buildRoot off the GUI thread. A definition may
    // wait on a synchronous bridge call, so forms have threads of their own
    // and never hold up the shared pool, where exports, mail and the cloud
    // folder run. Any thread.
    static QThreadPool *buildPool();
    // The form controller the root names (through the class registry),
    // initialised with the root; the caller owns it. Throws Exception when
    // the root names no form class. Main thread.
    static QuickDetailViewController *controllerForRoot(const std::shared_ptr<FormRoot> &root);

    // --- the definition and its table
    // Takes the root and gives it the theme's appearance; once, before the
    // view loads.
    void initWithRoot(const std::shared_ptr<FormRoot> &root);
    FormRoot *root() const { return m_root.get(); }
    FormTableView *tableView() const;
    // The form library's hand-over of the table: takes the current theme,
    // paints the table with its background colour.
    void setTableView(FormTableView *tableView);
    // The text entries the keyboard bar walks.
    QList<QLineEdit *> textFields() const;
    QList<QWidget *> getTextFields() override;

    // --- the edited record and the screen that opened the form
    QVariant currentRow() const { return m_currentRow; }
    void setCurrentRow(const QVariant &row);
    BaseViewController *callingScreen() const;
    BaseDataController *callingDataController() const;

    // A form has no screen definition: no data controller, no toolbar.
    void initProperties() override;
    virtual void createFields();
    virtual void EnableDisable(bool enable);
    // Binds the root to the row, shows it and makes it currentRow.
    Q_INVOKABLE virtual void loadData(const QVariant &row);

    // The Save button's action ("onSave:").
    Q_INVOKABLE virtual void onSave(QObject *sender);
    // Closes the form after a save (or, with continueAdd(), shows a fresh
    // row); the calling screen reloads when `refresh`.
    virtual void afterSave(bool refresh);
    void afterSave();
    virtual bool continueAdd();
    // The values into currentRow's keys, then the calling data controller's
    // saveRow (with this form as sender when `withSender`). currentRow takes
    // the values only when it answers true; a refusal or an exception leaves
    // the record as it was. For the asynchronous save the record is settled
    // by afterSave() (kept) or by leaving the form (restored).
    bool saveRecord(const QVariantMap &values, bool withSender = false);

    virtual QSizeF popupContentSize();
    // min(50 n + 150, 650 in portrait or 480 in landscape).
    static double calculateHeight(qint64 rows);
    // min(50 n + 150, 900 in portrait or 675 in landscape).
    static double calculateActualHeight(qint64 rows);

    // "Add", "Edit" or empty, by the calling data controller's last button.
    QString getAddEditPrefix() const;
    // The calling screen reloads when it shows again.
    void SetParentDirty();
    // Hidden unless the "statusbar" preference is on.
    bool prefersStatusBarHidden() const;

    // Set by ShowDetail: the form went into a popover rather than a stack.
    bool isShownInPopover() const { return m_shownInPopover; }
    void setShownInPopover(bool shown) { m_shownInPopover = shown; }

    void viewWillDisappear(bool animated) override;

protected:
    void loadView() override;
    // The column headers of the grid the calling screen was opened from (its
    // node's data controller's current table), in column order; empty when
    // that grid is gone or has no table.
    QStringList parentGridHeaders() const;

private:
    struct PendingSave
    {
        QVariant record;
        QVariantMap previous; // an object record's values before the save
    };

    void buildView();
    void commitPendingSave();
    void abandonPendingSave();
    quint64 callingButton() const;

    std::shared_ptr<FormRoot> m_root;
    QPointer<FormTableView> m_tableView;
    QVariant m_currentRow;
    bool m_shownInPopover = false;
    quint64 m_buttonWhenShown = 0;
    std::optional<PendingSave> m_pendingSave;
};
