/*
 * A transparent child widget that covers its host with a centred busy indicator. showOverHost
 * sizes it to the host and lifts it above its siblings, and an event filter on the host keeps that
 * size on every resize, even while hidden.
 */
#include "views/overlays/ProgressOverlay.h"

#include <QEvent>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressOverlay::ProgressOverlay(QWidget *host, const QColor &colour)
    : QWidget(host)
{
    setObjectName(QStringLiteral("progressOverlay"));
    // A clear box: the screen stays visible under the indicator.
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);

    m_indicator = new QProgressBar(this);
    m_indicator->setObjectName(QStringLiteral("progressIndicator"));
    // A range of 0 to 0 makes QProgressBar show an indeterminate busy animation rather than a
    // percentage.
    m_indicator->setRange(0, 0);
    m_indicator->setTextVisible(false);
    m_indicator->setFixedSize(120, 8);
    QPalette palette = m_indicator->palette();
    palette.setColor(QPalette::Highlight, colour);
    palette.setColor(QPalette::WindowText, colour);
    m_indicator->setPalette(palette);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_indicator, 0, Qt::AlignCenter);

    // The filter goes on the host passed in, which is also the parent widget that eventFilter
    // compares against.
    if (host)
        host->installEventFilter(this);
    // Starts hidden; only showOverHost shows it.
    hide();
}

void ProgressOverlay::showOverHost()
{
    if (QWidget *host = parentWidget())
        setGeometry(host->rect());
    raise();
    show();
}

void ProgressOverlay::hideFromHost()
{
    hide();
}

bool ProgressOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}
