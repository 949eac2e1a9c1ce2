#include "demo/visualstudio/VisualStudioDemoMachine.h"

#include "demo/bridge/BridgeDouble.h"
#include "demo/bridge/ServerProcess.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString SolutionType = QStringLiteral("Solution");
const QString SolutionFolder = QStringLiteral("SolutionFolder");
const QString Project = QStringLiteral("Project");
const QString Folder = QStringLiteral("Folder");
const QString File = QStringLiteral("File");
const QString References = QStringLiteral("References");
const QString Reference = QStringLiteral("Reference");

const QString ProgramSource = QStringLiteral(R"cs(using System;
using Demo.App.Models;

namespace Demo.App
{
    // Prints the demo customer.
    public class Program
    {
        public static void Main(string[] args)
        {
            var customer = new Customer("Ada", 36);
            Console.WriteLine(customer.Describe());
        }
    }
}
)cs");

const QString CustomerSource = QStringLiteral(R"cs(using System;

namespace Demo.App.Models
{
    /* A customer of the demo shop. */
    public partial class Customer
    {
        public Customer(string name, int age)
        {
            Name = name;
            Age = age;
        }

        public string Name { get; }
        public int Age { get; }

        public string Describe()
        {
            return Name + " (" + Age + ")"; // shown by Program
        }
    }
}
)cs");

const QString GeneratedSource = QStringLiteral(R"cs(namespace Demo.App.Models
{
    // Generated: do not edit.
    public partial class Customer
    {
        public override string ToString() { return Describe(); }
    }
}
)cs");

const QString TestsSource = QStringLiteral(R"cs(using Microsoft.VisualStudio.TestTools.UnitTesting;
using Demo.App.Models;

namespace Demo.Tests
{
    [TestClass]
    public class CustomerTests
    {
        [TestMethod]
        public void DescribeNamesTheCustomer()
        {
            Assert.AreEqual("Ada (36)", new Customer("Ada", 36).Describe());
        }

        [TestMethod]
        public void AgeIsKept()
        {
            Assert.AreEqual(36, new Customer("Ada", 36).Age);
        }

        [TestMethod]
        public void RejectsNegativeAge()
        {
            Assert.Fail("Negative ages are not checked yet.");
        }
    }

    [TestClass]
    public class ProgramTests
    {
        [TestMethod]
        public void MainRuns()
        {
            Demo.App.Program.Main(new string[0]);
        }

        [TestMethod]
        [Ignore]
        public void PrintsToAFile()
        {
        }
    }
}
)cs");

QString projectFile(const QString &name)
{
    return QStringLiteral("<Project Sdk=\"Microsoft.NET.Sdk\">\n  <PropertyGroup>\n"
                          "    <AssemblyName>%1</AssemblyName>\n  </PropertyGroup>\n</Project>\n")
        .arg(name);
}

QString classTemplate(const QString &name)
{
    const QString type = QFileInfo(name).completeBaseName();
    return QStringLiteral("namespace Demo\n{\n    public class %1\n    {\n    }\n}\n").arg(type);
}

QJsonObject table(const QString &name, const QStringList &columns, const QList<QJsonArray> &rows)
{
    QList<QPair<QString, QString>> named;
    for (const QString &column : columns)
        named.append({ column, column });
    return BridgeDouble::matrixSuccess(name, named, rows);
}

QJsonObject tables(const QList<QJsonObject> &replies)
{
    QJsonArray all;
    for (const QJsonObject &reply : replies)
        all.append(reply.value(QStringLiteral("Tables")).toArray().first());
    QJsonObject body = replies.first();
    body.insert(QStringLiteral("Tables"), all);
    return body;
}

QString percentage(int part, int whole)
{
    return whole > 0 ? QString::number(100.0 * part / whole, 'f', 2) : QStringLiteral("0");
}

} // namespace

VisualStudioDemoMachine::VisualStudioDemoMachine()
{
    if (!m_root.isValid())
        return;
    // Gone with the bridge, however it ends.
    ServerProcess::endWithUs(m_root.path());
    makeDemoSolution();
}

VisualStudioDemoMachine::~VisualStudioDemoMachine()
{
    if (!m_root.isValid())
        return;
    const QString folder = m_root.path();
    m_root.remove();
    ServerProcess::released(folder);
}

QString VisualStudioDemoMachine::keywords()
{
    static const QStringList words { QStringLiteral("using"), QStringLiteral("namespace"),
        QStringLiteral("public"), QStringLiteral("private"), QStringLiteral("partial"),
        QStringLiteral("class"), QStringLiteral("static"), QStringLiteral("void"),
        QStringLiteral("string"), QStringLiteral("int"), QStringLiteral("var"),
        QStringLiteral("new"), QStringLiteral("return"), QStringLiteral("get"),
        QStringLiteral("override"), QStringLiteral("if"), QStringLiteral("else") };
    return words.join(QStringLiteral("\r\n"));
}

