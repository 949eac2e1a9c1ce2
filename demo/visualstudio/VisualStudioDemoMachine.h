#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <map>

// The demo Visual Studio machine: a small C# solution kept in a private
// folder of its own (made at construction, removed with the machine), with
// two projects (Demo.App and Demo.Tests), source files, references and test
// classes. The solution explorer's nodes, the files' texts, the builds'
// output, the error list, the test runs and the object browser are all
// read from and written to that folder, so an edit saved from the app is a
// real file that the next build and test run see.
//
// Every operation answers a bridge reply body (Success, Message and Rows,
// or Tables). Paths that come from the app are kept inside the folder.
// One thread (the demo bridge's).
class VisualStudioDemoMachine
{
public:
    VisualStudioDemoMachine();
    ~VisualStudioDemoMachine();
    VisualStudioDemoMachine(const VisualStudioDemoMachine &) = delete;
    VisualStudioDemoMachine &operator=(const VisualStudioDemoMachine &) = delete;

    bool isValid() const { return m_root.isValid(); }
    // The machine's folder, and the demo solution's full path in it.
    QString root() const { return m_root.path(); }
    QString solutionPath() const;
    // The test container that GetUnitTests reads (the test project's dll).
    QString testContainer() const;

    // --- solution explorer
    QJsonObject newSolution(const QString &folder, const QString &name);
    QJsonObject openSolution(const QString &fullName);
    QJsonObject closeSolution();
    QJsonObject children(const QString &id);
    QJsonObject addSolutionFolder(const QString &container, const QString &name);
    QJsonObject addFolder(const QString &container, const QString &name);
    QJsonObject newProject(
        const QString &container, const QString &name, const QString &template_);
    QJsonObject addItem(const QString &container, const QString &template_, const QString &name);
    QJsonObject renameItem(const QString &id, const QString &name);
    QJsonObject deleteItem(const QString &id);

    // --- documents
    QJsonObject downloadFileContent(const QString &id);
    QJsonObject saveFile(const QString &id, const QString &path, const QString &text);
    QJsonObject errorFile(const QString &project, const QString &file, const QString &line);

    // --- builds: the output lines of a build of a project ("" the solution)
    QStringList buildOutput(const QString &projectId, const QString &action, bool *known);
    QJsonObject errorList() const;
    QJsonObject configurations() const;
    QJsonObject activateConfig(const QString &config, const QString &platform);

    // --- references
    QJsonObject projects(const QString &selectedId) const;
    QJsonObject gac() const;
    QJsonObject addReference(
        const QString &selectedId, const QString &assembly, const QString &project);

    // --- unit tests
    QJsonObject unitTests(const QString &container) const;
    QJsonObject unitTestMethods(const QString &container, const QString &testClass) const;
    QJsonObject runUnitTest(
        const QString &container, const QString &testClass, const QString &method) const;

    // --- object browser
    QJsonObject openAssembly(const QString &fullName);
    QJsonObject reflectionChildren(const QString &assemblyId, const QString &parentId) const;
    QJsonObject decompile(const QString &assemblyId, const QString &nodeId) const;

    // --- the machine's files, for the file dialogs
    QJsonObject directoryContents(const QString &path, const QString &pattern) const;

    static QString keywords();
    static QString commentPattern();

private:
    struct Node
    {
        QString id;
        QString name;
        QString type; // Solution, SolutionFolder, Project, Folder, File, References, Reference
        QString parent;
        QStringList children;
        QString path; // on disk, for projects, folders and files
    };
    struct Solution
    {
        QString path;
        std::map<QString, Node> nodes; // "" is the solution itself
    };
    struct TestMethod
    {
        QString name;
        bool fails = false;
        bool inconclusive = false;
    };
    struct TestClass
    {
        QString name;
        QString fullName;
        QList<TestMethod> methods;
    };

    Solution *current();
    const Solution *current() const;
    Node *node(const QString &id);
    const Node *node(const QString &id) const;
    QString add(Solution &solution, const QString &parent, const QString &name,
        const QString &type, const QString &path);
    void remove(Solution &solution, const QString &id);
    QString projectOf(const QString &id) const;
    // The folder on disk that a new file or folder under the node goes into.
    QString folderOf(const Node &container) const;
    bool inside(const QString &path) const;
    void makeDemoSolution();
    QString writeFile(const QString &relative, const QString &text);
    QList<TestClass> testClasses() const;
    QJsonArray row(const Node &node) const;

    QTemporaryDir m_root;
    std::map<QString, Solution> m_solutions; // by path
    QString m_open; // the open solution's path
    int m_nextId = 1;
    QString m_config = QStringLiteral("Debug");
    QString m_platform = QStringLiteral("Any CPU");
    QHash<QString, QString> m_assemblies; // assembly id -> full name
    QList<QJsonArray> m_errors; // Project, File, Line, Column, Description of the last build
};
