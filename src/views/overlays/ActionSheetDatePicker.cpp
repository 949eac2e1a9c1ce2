/*
 * A date picker shown as a sheet: an optional title, a calendar, one button per preset and a Done
 * button. The held date changes by calendar clicks, which keep its time of day and time zone, or
 * by preset buttons, which replace it whole. Done, or activating a day, passes the held date to
 * the selected handler and then calls the dismiss callback if one is set.
 */
#include "views/overlays/ActionSheetDatePicker.h"

#include "utilities/LocalizedStrings.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimeZone>
#include <QVBoxLayout>

ActionSheetDatePicker::ActionSheetDatePicker(const QString &title, const QDateTime &date,
    const QList<Preset> &presets, Handler selected, QObject *parent)
    : ViewController(parent)
    , m_title(title)
    , m_date(date)
    , m_presets(presets)
    , m_selected(std::move(selected))
{
}

ActionSheetDatePicker::~ActionSheetDatePicker() = default;

QSizeF ActionSheetDatePicker::contentSize()
{
    // A fixed size that does not depend on the title or on the number of presets.
    return { 320, 300 };
}

void ActionSheetDatePicker::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    if (!m_title.isEmpty()) {
        auto *title = new QLabel(view);
        title->setTextFormat(Qt::PlainText);
        title->setText(m_title);
        title->setAlignment(Qt::AlignCenter);
        layout->addWidget(title);
    }
    m_calendar = new QCalendarWidget(view);
    m_calendar->setAccessibleName(LocalizedStrings::Date());
    m_calendar->setGridVisible(true);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Only the date part is shown; the time stays in m_date.
    m_calendar->setSelectedDate(m_date.date());
    // A day chosen keeps the time of day held.
    connect(m_calendar, &QCalendarWidget::clicked, this,
        [this](QDate day) { m_date = QDateTime(day, m_date.time(), m_date.timeZone()); });
    // Activating a day, by double-click or Enter, both picks it and commits it, as if Done were
    // pressed.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate day) {
        m_date = QDateTime(day, m_date.time(), m_date.timeZone());
        done();
    });
    layout->addWidget(m_calendar);

    auto *row = new QHBoxLayout;
    for (const Preset &preset : m_presets) {
        auto *button = new QPushButton(preset.first, view);
        button->setAccessibleName(preset.first);
        // The preset moment is copied into the lambda, so a preset sets its own time and zone as
        // well as its day.
        const QDateTime moment = preset.second;
        connect(button, &QPushButton::clicked, this, [this, moment] { setDate(moment); });
        row->addWidget(button);
        m_buttons << button;
    }
    row->addStretch();
    const QString doneTitle = QCoreApplication::translate("ActionSheetDatePicker", "Done");
    auto *doneButton = new QPushButton(doneTitle, view);
    doneButton->setAccessibleName(doneTitle);
    // As the default button, Done is pressed by Enter when focus is outside the calendar.
    doneButton->setDefault(true);
    connect(doneButton, &QPushButton::clicked, this, &ActionSheetDatePicker::done);
    row->addWidget(doneButton);
    m_buttons << doneButton;
    layout->addLayout(row);
    setView(view);
}

void ActionSheetDatePicker::setDate(const QDateTime &date)
{
    m_date = date;
    // Before the view is loaded there is no calendar, so only the held date changes.
    if (m_calendar)
        m_calendar->setSelectedDate(date.date());
}

void ActionSheetDatePicker::done()
{
    // The handler may reload the screen that shows this picker; the picker
    // is closed only after, and only if it is still there.
    QPointer<ActionSheetDatePicker> self(this);
    if (m_selected)
        m_selected(m_date);
    // The guard covers the handler destroying the picker; the dismiss callback only runs when the
    // picker still exists.
    if (self && m_dismiss)
        m_dismiss();
}