QString VisualStudioDemoMachine::commentPattern()
{
    // Line breaks written as backslash and n, as the machine sends them.
    return QStringLiteral(R"(//[^\n]*|/\*[\s\S]*?\*/)");
}

QString VisualStudioDemoMachine::solutionPath() const
{
    return m_root.filePath(QStringLiteral("Demo/Demo.sln"));
}

QString VisualStudioDemoMachine::testContainer() const
{
    return m_root.filePath(QStringLiteral("Demo/Demo.Tests/bin/Debug/Demo.Tests.dll"));
}

QString VisualStudioDemoMachine::writeFile(const QString &relative, const QString &text)
{
    const QString path = m_root.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text.toUtf8());
    return path;
}

void VisualStudioDemoMachine::makeDemoSolution()
{
    writeFile(QStringLiteral("Demo/Demo.sln"),
        QStringLiteral("Microsoft Visual Studio Solution File, Format Version 12.00\n"));
    writeFile(
        QStringLiteral("Demo/Demo.App/Demo.App.csproj"), projectFile(QStringLiteral("Demo.App")));
    const QString program = writeFile(QStringLiteral("Demo/Demo.App/Program.cs"), ProgramSource);
    const QString customer
        = writeFile(QStringLiteral("Demo/Demo.App/Models/Customer.cs"), CustomerSource);
    const QString generated
        = writeFile(QStringLiteral("Demo/Demo.App/Models/Customer.Generated.cs"), GeneratedSource);
    writeFile(QStringLiteral("Demo/Demo.Tests/Demo.Tests.csproj"),
        projectFile(QStringLiteral("Demo.Tests")));
    const QString tests
        = writeFile(QStringLiteral("Demo/Demo.Tests/CustomerTests.cs"), TestsSource);
    const QString readme = writeFile(QStringLiteral("Demo/README.md"),
        QStringLiteral("# Demo\n\nA small solution to try the workspace on.\n"));
    writeFile(QStringLiteral("Demo/Demo.App/bin/Debug/Demo.App.dll"), QStringLiteral("MZ demo"));
    writeFile(
        QStringLiteral("Demo/Demo.Tests/bin/Debug/Demo.Tests.dll"), QStringLiteral("MZ demo"));
    writeFile(QStringLiteral("Templates/ProjectTemplates/ClassLibrary.vstemplate"),
        QStringLiteral("<VSTemplate Type=\"Project\"/>\n"));
    writeFile(QStringLiteral("Templates/ItemTemplates/Class.vstemplate"),
        QStringLiteral("<VSTemplate Type=\"Item\"/>\n"));
    writeFile(QStringLiteral("Templates/ItemTemplates/TextFile.vstemplate"),
        QStringLiteral("<VSTemplate Type=\"Item\"/>\n"));

    Solution &solution = m_solutions[solutionPath()];
    solution.path = solutionPath();
    solution.nodes[QString()] = Node { QString(), QStringLiteral("Demo"), SolutionType, QString(),
        {}, m_root.filePath(QStringLiteral("Demo")) };
    const QString items
        = add(solution, QString(), QStringLiteral("Solution Items"), SolutionFolder, {});
    add(solution, items, QStringLiteral("README.md"), File, readme);
    const QString app = add(solution, QString(), QStringLiteral("Demo.App"), Project,
        m_root.filePath(QStringLiteral("Demo/Demo.App")));
    const QString appReferences = add(solution, app, References, References, {});
    add(solution, appReferences, QStringLiteral("System"), Reference, {});
    add(solution, appReferences, QStringLiteral("System.Core"), Reference, {});
    const QString models = add(solution, app, QStringLiteral("Models"), Folder,
        m_root.filePath(QStringLiteral("Demo/Demo.App/Models")));
    const QString customerNode
        = add(solution, models, QStringLiteral("Customer.cs"), File, customer);
    add(solution, customerNode, QStringLiteral("Customer.Generated.cs"), File, generated);
    add(solution, app, QStringLiteral("Program.cs"), File, program);
    const QString testProject = add(solution, QString(), QStringLiteral("Demo.Tests"), Project,
        m_root.filePath(QStringLiteral("Demo/Demo.Tests")));
    const QString testReferences = add(solution, testProject, References, References, {});
    add(solution, testReferences, QStringLiteral("Demo.App"), Reference, {});
    add(solution, testReferences,
        QStringLiteral("Microsoft.VisualStudio.QualityTools.UnitTestFramework"), Reference, {});
    add(solution, testProject, QStringLiteral("CustomerTests.cs"), File, tests);
}

QString VisualStudioDemoMachine::add(Solution &solution, const QString &parent,
    const QString &name, const QString &type, const QString &path)
{
    const QString id = QStringLiteral("n%1").arg(m_nextId++);
    solution.nodes[id] = Node { id, name, type, parent, {}, path };
    solution.nodes[parent].children.append(id);
    return id;
}

