#pragma once

#include "bridge/MatrixResponse.h"
#include "core/BButton.h"
#include "views/forms/FormSwitch.h"
#include "views/navigation/ViewController.h"
#include "views/widgets/ZuvKeyboardControls.h"
#include "views/widgets/ZuvKeyboardControlsDelegate.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>

#include <optional>

class QueryStudioViewController;

// One query tab of the query studio: the SQL text, the non-query and
// background switches, Execute, Clear, Table and Back, and the message of
// the last reply. The studio runs and answers for it; the tab only edits,
// and keeps the last reply it received (also once its tab has been closed,
// while a background run of it is still on its way).
//
// Owned by its tab page while it is in the strip, by the studio once a
// closed tab waits for a reply; the studio is a weak link. Owns its view and
// its keyboard bar. Main thread only.
class QueryStudioContentViewController : public ViewController, public ZuvKeyboardControlsDelegate
{
    Q_OBJECT
public:
    explicit QueryStudioContentViewController(
        QueryStudioViewController *parent, QObject *owner = nullptr);
    ~QueryStudioContentViewController() override;

    QueryStudioViewController *queryStudioViewController() const;

    // --- the outlets (valid once the view has loaded)
    QPlainTextEdit *query() const { return m_query; }
    QPlainTextEdit *result() const { return m_result; }
    FormSwitch *nonQuery() const { return m_nonQuery; }
    FormSwitch *async() const { return m_async; }
    BButton *executeButton() const { return m_executeButton; }
    BButton *clearButton() const { return m_clearButton; }
    BButton *tableButton() const { return m_tableButton; }
    BButton *backButton() const { return m_backButton; }
    QScrollArea *scrollView() const { return m_scrollView; }
    QLabel *labelNonQuery() const { return m_labelNonQuery; }
    QLabel *labelAsyc() const { return m_labelAsyc; }
    QLabel *labelResult() const { return m_labelResult; }
    ZuvKeyboardControls *keyboardControls() const { return m_keyboardControls; }

    // The tab's SQL text; set before the view loads, it shows once it does.
    QString queryText() const;
    void setQueryText(const QString &text);
    QString resultText() const;
    void setResultText(const QString &text);
    bool isNonQuery() const;
    bool isAsync() const;
    void setTableButtonShown(bool shown);
    bool isTableButtonShown() const;

    // The last reply this tab received.
    std::optional<MatrixResponse> response() const { return m_response; }
    void setResponse(const std::optional<MatrixResponse> &response) { m_response = response; }

    // The buttons' actions.
    void ExecuteButtonTouch();
    void ClearButtonTouch();
    void TableButtonTouch();
    void BackButtonTouch();
    // The query view took the keyboard: the bar serves it, with the SQL pad.
    void textViewDidBeginEditing(QWidget *textView);
    // Both text views give up the keyboard.
    void endEditing();

    void keyboardControlsDonePressed(ZuvKeyboardControls *controls) override;
    void keyboardControlsPreviousNextPressed(
        ZuvKeyboardControls *controls, int direction, QWidget *field) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QueryStudioViewController> m_queryStudioViewController;
    QPointer<QPlainTextEdit> m_query;
    QPointer<QPlainTextEdit> m_result;
    QPointer<FormSwitch> m_nonQuery;
    QPointer<FormSwitch> m_async;
    QPointer<BButton> m_executeButton;
    QPointer<BButton> m_clearButton;
    QPointer<BButton> m_tableButton;
    QPointer<BButton> m_backButton;
    QPointer<QScrollArea> m_scrollView;
    QPointer<QLabel> m_labelNonQuery;
    QPointer<QLabel> m_labelAsyc;
    QPointer<QLabel> m_labelResult;
    QPointer<QWidget> m_buttonPanel;
    QPointer<QWidget> m_resultPanel;
    QPointer<ZuvKeyboardControls> m_keyboardControls;
    QString m_pendingQuery;
    std::optional<MatrixResponse> m_response;
};
