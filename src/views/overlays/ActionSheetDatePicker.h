#pragma once

#include "views/navigation/ViewController.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>

class QCalendarWidget;
class QLabel;
class QPushButton;

// A date picker shown as an action sheet (in a popover on its anchor): a
// title, a calendar on one day, a button per preset moment ("Today" with
// the present moment, say) and "Done". The picker holds a moment: a day
// chosen in the calendar keeps the time of day it held, a preset replaces
// the whole moment, and "Done" hands it to the picker's handler, then asks
// the popover to close. Closing it any other way chooses nothing.
//
// Owned by the popover that shows it; main thread only.
class ActionSheetDatePicker : public ViewController
{
    Q_OBJECT
public:
    using Preset = QPair<QString, QDateTime>;
    using Handler = std::function<void(const QDateTime &selectedDate)>;

    ActionSheetDatePicker(const QString &title, const QDateTime &date,
        const QList<Preset> &presets, Handler selected, QObject *parent = nullptr);
    ~ActionSheetDatePicker() override;

    QDateTime date() const { return m_date; }
    // Puts the picker on a moment (what a preset does).
    void setDate(const QDateTime &date);
    // "Done": the handler gets the moment held; then `dismiss` runs, when set.
    void done();
    void setDismiss(std::function<void()> dismiss) { m_dismiss = std::move(dismiss); }
    void setSelected(Handler selected) { m_selected = std::move(selected); }

    QCalendarWidget *calendar() const { return m_calendar; }
    // The preset buttons in order, then "Done".
    QList<QPushButton *> buttons() const { return m_buttons; }

    // The size the popover gives it.
    static QSizeF contentSize();

protected:
    void loadView() override;

private:
    QString m_title;
    QDateTime m_date;
    QList<Preset> m_presets;
    Handler m_selected;
    std::function<void()> m_dismiss;
    QCalendarWidget *m_calendar = nullptr; // in the view
    QList<QPushButton *> m_buttons;
};