void VisualStudioDemoMachine::remove(Solution &solution, const QString &id)
{
    auto found = solution.nodes.find(id);
    if (found == solution.nodes.end())
        return;
    const QStringList children = found->second.children;
    for (const QString &child : children)
        remove(solution, child);
    solution.nodes[found->second.parent].children.removeAll(id);
    solution.nodes.erase(id);
}

VisualStudioDemoMachine::Solution *VisualStudioDemoMachine::current()
{
    auto found = m_solutions.find(m_open);
    return found == m_solutions.end() ? nullptr : &found->second;
}

const VisualStudioDemoMachine::Solution *VisualStudioDemoMachine::current() const
{
    auto found = m_solutions.find(m_open);
    return found == m_solutions.end() ? nullptr : &found->second;
}

VisualStudioDemoMachine::Node *VisualStudioDemoMachine::node(const QString &id)
{
    Solution *solution = current();
    if (!solution)
        return nullptr;
    auto found = solution->nodes.find(id);
    return found == solution->nodes.end() ? nullptr : &found->second;
}

const VisualStudioDemoMachine::Node *VisualStudioDemoMachine::node(const QString &id) const
{
    const Solution *solution = current();
    if (!solution)
        return nullptr;
    auto found = solution->nodes.find(id);
    return found == solution->nodes.end() ? nullptr : &found->second;
}

bool VisualStudioDemoMachine::inside(const QString &path) const
{
    const QString root = QDir(m_root.path()).canonicalPath();
    QFileInfo info(path);
    // A file not made yet: its folder must be inside.
    const QString canonical = info.exists()
        ? info.canonicalFilePath()
        : QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') + info.fileName();
    return !canonical.isEmpty()
        && (canonical == root || canonical.startsWith(root + QLatin1Char('/')))
        && !info.fileName().contains(QLatin1String(".."));
}

QString VisualStudioDemoMachine::projectOf(const QString &id) const
{
    for (const Node *at = node(id); at; at = at->id.isEmpty() ? nullptr : node(at->parent)) {
        if (at->type == Project)
            return at->id;
    }
    return QString();
}

QString VisualStudioDemoMachine::folderOf(const Node &container) const
{
    if (container.type == File)
        return QFileInfo(container.path).absolutePath();
    if (!container.path.isEmpty())
        return container.path;
    // A solution folder keeps its files beside the solution.
    return QFileInfo(m_open).absolutePath();
}

QJsonArray VisualStudioDemoMachine::row(const Node &node) const
{
    QString image;
    if (node.type == Project)
        image = QStringLiteral("newproject");
    return { node.id, node.name, node.type, int(node.children.size()), image, node.path };
}

// --- solution explorer --------------------------------------------------------

QJsonObject VisualStudioDemoMachine::newSolution(const QString &folder, const QString &name)
{
    QString path = folder.isEmpty() ? name : QDir(folder).filePath(name);
    if (QFileInfo(path).isRelative())
        path = m_root.filePath(path);
    if (!path.endsWith(QLatin1String(".sln"), Qt::CaseInsensitive))
        path += QStringLiteral(".sln");
    if (!inside(path) || QFileInfo(path).fileName().isEmpty())
        return BridgeDouble::failure(
            QStringLiteral("The solution must be inside %1.").arg(root()));
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return BridgeDouble::failure(file.errorString());
    file.write("Microsoft Visual Studio Solution File, Format Version 12.00\n");
    Solution &solution = m_solutions[path];
    solution.path = path;
    solution.nodes.clear();
    solution.nodes[QString()] = Node { QString(), QFileInfo(path).completeBaseName(), SolutionType,
        QString(), {}, QFileInfo(path).absolutePath() };
    return BridgeDouble::success({ path, QFileInfo(path).fileName() });
}

QJsonObject VisualStudioDemoMachine::openSolution(const QString &fullName)
{
    QString path = fullName;
    for (const auto &[known, solution] : m_solutions) {
        if (QFileInfo(known) == QFileInfo(fullName))
            path = known;
    }
    if (!m_solutions.count(path))
        return BridgeDouble::failure(QStringLiteral("No solution at %1.").arg(fullName));
    m_open = path;
    return children(QString());
}

QJsonObject VisualStudioDemoMachine::closeSolution()
{
    if (m_open.isEmpty())
        return BridgeDouble::failure(QStringLiteral("No solution is open."));
    const QString name = QFileInfo(m_open).fileName();
    m_open.clear();
    return BridgeDouble::success({ QStringLiteral("Solution %1 closed.").arg(name) });
}

QJsonObject VisualStudioDemoMachine::children(const QString &id)
{
    const Node *parent = node(id);
    if (!parent)
        return BridgeDouble::failure(QStringLiteral("No such item: %1").arg(id));
    QList<QJsonArray> rows;
    for (const QString &child : parent->children)
        rows.append(row(*node(child)));
    return table(QStringLiteral("Solution"),
        { QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("Type"),
            QStringLiteral("ChildCount"), QStringLiteral("Image"), QStringLiteral("Path") },
        rows);
}

