#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class BitManager;
class ImageButton;
class QAction;
class ViewController;

// Turns a screen's set of button codes into its row of image buttons, always
// in the one fixed order of the button table (ToolBarAction.h) whatever order
// the codes were set in, and sends each tap to the delegate's action of that
// button ("add", "remove", ...) with the tapped button as sender. Every
// button and its inner widget carry the button code as tag. Stateless between shows:
// each show builds new buttons from the current set and theme.
//
// Owned by its view controller; the delegate (the screen's data controller,
// or a chart host) is not owned. Main thread only.
class ToolBar : public QObject
{
    Q_OBJECT
public:
    // initWithDelgate: the caller sets buttonBits afterwards.
    explicit ToolBar(QObject *delegate = nullptr, QObject *parent = nullptr);
    ~ToolBar() override;

    quint64 Buttons() const { return m_buttons; }
    void setButtons(quint64 buttons) { m_buttons = buttons; }
    // Shared with the screen record, so a later change shows at the next show.
    std::shared_ptr<BitManager> buttonBits() const { return m_buttonBits; }
    void setButtonBits(std::shared_ptr<BitManager> bits) { m_buttonBits = std::move(bits); }
    QObject *delegate() const { return m_delegate; }
    void setDelegate(QObject *delegate) { m_delegate = delegate; }

    // The buttons whose bits are set, in table order, a 10-point space
    // between two buttons; parented to `owner`.
    QList<QAction *> createButtons(QObject *owner = nullptr);
    // Fills the controller's bottom toolbar and shows it; with nothing to
    // show, hides the bar and clears the controller's items, so that no old
    // button can come back when the bar is shown again.
    void ShowToolBar(ViewController *controller);
    // The buttons, marked top-bar, then a flexible space, as the
    // controller's right-hand navigation items (even with no button).
    void showTopBar(ViewController *controller);

    // A new button for a code of the table (null for any other code), named
    // for assistive tools by what it does.
    ImageButton *buttonForCode(quint32 code, QObject *owner = nullptr);
    // What the button of a code does, as a reader names it ("Add"); empty
    // for a code no button has.
    static QString buttonName(quint32 code);

    // One getter per row of the button table, each a new button.

    ImageButton *getHomeButton();
    ImageButton *getRefreshButton();
    ImageButton *getAddEditDeleteButton();
    ImageButton *getAddButton();
    ImageButton *getEditButton();
    ImageButton *getDeleteButton();
    ImageButton *getOpenButton();
    ImageButton *getSaveButton();
    ImageButton *getNextButton();
    ImageButton *getSearchButton();
    ImageButton *getFilterButton();
    ImageButton *getSortButton();
    ImageButton *getQueryButton();
    ImageButton *getScriptButton();
    ImageButton *getDependencyButton();
    ImageButton *getReferenceButton();
    ImageButton *getSizeButton();
    ImageButton *getChartButton();
    ImageButton *getStartButton();
    ImageButton *getStopButton();
    ImageButton *getHistoryButton();
    ImageButton *getNoteButton();
    ImageButton *getUnlockButton();
    ImageButton *getUndoButton();
    ImageButton *getCheckinButton();
    ImageButton *getCheckoutButton();
    ImageButton *getPauseButton();
    ImageButton *getRestartButton();
    ImageButton *getSuspendButton();
    ImageButton *getHelpButton();
    ImageButton *getCalendarButton();
    ImageButton *getDetailButton();
    ImageButton *getSettingsButton();
    ImageButton *getMailButton();
    ImageButton *getShareButton();
    ImageButton *getQuickStartButton();
    ImageButton *getVideoButton();
    ImageButton *getExpandCollapseButton();
    ImageButton *getColumnsButton();
    ImageButton *getOrderButton();
    ImageButton *getApplyButton();
    ImageButton *getSendiCloudButton();
    ImageButton *getDatabaseButton();

    // Bar spacers; they carry the dynamic property "barSpacer" ("fixed" or
    // "flexible").
    static QAction *fixedSpace(int width, QObject *parent);
    static QAction *flexibleSpace(QObject *parent);

private:
    void send(const QByteArray &action, QObject *sender);

    quint64 m_buttons = 0;
    std::shared_ptr<BitManager> m_buttonBits;
    QPointer<QObject> m_delegate;
};
