#pragma once

#include "screens/TableDataController.h"

class UnitTestViewController;
class ChartInfo;
class MatrixResponse;

// The data controller of the unit-test screens: the test classes of the
// page's container, the methods of a class, and the results of a run. Sends
// the container (and the class and method the run is about), opens the
// methods of a tapped class, offers "Run All" and "Run Selected" on the
// start button, and charts the results by outcome, drilling down to the test
// classes of an outcome.
//
// A run started with "Run All" marks this controller (extra data "YES"); the
// results screen reads the mark of the screen it was started from. "Run
// Selected" clears it, so that a later run of the selected row is not taken
// for a run of everything.
//
// Owned by its screen; main thread only.
class UnitTestDataController : public TableDataController
{
    Q_OBJECT
public:
    Q_INVOKABLE explicit UnitTestDataController(QObject *parent = nullptr);

    UnitTestViewController *unittestViewController() const;

    // The parameters of the screen's call (see the class comment).
    Q_INVOKABLE QVariantList unittestParameters();
    Q_INVOKABLE std::optional<GMGridData> getGMGridData(qint64 index) override;
    // On the classes screen: the methods of the class.
    Q_INVOKABLE void tapOnDisclosure(qint64 index) override;
    // The run menu: "Run All" and "Run Selected".
    Q_INVOKABLE void startTouched(QObject *sender) override;
    // Opens the results of a run of everything shown, or of the selected row.
    Q_INVOKABLE void runUnitTest(bool all);
    Q_INVOKABLE bool isAsyncLoad() override;
    // The results chart; a reply without the outcomes table says so instead.
    Q_INVOKABLE void sizeTouched(QObject *sender);

    // The chart of a run's reply: one slice per outcome of the second table,
    // each with the test classes of that outcome (third table) to drill
    // into. Null when the reply has fewer than two tables.
    static std::optional<ChartInfo> resultsChart(const MatrixResponse &reply);

private:
    void pushScreen(const QString &screenId);
};