QJsonObject VisualStudioDemoMachine::addSolutionFolder(
    const QString &container, const QString &name)
{
    const Node *parent = node(container);
    if (!parent || (parent->type != SolutionType && parent->type != SolutionFolder))
        return BridgeDouble::failure(QStringLiteral(
            "A solution folder goes into the solution or another solution folder."));
    if (name.trimmed().isEmpty())
        return BridgeDouble::failure(QStringLiteral("The name is empty."));
    add(*current(), container, name, SolutionFolder, {});
    return BridgeDouble::success({ QStringLiteral("Solution folder %1 added.").arg(name) });
}

QJsonObject VisualStudioDemoMachine::addFolder(const QString &container, const QString &name)
{
    const Node *parent = node(container);
    if (!parent || (parent->type != Project && parent->type != Folder))
        return BridgeDouble::failure(
            QStringLiteral("A folder goes into a project or another folder."));
    const QString path = QDir(parent->path).filePath(name);
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) || !inside(path))
        return BridgeDouble::failure(QStringLiteral("%1 is no folder name.").arg(name));
    QDir().mkpath(path);
    add(*current(), container, name, Folder, path);
    return BridgeDouble::success({ QStringLiteral("Folder %1 added.").arg(name) });
}

QJsonObject VisualStudioDemoMachine::newProject(
    const QString &container, const QString &name, const QString &template_)
{
    const Node *parent = node(container);
    if (!parent || (parent->type != SolutionType && parent->type != SolutionFolder))
        return BridgeDouble::failure(
            QStringLiteral("A project goes into the solution or a solution folder."));
    if (template_.isEmpty()) {
        // An existing project: `name` is its project file.
        QFileInfo file(name);
        if (!file.isFile() || !inside(file.absoluteFilePath()))
            return BridgeDouble::failure(QStringLiteral("No project file at %1.").arg(name));
        const QString project
            = add(*current(), container, file.completeBaseName(), Project, file.absolutePath());
        add(*current(), project, References, References, {});
        return BridgeDouble::success(
            { QStringLiteral("Project %1 added.").arg(file.completeBaseName()) });
    }
    const QString folder = QDir(QFileInfo(m_open).absolutePath()).filePath(name);
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')) || !inside(folder))
        return BridgeDouble::failure(QStringLiteral("%1 is no project name.").arg(name));
    QDir().mkpath(folder);
    QFile csproj(QDir(folder).filePath(name + QStringLiteral(".csproj")));
    if (csproj.open(QIODevice::WriteOnly))
        csproj.write(projectFile(name).toUtf8());
    const QString classFile = QDir(folder).filePath(QStringLiteral("Class1.cs"));
    QFile source(classFile);
    if (source.open(QIODevice::WriteOnly))
        source.write(classTemplate(QStringLiteral("Class1.cs")).toUtf8());
    const QString project = add(*current(), container, name, Project, folder);
    const QString references = add(*current(), project, References, References, {});
    add(*current(), references, QStringLiteral("System"), Reference, {});
    add(*current(), project, QStringLiteral("Class1.cs"), File, classFile);
    return BridgeDouble::success({ QStringLiteral("Project %1 created.").arg(name) });
}

QJsonObject VisualStudioDemoMachine::addItem(
    const QString &container, const QString &template_, const QString &name)
{
    const Node *parent = node(container);
    if (!parent || parent->type == SolutionType || parent->type == References
        || parent->type == Reference)
        return BridgeDouble::failure(
            QStringLiteral("An item goes into a project, a folder or a solution folder."));
    QString path;
    QString text;
    QString itemName = name;
    if (template_.isEmpty()) {
        // An existing item: `name` is the file, copied in.
        QFileInfo file(name);
        if (!file.isFile() || !inside(file.absoluteFilePath()))
            return BridgeDouble::failure(QStringLiteral("No file at %1.").arg(name));
        itemName = file.fileName();
        QFile in(file.absoluteFilePath());
        if (in.open(QIODevice::ReadOnly))
            text = QString::fromUtf8(in.readAll());
    } else {
        text = template_.contains(QLatin1String("TextFile")) ? QString() : classTemplate(name);
    }
    path = QDir(folderOf(*parent)).filePath(itemName);
    if (itemName.trimmed().isEmpty() || itemName.contains(QLatin1Char('/')) || !inside(path))
        return BridgeDouble::failure(QStringLiteral("%1 is no file name.").arg(itemName));
    if (QFileInfo::exists(path) && template_.isEmpty() == false)
        return BridgeDouble::failure(QStringLiteral("%1 exists already.").arg(itemName));
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return BridgeDouble::failure(out.errorString());
    out.write(text.toUtf8());
    add(*current(), container, itemName, File, path);
    return BridgeDouble::success({ QStringLiteral("Item %1 added.").arg(itemName) });
}

