#pragma once

// The charts the chart tests draw: test outcomes with drill-down charts of
// test classes, as the unit-test screen fills them, and a short series of
// points with x positions and y labels for the line, scatter and bar kinds.

#include "tools/charts/ChartData.h"
#include "tools/charts/ChartInfo.h"

#include <QDir>
#include <QImage>
#include <QString>

#include "support/TestSupport.h"

namespace charts {

inline ChartData point(
    const QString &label, const QVariant &value, double x = 0, const QString &yLabel = QString())
{
    ChartData data(label, value);
    data.setXValue(x);
    data.setYLabel(yLabel);
    return data;
}

// "Test Results": Passed, Failed and Inconclusive as per cent texts; Passed
// and Failed drill down to their test classes, Inconclusive to nothing.
inline ChartInfo outcomes()
{
    ChartInfo chart;
    chart.setTitle(QStringLiteral("Test Results"));
    ChartData passed
        = point(QStringLiteral("Passed"), QStringLiteral("62.6"), 0, QStringLiteral("62.6 %"));
    ChartInfo passedClasses;
    passedClasses.setTitle(QStringLiteral("Passed"));
    passedClasses.setYtitle(QStringLiteral("%"));
    passedClasses.addChartData(point(QStringLiteral("OrderTests"), QStringLiteral("30")));
    passedClasses.addChartData(point(QStringLiteral("StockTests"), QStringLiteral("20.5")));
    passedClasses.addChartData(point(QStringLiteral("PriceTests"), QStringLiteral("12")));
    passed.setChildChart(passedClasses);
    chart.addChartData(passed);
    ChartData failed
        = point(QStringLiteral("Failed"), QStringLiteral("25.4"), 0, QStringLiteral("25.4 %"));
    ChartInfo failedClasses;
    failedClasses.setTitle(QStringLiteral("Failed"));
    failedClasses.setYtitle(QStringLiteral("%"));
    failedClasses.addChartData(point(QStringLiteral("OrderTests"), QStringLiteral("15.4")));
    failedClasses.addChartData(point(QStringLiteral("StockTests"), QStringLiteral("10")));
    failed.setChildChart(failedClasses);
    chart.addChartData(failed);
    chart.addChartData(point(
        QStringLiteral("Inconclusive"), QStringLiteral("12.1"), 0, QStringLiteral("12.1 %")));
    return chart;
}

// Five points at x 1 to 5 with values as numbers and y labels.
inline ChartInfo series()
{
    ChartInfo chart;
    chart.setTitle(QStringLiteral("Build Times"));
    chart.setYtitle(QStringLiteral("Seconds"));
    chart.setXtitle(QStringLiteral("Build"));
    chart.setYDecimal(1);
    const QList<double> values { 12.5, 30, 18.25, 42, 27.5 };
    for (int i = 0; i < values.size(); ++i)
        chart.addChartData(point(QStringLiteral("Build %1").arg(i + 1), values.at(i), i + 1,
            QStringLiteral("%1 s").arg(values.at(i))));
    return chart;
}

// Saves an image in the picture folder (OSTRADA_GRAB_DIR), when one is set.
inline bool saveImagePicture(const QImage &image, const QString &file)
{
    const QString folder = pictureFolder();
    if (folder.isEmpty())
        return true;
    const QString path = QDir(folder).filePath(file);
    if (image.isNull() || !QDir().mkpath(folder) || !image.save(path))
        return false;
    qInfo("picture: %s", qPrintable(path));
    return true;
}

// Whether an image shows more than one colour (something was drawn).
inline bool hasDrawing(const QImage &image)
{
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3) {
        for (int x = 0; x < image.width(); x += 3) {
            if (image.pixel(x, y) != first)
                return true;
        }
    }
    return false;
}

} // namespace charts
