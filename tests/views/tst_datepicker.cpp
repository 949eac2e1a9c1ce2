// The action-sheet date picker: what a day, a preset and Done choose.
#include "support/FreshAppRoot.h"
#include "views/overlays/ActionSheetDatePicker.h"

#include <QCalendarWidget>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

// Held is the moment the picker opens on and Now is the moment the Today preset carries, 19 hours
// later, so a choice made by a preset can be told apart from the held one.
const QDateTime Held(QDate(2024, 3, 1), QTime(14, 5));
const QDateTime Now(QDate(2024, 3, 2), QTime(9, 30));

// The calendar's cell of a day of the month shown.
QPoint cellOf(QCalendarWidget *calendar, int day)
{
    // The calendar's day grid is a QTableView child; without one a null point comes back, which
    // the caller's isNull check turns into a failure.
    auto *view = calendar->findChild<QTableView *>();
    if (!view)
        return {};
    QAbstractItemModel *model = view->model();
    // Row 0 holds the names of the days.
    for (int row = 1; row < model->rowCount(); ++row) {
        // A small day such as 3 can show twice: once in the month's first rows and once near the
        // bottom as the next month's day, which the row < 4 test skips. For day 10 in March 2024
        // only one cell matches.
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            // Days of the month before and after are shown too: take the
            // one in the month's own weeks.
            if (index.data().toInt() == day && (day > 7 || row < 4))
                return view->visualRect(index).center();
        }
    }
    // No matching cell also gives a null point.
    return {};
}

} // namespace

// Each row of choice() opens a picker on Held, does one step and presses Done.
class tst_DatePicker : public QObject
{
    Q_OBJECT
private:
    FreshAppRoot m_appRoot;

private slots:
    void initTestCase() { QVERIFY(m_appRoot.setUp()); }

    // action names the step taken before Done, parsed by its first word and the number after the
    // space; chosen is the one moment the callback must receive.
    void choice_data()
    {
        QTest::addColumn<QString>("action"); // "day 10", "preset 0", "preset 1", "none"
        QTest::addColumn<QDateTime>("chosen");
        QTest::newRow("Done at once: the moment held") << "none" << Held;
        // Clicking day 10 changes only the date: the held time 14:05 is kept, giving 2024-03-10
        // 14:05.
        QTest::newRow("a day keeps the time held")
            << "day 10" << QDateTime(QDate(2024, 3, 10), QTime(14, 5));
        QTest::newRow("Today: the present moment") << "preset 0" << Now;
        // Preset 1 gives 2024-03-01 09:30, the same date as Held but a different time, so only the
        // time tells this row from the "none" row.
        QTest::newRow("Yesterday") << "preset 1" << Now.addDays(-1);
    }
    void choice()
    {
        QFETCH(QString, action);
        QFETCH(QDateTime, chosen);
        QList<QDateTime> selected;
        int dismissed = 0;
        // The empty title, the held moment, the two presets and a callback that appends each
        // choice to selected.
        ActionSheetDatePicker picker(QString(), Held,
            { { QStringLiteral("Today"), Now }, { QStringLiteral("Yesterday"), Now.addDays(-1) } },
            [&selected](const QDateTime &date) { selected << date; });
        picker.setDismiss([&dismissed] { ++dismissed; });
        QWidget *view = picker.view();
        // Sized to the picker's own content size so the calendar lays out its cells before one is
        // clicked.
        view->resize(ActionSheetDatePicker::contentSize().toSize());
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view));
        QCOMPARE(picker.calendar()->selectedDate(), Held.date());
        // Three buttons: the two presets in the given order, then Done last.
        const QList<QPushButton *> buttons = picker.buttons();
        QCOMPARE(buttons.size(), 3);
        QCOMPARE(buttons.at(0)->accessibleName(), QStringLiteral("Today"));
        QCOMPARE(buttons.at(2)->text(), QStringLiteral("Done"));

        if (action.startsWith(QLatin1String("day"))) {
            auto *grid = picker.calendar()->findChild<QTableView *>();
            // section(' ', 1) takes the word after the space: "day 10" gives 10.
            const QPoint cell = cellOf(picker.calendar(), action.section(' ', 1).toInt());
            QVERIFY(grid && !cell.isNull());
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        } else if (action.startsWith(QLatin1String("preset"))) {
            // "preset 1" presses buttons.at(1), the Yesterday preset.
            QTest::mouseClick(buttons.at(action.section(' ', 1).toInt()), Qt::LeftButton);
            // A preset moves the calendar's selection at once, before Done is pressed.
            QCOMPARE(picker.calendar()->selectedDate(), chosen.date());
        }
        // Nothing is chosen before Done.
        QVERIFY(selected.isEmpty());
        // buttons.last() is Done, which hands the choice over exactly once and dismisses the
        // picker exactly once.
        QTest::mouseClick(buttons.last(), Qt::LeftButton);
        QCOMPARE(selected, QList<QDateTime> { chosen });
        QCOMPARE(dismissed, 1);
    }
};

QTEST_MAIN(tst_DatePicker)
#include "tst_datepicker.moc"