QJsonObject VisualStudioDemoMachine::renameItem(const QString &id, const QString &name)
{
    Node *item = node(id);
    if (!item || id.isEmpty() || item->type == References || item->type == Reference)
        return BridgeDouble::failure(QStringLiteral("That item cannot be renamed."));
    if (name.trimmed().isEmpty() || name.contains(QLatin1Char('/')))
        return BridgeDouble::failure(QStringLiteral("%1 is no name.").arg(name));
    if (!item->path.isEmpty() && item->type != Project) {
        const QString renamed = QDir(QFileInfo(item->path).absolutePath()).filePath(name);
        if (!inside(renamed) || QFileInfo::exists(renamed) || !QFile::rename(item->path, renamed))
            return BridgeDouble::failure(
                QStringLiteral("%1 cannot be renamed to %2.").arg(item->name, name));
        item->path = renamed;
    }
    const QString old = item->name;
    item->name = name;
    return BridgeDouble::success({ QStringLiteral("%1 renamed to %2.").arg(old, name) });
}

QJsonObject VisualStudioDemoMachine::deleteItem(const QString &id)
{
    const Node *item = node(id);
    if (!item || id.isEmpty() || item->type == References)
        return BridgeDouble::failure(QStringLiteral("That item cannot be deleted."));
    const QString name = item->name;
    if (item->type == File)
        QFile::remove(item->path);
    else if (item->type == Folder)
        QDir(item->path).removeRecursively();
    remove(*current(), id);
    return BridgeDouble::success({ QStringLiteral("%1 deleted.").arg(name) });
}

// --- documents ----------------------------------------------------------------

QJsonObject VisualStudioDemoMachine::downloadFileContent(const QString &id)
{
    const Node *item = node(id);
    if (!item || item->type != File)
        return BridgeDouble::failure(QStringLiteral("No file with the id %1.").arg(id));
    QFile file(item->path);
    if (!file.open(QIODevice::ReadOnly))
        return BridgeDouble::failure(file.errorString());
    return BridgeDouble::success(
        { QString::fromUtf8(file.readAll()), keywords(), commentPattern() });
}

QJsonObject VisualStudioDemoMachine::saveFile(
    const QString &id, const QString &path, const QString &text)
{
    QString target = path;
    if (const Node *item = node(id); item && item->type == File)
        target = item->path;
    if (target.isEmpty() || !inside(target) || !QFileInfo(target).isFile())
        return BridgeDouble::failure(QStringLiteral("No file to save at %1.").arg(path));
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return BridgeDouble::failure(file.errorString());
    file.write(text.toUtf8());
    return BridgeDouble::success(
        { QStringLiteral("%1 saved.").arg(QFileInfo(target).fileName()) });
}

QJsonObject VisualStudioDemoMachine::errorFile(
    const QString &, const QString &file, const QString &)
{
    if (!inside(file) || !QFileInfo(file).isFile())
        return BridgeDouble::failure(QStringLiteral("No file at %1.").arg(file));
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return BridgeDouble::failure(in.errorString());
    return BridgeDouble::success({ QString::fromUtf8(in.readAll()), QFileInfo(file).fileName(),
        keywords(), commentPattern() });
}

// --- builds -------------------------------------------------------------------

QStringList VisualStudioDemoMachine::buildOutput(
    const QString &projectId, const QString &action, bool *known)
{
    *known = false;
    const Solution *solution = current();
    if (!solution)
        return {};
    QList<const Node *> projects;
    if (projectId.isEmpty()) {
        for (const auto &[id, item] : solution->nodes) {
            if (item.type == Project)
                projects.append(&item);
        }
    } else if (const Node *project = node(projectOf(projectId))) {
        projects.append(project);
    } else {
        return {};
    }
    *known = true;
    const QString configuration = m_config + QLatin1Char(' ') + m_platform;
    QStringList lines;
    int failed = 0;
    if (action == QLatin1String("Build") || action == QLatin1String("Rebuild"))
        m_errors.clear();
    for (const Node *project : projects) {
        lines << QStringLiteral("------ %1 started: Project: %2, Configuration: %3 ------")
                     .arg(action == QLatin1String("Rebuild") ? QStringLiteral("Rebuild All")
                                                             : action,
                         project->name, configuration);
        if (action == QLatin1String("Clean")) {
            lines << QStringLiteral("  Deleted bin/%1/%2.dll").arg(m_config, project->name);
            continue;
        }
        bool ok = true;
        QDirIterator files(
            project->path, { QStringLiteral("*.cs") }, QDir::Files, QDirIterator::Subdirectories);
        QStringList sources;
        while (files.hasNext())
            sources << files.next();
        sources.sort();
        for (const QString &source : sources) {
            QFile file(source);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QStringList text = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
            int depth = 0;
            for (int i = 0; i < text.size(); ++i) {
                depth += text.at(i).count(QLatin1Char('{')) - text.at(i).count(QLatin1Char('}'));
                const qsizetype at = text.at(i).indexOf(QLatin1String("#error"));
                if (at >= 0) {
                    const QString message = text.at(i).mid(at + 6).trimmed();
                    lines << QStringLiteral("  %1(%2,%3): error CS1029: #error: '%4'")
                                 .arg(source)
                                 .arg(i + 1)
                                 .arg(at + 1)
                                 .arg(message);
                    m_errors.append({ project->name, source, QString::number(i + 1),
                        QString::number(at + 1), QStringLiteral("#error: '%1'").arg(message) });
                    ok = false;
                }
            }
            if (depth != 0) {
                lines << QStringLiteral("  %1(%2,1): error CS1513: } expected")
                             .arg(source)
                             .arg(text.size());
                m_errors.append({ project->name, source, QString::number(text.size()),
                    QStringLiteral("1"), QStringLiteral("} expected") });
                ok = false;
            }
        }
        if (ok) {
            lines << QStringLiteral("  %1 -> %2/bin/%3/%1.dll")
                         .arg(project->name, project->path, m_config);
        } else {
            ++failed;
        }
    }
    const QString word = action == QLatin1String("Clean") ? QStringLiteral("Clean")
        : action == QLatin1String("Rebuild")              ? QStringLiteral("Rebuild All")
                                                          : QStringLiteral("Build");
    lines << QStringLiteral("========== %1: %2 succeeded, %3 failed, 0 skipped ==========")
                 .arg(word)
                 .arg(projects.size() - failed)
                 .arg(failed);
    return lines;
}

QJsonObject VisualStudioDemoMachine::errorList() const
{
    return table(QStringLiteral("Errors"),
        { QStringLiteral("Project"), QStringLiteral("File"), QStringLiteral("Line"),
            QStringLiteral("Column"), QStringLiteral("Description") },
        m_errors);
}

QJsonObject VisualStudioDemoMachine::configurations() const
{
    return table(QStringLiteral("Config"),
        { QStringLiteral("Config"), QStringLiteral("Platform") },
        { { QStringLiteral("Debug"), QStringLiteral("Any CPU") },
            { QStringLiteral("Release"), QStringLiteral("Any CPU") },
            { QStringLiteral("Debug"), QStringLiteral("x64") } });
}

QJsonObject VisualStudioDemoMachine::activateConfig(const QString &config, const QString &platform)
{
    if (config.isEmpty() || platform.isEmpty())
        return BridgeDouble::failure(QStringLiteral("No such configuration."));
    m_config = config;
    m_platform = platform;
    return BridgeDouble::success(
        { QStringLiteral("Configuration %1|%2 is active.").arg(config, platform) });
}

// --- references ---------------------------------------------------------------

QJsonObject VisualStudioDemoMachine::projects(const QString &selectedId) const
{
    const QString own = projectOf(selectedId);
    QList<QJsonArray> rows;
    if (const Solution *solution = current()) {
        for (const auto &[id, item] : solution->nodes) {
            if (item.type == Project && id != own)
                rows.append({ id, item.name });
        }
    }
    return table(
        QStringLiteral("Projects"), { QStringLiteral("Id"), QStringLiteral("Name") }, rows);
}

QJsonObject VisualStudioDemoMachine::gac() const
{
    QList<QJsonArray> rows;
    for (const char *name : { "System", "System.Core", "System.Data", "System.Xml",
             "Microsoft.VisualStudio.QualityTools.UnitTestFramework" }) {
        const QString assembly = QString::fromLatin1(name);
        rows.append({ assembly,
            assembly
                + QStringLiteral(
                    ", Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089"),
            QStringLiteral("4.0.0.0") });
    }
    return table(QStringLiteral("GAC"),
        { QStringLiteral("Name"), QStringLiteral("FullName"), QStringLiteral("Version") }, rows);
}

QJsonObject VisualStudioDemoMachine::addReference(
    const QString &selectedId, const QString &assembly, const QString &project)
{
    const QString own = projectOf(selectedId);
    Node *target = node(own);
    if (!target)
        return BridgeDouble::failure(QStringLiteral("Select a project first."));
    QString name;
    if (!project.isEmpty()) {
        const Node *referenced = node(project);
        if (!referenced || referenced->type != Project || project == own)
            return BridgeDouble::failure(QStringLiteral("No such project to reference."));
        name = referenced->name;
    } else if (!assembly.isEmpty()) {
        name = assembly.contains(QLatin1Char('/')) ? QFileInfo(assembly).completeBaseName()
                                                   : assembly.section(QLatin1Char(','), 0, 0);
    } else {
        return BridgeDouble::failure(QStringLiteral("Nothing to reference."));
    }
    QString container;
    for (const QString &child : target->children) {
        if (node(child)->type == References)
            container = child;
    }
    if (container.isEmpty())
        container = add(*current(), own, References, References, {});
    add(*current(), container, name, Reference, {});
    return BridgeDouble::success(
        { QStringLiteral("Reference %1 added to %2.").arg(name, node(own)->name) });
}

// --- unit tests ---------------------------------------------------------------

QList<VisualStudioDemoMachine::TestClass> VisualStudioDemoMachine::testClasses() const
{
    QList<TestClass> classes;
    QDirIterator files(m_root.filePath(QStringLiteral("Demo/Demo.Tests")),
        { QStringLiteral("*.cs") }, QDir::Files, QDirIterator::Subdirectories);
    static const QRegularExpression token(QStringLiteral(
        R"(namespace\s+([\w.]+)|\[TestClass\][\s\S]*?class\s+(\w+)|\[TestMethod\]((?:\s*\[\w+\])*)\s*public\s+void\s+(\w+))"));
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(file.readAll());
        QString space;
        QList<QRegularExpressionMatch> methods;
        auto it = token.globalMatch(text);
        qsizetype lastEnd = -1;
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            if (!match.captured(1).isEmpty()) {
                space = match.captured(1);
            } else if (!match.captured(2).isEmpty()) {
                classes.append(
                    { match.captured(2), space + QLatin1Char('.') + match.captured(2), {} });
            } else if (!classes.isEmpty()) {
                TestMethod method { match.captured(4) };
                method.inconclusive = match.captured(3).contains(QLatin1String("Ignore"));
                // The body runs to the next test or class.
                const qsizetype start = match.capturedEnd();
                qsizetype end = text.indexOf(QLatin1String("[Test"), start);
                if (end < 0)
                    end = text.size();
                method.fails = text.mid(start, end - start).contains(QLatin1String("Assert.Fail"));
                classes.last().methods.append(method);
                lastEnd = end;
            }
        }
        Q_UNUSED(lastEnd)
    }
    return classes;
}

QJsonObject VisualStudioDemoMachine::unitTests(const QString &container) const
{
    if (QFileInfo(container) != QFileInfo(testContainer()))
        return BridgeDouble::failure(QStringLiteral("%1 holds no tests.").arg(container));
    QList<QJsonArray> rows;
    for (const TestClass &testClass : testClasses())
        rows.append({ testClass.name, testClass.fullName, int(testClass.methods.size()) });
    return table(QStringLiteral("Classes"),
        { QStringLiteral("Name"), QStringLiteral("FullName"), QStringLiteral("Tests") }, rows);
}

QJsonObject VisualStudioDemoMachine::unitTestMethods(
    const QString &container, const QString &testClass) const
{
    if (QFileInfo(container) != QFileInfo(testContainer()))
        return BridgeDouble::failure(QStringLiteral("%1 holds no tests.").arg(container));
    QList<QJsonArray> rows;
    for (const TestClass &each : testClasses()) {
        if (each.fullName == testClass) {
            for (const TestMethod &method : each.methods)
                rows.append({ method.name, each.fullName });
        }
    }
    return table(
        QStringLiteral("Methods"), { QStringLiteral("Name"), QStringLiteral("TestClass") }, rows);
}

QJsonObject VisualStudioDemoMachine::runUnitTest(
    const QString &container, const QString &testClass, const QString &method) const
{
    if (QFileInfo(container) != QFileInfo(testContainer()))
        return BridgeDouble::failure(QStringLiteral("%1 holds no tests.").arg(container));
    QList<QJsonArray> results;
    QStringList outcomes { QStringLiteral("Passed"), QStringLiteral("Failed"),
        QStringLiteral("Inconclusive") };
    QHash<QString, int> perOutcome;
    QHash<QString, QHash<QString, int>> perClass; // outcome -> class -> count
    QStringList classOrder;
    for (const TestClass &each : testClasses()) {
        if (!testClass.isEmpty() && each.fullName != testClass)
            continue;
        for (const TestMethod &test : each.methods) {
            if (!method.isEmpty() && test.name != method)
                continue;
            const QString outcome = test.fails ? outcomes.at(1)
                : test.inconclusive            ? outcomes.at(2)
                                               : outcomes.at(0);
            results.append({ test.name, each.fullName, outcome,
                test.fails ? QStringLiteral("Assert.Fail failed.") : QString() });
            ++perOutcome[outcome];
            ++perClass[outcome][each.name];
            if (!classOrder.contains(each.name))
                classOrder.append(each.name);
        }
    }
    const int total = int(results.size());
    QList<QJsonArray> summary;
    QList<QJsonArray> drill;
    for (const QString &outcome : outcomes) {
        if (!perOutcome.value(outcome))
            continue;
        summary.append({ outcome, percentage(perOutcome.value(outcome), total) });
        for (const QString &name : classOrder) {
            if (const int count = perClass.value(outcome).value(name))
                drill.append({ outcome, name, percentage(count, perOutcome.value(outcome)) });
        }
    }
    return tables({ table(QStringLiteral("Results"),
                        { QStringLiteral("TestName"), QStringLiteral("TestClass"),
                            QStringLiteral("Outcome"), QStringLiteral("Message") },
                        results),
        table(QStringLiteral("Outcomes"),
            { QStringLiteral("Outcome"), QStringLiteral("Percentage") }, summary),
        table(QStringLiteral("Classes"),
            { QStringLiteral("Outcome"), QStringLiteral("TestClass"),
                QStringLiteral("Percentage") },
            drill) });
}

// --- object browser -----------------------------------------------------------

QJsonObject VisualStudioDemoMachine::openAssembly(const QString &fullName)
{
    const bool file = fullName.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive);
    if (file ? !(inside(fullName) && QFileInfo(fullName).isFile())
             : !fullName.contains(QLatin1String("Version=")))
        return BridgeDouble::failure(QStringLiteral("No assembly %1.").arg(fullName));
    const QString id = QStringLiteral("A%1").arg(m_assemblies.size() + 1);
    m_assemblies.insert(id, fullName);
    return BridgeDouble::success({ id });
}

QJsonObject VisualStudioDemoMachine::reflectionChildren(
    const QString &assemblyId, const QString &parentId) const
{
    if (!m_assemblies.contains(assemblyId))
        return BridgeDouble::failure(QStringLiteral("No assembly is open as %1.").arg(assemblyId));
    const QString name = QFileInfo(m_assemblies.value(assemblyId).section(QLatin1Char(','), 0, 0))
                             .completeBaseName();
    QList<QJsonArray> rows;
    // The tree: namespace "ns:<name>", types "t:<Type>", members "m:<Type>.<member>".
    static const QStringList types { QStringLiteral("Customer"), QStringLiteral("Program") };
    if (parentId.isEmpty()) {
        rows.append({ QStringLiteral("ns:") + name, name, int(types.size()),
            QStringLiteral("adbuiltin") });
    } else if (parentId.startsWith(QLatin1String("ns:"))) {
        for (const QString &type : types)
            rows.append({ QStringLiteral("t:") + type, type, 2, QStringLiteral("tables") });
    } else if (parentId.startsWith(QLatin1String("t:"))) {
        const QString type = parentId.mid(2);
        for (const QString &member :
            { QStringLiteral("ToString()"), QStringLiteral("Describe()") })
            rows.append({ QStringLiteral("m:%1.%2").arg(type, member), member, 0,
                QStringLiteral("functions") });
    }
    return table(QStringLiteral("Nodes"),
        { QStringLiteral("Id"), QStringLiteral("Name"), QStringLiteral("ChildCount"),
            QStringLiteral("QDGUDP_IMAGE") },
        rows);
}

QJsonObject VisualStudioDemoMachine::decompile(
    const QString &assemblyId, const QString &nodeId) const
{
    if (!m_assemblies.contains(assemblyId) || !nodeId.startsWith(QLatin1String("m:")))
        return BridgeDouble::failure(QStringLiteral("Nothing to decompile at %1.").arg(nodeId));
    const QString member = nodeId.mid(2);
    const QString method = member.section(QLatin1Char('.'), 1).chopped(2);
    const QString source = QStringLiteral(
        "// Decompiled from %1\npublic string %2()\n{\n    return string.Empty;\n}\n")
                               .arg(m_assemblies.value(assemblyId), method);
    return BridgeDouble::success({ source, keywords(), commentPattern(), member });
}

// --- files --------------------------------------------------------------------

QJsonObject VisualStudioDemoMachine::directoryContents(
    const QString &path, const QString &pattern) const
{
    QString folder = path;
    if (folder.isEmpty() || folder == QLatin1String("ROOT"))
        folder = m_root.path();
    else if (folder == QLatin1String("ProjectTemplates")
        || folder == QLatin1String("ItemTemplates"))
        folder = m_root.filePath(QStringLiteral("Templates/") + folder);
    if (!inside(folder) || !QFileInfo(folder).isDir())
        return BridgeDouble::failure(QStringLiteral("No folder %1.").arg(path));
    QList<QJsonArray> rows;
    const QDir dir(folder);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        rows.append({ entry.fileName(), entry.absoluteFilePath(), QStringLiteral("Folder") });
    const QStringList filters
        = pattern.isEmpty() ? QStringList { QStringLiteral("*") } : QStringList { pattern };
    for (const QFileInfo &entry : dir.entryInfoList(filters, QDir::Files, QDir::Name))
        rows.append({ entry.fileName(), entry.absoluteFilePath(), File });
    return table(QStringLiteral("Files"),
        { QStringLiteral("Name"), QStringLiteral("Path"), QStringLiteral("Type") }, rows);
}
